// The lenient JSON dialect: what it accepts, the trees it builds, and its line-numbered errors.
#include "core/cpa.h"
#include "core/error.h"
#include "core/json.h"
#include "core/plinth_state.h"

#include "support/plinth_state.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <memory>

using zin::util::JSON;
using namespace std::string_literals;

namespace {

// One line per node below `node`: its key path, '=', its value text.
void dump(JSON::Node *node, const std::string &prefix, std::string &out)
{
	for (JSON::Node *child : node->children) {
		std::string path = prefix + child->key;
		out += path + "=" + child->value + "\n";
		dump(child, path + ">", out);
	}
}

std::string dump(JSON &json)
{
	std::string out = json.get_root()->value + "\n";
	dump(json.get_root(), "", out);
	return out;
}

std::string parse(const std::string &text)
{
	SDL_RWops *stream = SDL_RWFromConstMem(text.data(), int(text.size()));
	if (stream == nullptr) {
		stream = SDL_RWFromConstMem("", 0);
	}
	std::string result;
	try {
		JSON json(stream);
		result = dump(json);
	}
	catch (zin::util::Error &e) {
		result = e.error_message;
	}
	if (stream) {
		SDL_RWclose(stream);
	}
	return result;
}

} // namespace

TEST(Json_Reader, BuildsTheTreesOfTheDialect)
{
	struct Case {
		std::string text;
		std::string tree;
	} cases[] = {
		{"{}", "[hash]\n"},
		{" \n[ ]", "[array]\n"},
		{"{}trailing garbage {", "[hash]\n"},
		{"{\"a\":1,}", "[hash]\na=1\n"},
		{"{,\"a\":1}", "[hash]\na=1\n"},
		{"{\"a\":1,,\"b\":2}", "[hash]\na=1\nb=2\n"},
		{"{\"a\":\"x\" \"b\":2}", "[hash]\na=\"x\"\nb=2\n"},
		// A bare value runs on to the next ',' '}' or ']', swallowing a member without a comma.
		{"{\"a\":1 \"b\":2}", "[hash]\na=1\"b\":2\n"},
		{"{\"a\": tr ue}", "[hash]\na=true\n"},
		{"{\"a\":1.50}", "[hash]\na=1.50\n"},
		{"{\"a\":}", "[hash]\na=\n"},
		{"{\"k y\":\"x\"}", "[hash]\nk y=\"x\"\n"},
		{"{\"a\":\"\\n\"}", "[hash]\na=\"\\n\"\n"},
		{"{\"a\":\"q\\\"q\"}", "[hash]\na=\"q\"q\"\n"},
		{"{\"a\":\"x\\\\\"}", "[hash]\na=\"x\\\"\n"},
		{"{\"a\":\"x\\\\\\\"y\"}", "[hash]\na=\"x\\\"y\"\n"},
		{"{\"a\":\"two\nlines\"}", "[hash]\na=\"two\nlines\"\n"},
		{"{\"a\":\"n\0ul\", \"b\": 1\0 2}"s, "[hash]\na=\"nul\"\nb=12\n"},
		{"[1,[2],{\"k\":3}]", "[array]\n[0]=1\n[1]=[array]\n[1]>[0]=2\n[2]=[hash]\n[2]>k=3\n"},
		{"[1,,2]", "[array]\n[0]=1\n[1]=2\n"},
		{"{\"k\":1,\"k\":2}", "[hash]\nk=1\nk=2\n"},
		{"{\"\xC3\xA9\":\"\xE2\x82\xAC\"}", "[hash]\n\xC3\xA9=\"\xE2\x82\xAC\"\n"},
		// Texts longer than the reader takes in one step, with what it must stop at far inside.
		{"{\"a\": 0123456789abcdef\x01ghijklmnopq rstuvwxyz\n0123456789 ,"
		 "\"b\":\"0123456789abcdef0123\\\"456789\nabcdef0123456789\\\\0123456789abcdef\"}",
		 "[hash]\na=0123456789abcdef\x01ghijklmnopqrstuvwxyz0123456789\n"
		 "b=\"0123456789abcdef0123\"456789\nabcdef0123456789\\0123456789abcdef\"\n"},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(parse(c.text), c.tree) << c.text;
	}
}

TEST(Json_Reader, ReportsErrorsWithTheirLines)
{
	struct Case {
		std::string text;
		std::string message;
	} cases[] = {
		{"", "Load error: Premature end of file"},
		{" \n\t ", "Load error: Premature end of file"},
		{"x{}", "Load error: Unexpected symbol on line 1"},
		{"\n\n  x", "Load error: Unexpected symbol on line 3"},
		{"\n\n{\"a\" 1}", "Load error: : expected on line 3"},
		{"{\"a\"", "Load error: : expected on line 1"},
		{"{a:1}", "Load error: Parse error on line 1, expected } or \""},
		{"{\"a\":1,\n\n b:2}", "Load error: Parse error on line 3, expected } or \""},
		{"{\"a\":\"xy", "Load error: Premature end of file reading token"},
		{"{\"a\":\"x\\\\\"", "Load error: Premature end of file"},
		{"{\"a\":\"x\ny\" \"b\" 1}", "Load error: : expected on line 2"},
		{"[1,", "Load error: Premature end of file reading array"},
		{"[12", "Load error: Premature end of file reading token"},
		{"{\"a\":", "Load error: Premature end of file"},
		{"{", "Load error: Premature end of file"},
		{"{\"a\":1", "Load error: Premature end of file reading token"},
		// Fails deep inside members that are not yet part of the tree, which must not leak.
		{"{\"a\": {\"b\": [1, {\"c\": 2}, x}]}", "Load error: Parse error on line 1, expected ]"},
		{"[\n}", "Load error: Parse error on line 2, expected ]"},
		{"{\"a\": {\"b\": {\"c\": 1}, {", "Load error: Parse error on line 1, expected } or \""},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(parse(c.text), c.message) << c.text;
	}
}

TEST(Json_Reader, RefusesNestingPastTheLimit)
{
	int limit = JSON::MAX_DEPTH;
	std::string deepest = std::string(size_t(limit), '[') + std::string(size_t(limit), ']');
	EXPECT_EQ(parse(deepest).substr(0, 8), "[array]\n");
	EXPECT_EQ(parse("\n" + std::string(size_t(limit + 1), '[')), "Load error: Nesting too deep on line 2");
	std::string bomb;
	for (int i = 0; i < 100000; i++) {
		bomb += "{\"a\":";
	}
	EXPECT_EQ(parse(bomb), "Load error: Nesting too deep on line 1");
}

TEST(Json_Reader, LeavesTheStreamJustPastTheDocument)
{
	// Longer than the reader's input block, so that it must give back what it read ahead.
	std::string text = "{\"a\":\"" + std::string(10000, 'x') + "\"}tail";
	SDL_RWops *stream = SDL_RWFromConstMem(text.data(), int(text.size()));
	{
		JSON json(stream);
		EXPECT_EQ(json.get_root()->find("a")->as_string().size(), 10000u);
	}
	EXPECT_EQ(SDL_RWtell(stream), Sint64(text.size() - 4));
	char rest[5] = {};
	EXPECT_EQ(SDL_RWread(stream, rest, 1, 4), 4u);
	EXPECT_STREQ(rest, "tail");
	SDL_RWclose(stream);
}

TEST(Json_Reader, ReadsDataFilesAndPaths)
{
	test_support::Temp_Dir dir;
	test_support::Scoped_Cwd cwd(dir.path());
	test_support::write_file(dir.path() / "data/doc.json", "{\"a\": [1, 2]}");
	test_support::write_file(dir.path() / "data/empty.json", "");
	test_support::write_file(dir.path() / "data/bad.json", "{\"a\"");
	test_support::Saved_Plinth_State saved;
	zin::plinth::use_cwd = true;
	auto cpa = std::make_unique<zin::util::CPA>();
	zin::plinth::cpa = cpa.get();

	JSON json("doc.json");
	EXPECT_EQ(json.get_root()->find("a>[1]")->as_int(), 2);
	JSON by_path((dir.path() / "data/doc.json").string(), true);
	EXPECT_EQ(dump(by_path), dump(json));
	EXPECT_THROW(JSON("missing.json"), zin::util::FileNotFoundError);
	EXPECT_THROW(JSON("empty.json"), zin::util::FileNotFoundError);
	EXPECT_THROW(JSON("bad.json"), zin::util::LoadError);
	EXPECT_THROW(JSON((dir.path() / "data/empty.json").string(), true), zin::util::LoadError);
	EXPECT_THROW(JSON((dir.path() / "nothing.json").string(), true), zin::util::FileNotFoundError);
}
