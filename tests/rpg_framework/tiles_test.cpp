// Map positions and directions: tables of tile arithmetic, clipping, stick hysteresis and the
// search for the nearest free tile.
#include "rpg_framework/tiles.h"

#include "plinth/plinth.h"

#include <gtest/gtest.h>

using namespace trestle;
using zin::util::Point;
using zin::util::Size;

namespace {

// Runs position and direction functions over tables of inputs and expected results, with no window
// or map object. The pixel conversions depend on the global tile size, so this fixture sets it to
// 16 before each of its tests and restores it afterwards. Tests that do not need a tile size use
// plain `TEST`; the stick test saves and restores its two global thresholds itself. Most functions
// return their answer, but the tile and clipping ones write into their arguments, so those tests
// pass fresh variables for each row.
class Tiles : public testing::Test {
protected:
	void SetUp() override
	{
		saved = zin::plinth::tile_size;
		zin::plinth::tile_size = 16;
	}
	// Runs even after a failed assertion, so the size of 0 set by one test below cannot leak into
	// the next.
	void TearDown() override { zin::plinth::tile_size = saved; }
	int saved = 0;
};

TEST_F(Tiles, AddTilesMovesWholeTilesIntoTheTileAndKeepsTheSignOfTheSum)
{
	struct Case {
		int tile;
		float offset, amount;
		int want_tile;
		float want_offset;
	};
	// In the first row 0.75 + 0.5 = 1.25 moves one tile and leaves 0.25. In the second, 0.25 - 0.5
	// = -0.25 stays on tile 5 with a negative offset, instead of becoming tile 4 with 0.75.
	const Case cases[] = {
		{5, 0.75f, 0.5f, 6, 0.25f},
		{5, 0.25f, -0.5f, 5, -0.25f},
		{5, -0.75f, -0.5f, 4, -0.25f},
		{5, 0.0f, 2.5f, 7, 0.5f},
		{0, 0.5f, -0.5f, 0, 0.0f},
		{-3, -0.5f, -1.75f, -5, -0.25f},
	};
	for (const Case &c : cases) {
		// The y axis gets the negated row, so each case also checks its mirror image and that the
		// axes stay independent.
		Point<int> tile(c.tile, -c.tile);
		Point<float> offset(c.offset, -c.offset);
		add_tiles(tile, offset, Point<float>(c.amount, -c.amount));
		EXPECT_EQ(tile, Point<int>(c.want_tile, -c.want_tile)) << c.tile << " " << c.offset << " " << c.amount;
		EXPECT_FLOAT_EQ(offset.x, c.want_offset);
		EXPECT_FLOAT_EQ(offset.y, -c.want_offset);
	}
}

TEST_F(Tiles, PixelsAndTilesConvertBothWaysTruncatingTowardZero)
{
	struct Case {
		float pixels;
		int tile;
		float offset;
	};
	// -24 / 16 = -1.5 gives tile -1 and offset -0.5, where rounding down would give -2 and 0.5.
	// Tile 0 therefore covers pixels on both sides of zero, as -8 shows.
	const Case cases[] = {{40.0f, 2, 0.5f}, {-8.0f, 0, -0.5f}, {-24.0f, -1, -0.5f}, {0.0f, 0, 0.0f}, {31.0f, 1, 0.9375f}};
	for (const Case &c : cases) {
		Point<int> tile;
		Point<float> offset;
		abs_to_tile(Point<float>(c.pixels, c.pixels), tile, offset);
		EXPECT_EQ(tile, Point<int>(c.tile, c.tile)) << c.pixels;
		EXPECT_FLOAT_EQ(offset.x, c.offset) << c.pixels;
		Point<float> back;
		tile_to_abs(tile, offset, back);
		EXPECT_FLOAT_EQ(back.x, c.pixels);
	}
	Point<float> pixels;
	tile_to_abs(Point<int>(2, 3), Point<float>(0.5f, 0.0f), pixels);
	EXPECT_EQ(pixels, Point<float>(40.0f, 48.0f));
}

TEST_F(Tiles, AMissingTileSizePutsEverythingOnTileZero)
{
	zin::plinth::tile_size = 0;
	// Starts from nonzero values so that outputs left unwritten would fail the test.
	Point<int> tile(9, 9);
	Point<float> offset(0.5f, 0.5f);
	abs_to_tile(Point<float>(100.0f, -100.0f), tile, offset);
	EXPECT_EQ(tile, Point<int>(0, 0));
	EXPECT_EQ(offset, Point<float>(0.0f, 0.0f));
}

TEST(Directions, StepsNamesAndOffsets)
{
	// North lowers y (5 - 2 = 3), as y grows downward.
	EXPECT_EQ(add_direction(Point<int>(5, 5), DIR_N, 2), Point<int>(5, 3));
	EXPECT_EQ(add_direction(Point<int>(5, 5), DIR_E, 1), Point<int>(6, 5));
	EXPECT_EQ(add_direction(Point<int>(5, 5), DIR_S, 3), Point<int>(5, 8));
	EXPECT_EQ(add_direction(Point<int>(5, 5), DIR_W, 1), Point<int>(4, 5));
	EXPECT_EQ(add_direction(Point<int>(5, 5), DIR_NONE, 4), Point<int>(5, 5));
	// A value outside the named directions moves nothing, just like DIR_NONE.
	EXPECT_EQ(add_direction(Point<int>(5, 5), Direction(9), 4), Point<int>(5, 5));

	// Any x offset decides before y, even a smaller one: (3, -7) is east, not north.
	EXPECT_EQ(direction_from_offset(Point<int>(3, -7)), DIR_E);
	EXPECT_EQ(direction_from_offset(Point<int>(-1, 4)), DIR_W);
	EXPECT_EQ(direction_from_offset(Point<int>(0, -1)), DIR_N);
	EXPECT_EQ(direction_from_offset(Point<int>(0, 2)), DIR_S);
	EXPECT_EQ(direction_from_offset(Point<int>(0, 0)), DIR_NONE);

	EXPECT_EQ(direction_to_string(DIR_N), "n");
	EXPECT_EQ(direction_to_string(DIR_E), "e");
	EXPECT_EQ(direction_to_string(DIR_S), "s");
	EXPECT_EQ(direction_to_string(DIR_W), "w");
	EXPECT_EQ(direction_to_string(DIR_NONE), "");
	EXPECT_EQ(direction_to_string(Direction(7)), "");
}

TEST(Clipping, ARectangleIsCutToWholePixelsOfItsClip)
{
	struct Case {
		Point<float> position;
		Size<float> size;
		Point<float> want_position;
		Size<float> want_size;
	};
	const Point<float> clip_position(10.0f, 20.0f);
	const Size<float> clip_size(100.0f, 50.0f);
	// The clip spans x 10 to 110 and y 20 to 70. In the second row 4.5 pixels stick out on the
	// left but only 4 are cut, so x becomes 9.5 and keeps its fraction. In the last row the right
	// edge, 210, is 100 too far, and the width becomes 10 - 100 = -90: a rectangle wholly outside
	// shows as a negative size, not as zero.
	const Case cases[] = {
		{{20, 30}, {10, 10}, {20, 30}, {10, 10}},         // inside
		{{5.5f, 15}, {20, 20}, {9.5f, 20}, {16, 15}},     // left and top cut by whole pixels
		{{100, 60}, {20, 20}, {100, 60}, {10, 10}},       // right and bottom
		{{0, 0}, {200, 100}, {10, 20}, {100, 50}},        // larger on every side
		{{200, 20}, {10, 10}, {200, 20}, {-90, 10}},      // wholly right of the clip
	};
	for (const Case &c : cases) {
		Point<float> position = c.position;
		Size<float> size = c.size;
		clip_rect_to_rect(clip_position, clip_size, position, size);
		EXPECT_EQ(position, c.want_position) << c.position.x << "," << c.position.y;
		EXPECT_EQ(size, c.want_size) << c.position.x << "," << c.position.y;
	}
}

TEST(Stick, DirectionsHaveHysteresisAndNeverJumpAcross)
{
	struct Case {
		float value, previous;
		int want;
	};
	// With thresholds 0.5 and 0.3, a value of 0.4 stays at rest from 0 but holds from 1. Swinging
	// from -1 to 0.9 gives 0 first. The last two rows fix the edges: exactly 0.5 does not activate
	// yet, and exactly 0.3 still holds.
	const Case cases[] = {
		{0.4f, 0, 0}, {0.6f, 0, 1}, {0.4f, 1, 1}, {0.2f, 1, 0},
		{-0.6f, 0, -1}, {-0.4f, -1, -1}, {-0.2f, -1, 0},
		{0.9f, -1, 0}, {-0.9f, 1, 0},
		{0.5f, 0, 0}, {0.3f, 1, 1},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(joystick_direction(c.value, c.previous, 0.5f, 0.3f), c.want) << c.value << " from " << c.previous;
	}
	// `JOYF_TO_I` takes its thresholds from these globals. The checks are `EXPECT`, which carries
	// on after a failure; an `ASSERT` would return before the values are put back.
	const float saved_a = zin::plinth::joystick_activate_threshold;
	const float saved_d = zin::plinth::joystick_deactivate_threshold;
	zin::plinth::joystick_activate_threshold = 0.5f;
	zin::plinth::joystick_deactivate_threshold = 0.3f;
	EXPECT_EQ(JOYF_TO_I(0.6f, 0), 1);
	EXPECT_EQ(JOYF_TO_I(0.4f, 1), 1);
	zin::plinth::joystick_activate_threshold = saved_a;
	zin::plinth::joystick_deactivate_threshold = saved_d;
}

} // namespace

// A map of walls ('#') and floor ('.'), row by row.
TEST(Free_Tiles, TheNearestFreeTileByStepsOrNothing)
{
	const std::vector<std::string> map = {
		"#####",
		"#..##",
		"####.",
	};
	const zin::util::Size<int> size(5, 3);
	// Indexes the rows without a bounds check, so the search must call it only for tiles inside
	// `size`, even when it starts far off the map.
	auto is_free = [&](zin::util::Point<int> p) { return map[size_t(p.y)][size_t(p.x)] == '.'; };
	struct Case {
		const char *what;
		zin::util::Point<int> from;
		std::optional<zin::util::Point<int>> found;
	};
	// Distance counts steps along x plus y. From (5000, -3), tile (4, 2) is 4996 + 5 = 5001 steps
	// away and (2, 1) is 4998 + 4 = 5002, so the first wins by one.
	const Case cases[] = {
		{"a free tile stays", {2, 1}, zin::util::Point<int>(2, 1)},
		{"inside the wall west of the room", {0, 1}, zin::util::Point<int>(1, 1)},
		{"in the wall above the room", {1, 0}, zin::util::Point<int>(1, 1)},
		{"the other room", {4, 1}, zin::util::Point<int>(4, 2)},
		{"far off the map", {5000, -3}, zin::util::Point<int>(4, 2)},
		{"off the map to the west", {-40, 1}, zin::util::Point<int>(1, 1)},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(trestle::nearest_free_tile(c.from, size, is_free), c.found) << c.what;
	}
	// With nothing free the search must still end, and it reports an empty optional rather than
	// some default tile.
	EXPECT_EQ(trestle::nearest_free_tile({1, 1}, size, [](zin::util::Point<int>) { return false; }), std::nullopt);
	EXPECT_EQ(trestle::nearest_free_tile({0, 0}, {0, 0}, is_free), std::nullopt) << "no map";
}
