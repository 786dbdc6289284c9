// Word wrapping and typing out through a fake font whose characters are all 6 pixels wide.
#include "core/plinth_state.h"

#include "support/font.h"

#include <gtest/gtest.h>

#include <climits>

using namespace font_test;

namespace {

// The -7 defaults stand for values the call never wrote, so a run that leaves its outputs alone
// can be told from one that reports 0.
struct Layout {
	int consumed = -7;
	bool page_done = false;
	int lines = -7;
	int widest = -7;
};

struct Options {
	int max_width = 1000;
	int max_lines = -1;
	int elapsed = 0;
	int delay = 0;
	int indent = 0;
};

// Runs draw_wrapped with its measuring flag set and copies what it reports into one value. The 10
// is the line step.
Layout measure(Fake_Font &font, const std::string &text, Options o)
{
	Layout l;
	l.consumed = font.draw_wrapped({255, 255, 255, 255}, text, {0, 0}, o.max_width, 10, o.max_lines, o.elapsed,
		o.delay, true, l.page_done, l.lines, l.widest, true, false, o.indent, true);
	return l;
}

} // namespace

// A row of n characters is 6n - 1 pixels wide, as the last one has no gap after it: "hello" is 29,
// and a limit of 40 breaks before "world". Typing shows one character fewer than elapsed / delay:
// 150 / 50 gives 3, so two characters show and widest is 11. With an indent of 20, "hello" would
// end at 49, past 40, so the first line stays empty and three are counted.
TEST(WrappedText, MeasureOnlyTable)
{
	struct Case {
		const char *what;
		std::string text;
		Options options;
		int consumed, lines, widest;
		bool page_done;
	} cases[] = {
		{"two words fit singly, not together", "hello world", {.max_width = 40}, 11, 2, 29, true},
		{"a forced break", "ab$cd", {}, 5, 2, 11, true},
		{"a page break after the first line", "hello^world", {.max_lines = 2}, 6, 1, 29, true},
		{"typing shows characters below the budget", "Hello", {.elapsed = 150, .delay = 50}, 2, 0, 11, false},
		{"a colour code takes no typing time", "|22Hello", {.elapsed = 150, .delay = 50}, 5, 0, 11, false},
		{"an extra glyph takes one character's time", "@05Hello", {.elapsed = 150, .delay = 50}, 4, 0, 5, false},
		{"a negative elapsed time shows everything", "Hello", {.elapsed = -1, .delay = 50}, 5, 1, 29, true},
		{"two breaks in a row stop after the first", "ab$$cd", {}, 3, 1, 11, false},
		{"an indent pushes a long first word down", "hello world", {.max_width = 40, .indent = 20}, 11, 3, 29, true},
		{"a later word without spaces is cut at the limit", "abcdefghij", {.max_width = 30}, 10, 3, 29, true},
		{"max lines 0 does nothing", "hello", {.max_lines = 0}, 0, 0, 0, false},
		{"max lines -1 has no limit", "a$b$c$d", {.max_lines = -1}, 7, 4, 5, true},
		{"max lines ends the page", "a$b$c", {.max_lines = 2}, 4, 2, 5, true},
		{"an empty text is one empty line", "", {}, 0, 1, 0, true},
		{"no width limit after the first line", "hello world", {.max_width = INT_MAX, .indent = 5}, 11, 1, 65, true},
		{"a break not yet reached by the typing stays", "ab^cd", {.elapsed = 2, .delay = 1}, 1, 0, 5, false},
		{"a page break reached by the typing", "ab^cd", {.elapsed = 3, .delay = 1}, 3, 1, 11, true},
	};
	for (const Case &c : cases) {
		Fake_Font font;
		Layout l = measure(font, c.text, c.options);
		EXPECT_EQ(l.consumed, c.consumed) << c.what;
		EXPECT_EQ(l.lines, c.lines) << c.what;
		EXPECT_EQ(l.widest, c.widest) << c.what;
		EXPECT_EQ(l.page_done, c.page_done) << c.what;
	}
}

TEST(WrappedText, CacheFailureLeavesTheOutputsAlone)
{
	Fake_Font font;
	font.cache_ok = false;
	Layout l = measure(font, "hello", {});
	EXPECT_EQ(l.consumed, 0);
	EXPECT_EQ(l.lines, -7);
	EXPECT_EQ(l.widest, -7);
	// The glyphs asked for lose codes and breaks.
	EXPECT_EQ(font.cached.back(), "hello");
	// Both three-character codes vanish whole, digits included, and the break does not split the
	// request.
	measure(font, "|22a$b@05c", {});
	EXPECT_EQ(font.cached.back(), "abc");
}

TEST(WrappedText, DrawnLinesCarryTheirColourAndPlace)
{
	Fake_Font font;
	Recorder r;
	// The two digits after the bar are read as hexadecimal, so "|22" picks entry 0x22.
	zin::plinth::palette[0x22] = {10, 20, 30, 255};
	bool page_done = false;
	int lines = 0, widest = 0;
	// The indent of 4 plus 11 pixels for "ab" fits in 20, but "ab cd" would end at 33, so "cd"
	// wraps. The 8 characters consumed include the three of the colour code.
	int consumed = font.draw_wrapped({255, 255, 255, 255}, "|22ab cd", {100, 50}, 20, 12, -1, 0, 0, false,
		page_done, lines, widest, true, false, 4, true);
	EXPECT_EQ(consumed, 8);
	EXPECT_EQ(lines, 2);
	auto glyphs = r.of_kind(Draw::glyph);
	// The space draws no glyph, so index 2 is the "c". It starts at x 100 because the indent
	// applies to the first line alone, and 12 below the first row.
	ASSERT_EQ(glyphs.size(), 4u);
	EXPECT_EQ(glyphs[0].position, (Point<float>{104, 49})); // the indent, and draw's one pixel up
	EXPECT_EQ(glyphs[2].position, (Point<float>{100, 61}));
	// The second line goes on in the colour the first ended with.
	EXPECT_TRUE(same_colour(glyphs[3].colour, {10, 20, 30, 255}));
}
