// JSON trees: key paths, conversions, binding to variables, adding and removing, and the writer,
// including the round trip of strings holding quotes and backslashes.
#include "core/json.h"
#include "core/plinth_state.h"
#include "support/json_text.h"

#include <gtest/gtest.h>

#include <memory>

using zin::util::JSON;
using Node = zin::util::JSON::Node;

namespace {

// Parses small documents into trees, then works on their nodes through key paths, bound variables
// and direct edits, and checks the result by lookup or by the text of to_json. The JSON object
// returned by read owns its tree, so Node pointers taken from it are borrowed until a test
// detaches them with remove or remove_child and a false second argument. A bound node refers to
// the caller's variable, which therefore has to outlive later reads of that node.
std::unique_ptr<JSON> read(const std::string &text)
{
	return test_support::json_from_text(text);
}

// Counts its calls, so a test can tell whether a setter ran the trigger and how often.
struct Counting_Trigger : zin::util::Trigger {
	void run() override { count++; }
	int count = 0;
};

} // namespace

TEST(Json_Node, FindsByKeyPath)
{
	auto json = read(R"({"a": {"b": 1, "c\>d": 2}, "list": [{"name": "x"}, {"name": "y"}], "e.f": 3})");
	Node *root = json->get_root();
	// An empty path names the node it is asked of.
	EXPECT_EQ(root->find(""), root);
	EXPECT_EQ(root->find("a>b")->value, "1");
	// An empty part ends the path, so b is never looked up and the answer is a.
	EXPECT_EQ(root->find("a>>b"), root->find("a"));
	EXPECT_EQ(root->find("a>x"), nullptr);
	// A > after a backslash belongs to the key and does not separate parts.
	EXPECT_EQ(root->find("a>c\\>d")->value, "2");
	// List elements are found by their position in brackets, counted from 0, so [1] is the second.
	EXPECT_EQ(root->find("list>[1]>name")->as_string(), "y");
	EXPECT_EQ(root->find("e.f")->as_int(), 3);
	EXPECT_EQ(root->find("a>b")->parent, root->find("a"));
}

TEST(Json_Node, ConvertsValueTexts)
{
	auto json = read(R"({"q5": "5", "n": -12x, "t": true, "qt": "true", "tx": trueish, "d": 2.5e1, "big": 300, "q": "", "h": {}})");
	Node *root = json->get_root();
	// A quoted value is text, even when it holds digits.
	EXPECT_EQ(root->find("q5")->as_int(), 0);
	EXPECT_EQ(root->find("n")->as_int(), -12) << "read as far as it is a number";
	EXPECT_TRUE(root->find("t")->as_bool());
	EXPECT_FALSE(root->find("qt")->as_bool());
	EXPECT_FALSE(root->find("tx")->as_bool());
	EXPECT_DOUBLE_EQ(root->find("d")->as_double(), 25.0);
	EXPECT_EQ(root->find("big")->as_byte(), 44) << "cut to its low 8 bits";
	EXPECT_EQ(root->find("q")->as_string(), "");
	// A hash has no text of its own and yields this placeholder.
	EXPECT_EQ(root->find("h")->as_string(), "[hash]");
	EXPECT_EQ(root->find("n")->as_string(), "-12x");
}

// A value reads as far as it begins with a number, 0 when it doesn't, whatever the default; an
// integer past the int range saturates (hit points of 2147483648 must not come back as
// -2147483648). A value of another kind, or past the range, says so in the log.
TEST(Json_Node, ValuesReadAsFarAsTheyAreNumbersAndIntegersSaturateWithALogLine)
{
	struct Case {
		const char *text; // the value of "v"
		int value;        // by `as_int`, and by `get_nested_int` with the default 42
		unsigned char byte;
		bool logged;
	};
	// The byte is the low 8 bits of the integer after saturation: INT32_MAX gives 255, INT32_MIN
	// gives 0, and -3 gives 253. An integer stops at the exponent, so 1e12 reads as 1 without a
	// message because the whole text is a number, while 1e is not one and is logged.
	const Case cases[] = {
		{"2147483648", INT32_MAX, 255, true},
		{"99999999999999999999999", INT32_MAX, 255, true},
		{"-2147483649", INT32_MIN, 0, true},
		{"2147483647", INT32_MAX, 255, false},
		{"300", 300, 44, false},
		{"256", 256, 0, false},
		{"-1", -1, 255, false},
		{"-3.9", -3, 253, false},
		{"1e12", 1, 1, false},
		{"+8", 8, 8, false},
		{"lots", 0, 0, true},
		{"null", 0, 0, true},
		{"true", 0, 0, true},
		{"{\"a\": 1}", 0, 0, true},
		{"[1, 2]", 0, 0, true},
		{"\"7\"", 0, 0, true},
		{"12x", 12, 12, true},
		{"1e", 1, 1, true},
	};
	// The level is global to the process, so the old value is kept and put back after the last
	// read.
	const int old_level = zin::plinth::error_level;
	zin::plinth::error_level = 2;
	for (const Case &c : cases) {
		SCOPED_TRACE(c.text);
		auto json = read(std::string("{\"v\": ") + c.text + "}");
		// Captures a single conversion, so the message checked below cannot come from the byte or
		// nested reads, whose output is captured separately and dropped.
		testing::internal::CaptureStdout();
		const int plain = json->get_root()->find("v")->as_int();
		const std::string log = testing::internal::GetCapturedStdout();
		EXPECT_EQ(plain, c.value);
		// Comparing two flags also fails a case that logs when it should stay silent.
		EXPECT_EQ(log.rfind("JSON: \"v\"", 0) == 0, c.logged) << log;
		testing::internal::CaptureStdout();
		EXPECT_EQ(json->get_root()->find("v")->as_byte(), c.byte);
		int variable = 0;
		// The key exists, so the default of 42 is not used even where the value is unreadable.
		EXPECT_EQ(json->get_root()->get_nested_int("v", &variable, 42), c.value);
		testing::internal::GetCapturedStdout();
	}

	auto json = read(R"({"word": lots, "flag": yes, "quoted": "true", "real": nope, "qreal": "0.5", "inf": 1e999, "frac": -3.9})");
	Node *root = json->get_root();
	// The defaults below are nonzero or true, so a result of 0 or false shows that an unreadable
	// value does not fall back to them.
	testing::internal::CaptureStdout();
	unsigned char byte = 0;
	const unsigned char word = root->get_nested_byte("word", &byte, 9);
	bool flag = false;
	const bool flag_read = root->get_nested_bool("flag", &flag, true);
	bool quoted = false;
	const bool quoted_read = root->get_nested_bool("quoted", &quoted, true);
	double real = 0.0;
	const double not_real = root->get_nested_double("real", &real, 1.5);
	double quoted_real = 0.0;
	const double quoted_real_read = root->get_nested_double("qreal", &quoted_real, 1.5);
	double infinite = 0.0;
	const double not_finite = root->get_nested_double("inf", &infinite, 2.5);
	double fraction = 0.0;
	const double negative = root->get_nested_double("frac", &fraction, 2.5);
	// Ends the capture before the expectations, so that their failure messages are still printed.
	const std::string log = testing::internal::GetCapturedStdout();
	zin::plinth::error_level = old_level;
	EXPECT_EQ(word, 0);
	EXPECT_FALSE(flag_read);
	EXPECT_FALSE(quoted_read) << "only the bare word true is true";
	EXPECT_EQ(not_real, 0.0);
	EXPECT_EQ(quoted_real_read, 0.0);
	EXPECT_EQ(not_finite, 0.0) << "no infinity reaches the program";
	EXPECT_EQ(negative, -3.9);
	EXPECT_NE(log.find("\"flag\" should be true or false, not yes; reading false"), std::string::npos) << log;
	EXPECT_NE(log.find("\"quoted\" should be true or false, not \"true\"; reading false"), std::string::npos) << log;
	EXPECT_NE(log.find("\"real\" should be a number, not nope; reading 0"), std::string::npos) << log;
	EXPECT_NE(log.find("\"inf\" is 1e999, no finite number; reading 0"), std::string::npos) << log;
	EXPECT_EQ(log.find("\"frac\""), std::string::npos) << log;
}

TEST(Json_Node, BindsVariablesWithLookup)
{
	auto json = read(R"({"i": "5", "s": 12, "h": {"x": 1}, "b": "true", "y": 300, "d": 0.5})");
	Node *root = json->get_root();

	int i = 99;
	// The result is 0 and not the default 7, which is for a missing key.
	EXPECT_EQ(root->get_nested_int("i", &i, 7, true, false), 0) << "a quoted text is no number";
	EXPECT_EQ(i, 99) << "the caller stores the answer";
	i = 4;
	// Storing into the variable leaves the node's text as it was; the as_string call below fetches
	// the variable and refreshes the text to 4.
	EXPECT_EQ(root->find("i")->value, "\"5\"");
	EXPECT_EQ(root->find("i")->as_string(), "4");
	EXPECT_EQ(root->find("i")->value, "4");
	EXPECT_EQ(root->find("i")->type, Node::TYPE_INT);

	std::string s;
	EXPECT_EQ(root->get_nested_string("s", &s, "", true, true), "12");
	s = "12";
	// The bound type decides how the value is written: the document had a bare 12, but a string
	// variable is written in quotes.
	EXPECT_EQ(root->find("s")->to_json(0), "\"s\": \"12\"");
	EXPECT_TRUE(root->find("s")->read_only);

	int h = 0;
	EXPECT_EQ(root->get_nested_int("h", &h, 1), 0);
	// Once bound to an int, the former hash is written as a number and its member x no longer
	// appears.
	EXPECT_EQ(root->find("h")->to_json(0), "\"h\": 0");

	bool b = true;
	EXPECT_FALSE(root->get_nested_bool("b", &b, true)) << "a quoted text is no flag";
	unsigned char y = 0;
	// 300 is cut to its low 8 bits, 300 - 256 = 44, as in as_byte.
	EXPECT_EQ(root->get_nested_byte("y", &y, 1), 44);
	double d = 0;
	EXPECT_DOUBLE_EQ(root->get_nested_double("d", &d, 1.0), 0.5);
	d = 0.25;
	// Doubles are written with six decimals.
	EXPECT_EQ(root->find("d")->as_string(), "0.250000");
}

TEST(Json_Node, AddsMissingKeysOnlyWhenAsked)
{
	auto json = read("{}");
	Node *root = json->get_root();

	bool vsync = false;
	// Creates the two hashes on the way as well as the node, and returns the default.
	EXPECT_TRUE(root->get_nested_bool("plinth>gfx>vsync", &vsync, true, true, true));
	EXPECT_FALSE(vsync) << "the variable is the caller's to set";
	Node *plinth = root->find("plinth");
	ASSERT_NE(plinth, nullptr);
	EXPECT_EQ(plinth->type, Node::TYPE_ADDED_HASH);
	EXPECT_EQ(plinth->value, "[hash]");
	EXPECT_EQ(root->find("plinth>gfx")->type, Node::TYPE_ADDED_HASH);
	Node *node = root->find("plinth>gfx>vsync");
	ASSERT_NE(node, nullptr);
	EXPECT_EQ(node->key, "vsync");
	EXPECT_EQ(node->type, Node::TYPE_BOOL);
	EXPECT_TRUE(node->read_only);
	// The text comes from the default, not from the variable, which is still false here.
	EXPECT_EQ(node->value, "true");
	vsync = true;

	int n = 0;
	EXPECT_EQ(root->get_nested_int("other>n", &n, 5, false, false), 5);
	// Without the request to add, not even the hash on the way is created.
	EXPECT_EQ(root->find("other"), nullptr);

	// The path is empty, ends in a separator, or has an empty part in the middle.
	for (std::string bad : {"", "a>", "a>>b"}) {
		// A refused node stays with the caller, so the unique_ptr still has to free it.
		auto node = std::make_unique<Node>("b", "1");
		EXPECT_FALSE(root->add_nested(bad, node.get())) << bad;
	}
	EXPECT_EQ(root->find("a")->children.size(), 0u) << "intermediate hashes stay, the node does not";
	// These are plinth and the a left behind by the refused paths.
	EXPECT_EQ(root->children.size(), 2u);
}

TEST(Json_Node, BindingAgainTakesTheEarlierVariableFirst)
{
	auto json = read(R"({"k": 1})");
	Node *root = json->get_root();
	int first = 0, second = 0;
	// The answer is stored first, as the node now reads through the variable.
	first = root->get_nested_int("k", &first, 0);
	first = 8;
	// The old binding is read before it is replaced, so the answer is the 8 in first and not the 1
	// of the document.
	EXPECT_EQ(root->get_nested_int("k", &second, 0), 8);
	second = 3;
	// From now on only second counts; first still holds 8.
	EXPECT_EQ(root->find("k")->as_int(), 3);
}

TEST(Json_Node, SettersWriteVariablesAndCallTriggers)
{
	auto json = read("{}");
	Node *root = json->get_root();
	Counting_Trigger trigger;
	int v = 0;
	root->add_nested_int("a>v", &v, 10, &trigger, false);
	EXPECT_EQ(v, 0) << "a created node doesn't write its variable";
	Node *node = root->find("a>v");
	// A setter writes the bound variable and runs the trigger.
	node->set_int(12);
	EXPECT_EQ(v, 12);
	EXPECT_EQ(trigger.count, 1);
	// The key exists now, so the call acts as a setter: the variable becomes 20 and the stored
	// trigger runs, though null is passed here.
	root->add_nested_int("a>v", &v, 20, nullptr, true);
	EXPECT_EQ(v, 20);
	EXPECT_EQ(trigger.count, 2) << "an existing node keeps its trigger";
	EXPECT_TRUE(node->read_only);

	std::string s;
	// Rebinds the node to a variable of another type, writes that variable and keeps the text in
	// quotes.
	node->set_type_string(&s, "text");
	EXPECT_EQ(s, "text");
	EXPECT_EQ(node->type, Node::TYPE_STRING);
	EXPECT_EQ(node->value, "\"text\"");
	unsigned char byte = 0;
	node->set_type_byte(&byte, 200);
	EXPECT_EQ(node->value, "200");
	node->set_userdata(nullptr);
	// With its userdata null, the node still updates its own text.
	node->set_bool(true);
	EXPECT_EQ(node->value, "true");
}

TEST(Json_Node, RemovesNodes)
{
	auto json = read(R"({"a": {"b": {"c": 1}}, "k": 1, "k": 2})");
	// The empty path would name the root, which cannot be removed this way.
	EXPECT_FALSE(json->remove("", true));
	EXPECT_FALSE(json->remove("nothing", true));
	EXPECT_TRUE(json->remove("a>b", true));
	EXPECT_EQ(json->get_root()->find("a>b"), nullptr);
	EXPECT_TRUE(json->get_root()->find("a")->children.empty());

	// Of two members with the same key, a lookup gives the later one.
	Node *later = json->get_root()->find("k");
	// False detaches the node without freeing it, so the test has to destroy it at the end.
	EXPECT_TRUE(json->remove("k", false));
	EXPECT_EQ(json->get_root()->children.size(), 2u);
	// The lookup does not fall back to the earlier k, which is still in the children, as the next
	// check shows.
	EXPECT_EQ(json->get_root()->find("k"), nullptr);
	EXPECT_EQ(json->get_root()->children[1]->value, "1");
	JSON::destroy(later);
}

TEST(Json_Node, ReadNodesOutliveTheirDocument)
{
	// Enough members that the reader's nodes fill several of its blocks.
	std::string text = "{\"keep\": {\"x\": [1, 2]}, \"move\": {\"y\": \"z\"}, \"one\": 1";
	for (int i = 0; i < 2000; i++) {
		text += ", \"m" + std::to_string(i) + "\": [" + std::to_string(i) + "]";
	}
	text += "}";
	auto source = read(text);
	auto target = read("{}");
	Node *kept = source->get_root()->find("keep");
	// From here the test owns the detached subtree and must destroy it.
	ASSERT_TRUE(source->remove("keep", false));
	Node *moved = source->get_root()->find("move");
	ASSERT_TRUE(source->remove("move", false));
	// Hands the subtree to the target, which frees it with its own tree.
	target->get_root()->add_child(moved);
	// A node freed on its own leaves its neighbours whole.
	Node *one = source->get_root()->find("one");
	ASSERT_TRUE(source->get_root()->remove_child(one, false));
	delete one;
	// A lookup of the last member shows that the rest of the document is still intact.
	EXPECT_EQ(source->get_root()->find("m1999>[0]")->as_int(), 1999);
	// Frees the source first, so the checks below would touch freed memory if the detached nodes
	// still depended on it.
	source.reset();

	EXPECT_EQ(kept->find("x>[1]")->as_int(), 2);
	EXPECT_EQ(target->get_root()->find("move>y")->as_string(), "z");
	EXPECT_EQ(target->get_root()->to_json(0), "{\n\t\"move\": {\n\t\t\"y\": \"z\"\n\t}\n}");
	JSON::destroy(kept);
}

TEST(Json_Node, WritesTheLayoutOfTheTree)
{
	auto json = read(R"({"a": 1, "b": {}, "c": [true, "x"], "k": 1, "k": 2})");
	EXPECT_EQ(json->get_root()->to_json(0),
	          "{\n"
	          "\t\"a\": 1,\n"
	          "\t\"b\": {\n"
	          "\t},\n"
	          "\t\"c\": [\n"
	          "\t\ttrue,\n"
	          "\t\t\"x\"\n"
	          "\t],\n"
	          "\t\"k\": 1,\n"
	          "\t\"k\": 2\n"
	          "}");
	// The argument is the depth in tabs, applied to the opening and the closing line.
	EXPECT_EQ(json->get_root()->find("b")->to_json(1), "\t\"b\": {\n\t}");

	// The root is a local object, but its children are allocated and are destroyed by hand below.
	Node root("[root]", "[hash]");
	// A child whose key is empty or begins with a bracket is written as a bare value without a
	// name.
	root.add_child("", "1", Node::TYPE_NONE, nullptr);
	root.add_child("[x", "2", Node::TYPE_NONE, nullptr);
	// Its line takes a tab, the 1200 characters, three for the quotes and colon's space after the
	// opening quote, and the digit. With the 10 characters before it and the final newline and
	// brace, the text has 1218.
	root.add_child(std::string(1200, 'k'), "3", Node::TYPE_NONE, nullptr);
	std::string text = root.to_json(0);
	EXPECT_EQ(text.substr(0, 10), "{\n\t1,\n\t2,\n");
	// A long key is written whole: cut, it would name another member (or, cut after an escaping
	// backslash, break the document).
	EXPECT_EQ(text.size(), 10 + 1 + (1 + 1200 + 3) + 1 + 1 + 1);
	for (Node *child : root.children) {
		JSON::destroy(child);
	}
}

TEST(Json_Node, HostileStringsSurviveWriteAndRead)
{
	const std::string hostile[] = {
		"say \"hi\"", "back\\slash", "ends in backslash\\", "\\\"", "\\\\\"\"", "C:\\new\\table",
		"\"", "line\nbreak", "tab\there", "k\\>ey", "\xC3\xA9t\xC3\xA9", "",
	};
	auto json = read("{}");
	// Sized in advance because the nodes bind to the addresses of its elements; growing the vector
	// would move them.
	std::vector<std::string> values(std::size(hostile));
	for (size_t i = 0; i < values.size(); i++) {
		values[i] = hostile[i];
		std::string key = "k" + std::to_string(i);
		json->get_root()->add_nested_string(key, &values[i], hostile[i]);
		// The value is stored in its outer quotes with the inner ones unescaped, as escaping is
		// the writer's job. The n keeps the name from being empty for the last string, which would
		// be written without one.
		json->get_root()->add_child("n" + hostile[i], "\"" + hostile[i] + "\"", Node::TYPE_NONE, nullptr);
	}
	std::string text = json->get_root()->to_json(0);
	auto again = read(text);
	ASSERT_EQ(again->get_root()->children.size(), json->get_root()->children.size());
	for (size_t i = 0; i < values.size(); i++) {
		EXPECT_EQ(again->get_root()->find("k" + std::to_string(i))->as_string(), hostile[i]);
		// Each round added two children, so the named one of round i is at 2i + 1, for example 7
		// for i = 3. Taking it by position avoids treating the hostile name as a path.
		Node *named = again->get_root()->children[2 * i + 1];
		EXPECT_EQ(named->key, "n" + hostile[i]);
		EXPECT_EQ(named->as_string(), hostile[i]);
	}
	// Writing the reread tree must give the same text, so nothing is escaped twice or lost.
	EXPECT_EQ(again->get_root()->to_json(0), text);
}

TEST(Json_Node, NamesLongerThanAnyBufferSurviveWriteAndRead)
{
	// Past a thousand characters, with quotes and backslashes that the writer escapes, so the
	// written name is longer still.
	std::string name;
	for (int i = 0; name.size() < 1500; i++) {
		// In each run of seven, the fourth character is a quote and the sixth a backslash. One is
		// added per round, so the name ends at exactly 1500.
		name += i % 7 == 3 ? "\"" : i % 7 == 5 ? "\\" : std::string(1, char('a' + i % 26));
	}
	Node root("[root]", "[hash]");
	root.add_child(name, "1", Node::TYPE_NONE, nullptr);
	root.add_child("after", "2", Node::TYPE_NONE, nullptr);
	std::string text = root.to_json(0);
	auto again = read(text);
	ASSERT_EQ(again->get_root()->children.size(), 2u);
	EXPECT_EQ(again->get_root()->children[0]->key, name);
	EXPECT_EQ(again->get_root()->children[0]->as_int(), 1);
	// The member after the long name shows that the reader resumed at the right place.
	EXPECT_EQ(again->get_root()->find("after")->as_int(), 2);
	EXPECT_EQ(again->get_root()->to_json(0), text);
	for (Node *child : root.children) {
		JSON::destroy(child);
	}
}

TEST(Json_Node, LookupsSeeChildrenAddedOrTakenOutLater)
{
	auto json = read(R"({"a": 1})");
	Node *root = json->get_root();
	// A lookup that fails first makes sure that a remembered miss would not hide the child added
	// next.
	EXPECT_EQ(root->find("b"), nullptr);
	root->add_child("b", "2", Node::TYPE_NONE, nullptr);
	EXPECT_EQ(root->find("b")->value, "2");
	root->add_child("a", "3", Node::TYPE_NONE, nullptr);
	// A later duplicate takes over the key at once, even though the first a was there before.
	EXPECT_EQ(root->find("a")->value, "3");

	// A caller that edits the children directly still gets lookups that match them.
	Node *b = root->children[1];
	// Erased from the list before it is destroyed, so the children never hold a pointer to a freed
	// node.
	root->children.erase(root->children.begin() + 1);
	JSON::destroy(b);
	EXPECT_EQ(root->find("b"), nullptr);
	EXPECT_EQ(root->find("a")->value, "3");
}
