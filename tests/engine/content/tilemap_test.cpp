// Tile maps at run time: tile animation frames, solid and tile queries, edits, and the layout of
// a draw call (culling, clipping, animated tiles).
#include "content/tilemap.h"
#include "core/error.h"
#include "core/plinth_state.h"
#include "plinth/frame.h"
#include "tilemap_fixtures.h"

#include <gtest/gtest.h>

using namespace zin;
using gfx::Tile_Quad;
using gfx::Tilemap;
using util::Point;
using util::Size;

TEST(TileAnimation, FrameChoiceFollowsTheClock)
{
	Tilemap map({1, 1}, 1);
	map.add_animation_data({23, 9, 9, 1, 500, {{23, 10}}});
	map.add_animation_data({0, 0, 2, 2, 100, {{4, 0}, {6, 0}}});
	map.add_animation_data({0, 0, 1, 1, 7, {{9, 9}}}); // covered by the one before: never used
	struct Case {
		float clock;
		Point<int> tile, expected;
	} cases[] = {
		{0, {25, 9}, {25, 9}},
		{499.9f, {25, 9}, {25, 9}},
		{500, {25, 9}, {25, 10}},
		{999, {31, 9}, {31, 10}},
		{1000, {31, 9}, {31, 9}},
		{1500, {23, 9}, {23, 10}},
		{0, {1, 1}, {1, 1}},
		{100, {1, 1}, {5, 1}},   // a block keeps each tile's offset inside it
		{250, {1, 0}, {7, 0}},
		{300, {0, 0}, {0, 0}},   // period 300: back to the block
		{100, {0, 0}, {4, 0}},   // the first covering animation wins
		{100, {2, 2}, {2, 2}},   // not covered
		{500, {32, 9}, {32, 9}},
	};
	for (auto &c : cases) {
		test_support::Scoped_Value clock(Tilemap::elapsed, c.clock);
		EXPECT_EQ(map.get_animated_tile(c.tile), c.expected) << c.clock << " " << c.tile.x << "," << c.tile.y;
	}
	EXPECT_EQ(map.get_animation_data({0, 1})->delay, 100);
	EXPECT_EQ(map.get_animation_data({5, 5}), nullptr);
}

TEST(TileAnimation, DelayBelowOneIsRefusedAndOddClocksAreSafe)
{
	Tilemap map({1, 1}, 1);
	EXPECT_THROW(map.add_animation_data({0, 0, 1, 1, 0, {{1, 0}}}), util::Error);
	EXPECT_THROW(map.add_animation_data({0, 0, 1, 1, -5, {{1, 0}}}), util::Error);
	EXPECT_EQ(map.get_animation_data({0, 0}), nullptr);

	map.add_animation_data({0, 0, 1, 1, 1 << 30, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}}); // a period past 2^32
	map.add_animation_data({5, 0, 1, 1, 10, {}});
	for (float t : {-50.0f, 0.0f, 3.0e9f, 5.0e9f, 1.0e30f}) {
		test_support::Scoped_Value clock(Tilemap::elapsed, t);
		Point<int> p = map.get_animated_tile({0, 0});
		EXPECT_TRUE(p.y == 0 && p.x >= 0 && p.x <= 4) << t;
		EXPECT_EQ(map.get_animated_tile({5, 0}), Point<int>(5, 0)) << t;
	}
}

TEST(TileAnimation, ClockAdvancesByOneTickOfTheLogicRate)
{
	test_support::Scoped_Value clock(Tilemap::elapsed, 0);
	test_support::Scoped_Value rate(plinth::logic_rate, 60);
	Tilemap::update_all();
	Tilemap::update_all();
	EXPECT_FLOAT_EQ(Tilemap::elapsed, float(1000.0 / 60) * 2);
	plinth::logic_rate = 0;
	Tilemap::update_all();
	EXPECT_FLOAT_EQ(Tilemap::elapsed, float(1000.0 / 60) * 2);
}

TEST(TileAnimation, TheFrontEndsAnimationStepAdvancesTheClock)
{
	test_support::Scoped_Value clock(Tilemap::elapsed, 0);
	test_support::Scoped_Value rate(plinth::logic_rate, 50);
	gfx::update_animations();
	EXPECT_FLOAT_EQ(Tilemap::elapsed, 20.0f);
}

TEST(TilemapCells, SolidQueriesAndEdits)
{
	test_support::Scoped_Value t(plinth::tile_size, 16);
	Tilemap map({4, 3}, 2);
	map.set_solid(0, {-2, 2}, {4, 5}, true); // cells (0, 2) and (1, 2)
	map.set_solid(0, {3, 0}, {0, 3}, true);  // no width: nothing
	EXPECT_TRUE(map.is_solid(0, {-1, 0}));
	EXPECT_TRUE(map.is_solid(1, {4, 0}));
	EXPECT_TRUE(map.is_solid(0, {1, 2}));
	EXPECT_FALSE(map.is_solid(0, {2, 2}));
	EXPECT_FALSE(map.is_solid(0, {3, 0}));

	// Pixel rectangles: outside the map the nearest edge cells are tested.
	EXPECT_TRUE(map.collides(0, {-100, 40}, {-50, 60}));
	EXPECT_FALSE(map.collides(0, {-100, 0}, {-50, 20}));
	EXPECT_TRUE(map.collides(0, {20, 100}, {20, 100}));
	EXPECT_FALSE(map.collides(0, {32, 0}, {1000, 47}));
	EXPECT_TRUE(map.collides(0, {0, 0}, {16, 32}));
	Tilemap empty({0, 5}, 1);
	EXPECT_FALSE(empty.collides(0, {0, 0}, {100, 100}));
	EXPECT_TRUE(empty.is_solid(0, {0, 0}));

	// One solid flag per cell, shared by every layer.
	EXPECT_TRUE(map.set_tile(1, {2, 1}, {5, 6}, true));
	Point<int> p;
	bool solid = false;
	EXPECT_TRUE(map.get_tile(0, {2, 1}, p, solid));
	EXPECT_EQ(p, Point<int>(-1, -1));
	EXPECT_TRUE(solid);
	EXPECT_TRUE(map.get_tile(1, {2, 1}, p, solid));
	EXPECT_EQ(p, Point<int>(5, 6));

	Point<int> untouched(42, 42);
	bool flag = false;
	for (auto [layer, cell] : {std::pair{2, Point<int>(0, 0)}, {-1, {0, 0}}, {0, {4, 0}}, {0, {0, -1}}}) {
		EXPECT_FALSE(map.get_tile(layer, cell, untouched, flag));
		EXPECT_FALSE(map.set_tile(layer, cell, {1, 1}, true));
	}
	EXPECT_EQ(untouched, Point<int>(42, 42));
}

TEST(TilemapCells, SwapTilesExchangesLayersInsideTheMap)
{
	Tilemap map({3, 2}, 2);
	for (int x = 0; x < 3; x++) {
		for (int y = 0; y < 2; y++) {
			map.set_tile(0, {x, y}, {x, y}, x == 1);
			map.set_tile(1, {x, y}, {10 + x, 10 + y}, x == 1);
		}
	}
	map.swap_tiles(0, 1, {1, -1}, {5, 2}); // cells (1, 0) and (2, 0)
	map.swap_tiles(0, 5, {0, 0}, {3, 2});  // no such layer: nothing
	Point<int> p;
	bool solid;
	struct Case {
		int layer;
		Point<int> cell, expected;
		bool solid;
	} cases[] = {
		{0, {0, 0}, {0, 0}, false}, {0, {1, 0}, {11, 10}, true}, {0, {2, 0}, {12, 10}, false},
		{1, {1, 0}, {1, 0}, true},  {0, {1, 1}, {1, 1}, true},    {1, {2, 1}, {12, 11}, false},
	};
	for (auto &c : cases) {
		ASSERT_TRUE(map.get_tile(c.layer, c.cell, p, solid));
		EXPECT_EQ(p, c.expected) << c.layer << " " << c.cell.x << "," << c.cell.y;
		EXPECT_EQ(solid, c.solid);
	}
}

TEST(TilemapView, VisibleCells)
{
	struct Case {
		Size<int> map;
		Point<float> offset;
		int first_x, last_x, first_y, last_y;
	} cases[] = {
		{{10, 5}, {72, 0}, 0, 9, 0, 4},
		{{10, 5}, {-40, -17}, 2, 9, 1, 4},
		{{40, 30}, {0, 0}, 0, 20, 0, 15},    // cut where the map runs past the screen
		{{40, 30}, {-100, -8}, 6, 26, 0, 15},
		{{10, 5}, {-2000, 0}, 9, 9, 0, 4},   // far to the left: only the last column
		{{0, 5}, {0, 0}, 0, -1, 0, 4},
	};
	for (auto &c : cases) {
		gfx::Cell_Range r = gfx::visible_cells(c.map, 16, {320, 240}, c.offset);
		EXPECT_EQ(r.first_x, c.first_x) << c.offset.x;
		EXPECT_EQ(r.last_x, c.last_x) << c.offset.x;
		EXPECT_EQ(r.first_y, c.first_y) << c.offset.y;
		EXPECT_EQ(r.last_y, c.last_y) << c.offset.y;
	}
	EXPECT_TRUE(gfx::visible_cells({0, 5}, 16, {320, 240}, {0, 0}).empty());
	EXPECT_TRUE(gfx::visible_cells({10, 5}, 0, {320, 240}, {0, 0}).empty());
	// Scrolled left or up, a map without columns or rows still shows nothing (not cell -1).
	EXPECT_TRUE(gfx::visible_cells({0, 5}, 16, {320, 240}, {-20, -20}).empty());
	EXPECT_TRUE(gfx::visible_cells({5, 0}, 16, {320, 240}, {-20, -20}).empty());
	Tilemap empty({0, 4096}, 2);
	EXPECT_TRUE(empty.tile_quads(0, 1, {-3.5f, -7.0f}, true, 16, {320, 240}).empty());
}

TEST(TilemapView, ClippingTrimsTilesToTheCentredBand)
{
	// A map of 10 x 5 tiles of 16 on a 320 x 240 screen: the band is x 80..240, y 80..160.
	struct Case {
		Point<int> cell;
		Point<float> offset;
		bool clip;
		bool drawn;
		Tile_Quad quad; // the tile (3, 4) sits at (55, 73) on the padded sheet
	} cases[] = {
		{{0, 2}, {72, 48}, true, true, {{63, 73, 8, 16}, {80, 80}}},
		{{0, 2}, {72, 48}, false, true, {{55, 73, 16, 16}, {72, 80}}},
		{{9, 0}, {90, 72}, true, true, {{55, 81, 6, 8}, {234, 80}}},
		{{0, 0}, {50, 80}, true, false, {}},  // wholly left of the band
		{{1, 0}, {50, 80}, true, true, {{69, 73, 2, 16}, {80, 80}}},
		{{9, 4}, {90, 100}, true, false, {}}, // wholly below it
		{{0, 0}, {72.5f, 80}, true, true, {{62, 73, 9, 16}, {79.5f, 80}}},
	};
	for (auto &c : cases) {
		Tile_Quad q;
		bool drawn = gfx::place_tile(c.cell, {3, 4}, 16, {10, 5}, {320, 240}, c.offset, c.clip, q);
		EXPECT_EQ(drawn, c.drawn) << c.cell.x << "," << c.cell.y << " at " << c.offset.x;
		if (drawn && c.drawn) {
			EXPECT_EQ(q, c.quad) << c.cell.x << "," << c.cell.y << " at " << c.offset.x;
		}
	}
	// Margins of a pixel or less trim nothing.
	Tile_Quad q;
	EXPECT_TRUE(gfx::place_tile({0, 0}, {0, 0}, 16, {20, 15}, {321, 241}, {-3, -3}, true, q));
	EXPECT_EQ(q, (Tile_Quad{{1, 1, 16, 16}, {-3, -3}}));
}

TEST(TilemapView, DrawListSkipsEmptyCellsAndAnimates)
{
	test_support::Scoped_Value clock(Tilemap::elapsed, 600);
	Tilemap map({3, 1}, 2);
	map.set_tile(0, {0, 0}, {1, 0}, false);
	map.set_tile(0, {2, 0}, {0, 1}, false);
	map.set_tile(1, {2, 0}, {4, 4}, false);
	map.add_animation_data({4, 4, 1, 1, 500, {{5, 4}}});
	auto quads = map.tile_quads(0, 1, {0, 0}, false, 16, {320, 240});
	std::vector<Tile_Quad> expected = {
		{{19, 1, 16, 16}, {0, 0}},
		{{1, 19, 16, 16}, {32, 0}},
		{{91, 73, 16, 16}, {32, 0}}, // (5, 4): the animation's frame 1
	};
	EXPECT_EQ(quads, expected);
	EXPECT_EQ(map.tile_quads(1, 1, {0, 0}, false, 16, {320, 240}).size(), 1u);
	EXPECT_TRUE(map.tile_quads(1, 0, {0, 0}, false, 16, {320, 240}).empty());
	EXPECT_EQ(map.tile_quads(-3, 7, {0, 0}, false, 16, {320, 240}).size(), 3u);
	// Without sheets, drawing touches nothing.
	map.draw(0, 1, {0, 0}, true);
}
