// A document's canonical text made in one pass: the same as reading it into a tree and printing
// that, byte for byte, and the same error where the reader refuses the text.
#include "core/error.h"
#include "core/json.h"

#include <gtest/gtest.h>

#include <string>

using zin::util::JSON;
using namespace std::string_literals;

namespace {

// The tree's printing of `text`, or the reader's error.
std::string through_the_tree(const std::string &text)
{
	// SDL makes no stream over nothing; a blank reads as nothing does.
	const std::string input = text.empty() ? " " : text;
	SDL_RWops *stream = SDL_RWFromConstMem(input.data(), int(input.size()));
	std::string result;
	try {
		JSON json(stream);
		result = json.get_root()->to_json(0);
	}
	catch (zin::util::Error &e) {
		result = "error: " + e.error_message;
	}
	SDL_RWclose(stream);
	return result;
}

std::string in_one_pass(const std::string &text)
{
	try {
		return JSON::canonical_text(text);
	}
	catch (zin::util::Error &e) {
		return "error: " + e.error_message;
	}
}

TEST(Json_Canonical, PrintsWhatTheTreeWouldPrint)
{
	const std::string texts[] = {
		"{}",
		" \n[ ]",
		"{}trailing garbage {",
		"{\"a\":1,}",
		"{,\"a\":1,,\"b\":2}",
		"{\"a\":\"x\" \"b\":2}",
		"{\"a\":1 \"b\":2}",
		"{\"a\": tr ue, \"b\": }",
		"{\"a\":{}, \"b\": [], \"c\": [{}, [[]]]}",
		"{\"k y\":\"x\", \"\": 1, \"[0]\": 2, \"[\": {\"x\": 3}}",
		"{\"a\":\"\\n\", \"q\\\"k\": \"q\\\"q\", \"b\\\\\": \"x\\\\\", \"c\": \"x\\\\\\\"y\\z\"}",
		"{\"a\":\"two\nlines\"}",
		"{\"a\":\"n\0ul\", \"b\": 1\0 2, \"c\\\0\": \"\\\0\\\"\"}"s,
		"[1,[2],{\"k\":3},,\"s\", x y z ]",
		"{\"k\":1,\"k\":2}",
		// Bare values that began with a NUL byte, which the writer takes for what they look like.
		"{\"a\": \0\"q\\\"x\" y\"z, \"b\": \0[hash], \"c\": [\0[array], \0\"\"], \"d\": \0\"}"s,
		"{\"\xC3\xA9\":\"\xE2\x82\xAC\"}",
		"{\"a\": 0123456789abcdef\x01ghijklmnopq rstuvwxyz\n0123456789 ,"
		"\"b\":\"0123456789abcdef0123\\\"456789\nabcdef0123456789\\\\0123456789abcdef\"}",
		// A save as the framework puts it together: fragments ending in commas.
		"{\"game\": {\"version\": 3,\"gold\": 12,},\"areas\": {\"yard\": {\"entities\": {\"cat\": "
		"{\"type\": \"npc\",\"position\": [3, 4],\"visible\": true,},},},}}",
		std::string(size_t(JSON::MAX_DEPTH), '[') + std::string(size_t(JSON::MAX_DEPTH), ']'),
		// Refused, with the reader's messages and lines.
		"",
		" \n\t ",
		"\n\n  x",
		"\n\n{\"a\" 1}",
		"{\"a\"",
		"{\"a\":1,\n\n b:2}",
		"{\"a\":\"xy",
		"{\"a\":\"x\\\\\"",
		"{\"a\":\"x\ny\" \"b\" 1}",
		"[1,",
		"[12",
		"{\"a\":",
		"{\"a\":1",
		"{\"a\": {\"b\": [1, {\"c\": 2}, x}]}",
		"[\n}",
		"\n" + std::string(size_t(JSON::MAX_DEPTH) + 1, '['),
	};
	for (const std::string &text : texts) {
		EXPECT_EQ(in_one_pass(text), through_the_tree(text)) << text;
	}
}

TEST(Json_Canonical, IsItsOwnCanonicalText)
{
	const std::string text = "{\"a\": [1, {\"b\": \"x\\\"y\\\\z\"}], \"c\": {},}";
	const std::string once = JSON::canonical_text(text);
	EXPECT_EQ(once, "{\n\t\"a\": [\n\t\t1,\n\t\t{\n\t\t\t\"b\": \"x\\\"y\\\\z\"\n\t\t}\n\t],\n\t\"c\": {\n\t}\n}");
	EXPECT_EQ(JSON::canonical_text(once), once);
}

} // namespace
