// The battle screen's layout functions by tables of cases: the backdrop frame over time, the
// battle window on the game's screen, the stats gauges (with a maximum of 0 and a value above the
// maximum), the enemies counted by name, the turn-order numbers, the simple strip's frames and the
// notification boxes.
#include "rpg/fight/battle_drawing.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace bramblet;

TEST(Battle_Layout, BackdropFrames)
{
	struct Case {
		uint32_t now;
		size_t frames;
		int frame_ms;
		size_t shown;
	};
	const Case cases[] = {
		{0, 1, 500, 0},       // one frame: always the first
		{12345, 1, 500, 0},
		{12345, 3, 0, 0},     // no frame time: the first, still
		{12345, 3, -5, 0},
		{0, 3, 500, 0},
		{499, 3, 500, 0},
		{500, 3, 500, 1},
		{1499, 3, 500, 2},
		{1500, 3, 500, 0},    // round again
		{4294967295u, 3, 500, (4294967295u % 1500) / 500},
		{1000, 5000000, 1000, 1}, // a cycle longer than the clock goes: the frame follows the clock
		{1000, size_t(1) << 33, 1000, 1},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << c.now << " ms, " << c.frames << " x " << c.frame_ms);
		EXPECT_EQ(backdrop_frame(c.now, c.frames, c.frame_ms), c.shown);
	}
	EXPECT_EQ(backdrop_at({240, 135}, {240, 135}), zin::util::Point<int>(0, 3));
	EXPECT_EQ(backdrop_at({240, 135}, {250, 140}), zin::util::Point<int>(120 - 125, -2));
	EXPECT_EQ(backdrop_at({240, 135}, {101, 50}), zin::util::Point<int>(120 - 50, 88));
}

TEST(Battle_Layout, TheBattleWindowOnTheGameScreen)
{
	const Battle_Window_Layout l = battle_window_layout({240, 135}, 8);
	EXPECT_EQ(l.margin, 12);
	EXPECT_EQ(l.at, zin::util::Point<int>(12, 135 - 6 - 30));
	EXPECT_EQ(l.size, zin::util::Size<int>(216, 30));
	EXPECT_EQ(l.bottom(), 135 - 6);
	EXPECT_EQ(l.middle, 120);
	EXPECT_EQ(l.row_y, 99 + 4 + 4 - 4);
	// An odd width is made even; the middle stays the true middle.
	const Battle_Window_Layout odd = battle_window_layout({241, 135}, 8);
	EXPECT_EQ(odd.size.w % 2, 0);
	EXPECT_EQ(odd.middle, 12 + 217 / 2);
}

TEST(Battle_Layout, Gauges)
{
	struct Case {
		int value, max, full;
		int length;
		float fill;
	};
	const Case cases[] = {
		{100, 100, 30, 30, 1.0f},
		{50, 100, 30, 15, 0.5f},
		{1, 999, 30, 1, 1.0f / 999.0f}, // a sliver of life shows
		{0, 999, 30, 0, 0.0f},
		{-5, 100, 30, 0, 0.0f},
		{10, 0, 30, 0, 0.0f},          // no maximum: nothing to be a part of
		{0, 0, 30, 0, 0.0f},
		{10, -3, 30, 0, 0.0f},
		{150, 100, 30, 30, 1.0f},      // over the maximum: full, no longer
		{2147483647, 1, 30, 30, 1.0f},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << c.value << " of " << c.max);
		EXPECT_EQ(gauge_length(c.value, c.max, c.full), c.length);
		EXPECT_FLOAT_EQ(gauge_fill(c.value, c.max), c.fill);
	}
}

TEST(Battle_Layout, EnemiesCountedByName)
{
	using Rows = std::vector<std::pair<std::string, int>>;
	EXPECT_EQ(count_by_name({}), Rows{});
	EXPECT_EQ(count_by_name({"Puddle"}), (Rows{{"Puddle", 1}}));
	EXPECT_EQ(count_by_name({"Puddle", "Bot", "Puddle"}), (Rows{{"Bot", 1}, {"Puddle", 2}}));
	// Byte order: upper case before lower case.
	EXPECT_EQ(count_by_name({"bone", "Wrath", "Bone"}), (Rows{{"Bone", 1}, {"Wrath", 1}, {"bone", 1}}));
}

TEST(Battle_Layout, TurnNumbers)
{
	using Texts = std::vector<std::pair<int, std::string>>;
	EXPECT_EQ(turn_numbers({}, 5), Texts{});
	// 2 party members and 3 enemies: 5 positions are numbered, the sixth turn is not.
	EXPECT_EQ(turn_numbers({2, 0, 3, 2, 4, 1}, 5), (Texts{{2, "1,4"}, {0, "2"}, {3, "3"}, {4, "5"}}));
	EXPECT_EQ(turn_numbers({7, 7, 7}, 2), (Texts{{7, "1,2"}}));
	EXPECT_EQ(turn_numbers({1, 2}, 0), Texts{});
	EXPECT_EQ(turn_numbers({1, 2}, -1), Texts{});
	EXPECT_EQ(turn_numbers({1, 2}, 10), (Texts{{1, "1"}, {2, "2"}}));
}

TEST(Battle_Layout, TheSimpleStrip)
{
	const auto drawn = [](int turns) {
		std::vector<std::tuple<int, int, bool, bool>> out;
		for (const Strip_Frame &f : simple_strip(turns, 12, 240)) {
			out.emplace_back(f.turn, f.x, f.right_aligned, f.inside);
		}
		return out;
	};
	using Frames = std::vector<std::tuple<int, int, bool, bool>>;
	EXPECT_EQ(drawn(0), Frames{});
	EXPECT_EQ(drawn(-1), Frames{});
	EXPECT_EQ(drawn(1), (Frames{{0, 114, false, true}}));
	// Three: 12 x 3 - 2 x 2 = 32 wide from 104, each 10 further, the last drawn first.
	EXPECT_EQ(drawn(3), (Frames{{2, 124, false, true}, {1, 114, false, true}, {0, 104, false, true}}));
	// Five: 36 + 10 - 10 = 36 wide from 102; turns 4 and 3 peek out 2 pixels apart at the right end.
	EXPECT_EQ(drawn(5), (Frames{{4, 138, true, false}, {3, 136, true, false}, {2, 122, false, true},
							{1, 112, false, true}, {0, 102, false, true}}));
	// The frame of turn 3 ends 2 pixels right of turn 2's.
	const std::vector<Strip_Frame> four = simple_strip(4, 12, 240);
	ASSERT_EQ(four.size(), 4u);
	EXPECT_EQ(four[0].x - 12, four[1].x + 2);
}

TEST(Battle_Layout, NotificationBoxes)
{
	EXPECT_EQ(notification_box_x(0, 50, 240), 7);
	EXPECT_EQ(notification_box_x(1, 50, 240), int(240.0f - 7.2f - 50.0f));
	EXPECT_EQ(mirrored_x(10.0f, 8.0f, true, 240), 222.0f);
	EXPECT_EQ(mirrored_x(10.0f, 8.0f, false, 240), 10.0f);
}
