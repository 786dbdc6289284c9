// Splitting at a delimiter: escapes, doubled delimiters, and where callers' loops stop.
#include "core/tokenizer.h"

#include <gtest/gtest.h>

#include <vector>

using zin::util::Tokenizer;

namespace {

// Every token up to and including the first empty one.
std::vector<std::string> split(const std::string &text, char delimiter, bool doubled = false)
{
	Tokenizer t(text, delimiter, doubled);
	std::vector<std::string> tokens;
	// The bound keeps a tokenizer that fails to run dry from hanging the test; the longest row
	// below expects four tokens.
	for (int i = 0; i < 10; i++) {
		tokens.push_back(t.next());
		if (tokens.back().empty()) {
			break;
		}
	}
	return tokens;
}

} // namespace

TEST(Tokenizer, SplitsAsCallersSeeIt)
{
	// An escaped delimiter does not split, and its backslash stays in the token. A leading
	// delimiter yields an empty token at once, so the loop in split stops before "a". With
	// doubling on, the last delimiter of a run splits and the earlier ones stay: "a,,,b" gives
	// "a,," and "b".
	struct Case {
		std::string text;
		char delimiter;
		bool doubled;
		std::vector<std::string> tokens;
	} cases[] = {
		{"a>b>c", '>', false, {"a", "b", "c", ""}},
		{"a>b\\>c>d", '>', false, {"a", "b\\>c", "d", ""}},
		{">a", '>', false, {""}},
		{"a>>b", '>', false, {"a", ""}},
		{"a>b>", '>', false, {"a", "b", ""}},
		{"", '>', false, {""}},
		{"a,,b", ',', true, {"a,", "b", ""}},
		{"a,,,b,c", ',', true, {"a,,", "b", "c", ""}},
		{"\\,x,y", ',', false, {"\\,x", "y", ""}},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(split(c.text, c.delimiter, c.doubled), c.tokens) << c.text;
	}
}

TEST(Tokenizer, KeepsAnsweringEmptyOnceUsedUp)
{
	Tokenizer t("x", ',');
	// Text without a delimiter is one whole token.
	EXPECT_EQ(t.next(), "x");
	EXPECT_EQ(t.next(), "");
	EXPECT_EQ(t.next(), "");
}
