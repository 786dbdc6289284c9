// Translation tables and the checked formatting of translated texts.
#include "core/translation.h"

#include <gtest/gtest.h>

using namespace zin::util;

TEST(Translation, ReadsIdColonTextLines)
{
	// The first colon ends the id, so later colons belong to the text, and lines without a colon
	// are dropped. Ids may have leading spaces and a minus sign; one without digits counts as 0.
	Translation t("12:Hello\n"
	              "7:Time: 3:00\r\n"
	              "no colon here\n"
	              "\n"
	              "abc:no digits\n"
	              "  -4:negative\n"
	              "5:first\n"
	              "5:second\n"
	              "9: leading space\n"
	              "20:last line");
	EXPECT_EQ(t.translate(12), "Hello");
	EXPECT_EQ(t.get_id("Hello"), 12);
	EXPECT_EQ(t.translate(7), "Time: 3:00");
	EXPECT_EQ(t.translate(0), "no digits");
	EXPECT_EQ(t.translate(-4), "negative");
	// For a repeated id the later text wins, yet both texts still lead back to id 5.
	EXPECT_EQ(t.translate(5), "second");
	EXPECT_EQ(t.get_id("first"), 5);
	EXPECT_EQ(t.get_id("second"), 5);
	EXPECT_EQ(t.translate(9), " leading space");
	EXPECT_EQ(t.translate(20), "last line");
	// An unknown id gives "X" and an unknown text gives -1; the text has to match exactly,
	// including case and trailing spaces.
	EXPECT_EQ(t.translate(13), "X");
	EXPECT_EQ(t.get_id("hello"), -1);
	EXPECT_EQ(t.get_id("Hello "), -1);
	// Texts are joined without separators in ascending id order: -4, 0, 5, 7, 9, 12, 20.
	EXPECT_EQ(t.get_entire_translation(), "negativeno digitssecondTime: 3:00 leading spaceHellolast line");
}

TEST(Translation, SplitsOverlongLinesAndTrimsTwoLineEndings)
{
	// A line is taken in pieces of at most 5000 characters. Here "1:" and 4998 letters fill the
	// first piece, and the remaining 1000 letters form a line without a colon, which is dropped.
	std::string long_line = "1:" + std::string(5998, 'a') + "\n";
	// The cut falls just before "x:tail", which then reads as an entry whose id has no digits and
	// so is 0.
	std::string rest_with_colon = "2:" + std::string(4998, 'b') + "x:tail\n";
	Translation t(long_line + rest_with_colon + "3:crlf\r\n" + "4:two\n\r\n");
	EXPECT_EQ(t.translate(1), std::string(4998, 'a'));
	EXPECT_EQ(t.get_id(std::string(1000, 'a')), -1) << "the rest has no colon";
	EXPECT_EQ(t.translate(2), std::string(4998, 'b'));
	EXPECT_EQ(t.get_id("tail"), 0) << "the rest of the line is a line of its own";
	EXPECT_EQ(t.translate(3), "crlf");
	EXPECT_EQ(t.translate(4), "two");

	Translation empty("");
	EXPECT_EQ(empty.translate(0), "X");
	EXPECT_EQ(empty.get_entire_translation(), "");
}

TEST(Translation, FormatsOnlyWhatFitsTheArguments)
{
	// Each conversion must suit the type of the argument at its position: a string, an int, then a
	// double. Unused arguments are fine, but a fourth conversion, a length modifier, a star or a
	// huge width refuses the whole format.
	struct Case {
		std::string format;
		std::optional<std::string> result;
	} cases[] = {
		{"%s has %d coins (%.1f%%)", "Ann has 12 coins (2.5%)"},
		{"%-5s|%03d|%5.2f", "Ann  |012| 2.50"},
		{"no conversions", "no conversions"},
		{"%s only", "Ann only"},
		{"%d has %s", std::nullopt},
		{"%s %d %f %s", std::nullopt},
		{"%n", std::nullopt},
		{"%p", std::nullopt},
		{"%*d", std::nullopt},
		{"%ld", std::nullopt},
		{"%99999d", std::nullopt},
		{"trailing %", std::nullopt},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(format_text(c.format, {"Ann", 12, 2.5}), c.result) << c.format;
	}
	EXPECT_EQ(format_text("%c%x", {65, 255}), "Aff");

	// The literal is split after \xA8 because the letters "ce" would otherwise be read as further
	// hex digits.
	EXPECT_EQ(format_translation("%s a %d pi\xC3\xA8" "ces", "%s has %d coins", {"Ann", 3}), "Ann a 3 pi\xC3\xA8" "ces");
	// A translation that does not fit the arguments gives way to the original format; if that does
	// not fit either, the original comes back unformatted, as in the next line.
	EXPECT_EQ(format_translation("%s a %s %n", "%s has %d coins", {"Ann", 3}), "Ann has 3 coins");
	EXPECT_EQ(format_translation("%s", "%s", {}), "%s");
}
