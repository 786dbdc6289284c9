// The rules the caves' families stand on, without a window: the lava and water animations as a tile
// map plays them, the haze's gate, its uniforms and the layer it ends after, where a drop may fall
// and the bounded search for it, the drop's schedule on the game clock and its picture, and the
// waterfall's volume by distance.
#include "rpg/areas/heat_haze_family.h"
#include "rpg/areas/water_family.h"

#include "core/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace bramblet;
using Tile = zin::util::Point<int>;
using Rect = zin::util::Rectangle<int>;
using zin::gfx::Tilemap;

namespace {

// A tile map playing `records`, its animation clock at `ms`.
Tile shown_at(const std::vector<Tilemap::Animation_Data> &records, Tile sheet, float ms)
{
	// One cell on one layer is enough, because get_animated_tile is asked about a sheet tile and
	// nothing is placed on the map.
	Tilemap map(zin::util::Size<int>(1, 1), 1);
	for (const Tilemap::Animation_Data &record : records) {
		map.add_animation_data(record);
	}
	// The animation clock is static, so all tile maps share it. It has to be set before the
	// lookup, and it goes back to zero afterwards so that no later test starts with a leftover
	// time.
	Tilemap::elapsed = ms;
	const Tile shown = map.get_animated_tile(sheet);
	Tilemap::elapsed = 0.0f;
	return shown;
}

// One lookup: the sheet tile asked for, the clock in milliseconds and the sheet tile expected in
// its place.
struct Animated_Case {
	Tile sheet;
	float ms;
	Tile shown;
};

} // namespace

TEST(Lava, EachPatchCyclesThroughThreePicturesOfASecondEach)
{
	// A tile keeps its place within its patch. (17, 18) moves three columns per second in the
	// first patch, so at 2000 ms it shows (23, 18), and at 3000 ms it is back at itself. 1500 ms
	// still falls in the second picture.
	const Animated_Case cases[] = {
		{{16, 17}, 0, {16, 17}}, {{18, 19}, 1000, {21, 19}}, {{17, 18}, 2000, {23, 18}}, {{17, 18}, 3000, {17, 18}},
		{{18, 22}, 1500, {21, 22}}, {{25, 21}, 1000, {26, 21}}, {{25, 20}, 2999, {27, 20}}, {{19, 23}, 1000, {19, 24}},
		{{16, 23}, 2000, {16, 25}}, {{13, 31}, 1000, {14, 31}}, {{13, 18}, 2000, {15, 18}}, {{10, 26}, 2000, {12, 26}},
		{{25, 23}, 1000, {26, 23}},
		// Outside every patch: the tile itself.
		{{19, 17}, 1000, {19, 17}}, {{12, 26}, 1000, {12, 26}}, {{13, 32}, 1000, {13, 32}}};
	for (const Animated_Case &c : cases) {
		SCOPED_TRACE(testing::Message() << c.sheet.x << "," << c.sheet.y << " at " << c.ms);
		EXPECT_EQ(shown_at(lava_animations(), c.sheet, c.ms), c.shown);
	}
	ASSERT_EQ(lava_animations().size(), 7u);
	for (const Tilemap::Animation_Data &record : lava_animations()) {
		// A record lists only the pictures after the tile's own, so two frames make three pictures
		// and a cycle of 3000 ms.
		EXPECT_EQ(record.delay, 1000);
		EXPECT_EQ(record.frames.size(), 2u);
	}
}

TEST(Water, TheFullTablePlaysSixRecordsAndTheShortOneTheFirstFifthAndSixth)
{
	// The step between pictures differs by record: (1, 33) moves two rows every 100 ms, (5, 36)
	// only one. Both have four pictures, so (1, 33) is itself again at 400 ms. The 500 ms records
	// have two pictures and wrap at 1000 ms.
	const Animated_Case full[] = {{{12, 20}, 500, {12, 21}}, {{0, 20}, 1000, {0, 20}}, {{1, 33}, 100, {1, 35}},
		{{3, 32}, 300, {3, 38}}, {{1, 33}, 400, {1, 33}}, {{7, 32}, 200, {7, 34}}, {{5, 36}, 300, {5, 39}},
		{{5, 22}, 500, {5, 23}}, {{3, 25}, 999, {3, 26}}};
	for (const Animated_Case &c : full) {
		SCOPED_TRACE(testing::Message() << c.sheet.x << "," << c.sheet.y << " at " << c.ms);
		EXPECT_EQ(shown_at(water_animations(false), c.sheet, c.ms), c.shown);
	}
	// (1, 33) and (5, 36) move in the full table but stay as they are here, which shows that their
	// records are left out and not merely slowed.
	const Animated_Case shortened[] = {{{12, 20}, 500, {12, 21}}, {{1, 33}, 100, {1, 33}}, {{5, 36}, 300, {5, 36}},
		{{5, 22}, 500, {5, 23}}, {{3, 25}, 500, {3, 26}}};
	for (const Animated_Case &c : shortened) {
		SCOPED_TRACE(testing::Message() << "short " << c.sheet.x << "," << c.sheet.y << " at " << c.ms);
		EXPECT_EQ(shown_at(water_animations(true), c.sheet, c.ms), c.shown);
	}
	EXPECT_EQ(water_animations(false).size(), 6u);
	EXPECT_EQ(water_animations(true).size(), 3u);
}

TEST(Water, EntitiesSinkFourPixelsWhileTheWaterShowsItsFirstPictureAndThreeWhileItShowsItsSecond)
{
	const struct {
		float ms;
		float height;
	} cases[] = {{0, 4.0f}, {499, 4.0f}, {500, 3.0f}, {999, 3.0f}, {1000, 4.0f}, {1600, 3.0f}};
	// The height follows from the tile shown, not from the clock, so entities and water cannot
	// drift apart. At 1600 ms the cycle is 600 ms in, the second picture shows, and the height is
	// 3.
	for (const auto &c : cases) {
		SCOPED_TRACE(c.ms);
		EXPECT_EQ(water_height_for(shown_at(water_animations(false), {0, 20}, c.ms)), c.height);
	}
}

TEST(Heat_Haze, OnlyAFrameDrawnToTheWindowWithNoChangeOfAreaPauseFadeOrBattleTransitionWavers)
{
	EXPECT_TRUE(haze_wanted({}));
	// Pointers to members let the loop raise one fact at a time, so each is shown to stop the haze
	// without help from another.
	bool Haze_Gate::*const facts[] = {&Haze_Gate::changing_areas, &Haze_Gate::pausing, &Haze_Gate::pause_ended,
		&Haze_Gate::drawing_off_screen, &Haze_Gate::battle_transition_running};
	for (auto fact : facts) {
		// A new gate on each pass keeps the fact raised before from hiding one that has no effect.
		Haze_Gate gate;
		gate.*fact = true;
		EXPECT_FALSE(haze_wanted(gate));
	}
}

TEST(Heat_Haze, TheFourteenUniformsInTheirOrder)
{
	// The numbers belong together: 240 x 135 at scale 8 is 1920 x 1080, and offsets of 120 and 6
	// on both sides give 2160 x 1092. t is the clock divided by 2000, so 5000 ms gives 2.5.
	const std::vector<Shader_Float> expected = {{"screen_offset_x", 120.0f}, {"screen_offset_y", 6.0f},
		{"real_screen_h", 1092.0f}, {"scale", 8.0f}, {"screen_x", 0.0f}, {"screen_y", 0.0f}, {"screen_w", 240.0f},
		{"screen_h", 135.0f}, {"heat_w", 240.0f}, {"heat_h", 135.0f}, {"t", 2.5f}, {"inv_tex_w", 1.0f / 2160.0f},
		{"inv_tex_h", 1.0f / 1092.0f}, {"wave_size", 2.5f}};
	// The vectors are compared whole, so order counts as well as names and values; the check after
	// this one relies on it by reading t at index 10.
	EXPECT_EQ(heat_wave_uniforms({120, 6}, {2160, 1092}, 8.0f, {240, 135}, 5000, {2160, 1092}), expected);
	// The whole range of the game clock.
	EXPECT_FLOAT_EQ(heat_wave_uniforms({0, 0}, {1, 1}, 1.0f, {1, 1}, 4294967295u, {1, 1})[10].value, 2147483.6475f);
}

TEST(Heat_Haze, AMapWithFewerLayersThanTheHazeAsksForEndsItAfterItsTopLayer)
{
	// The result is the smaller of the layer wanted and the top layer, layers - 1, and it stops at
	// -1. Five wanted of four layers gives 3; a map with no layers, or a negative count, gives -1.
	const struct {
		int wanted, layers, end;
	} cases[] = {{3, 4, 3}, {3, 7, 3}, {5, 6, 5}, {5, 4, 3}, {3, 2, 1}, {3, 1, 0}, {3, 0, -1}, {5, -1, -1}};
	for (const auto &c : cases) {
		SCOPED_TRACE(testing::Message() << c.wanted << " of " << c.layers);
		EXPECT_EQ(haze_end_layer(c.wanted, c.layers), c.end);
	}
}

// The test library builds a new fixture for each test, so tiles placed by one test are gone in the
// next.
class Drop_Spots : public testing::Test {
protected:
	// 40 x 30, three layers, empty.
	Tilemap map{zin::util::Size<int>(40, 30), 3};
};

TEST_F(Drop_Spots, TheTopMostTileOfTheCellDecides)
{
	// The sheet tiles that count as water here lie in columns 16 and 17, rows 26 to 28; the cells
	// below probe that block and its edges.
	map.set_tile(0, {5, 5}, {16, 26}, false);  // water, nothing above
	map.set_tile(0, {6, 5}, {17, 28}, false);  // water under a rock
	map.set_tile(2, {6, 5}, {3, 3}, false);
	map.set_tile(0, {7, 5}, {3, 3}, false);    // floor under water on a higher layer
	map.set_tile(1, {7, 5}, {17, 26}, false);
	map.set_tile(0, {8, 5}, {18, 26}, false);  // beside the block
	map.set_tile(0, {9, 5}, {16, 29}, false);  // below it
	// The map's last cell, so that (40, 29) and (39, 30) in the cases are the first ones outside.
	map.set_tile(0, {39, 29}, {16, 27}, false);
	const struct {
		Tile cell;
		bool spot;
	} cases[] = {{{5, 5}, true}, {{6, 5}, false}, {{7, 5}, true}, {{8, 5}, false}, {{9, 5}, false}, {{10, 5}, false},
		{{39, 29}, true}, {{40, 29}, false}, {{39, 30}, false}, {{-1, 5}, false}, {{5, -1}, false}};
	for (const auto &c : cases) {
		SCOPED_TRACE(testing::Message() << c.cell.x << "," << c.cell.y);
		EXPECT_EQ(is_drop_spot(map, c.cell, {}), c.spot);
	}
}

TEST_F(Drop_Spots, NoDropFallsInsideAnEntitysRectangle)
{
	// A rectangle covers x up to but not including x + w, and likewise for y. {3, 5, 2, 1} covers
	// columns 3 and 4 and leaves cell (5, 5) free, while {4, 4, 2, 2} reaches it.
	map.set_tile(0, {5, 5}, {16, 26}, false);
	const struct {
		Rect rect;
		bool spot;
	} cases[] = {{{5, 5, 1, 1}, false}, {{4, 4, 2, 2}, false}, {{3, 5, 2, 1}, true}, {{5, 6, 1, 3}, true},
		{{6, 5, 1, 1}, true}, {{5, 3, 1, 2}, true}, {{0, 0, 40, 30}, false}};
	for (const auto &c : cases) {
		SCOPED_TRACE(testing::Message() << c.rect.x << "," << c.rect.y << " " << c.rect.w << "x" << c.rect.h);
		// The far rectangle comes first in the list, so a search that looked only at the first
		// entry would miss the one under test.
		EXPECT_EQ(is_drop_spot(map, {5, 5}, {{30, 20, 2, 2}, c.rect}), c.spot);
	}
}

TEST_F(Drop_Spots, TheSearchTriesAHundredCellsAtMostWithinSixteenTilesAcrossAndNineUpOrDown)
{
	// No water at all: exactly 100 tries of two draws each (the looks' numbers), then none.
	zin::util::looks_srand(7);
	EXPECT_FALSE(find_drop_spot(map, {20, 15}, {}));
	// The next number drawn marks how far the generator has moved. If the hand-made draws below
	// lead to the same number, the search took just as many.
	const int after_search = zin::util::looks_rand(0, 1 << 20);
	zin::util::looks_srand(7);
	for (int i = 0; i < 100; i++) {
		zin::util::looks_rand(0, 32);
		zin::util::looks_rand(0, 18);
	}
	EXPECT_EQ(zin::util::looks_rand(0, 1 << 20), after_search);

	// The window's corners are reached; a cell just beyond it never is.
	map.set_tile(0, {36, 24}, {16, 26}, false); // (+16, +9) from the lead
	map.set_tile(0, {3, 15}, {16, 26}, false);  // 17 to the left
	map.set_tile(0, {20, 25}, {16, 26}, false); // 10 down
	zin::util::looks_srand(11);
	int corner = 0;
	// The window has 33 x 19 = 627 cells, so a search of 100 tries finds the single corner about
	// one time in seven; 200 searches make a hit all but certain.
	for (int i = 0; i < 200; i++) {
		const std::optional<Tile> spot = find_drop_spot(map, {20, 15}, {});
		if (spot) {
			EXPECT_EQ(*spot, Tile(36, 24));
			corner++;
		}
	}
	EXPECT_GT(corner, 0);
	// A fixed seed again, so that the draws below do not depend on how many the searches above
	// used up.
	zin::util::looks_srand(5489);

	// Near the map's corner most tries fall outside it, and count.
	Tilemap small(zin::util::Size<int>(2, 2), 1);
	small.set_tile(0, {1, 1}, {17, 27}, false);
	int found = 0;
	for (int i = 0; i < 50; i++) {
		// The last argument allows a single try per search. If tries outside the map were redrawn
		// instead of counted, one in four would hit, about 12 of the 50, which is above the limit
		// of 10.
		if (const std::optional<Tile> spot = find_drop_spot(small, {0, 0}, {}, 1)) {
			EXPECT_EQ(*spot, Tile(1, 1));
			found++;
		}
	}
	EXPECT_LT(found, 10) << "one try in 627 lands on the one cell";
}

namespace {

// A search that answers `spot` and counts its calls.
struct Counting_Search {
	std::optional<Tile> spot;
	int calls = 0;
	// The returned function holds a pointer to this object, so the object must outlive it. A spot
	// changed between frames is seen by the next call.
	std::function<std::optional<Tile>()> fn()
	{
		return [this] {
			calls++;
			return spot;
		};
	}
};

} // namespace

TEST(Drop_Schedule, NoDropBeforeFiveSecondsThenOneAtATimeForItsFallAndRipple)
{
	const zin::util::Size<int> map(20, 25);
	uint32_t now = 1000;
	Drop_Schedule drops(now);
	// The first drop is due 5000 ms after the time given to the constructor: 1000 + 5000.
	EXPECT_EQ(drops.ripple_time, 6000u);
	Counting_Search search{Tile(4, 7)};
	for (; now < 6000; now += 16) {
		ASSERT_FALSE(drops.frame(now, map, search.fn()));
	}
	EXPECT_EQ(search.calls, 0) << "nothing is searched for before the drop is due";

	// The result is the drop's age in milliseconds. Zero is a real answer, the first frame of a
	// drop, and differs from the empty result that means nothing is drawn.
	EXPECT_EQ(drops.frame(6000, map, search.fn()), 0u);
	EXPECT_TRUE(drops.ripple_active);
	EXPECT_EQ(drops.ripple_tile, Tile(4, 7));
	EXPECT_EQ(drops.frame(6700, map, search.fn()), 700u);
	EXPECT_EQ(drops.frame(7450, map, search.fn()), 1450u) << "the ripple's last frame";
	// While a drop is active its tile is kept, so the later frames do not search again.
	EXPECT_EQ(search.calls, 1);

	// Over: nothing drawn, the next one due 1000 to 2000 ms later.
	EXPECT_FALSE(drops.frame(7451, map, search.fn()));
	EXPECT_FALSE(drops.ripple_active);
	// The gap counts from the frame that ended the drop, not from its due time: 7451 + 1000 to
	// 7451 + 2000 on this map of 500 cells.
	EXPECT_GE(drops.ripple_time, 8451u);
	EXPECT_LE(drops.ripple_time, 9451u);
	EXPECT_FALSE(drops.frame(drops.ripple_time - 1, map, search.fn()));
	EXPECT_EQ(drops.frame(drops.ripple_time, map, search.fn()), 0u);
}

TEST(Drop_Schedule, TheGapAfterADropDependsOnTheMapsSize)
{
	// The longest gap is 1000 ms plus 2 ms for each cell the map has below 1000. 10 x 10 gives
	// 1000 + 2 * 900 = 2800, 999 x 1 gives 1002, and maps of 1000 cells or more have no spread.
	const struct {
		zin::util::Size<int> map;
		int low, high;
	} cases[] = {{{40, 30}, 1000, 1000}, {{20, 25}, 1000, 2000}, {{10, 10}, 1000, 2800}, {{25, 40}, 1000, 1000},
		{{999, 1}, 1000, 1002}};
	for (const auto &c : cases) {
		SCOPED_TRACE(testing::Message() << c.map.w << "x" << c.map.h);
		EXPECT_EQ(drop_gap_max(c.map), c.high);
		int lowest = 1 << 30, highest = 0;
		for (int i = 0; i < 300; i++) {
			Drop_Schedule drops(0);
			// The drop is set up by hand as running since 100000, so the frame at 101451 finds it
			// 1451 ms old, one past its last, and draws a new gap at once.
			drops.ripple_active = true;
			drops.ripple_time = 100000;
			ASSERT_FALSE(drops.frame(101451, c.map, [] { return std::optional<Tile>(); }));
			const int gap = int(drops.ripple_time) - 101451;
			lowest = std::min(lowest, gap);
			highest = std::max(highest, gap);
		}
		EXPECT_GE(lowest, c.low);
		EXPECT_LE(highest, c.high);
		// Only the 20 x 25 and 10 x 10 maps have a range wide enough for 300 draws to show a
		// spread.
		if (c.high - c.low >= 1000) {
			EXPECT_GT(highest - lowest, (c.high - c.low) / 2) << "drawn over the whole range";
		}
	}
}

TEST(Drop_Schedule, ASearchThatFailsChangesNothingAndOneFoundLateEndsTheDropAtTheNextFrame)
{
	const zin::util::Size<int> map(40, 30);
	Drop_Schedule drops(0);
	Counting_Search search;
	for (uint32_t now = 5000; now < 8000; now += 16) {
		ASSERT_FALSE(drops.frame(now, map, search.fn()));
	}
	EXPECT_FALSE(drops.ripple_active);
	EXPECT_EQ(drops.ripple_time, 5000u) << "still due since then";
	// Frames run from 5000 in steps of 16 while below 8000: 3000 / 16 is 187.5, hence 188 calls.
	EXPECT_EQ(search.calls, 188) << "every frame searched again";

	// The lead comes back to water 3 s after the drop was due: its whole life is past.
	search.spot = Tile(2, 3);
	// The age counts from the due time of 5000, not from when the spot was found. The frame that
	// finds it still returns an age beyond 1450, and only the next frame ends the drop.
	const std::optional<uint32_t> late = drops.frame(8000, map, search.fn());
	ASSERT_TRUE(late);
	EXPECT_EQ(*late, 3000u);
	EXPECT_EQ(drops.ripple_tile, Tile(2, 3));
	EXPECT_TRUE(drop_picture(drops.ripple_tile, {0, 0}, *late, SDL_Color{255, 255, 255, 255}, 16, 135).positions.empty())
		<< "nothing drawn";
	EXPECT_FALSE(drops.frame(8016, map, search.fn()));
	EXPECT_FALSE(drops.ripple_active);
	EXPECT_EQ(drops.ripple_time, 9016u) << "40 x 30: exactly a second later";

	// A game clock read before the schedule's time (a new map's hooks) waits.
	Drop_Schedule fresh(4000000000u);
	// The search still holds a spot, so a drop wrongly taken as due would start here. An unsigned
	// subtraction of the later due time would wrap to a huge age and do just that.
	EXPECT_FALSE(fresh.frame(3999999999u, map, search.fn()));
}

TEST(Drop_Picture, AStreakFallsFromTwoScreensAboveThenFourPointsSpreadAndFade)
{
	const SDL_Color colour{200, 100, 40, 255};
	// Tile (3, 2) of a map drawn at (-10.5, 4): the spot's middle is (45, 44).
	auto at = [&](uint32_t ms) { return drop_picture({3, 2}, {-10.5f, 4.0f}, ms, colour, 16, 135); };
	using P = zin::util::Point<float>;

	// Across, -10.5 + 48 + 8 is 45.5 and the half is dropped. The streak falls two screens, 270
	// pixels, in 1200 ms towards y = 41: 41 - 270 = -229 at the start, 41 - 135 = -94 halfway.
	const struct {
		uint32_t ms;
		float y;
	} fall[] = {{0, -229.0f}, {600, -94.0f}, {1199, 40.0f}};
	for (const auto &f : fall) {
		SCOPED_TRACE(f.ms);
		const Drop_Picture p = at(f.ms);
		ASSERT_EQ(p.positions.size(), 1u);
		EXPECT_EQ(p.positions[0], P(45.0f, f.y));
		EXPECT_EQ(p.size, (zin::util::Size<float>(1.0f, 4.0f)));
		EXPECT_EQ(p.colour.r, 200);
		EXPECT_EQ(p.colour.a, 255);
	}

	// The spreading points may carry rounding errors, so they get a small tolerance, while the
	// falling streak sits on whole pixels and is compared exactly.
	auto near = [](P a, P b) { return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f; };
	const Drop_Picture start = at(1200);
	ASSERT_EQ(start.positions.size(), 4u);
	for (P p : start.positions) {
		EXPECT_TRUE(near(p, P(45.0f, 44.0f))) << p.x << "," << p.y;
	}
	EXPECT_EQ(start.size, (zin::util::Size<float>(1.0f, 1.0f)));
	EXPECT_EQ(start.colour.g, 100);

	const Drop_Picture half = at(1325);
	// 1325 is the middle of the 250 ms ripple. The fade is one minus the square of the progress,
	// 0.75 here, and it scales the colour along with alpha: 200 becomes 150 and 255 becomes 191.
	EXPECT_EQ(half.colour.r, 150);
	EXPECT_EQ(half.colour.g, 75);
	EXPECT_EQ(half.colour.b, 30);
	EXPECT_EQ(half.colour.a, 191);
	EXPECT_TRUE(near(half.positions[0], P(47.5f, 41.5f))) << "over the top to the right";
	EXPECT_TRUE(near(half.positions[1], P(42.5f, 41.5f)));

	const Drop_Picture end = at(1450);
	ASSERT_EQ(end.positions.size(), 4u);
	// Each point ends five pixels from the middle: right, left, below and above, in that order.
	const P expected[] = {{50.0f, 44.0f}, {40.0f, 44.0f}, {45.0f, 49.0f}, {45.0f, 39.0f}};
	for (size_t i = 0; i < 4; i++) {
		EXPECT_TRUE(near(end.positions[i], expected[i])) << i << ": " << end.positions[i].x << "," << end.positions[i].y;
	}
	EXPECT_EQ(end.colour.a, 0);
	// One millisecond past the last frame the picture is empty, the same limit at which the
	// schedule ends a drop.
	EXPECT_TRUE(at(1451).positions.empty());
}

TEST(Waterfall, TheVolumeIsFullAtASoundPointAndFallsLinearlyToNothingAtTwentyTiles)
{
	const std::vector<Tile> cave3_4 = {{14, 7}, {23, 7}};
	// The lead's tile, as the map takes it: its pixel corner plus half a pixel.
	auto on = [](Tile t) { return zin::util::Point<float>(float(t.x * 16) + 0.5f, float(t.y * 16) + 0.5f); };
	// Twenty tiles of 16 pixels are 320, and distance is measured to a point's pixel corner. (528,
	// 112) is 160 from the second point but 304 from the first, so 0.5 shows that the nearest one
	// counts. Beyond 320 the volume stays at zero, and a map without points is silent.
	const struct {
		zin::util::Point<float> listener;
		std::vector<Tile> points;
		float volume;
	} cases[] = {{on({14, 7}), cave3_4, 1.0f - std::sqrt(0.5f) / 320.0f}, {on({23, 7}), cave3_4, 1.0f - std::sqrt(0.5f) / 320.0f},
		{on({4, 7}), cave3_4, (320.0f - std::hypot(159.5f, 0.5f)) / 320.0f}, {{64.0f, 112.0f}, cave3_4, 0.5f},
		{{224.0f, 432.0f}, cave3_4, 0.0f}, {{224.0f, 433.0f}, cave3_4, 0.0f}, {{528.0f, 112.0f}, cave3_4, 0.5f},
		{on({10, 21}), {{10, 21}}, 1.0f - std::sqrt(0.5f) / 320.0f}, {on({40, 40}), cave3_4, 0.0f},
		{on({14, 7}), {}, 0.0f}};
	for (const auto &c : cases) {
		SCOPED_TRACE(testing::Message() << c.listener.x << "," << c.listener.y);
		EXPECT_NEAR(waterfall_volume(c.listener, c.points, 16), c.volume, 1e-5f);
	}
}
