// The colour helpers' arithmetic (truncation, clamps, the bands of a gauge), the two pulses over
// the widgets' clock, and the plain layout rules beside the drawing helpers: the darkness layers'
// shift, the notice box and the slide of an over-long list row.
#include "widgets/colours.h"
#include "widgets/drawing.h"
#include "widgets/list.h"
#include "widgets/widget_config.h"

#include "core/interpolator.h"
#include "plinth/plinth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

// `SDL_Color` is a plain C struct without comparison or printing, and the checks need both. The
// operators stand at global scope, beside the type, so that gtest's templates find them.
static bool operator==(SDL_Color a, SDL_Color b)
{
	return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

std::ostream &operator<<(std::ostream &out, SDL_Color c)
{
	// The channels are 8-bit integers, which a stream would print as characters without the
	// conversion.
	return out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

namespace {

const SDL_Color white = {255, 255, 255, 255};
const SDL_Color black = {0, 0, 0, 255};

struct Colour_Case {
	const char *name;
	SDL_Color result;
	SDL_Color expected;
};

TEST(Colour_Helpers, ComputeEachChannelTruncatedAsTheTableSays)
{
	// White by half is 127.5, cut to 127. Above 1 the value wraps: 200 * 2 = 400, and 400 - 256 =
	// 144. In the blend each half of alpha is cut first, so 127 + 127 gives 254. At 250 ms a
	// straight line would give 127; the expected 180 fits a sine, 255 * sin(45°) = 180.3.
	const Colour_Case cases[] = {
		{"translucent white by half", make_translucent(white, 0.5f), {127, 127, 127, 127}},
		{"translucent by 0 is transparent black", make_translucent(white, 0.0f), {0, 0, 0, 0}},
		{"translucent keeps the low 8 bits above 1", make_translucent({200, 0, 0, 0}, 2.0f), {144, 0, 0, 0}},
		{"brighten clamps at 255, alpha unchanged", brighten({200, 100, 0, 255}, 0.5f), {255, 150, 0, 255}},
		{"brighten by 0 keeps the colour", brighten({10, 20, 30, 40}, 0.0f), {10, 20, 30, 40}},
		{"blend truncates each half before the sum", blend_colours(white, black, 0.5f), {127, 127, 127, 254}},
		{"blend by 1 is the first colour", blend_colours({1, 2, 3, 4}, {9, 9, 9, 9}, 1.0f), {1, 2, 3, 4}},
		{"selected at 0 ms is the first colour", selected_colour(black, white, 0), black},
		{"selected at 500 ms is the second colour", selected_colour(black, white, 500), white},
		{"selected at 1000 ms is back to the first", selected_colour(black, white, 1000), black},
		{"selected at 250 ms is past halfway (eased)", selected_colour(black, white, 250), {180, 180, 180, 255}},
	};
	for (const Colour_Case &c : cases) {
		EXPECT_EQ(c.result, c.expected) << c.name;
	}
}

TEST(Colour_Helpers, GaugeBandsTakeTheUpperBandAtTheirEdges)
{
	// Each palette entry gets its own index as its red channel, so the red of a result tells which
	// entry was picked.
	for (int i = 0; i < 40; i++) {
		zin::plinth::palette[i] = {uint8_t(i), 0, 0, 255};
	}
	struct Case {
		float fill;
		int first, second;
	};
	// 0.5 and 0.25 belong to the band above them. Fills below 0 and a NaN, which compares false
	// with any number, end in the lowest band.
	const Case cases[] = {
		{1.0f, 31, 28}, {0.5f, 31, 28}, {0.49f, 8, 10}, {0.25f, 8, 10}, {0.24f, 13, 15}, {0.0f, 13, 15},
		{-1.0f, 13, 15}, {std::nanf(""), 13, 15},
	};
	for (const Case &c : cases) {
		SDL_Color first{}, second{};
		get_gauge_colour(c.fill, first, second);
		EXPECT_EQ(first.r, c.first) << c.fill;
		EXPECT_EQ(second.r, c.second) << c.fill;
	}
}

TEST(Colour_Helpers, SelectedColourFollowsTheWidgetsClockAndStandsWhenItStands)
{
	uint32_t now = 500;
	widgets::Config config;
	// Captured by reference, so assigning to `now` moves the widgets' clock without setting the
	// configuration again.
	config.ticks = [&now] { return now; };
	widgets::set_config(config);
	EXPECT_EQ(selected_colour(black, white), white);
	now = 1500;
	EXPECT_EQ(selected_colour(black, white), white);
	zin::plinth::white = white;
	// The caption's pulse runs between the given colour and `plinth::white`: the given colour at
	// 1500 ms, white at 2000 ms.
	EXPECT_EQ(widgets::caption_pulse({10, 20, 30, 255}), (SDL_Color{10, 20, 30, 255}));
	now = 2000;
	EXPECT_EQ(widgets::caption_pulse({10, 20, 30, 255}), white);
	// The clock in the configuration refers to the local `now`, so it must be replaced before the
	// test returns.
	widgets::set_config({});
}

TEST(Colour_Helpers, HighlightGlowSwingsFromTheBaseToHalfBrighterEveryTwoSeconds)
{
	zin::math::I_Sin glow;
	const SDL_Color base = {100, 100, 100, 255};
	const SDL_Color dim = widgets::highlight_glow(glow, base, 0);
	EXPECT_NEAR(dim.r, 100, 1);
	// The top of the swing is half as bright again, 150, less one from truncation. Asking for 1000
	// ms before 500 ms also shows that the glow follows the time passed in, not the order of
	// calls.
	EXPECT_EQ(widgets::highlight_glow(glow, base, 1000).r, 149);
	const int rising = widgets::highlight_glow(glow, base, 500).r;
	EXPECT_GT(rising, 100);
	EXPECT_LT(rising, 149);
	EXPECT_EQ(widgets::highlight_glow(glow, base, 1500).r, rising);
	EXPECT_EQ(widgets::highlight_glow(glow, base, 2000), dim);
	EXPECT_EQ(widgets::highlight_glow(glow, base, 1000).a, 255);
}

TEST(Darkness_Layers, ShiftByTheirOwnSizeAndRepeatEveryWholeLayer)
{
	struct Case {
		float offset, map_offset;
		int size, shift;
	};
	// The shift is how far the offset falls short of a whole layer: 5 over 16 gives 11, and so
	// does 21 = 16 + 5. Fractions differ by argument: an offset of 2.9 counts as 2, giving 14,
	// while a map offset of 3.5 counts as 4, giving 12.
	const Case cases[] = {
		{0, 0, 16, 0}, {16, 0, 16, 0}, {32, 0, 16, 0}, {-16, 0, 16, 0},
		{5, 0, 16, 11}, {21, 0, 16, 11}, {5, 0, 20, 15},
		{0, 3.5f, 16, 12}, {2.9f, 0, 16, 14},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(widgets::darkness_shift(c.offset, c.map_offset, c.size), c.shift)
			<< c.offset << " over " << c.map_offset << " size " << c.size;
	}
}

TEST(Notice_Box, GrowsByALineHeightPerLineAndSitsInTheMiddle)
{
	// The box is 20 pixels larger than the text each way: 70 + 20 = 90 wide and 9 + 20 = 29 high,
	// at x = (240 - 90) / 2 = 75 and y = (135 - 29) / 2 = 53. Three lines make it 27 + 20 = 47
	// high, at y = 44.
	const zin::util::Rectangle<int> one = widgets::notice_box({240, 135}, 70, 1, 9);
	EXPECT_EQ(one, (zin::util::Rectangle<int>(75, 53, 90, 29)));
	const zin::util::Rectangle<int> three = widgets::notice_box({240, 135}, 70, 3, 9);
	EXPECT_EQ(three, (zin::util::Rectangle<int>(75, 44, 90, 47)));
}

TEST(List_Row_Slide, RestsSlidesAPixelEvery50MsRestsAndStartsAgain)
{
	// 20 pixels too wide: 22 steps of 50 ms, a period of 3100 ms.
	struct Case {
		uint32_t since;
		int shift;
	};
	// The period is a rest of 1000 ms, 22 * 50 = 1100 ms of sliding and another rest of 1000 ms.
	// The first pixel moves at 1050, the last at 2100, and 4150 = 3100 + 1050 repeats the first
	// step.
	const Case cases[] = {
		{0, 0}, {999, 0}, {1000, 0}, {1049, 0}, {1050, -1}, {2099, -21}, {2100, -22}, {3099, -22}, {3100, 0},
		{4150, -1},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(widgets::row_slide(20, c.since), c.shift) << c.since;
	}
}

} // namespace
