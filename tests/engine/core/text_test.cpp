// Switch parsing and text helpers.
#include "core/text.h"

#include "support/args.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace zin::util;

using test_support::Args;

// The name is sought from index 1 on, so a program that happens to be called "+error-level" gives
// -1. With matches at indexes 1 and 3 the lower one is returned, and case has to match. An argc of
// 0 comes with a null argv, which must not be read.
TEST(Switches, CheckArgsNeverMatchesTheProgramAndFindsTheFirst)
{
	Args a({"game", "+error-level", "3", "+error-level", "4"});
	EXPECT_EQ(check_args(a.argc(), a.argv(), "+error-level"), 1);
	Args only({"+error-level"});
	EXPECT_EQ(check_args(only.argc(), only.argv(), "+error-level"), -1);
	EXPECT_EQ(check_args(0, nullptr, "+error-level"), -1);
	Args none({"game", "+Error-Level"});
	EXPECT_EQ(check_args(none.argc(), none.argv(), "+error-level"), -1);
}

TEST(Switches, BoolArgLastSignWins)
{
	// The result depends on the last "+debug" or "-debug" after index 0; with neither present, def
	// comes back unchanged. A word without a sign does not count, and "+debugger" must not match
	// as a prefix.
	struct Case {
		std::vector<std::string> args;
		bool def;
		bool expected;
	} cases[] = {
		{{"game", "+debug", "-debug"}, false, false},
		{{"game", "-debug", "+debug"}, false, true},
		{{"game", "debug"}, false, false},
		{{"game", "debug"}, true, true},
		{{"+debug"}, false, false}, // the program name is never a switch
		{{"game", "+debugger"}, false, false},
		{{"game", "-debug"}, true, false},
	};
	for (auto &c : cases) {
		Args a(c.args);
		EXPECT_EQ(bool_arg(c.def, a.argc(), a.argv(), "debug"), c.expected) << c.args.back();
	}
	EXPECT_TRUE(bool_arg(true, 0, nullptr, "debug"));
}

TEST(Text, StringPrintfCutsAt999AndStringFormatDoesNot)
{
	std::string long_text(1200, 'x');
	// Cutting is silent: 1200 characters go in and the first 999 come back.
	EXPECT_EQ(string_printf("%s", long_text.c_str()), std::string(999, 'x'));
	EXPECT_EQ(string_format("%s!", long_text.c_str()), long_text + "!");
	EXPECT_EQ(string_printf("%d-%s", 7, "a"), "7-a");
}

TEST(Text, ItosAndC99Snprintf)
{
	// INT_MIN has no positive counterpart in an int, so a conversion that negates first would
	// overflow here.
	EXPECT_EQ(itos(INT_MIN), "-2147483648");
	EXPECT_EQ(itos(0), "0");
	// The fill of 'q' would show a missing terminator. Four bytes hold "012" and the NUL, while
	// the result of 10 is the length the full text needed; a null buffer of size 0 just measures.
	char buf[4] = {'q', 'q', 'q', 'q'};
	EXPECT_EQ(internal::c99_snprintf(buf, 4, "%s", "0123456789"), 10);
	EXPECT_STREQ(buf, "012");
	EXPECT_EQ(internal::c99_snprintf(nullptr, 0, "%d", 12345), 5);
}

TEST(Text, EscapeUnescapeAndQuotes)
{
	EXPECT_EQ(escape_string("a\"b", '"'), "a\\\"b");
	EXPECT_EQ(unescape_string("a\\\"b"), "a\"b");
	// Unknown escapes and a lone backslash at the end stay as they are. A pair of backslashes is
	// used up together, so backslash, backslash, n gives a backslash and an n, not a newline.
	struct {
		const char *in, *out;
	} unescape_cases[] = {
		{"\\x", "\\x"}, {"end\\", "end\\"}, {"\\\\", "\\"}, {"a\\nb\\tc", "a\nb\tc"}, {"\\\\n", "\\n"},
	};
	for (auto &c : unescape_cases) {
		EXPECT_EQ(unescape_string(c.in), c.out) << c.in;
	}
	// Each end loses its quote independently of the other, and a single quote character becomes
	// the empty string.
	struct {
		const char *in, *out;
	} quote_cases[] = {
		{"\"abc\"", "abc"}, {"\"abc", "abc"}, {"abc\"", "abc"}, {"\"", ""}, {"", ""}, {"a\"b", "a\"b"},
	};
	for (auto &c : quote_cases) {
		EXPECT_EQ(remove_quotes(c.in), c.out) << c.in;
	}
}

TEST(Text, TrimAndCase)
{
	std::string blank = " \t \n";
	EXPECT_EQ(trim(blank), "");
	std::string s = "\t a b \r\n";
	EXPECT_EQ(trim(s), "a b");
	// trim changes its argument as well as returning the result.
	EXPECT_EQ(s, "a b");
	// Only ASCII letters change; the two bytes of an accented letter pass through, so UTF-8 text
	// stays valid.
	EXPECT_EQ(uppercase("abc\xc3\xa9z"), "ABC\xc3\xa9Z");
	EXPECT_EQ(lowercase("ABC\xc3\x89Z"), "abc\xc3\x89z");
}
