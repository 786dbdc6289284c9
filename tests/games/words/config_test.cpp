// The configuration tree's reader and writer, and "Lexiflip.cfg" with missing, damaged and
// hostile files.
#include "words/config_file.h"
#include "words/config_tree.h"

#include "support/test_env.h"

#include <gtest/gtest.h>

using namespace lexiflip;
using namespace test_support;

namespace {

class Lexiflip_Config : public ::testing::Test {
protected:
	Temp_Dir dir;
	std::string path = (dir.path() / "Lexiflip.cfg").string();

	XmlNode parse(const std::string &text)
	{
		write_file(path, text);
		XmlNode root("x");
		root.load(path);
		return root;
	}
};

} // namespace

TEST_F(Lexiflip_Config, ParserTable)
{
	XmlNode blank = parse(" \n\t \n");
	EXPECT_EQ(blank.get_name(), "main");
	EXPECT_TRUE(blank.get_children().empty());

	// Text outside every tag belongs to the node being read.
	XmlNode stray = parse("hello <cfg>x</cfg>");
	EXPECT_EQ(stray.get_value(), "hello ");
	ASSERT_NE(stray.find("cfg"), nullptr);
	EXPECT_EQ(stray.find("cfg")->get_value(), "x");

	// Closing names are not compared; a missing closing tag ends at the end of the file.
	XmlNode loose = parse("<a><b>1</c><d>2");
	XmlNode *a = loose.find("a");
	ASSERT_NE(a, nullptr);
	EXPECT_EQ(a->find("b")->get_value(), "1");
	EXPECT_EQ(a->find("d")->get_value(), "2");

	// The first of two elements of one name wins; spaces inside and at the end of text stay.
	XmlNode two = parse("<s>first one  </s><s>second</s><>empty name</>");
	EXPECT_EQ(two.find("s")->get_value(), "first one  ");
	ASSERT_NE(two.find(""), nullptr);
	EXPECT_EQ(two.find("")->get_value(), "empty name");
	EXPECT_EQ(two.find("S"), nullptr);

	// A data token reading "(null)" ends its element like the end of the file.
	XmlNode sentinel = parse("<a>(null)<b>x</b></a>");
	EXPECT_EQ(sentinel.find("a")->get_value(), "");
	ASSERT_NE(sentinel.find("b"), nullptr);

	// A tag cut off by the end of the file still names its element.
	XmlNode cut = parse("<a><bc");
	ASSERT_NE(cut.find("a"), nullptr);
	EXPECT_NE(cut.find("a")->find("bc"), nullptr);

	EXPECT_EQ(tag_name("<name>"), "name");
	EXPECT_EQ(tag_name("<name"), "name");
	EXPECT_EQ(tag_name("<>"), "");
	EXPECT_EQ(tag_name("<"), "");
}

TEST_F(Lexiflip_Config, DeepNestingStopsReadingInsteadOfExhaustingTheStack)
{
	std::string deep;
	for (int i = 0; i < 200000; i++) {
		deep += "<n>";
	}
	XmlNode root = parse("<top>kept</top>" + deep);
	EXPECT_EQ(root.find("top")->get_value(), "kept");
	int depth = 0;
	for (const XmlNode *n = root.find("n"); n; n = n->find("n")) {
		depth++;
	}
	EXPECT_EQ(depth, XmlNode::max_depth);
}

TEST_F(Lexiflip_Config, MissingFileThrowsReadError)
{
	XmlNode root("x");
	EXPECT_THROW(root.load((dir.path() / "absent.cfg").string()), ReadError);
}

TEST_F(Lexiflip_Config, WrittenTreeReadsBackTheSame)
{
	XmlNode cfg("cfg");
	cfg.add_child(std::make_unique<XmlNode>("sound", "1"));
	auto row = std::make_unique<XmlNode>("0");
	row->add_child(std::make_unique<XmlNode>("name", "Ann B"));
	row->add_child(std::make_unique<XmlNode>("score", "12"));
	row->add_child(std::make_unique<XmlNode>("empty"));
	cfg.add_child(std::move(row));
	std::string text;
	cfg.write(text, 0);
	EXPECT_EQ(text, "<cfg>\n\t<sound>1</sound>\n\t<0>\n\t\t<name>Ann B</name>\n\t\t<score>12</score>\n\t\t<empty>\n\t\t</empty>\n\t</0>\n</cfg>\n");

	XmlNode back = parse(text);
	const XmlNode *c = back.find("cfg");
	ASSERT_NE(c, nullptr);
	EXPECT_EQ(c->find("sound")->get_value(), "1");
	EXPECT_EQ(c->find("0")->find("name")->get_value(), "Ann B");
	EXPECT_EQ(c->find("0")->find("score")->get_value(), "12");
	EXPECT_EQ(c->find("0")->find("empty")->get_value(), "");
}

TEST_F(Lexiflip_Config, SettingsRoundTripThroughTheFile)
{
	Settings s;
	s.sound_on = false;
	s.local_scores[0] = {"ZEBRA", 31};
	s.local_scores[3] = {"", 0};
	ASSERT_TRUE(save_config(path, s));
	std::string text = read_file(path);
	EXPECT_EQ(text.substr(0, 28), "<cfg>\n\t<sound>0</sound>\n\t<0>");
	EXPECT_NE(text.find("\t<3>\n\t\t<name>\n\t\t</name>\n\t\t<score>0</score>\n\t</3>\n"), std::string::npos) << text;
	EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

	Settings back = load_config(path);
	EXPECT_FALSE(back.sound_on);
	for (int i = 0; i < score_rows; i++) {
		EXPECT_EQ(back.local_scores[i].name, s.local_scores[i].name) << i;
		EXPECT_EQ(back.local_scores[i].score, s.local_scores[i].score) << i;
	}
}

TEST_F(Lexiflip_Config, MissingFileGivesDefaults)
{
	Settings s = load_config((dir.path() / "none" / "Lexiflip.cfg").string());
	EXPECT_TRUE(s.sound_on);
	for (const auto &row : s.local_scores) {
		EXPECT_EQ(row.name, "Lexie");
		EXPECT_EQ(row.score, 4);
	}
}

TEST_F(Lexiflip_Config, DamagedFilesKeepWhatIsReadableAndDefaultTheRest)
{
	write_file(path, "<cfg><sound>on</sound><1><name>BOBBY</name></1><2><score>99999999999</score></2><3>junk</3>");
	Settings s = load_config(path);
	EXPECT_FALSE(s.sound_on); // a value that is no number reads as 0
	EXPECT_EQ(s.local_scores[0].name, "Lexie");
	EXPECT_EQ(s.local_scores[1].name, "BOBBY");
	EXPECT_EQ(s.local_scores[1].score, 4);
	EXPECT_EQ(s.local_scores[2].score, 2147483647);
	EXPECT_EQ(s.local_scores[3].name, "Lexie");

	write_file(path, "<other>1</other>");
	EXPECT_TRUE(load_config(path).sound_on);

	// A file cut short anywhere still loads: everything before the cut is kept.
	Settings full;
	full.sound_on = false;
	for (int i = 0; i < score_rows; i++) {
		full.local_scores[i] = {"NAME" + std::to_string(i), 50 - i};
	}
	ASSERT_TRUE(save_config(path, full));
	std::string text = read_file(path);
	for (size_t cut = 0; cut < text.size(); cut++) {
		write_file(path, text.substr(0, cut));
		Settings part = load_config(path);
		if (cut > text.find("</cfg>") - 1) {
			EXPECT_EQ(part.local_scores[4].name, "NAME4");
		}
	}
	write_file(path, text.substr(0, text.find("<3>")));
	Settings part = load_config(path);
	EXPECT_FALSE(part.sound_on);
	EXPECT_EQ(part.local_scores[2].name, "NAME2");
	EXPECT_EQ(part.local_scores[3].name, "Lexie");
}

TEST_F(Lexiflip_Config, AFailedWriteKeepsTheOldFile)
{
	Settings s;
	s.local_scores[0] = {"KEEPS", 40};
	ASSERT_TRUE(save_config(path, s));
	std::string before = read_file(path);
	// The temporary file's name is taken by a folder: the write fails before the rename.
	std::filesystem::create_directory(path + ".tmp");
	s.local_scores[0] = {"LOSTS", 1};
	EXPECT_FALSE(save_config(path, s));
	EXPECT_EQ(read_file(path), before);
	// A folder that does not exist yet is made.
	EXPECT_TRUE(save_config((dir.path() / "a" / "b" / "Lexiflip.cfg").string(), s));
}

TEST(Lexiflip_Read_Number, LeadingDigitsClampedToAnInt)
{
	EXPECT_EQ(read_number("12abc"), 12);
	EXPECT_EQ(read_number("  -7"), -7);
	EXPECT_EQ(read_number("x1"), 0);
	EXPECT_EQ(read_number(""), 0);
	EXPECT_EQ(read_number("-99999999999999999999"), -2147483647 - 1);
}
