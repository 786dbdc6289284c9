// The credits' numbers without drawing: the tick length and each page's ticks at the default rate
// and at rates that would make the tick length 0 (above 1000, or 0 and below), the lines of each
// page, and the layout: the walker's run across the middle of the screen, the lines following him
// until centred and then staying, and page 3 ending where page 4 stands.
#include "rpg/scenes/credits_step.h"
#include "rpg/shell/text_ids.h"

#include <gtest/gtest.h>

using bramblet::credits_layout;
using bramblet::credits_page_ticks;
using bramblet::credits_tick_ms;
using bramblet::Credits_Layout;
using bramblet::Credits_Metrics;

namespace {

const Credits_Metrics screen{240, 135, 16, 8, 8};

} // namespace

TEST(Credits_Timing, PagesLastTheirMillisecondsInWholeTicksAndATickIsNeverZero)
{
	struct Case {
		int rate;
		int tick_ms;
		std::vector<int> pages;
	};
	const Case cases[] = {
		{60, 16, {453, 453, 453, 453, 156, 62}},
		{30, 33, {219, 219, 219, 219, 75, 30}},
		{1000, 1, {7250, 7250, 7250, 7250, 2500, 1000}},
		// Faster than a millisecond a tick: still one millisecond, never a division by zero.
		{1001, 1, {7250, 7250, 7250, 7250, 2500, 1000}},
		{100000, 1, {7250, 7250, 7250, 7250, 2500, 1000}},
		// No rate (or a broken one) counts as one tick a second.
		{0, 1000, {7, 7, 7, 7, 2, 1}},
		{-60, 1000, {7, 7, 7, 7, 2, 1}},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(credits_tick_ms(c.rate), c.tick_ms) << c.rate;
		for (int page = 0; page < bramblet::credits_pages; page++) {
			EXPECT_EQ(credits_page_ticks(page, c.rate), c.pages[size_t(page)]) << "rate " << c.rate << ", page " << page;
		}
		EXPECT_EQ(credits_page_ticks(-1, c.rate), 0);
		EXPECT_EQ(credits_page_ticks(6, c.rate), 0);
	}
}

TEST(Credits_Layout, EachPageShowsItsLines)
{
	EXPECT_EQ(bramblet::credits_page_texts(0), (std::vector<int>{bramblet::text_made_by,
		bramblet::text_the_bramblet_team}));
	EXPECT_EQ(bramblet::credits_page_texts(1), (std::vector<int>{bramblet::text_music_and_sound,
		bramblet::text_the_hedgerow_band}));
	EXPECT_EQ(bramblet::credits_page_texts(2), (std::vector<int>{bramblet::text_special_thanks,
		bramblet::text_jellybean_goodest_boy, bramblet::text_and_you_for_playing}));
	EXPECT_EQ(bramblet::credits_page_texts(3), (std::vector<int>{bramblet::text_the_end}));
	EXPECT_EQ(bramblet::credits_page_texts(4), (std::vector<int>{bramblet::text_the_end}));
	EXPECT_TRUE(bramblet::credits_page_texts(5).empty());
}

TEST(Credits_Layout, JellybeanCrossesTheMiddleOfTheScreenEastwardThenWestward)
{
	struct Case {
		int page;
		int ticks;
		float x;
	};
	const Case cases[] = {
		{0, 0, -32.0f}, {0, 453, 256.0f}, {2, 0, -32.0f}, {2, 453, 256.0f},
		// Eastward x is cut toward zero: 288 * 100 / 453 - 32 = 31.57...
		{0, 100, 31.0f}, {1, 0, 256.0f}, {1, 453, -32.0f}, {3, 0, 256.0f}, {3, 453, -32.0f},
		// Westward it is not rounded.
		{1, 100, 256.0f - 288.0f * 100.0f / 453.0f},
	};
	for (const Case &c : cases) {
		const Credits_Layout at = credits_layout(c.page, c.ticks, 453, {40, 60, 50}, screen);
		EXPECT_TRUE(at.walker) << c.page;
		EXPECT_FLOAT_EQ(at.walker_at.x, c.x) << "page " << c.page << ", tick " << c.ticks;
		EXPECT_FLOAT_EQ(at.walker_at.y, 59.0f) << c.page;
	}
	for (int page : {4, 5}) {
		EXPECT_FALSE(credits_layout(page, 0, 100, {50}, screen).walker) << page;
	}
	EXPECT_TRUE(credits_layout(5, 10, 62, {}, screen).lines.empty()) << "the last page is empty";
}

TEST(Credits_Layout, LinesFollowTheWalkerUntilCentredAndThenStay)
{
	// Page 0: two lines, the wider (60) sets the block; both start off screen to the west of
	// the walker and stop at their centred x.
	const std::vector<int> widths = {40, 60};
	const Credits_Layout start = credits_layout(0, 0, 453, widths, screen);
	ASSERT_EQ(start.lines.size(), 2u);
	EXPECT_FLOAT_EQ(start.lines[0].x, -32.0f - 32.0f - 60.0f + 10.0f) << "narrower line centred in the block";
	EXPECT_FLOAT_EQ(start.lines[1].x, -32.0f - 32.0f - 60.0f);
	EXPECT_LT(start.lines[1].x + 60.0f, 0.0f) << "off screen while the walker is";
	float last = start.lines[1].x;
	bool centred = false;
	for (int tick = 1; tick <= 453; tick++) {
		const Credits_Layout at = credits_layout(0, tick, 453, widths, screen);
		EXPECT_GE(at.lines[1].x, last) << tick;
		EXPECT_LE(at.lines[1].x, 90.0f) << tick;
		centred = centred || at.lines[1].x == 90.0f;
		if (centred) {
			EXPECT_FLOAT_EQ(at.lines[1].x, 90.0f) << "stays once centred, tick " << tick;
			EXPECT_FLOAT_EQ(at.lines[0].x, 100.0f) << tick;
		}
		last = at.lines[1].x;
	}
	EXPECT_TRUE(centred);
	// Rows: top = 67 - (8 + 8 + 10) / 2 = 54, the second 18 below.
	EXPECT_FLOAT_EQ(start.lines[0].y, 54.0f);
	EXPECT_FLOAT_EQ(start.lines[1].y, 72.0f);

	// Page 1 (westward): the block east of the walker, centred by the page's end.
	const Credits_Layout west = credits_layout(1, 0, 453, widths, screen);
	EXPECT_GT(west.lines[0].x, 240.0f);
	const Credits_Layout west_end = credits_layout(1, 453, 453, widths, screen);
	EXPECT_FLOAT_EQ(west_end.lines[0].x, 100.0f);
	EXPECT_FLOAT_EQ(west_end.lines[1].x, 90.0f);

	// Page 2: three rows.
	const Credits_Layout three = credits_layout(2, 453, 453, {30, 80, 70}, screen);
	ASSERT_EQ(three.lines.size(), 3u);
	const float top = float(67 - (8 + 16 + 15) / 2);
	EXPECT_FLOAT_EQ(three.lines[0].y, top);
	EXPECT_FLOAT_EQ(three.lines[1].y, top + 18.0f);
	EXPECT_FLOAT_EQ(three.lines[2].y, top + 31.0f);
}

TEST(Credits_Layout, TheLogoPageEndsWhereTheStillPageStands)
{
	for (int width : {20, 32, 64, 200}) {
		const Credits_Layout moving = credits_layout(3, 453, 453, {width}, screen);
		const Credits_Layout still = credits_layout(4, 0, 156, {width}, screen);
		ASSERT_TRUE(moving.logo && still.logo);
		EXPECT_EQ(moving.logo_at, still.logo_at) << width;
		ASSERT_EQ(moving.lines.size(), 1u);
		ASSERT_EQ(still.lines.size(), 1u);
		EXPECT_EQ(moving.lines[0], still.lines[0]) << width;
		// The logo is 32 wide, centred; its line 42 below its top.
		EXPECT_FLOAT_EQ(still.logo_at.x, 104.0f);
		EXPECT_FLOAT_EQ(still.logo_at.y, float(67 - 25));
		EXPECT_FLOAT_EQ(still.lines[0].y, still.logo_at.y + 42.0f);
		EXPECT_FLOAT_EQ(still.lines[0].x, float(120 - width / 2));
	}
	// At the page's start the logo waits off screen to the east with the walker.
	EXPECT_GT(credits_layout(3, 0, 453, {40}, screen).logo_at.x, 240.0f);
}
