// Bramblet's built tile maps and tile sheet, read through the engine's map reader: every area the
// game builds exists with the size, layers and exits its script relies on; exits, arrival tiles and
// the tiles scenes walk to are free and reachable; the tiles that start a scene cannot be walked
// around, and the rock hall's east cavern meets column 14 only at the crossing; every sheet cell a map or a script names holds art; in the caves rock and what stands in
// the way are drawn only where the map is solid, and round shores only over their own pool. A
// failure names the map and the cell.
#include "bramblet_data.h"

#include "content/tile_sheet.h"
#include "content/tilemap.h"
#include "core/error.h"
#include "gfx/tga.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <queue>
#include <set>
#include <sstream>

using namespace zin;
using namespace bramblet_data;
using Cell = util::Point<int>;

namespace {

constexpr int tile_size = 16;

struct Area_Need {
	std::string name;
	util::Size<int> size; // at least
	int layers;           // at least
};

// Every area of the game, with the smallest size its exits and scenes allow and the layers its
// script writes or draws after.
const std::vector<Area_Need> areas = {{"start", {16, 15}, 4}, {"village", {32, 25}, 1}, {"toms", {11, 10}, 1},
	{"vances", {9, 10}, 1}, {"pleasants", {7, 10}, 4}, {"pleasants_u", {3, 3}, 1}, {"cave1_start", {23, 13}, 4},
	{"cave1_battletut", {10, 18}, 1}, {"cave1_3", {20, 9}, 1}, {"cave1_4", {20, 23}, 1}, {"cave1_5", {28, 14}, 4},
	{"cave1_drop", {18, 11}, 2}, {"cave1_6", {6, 11}, 1}, {"cave1_7", {19, 10}, 1}, {"cave1_8", {25, 10}, 6},
	{"cave1_boss", {37, 14}, 6}, {"end", {10, 32}, 1}, {"cave2_1", {24, 12}, 4}, {"cave2_2", {15, 9}, 4},
	{"cave2_3", {34, 8}, 6}, {"cave2_4", {27, 46}, 4}, {"cave2_5", {14, 18}, 4}, {"cave2_6", {21, 12}, 4},
	{"cave2_7", {25, 16}, 4}, {"cave2_8", {18, 9}, 4}, {"cave2_boss", {34, 25}, 6}, {"cave3_1", {25, 11}, 7},
	{"cave3_2", {31, 25}, 1}, {"cave3_3", {48, 20}, 1}, {"cave3_4", {35, 11}, 1}, {"cave3_5", {32, 22}, 1},
	{"cave3_falls", {15, 11}, 1}, {"cave3_6", {32, 27}, 1}, {"cave3_7", {28, 11}, 1}, {"cave3_8", {18, 11}, 1},
	{"cave3_boss", {26, 11}, 5}};

struct Exit {
	std::string area;
	util::Rectangle<int> zone;
	std::string destination;
	Cell arrival; // the lead's tile for the zone's top-left cell; a scroll keeps the offset
	bool scroll;
};

const std::vector<Exit> exits = {{"start", {15, 6, 1, 9}, "village", {0, 6}, true},
	{"village", {0, 6, 1, 9}, "start", {15, 6}, true}, {"village", {30, 7, 1, 1}, "toms", {6, 9}, false},
	{"village", {19, 8, 1, 1}, "pleasants", {6, 9}, false}, {"village", {16, 5, 1, 1}, "pleasants", {3, 1}, false},
	{"village", {8, 7, 1, 1}, "vances", {8, 9}, false}, {"toms", {6, 9, 1, 1}, "village", {30, 7}, false},
	{"vances", {8, 9, 1, 1}, "village", {8, 7}, false}, {"pleasants", {6, 9, 1, 1}, "village", {19, 8}, false},
	{"pleasants", {3, 1, 1, 1}, "village", {16, 5}, false},
	{"pleasants", {5, 2, 1, 1}, "pleasants_u", {2, 2}, false},
	{"pleasants_u", {2, 2, 1, 1}, "pleasants", {5, 2}, false},
	{"cave1_start", {22, 12, 1, 1}, "cave1_battletut", {0, 8}, true},
	{"cave1_battletut", {0, 8, 1, 1}, "cave1_start", {22, 12}, true},
	{"cave1_battletut", {9, 17, 1, 1}, "cave1_3", {9, 0}, true},
	{"cave1_3", {9, 0, 1, 1}, "cave1_battletut", {9, 17}, true}, {"cave1_3", {19, 8, 1, 1}, "cave1_4", {0, 15}, true},
	{"cave1_4", {0, 15, 1, 1}, "cave1_3", {19, 8}, true}, {"cave1_4", {19, 22, 1, 1}, "cave1_5", {0, 9}, true},
	{"cave1_5", {0, 9, 1, 1}, "cave1_4", {19, 22}, true}, {"cave1_5", {27, 9, 1, 1}, "cave1_6", {0, 6}, true},
	{"cave1_drop", {17, 9, 1, 1}, "cave1_7", {0, 9}, true}, {"cave1_6", {0, 6, 1, 1}, "cave1_5", {27, 9}, true},
	{"cave1_6", {4, 10, 1, 1}, "cave1_7", {9, 5}, false}, {"cave1_7", {0, 9, 1, 1}, "cave1_drop", {17, 9}, true},
	{"cave1_7", {18, 9, 1, 1}, "cave1_8", {0, 9}, false}, {"cave1_7", {9, 5, 1, 1}, "cave1_6", {4, 10}, false},
	{"cave1_8", {0, 9, 1, 1}, "cave1_7", {18, 9}, false}, {"cave1_8", {24, 9, 1, 1}, "cave1_boss", {0, 12}, false},
	{"cave1_boss", {0, 12, 1, 1}, "cave1_8", {24, 9}, false},
	{"cave1_boss", {36, 12, 1, 1}, "cave2_1", {0, 6}, false}, {"end", {7, 31, 3, 1}, "cave3_boss", {24, 5}, false},
	{"cave2_1", {0, 6, 1, 1}, "cave1_boss", {36, 12}, false}, {"cave2_1", {23, 11, 1, 1}, "cave2_2", {0, 8}, false},
	{"cave2_2", {0, 8, 1, 1}, "cave2_1", {23, 11}, false}, {"cave2_2", {14, 8, 1, 1}, "cave2_3", {0, 7}, true},
	{"cave2_3", {0, 7, 1, 1}, "cave2_2", {14, 8}, true}, {"cave2_3", {33, 7, 1, 1}, "cave2_4", {0, 29}, true},
	{"cave2_4", {0, 29, 1, 1}, "cave2_3", {33, 7}, true}, {"cave2_4", {26, 45, 1, 1}, "cave2_5", {7, 0}, true},
	{"cave2_5", {7, 0, 1, 1}, "cave2_4", {26, 45}, true}, {"cave2_5", {9, 17, 1, 1}, "cave2_6", {10, 0}, true},
	{"cave2_6", {10, 0, 1, 1}, "cave2_5", {9, 17}, true}, {"cave2_6", {20, 9, 1, 3}, "cave2_7", {0, 13}, true},
	{"cave2_7", {0, 13, 1, 3}, "cave2_6", {20, 9}, true}, {"cave2_7", {24, 13, 1, 3}, "cave2_8", {0, 6}, true},
	{"cave2_8", {0, 6, 1, 3}, "cave2_7", {24, 13}, true}, {"cave2_8", {17, 6, 1, 3}, "cave2_boss", {0, 9}, true},
	{"cave2_boss", {0, 9, 1, 3}, "cave2_8", {17, 6}, true}, {"cave3_1", {24, 4, 1, 5}, "cave3_2", {0, 22}, false},
	{"cave3_2", {0, 20, 1, 5}, "cave3_1", {24, 6}, false}, {"cave3_2", {30, 6, 1, 1}, "cave3_3", {0, 18}, true},
	{"cave3_3", {47, 6, 1, 4}, "cave3_4", {0, 7}, true}, {"cave3_3", {0, 18, 1, 1}, "cave3_2", {30, 6}, true},
	{"cave3_4", {0, 7, 1, 4}, "cave3_3", {47, 6}, true}, {"cave3_4", {34, 8, 1, 2}, "cave3_5", {0, 17}, true},
	{"cave3_4", {22, 6, 2, 1}, "cave3_falls", {4, 10}, false}, {"cave3_5", {0, 17, 1, 2}, "cave3_4", {34, 8}, true},
	{"cave3_5", {31, 6, 1, 5}, "cave3_6", {0, 15}, true}, {"cave3_falls", {4, 10, 1, 1}, "cave3_4", {22, 7}, false},
	{"cave3_6", {0, 15, 1, 5}, "cave3_5", {31, 6}, true}, {"cave3_6", {31, 11, 1, 1}, "cave3_7", {0, 10}, true},
	{"cave3_7", {0, 10, 1, 1}, "cave3_6", {31, 11}, true}, {"cave3_7", {27, 6, 1, 5}, "cave3_8", {0, 6}, true},
	{"cave3_8", {0, 6, 1, 5}, "cave3_7", {27, 6}, true}, {"cave3_8", {17, 6, 1, 5}, "cave3_boss", {0, 6}, true},
	{"cave3_boss", {0, 6, 1, 5}, "cave3_8", {17, 6}, true}, {"cave3_boss", {24, 4, 2, 1}, "end", {8, 30}, false}};

// Tiles the scripts place the party or props on, or walk them to; each must be free and reachable
// from the first tile listed.
const std::map<std::string, std::vector<Cell>> walked = {
	{"start", {{14, 11}, {12, 11}, {9, 9}, {14, 9}, {12, 9}, {10, 9}, {11, 11}}},
	{"village", {{0, 10}, {11, 9}, {12, 10}, {13, 10}, {28, 12}, {6, 18}, {7, 17}, {18, 23}, {20, 12}, {31, 14},
					{19, 24}, {20, 24}}},
	{"toms", {{6, 9}, {8, 3}}}, {"vances", {{8, 9}, {5, 4}}}, {"pleasants", {{6, 9}, {4, 5}}},
	{"cave1_start", {{7, 10}, {7, 11}, {8, 10}, {11, 10}, {16, 10}, {22, 12}}},
	{"cave1_battletut", {{0, 8}, {6, 8}, {7, 8}, {9, 8}, {8, 7}, {9, 17}}},
	{"cave1_3", {{9, 0}, {9, 5}, {5, 7}, {7, 7}, {14, 7}, {15, 8}, {19, 8}}},
	{"cave1_4", {{0, 15}, {14, 7}, {19, 22}}},
	{"cave1_5", {{0, 9}, {8, 8}, {9, 8}, {15, 8}, {14, 8}, {18, 8}, {19, 8}, {6, 13}, {27, 9}}},
	{"cave1_drop", {{10, 9}, {11, 9}, {10, 10}, {11, 10}, {17, 9}}},
	{"cave1_6", {{0, 6}, {5, 9}, {4, 10}}}, {"cave1_7", {{0, 9}, {9, 5}, {18, 9}}},
	{"cave1_8", {{0, 9}, {2, 9}, {24, 9}}},
	{"cave1_boss", {{0, 12}, {13, 12}, {16, 12}, {15, 12}, {15, 11}, {16, 11}}},
	{"end", {{8, 30}, {8, 31}, {7, 30}, {9, 30}, {8, 25}, {7, 25}, {7, 26}, {9, 25}, {9, 27}, {8, 10}, {8, 11},
				{8, 12}, {7, 9}, {7, 7}, {7, 10}}},
	{"cave2_1", {{0, 6}, {11, 11}, {13, 11}, {12, 11}, {13, 10}, {12, 10}, {14, 11}, {14, 10}, {15, 10}}},
	{"cave2_2", {{0, 8}, {7, 8}, {7, 6}}},
	{"cave2_3", {{0, 7}, {6, 6}, {7, 7}, {8, 6}, {7, 5}, {9, 5}, {24, 5}, {26, 5}, {25, 6}, {27, 6}, {26, 7}}},
	{"cave2_4", {{0, 29}, {4, 29}, {5, 29}, {6, 29}, {8, 29}, {9, 28}, {9, 29}, {13, 28}, {13, 29}, {14, 29}, {16, 29},
					{17, 29}, {18, 29}, {14, 23}}},
	{"cave2_5", {{7, 0}, {5, 13}, {13, 6}}},
	{"cave2_6", {{10, 0}, {11, 9}, {10, 9}, {9, 9}, {10, 7}, {10, 8}}},
	{"cave2_7", {{0, 13}, {12, 5}, {13, 5}}}, {"cave2_8", {{0, 6}}},
	{"cave2_boss", {{0, 9}, {14, 10}, {17, 10}, {19, 11}, {26, 11}, {30, 11}, {30, 10}, {30, 9}, {32, 10}, {31, 10},
					   {33, 10}, {32, 9}}},
	{"cave3_1", {{0, 10}, {4, 8}, {5, 8}, {5, 4}, {8, 4}, {11, 4}, {5, 5}, {6, 5}, {6, 4}, {12, 4}, {22, 6}, {24, 6}}},
	{"cave3_2", {{0, 20}, {13, 8}, {15, 8}, {16, 8}, {12, 9}, {17, 8}, {19, 7}, {20, 8}, {20, 6}, {21, 7}}},
	{"cave3_3", {{0, 18}, {16, 18}, {15, 18}, {19, 11}, {20, 10}, {20, 11}, {28, 7}, {37, 7}, {37, 6}, {38, 7}}},
	{"cave3_4", {{0, 7}, {7, 8}, {8, 7}, {8, 8}, {14, 7}, {23, 7}}},
	{"cave3_5", {{0, 17}, {10, 19}, {22, 7}, {22, 6}, {23, 7}}}, {"cave3_falls", {{4, 10}, {4, 5}}},
	{"cave3_6", {{0, 15}, {15, 16}, {21, 13}, {18, 26}, {19, 26}}},
	{"cave3_7", {{0, 10}, {7, 9}, {7, 8}, {8, 8}, {9, 9}, {8, 10}, {19, 6}, {19, 8}, {20, 6}}}, {"cave3_8", {{0, 6}}},
	{"cave3_boss", {{0, 6}, {7, 8}, {7, 9}, {7, 10}, {8, 8}, {12, 7}, {12, 9}, {14, 10}, {14, 8}, {10, 9}, {10, 8},
					   {10, 7}, {24, 5}}}};

// The cells of a rectangle: a column or a row that a walker cannot step past.
Cells cells_of(util::Rectangle<int> r)
{
	Cells cells;
	for (int y = r.y; y < r.y + r.h; y++) {
		for (int x = r.x; x < r.x + r.w; x++) {
			cells.insert({x, y});
		}
	}
	return cells;
}

class Bramblet_Maps : public ::testing::Test {
protected:
	static void SetUpTestSuite()
	{
		for (const Area_Need &need : areas) {
			maps[need.name] = load_map(need.name);
		}
	}
	static void TearDownTestSuite() { maps.clear(); }

	static gfx::Tilemap *map(const std::string &area) { return maps[area].get(); }

	static std::map<std::string, std::unique_ptr<gfx::Tilemap>> maps;
};
std::map<std::string, std::unique_ptr<gfx::Tilemap>> Bramblet_Maps::maps;

} // namespace

TEST_F(Bramblet_Maps, EveryAreaHasItsSizeLayersAndGround)
{
	for (const Area_Need &need : areas) {
		gfx::Tilemap *m = map(need.name);
		if (!m) {
			continue;
		}
		const util::Size<int> size = m->get_size();
		EXPECT_GE(size.w, need.size.w) << need.name << " is too narrow";
		EXPECT_GE(size.h, need.size.h) << need.name << " is too short";
		EXPECT_GE(m->get_num_layers(), need.layers) << need.name << " has too few layers";
		for (int y = 0; y < size.h; y++) {
			for (int x = 0; x < size.w; x++) {
				Cell sheet;
				bool solid;
				m->get_tile(0, {x, y}, sheet, solid);
				EXPECT_GE(sheet.x, 0) << need.name << " has no ground at " << cell_name({x, y});
			}
		}
	}
}

TEST_F(Bramblet_Maps, ExitsAndArrivalsAreFree)
{
	for (const Exit &exit : exits) {
		gfx::Tilemap *from = map(exit.area);
		gfx::Tilemap *to = exit.destination.empty() ? nullptr : map(exit.destination);
		if (!from) {
			continue;
		}
		for (int dy = 0; dy < exit.zone.h; dy++) {
			for (int dx = 0; dx < exit.zone.w; dx++) {
				Cell zone_cell(exit.zone.x + dx, exit.zone.y + dy);
				EXPECT_TRUE(free_cell(*from, zone_cell)) << exit.area << ": exit " << cell_name(zone_cell) << " is solid";
				if (to) {
					Cell arrival = exit.scroll ? Cell(exit.arrival.x + dx, exit.arrival.y + dy) : exit.arrival;
					EXPECT_TRUE(free_cell(*to, arrival))
						<< exit.destination << ": arrival " << cell_name(arrival) << " from " << exit.area << " is solid";
				}
			}
		}
	}
}

TEST_F(Bramblet_Maps, ScenesWalkOnFreeConnectedTiles)
{
	for (const auto &[area, cells] : walked) {
		gfx::Tilemap *m = map(area);
		if (!m) {
			continue;
		}
		const auto seen = reachable(*m, cells.front());
		for (Cell c : cells) {
			EXPECT_TRUE(free_cell(*m, c)) << area << ": " << cell_name(c) << " is solid";
			EXPECT_TRUE(seen.count({c.x, c.y})) << area << ": " << cell_name(c) << " cannot be reached from "
												<< cell_name(cells.front());
		}
		// Every exit of the area can be reached from where the party comes in (the lair's east exit
		// only over its bridge, checked below).
		for (const Exit &exit : exits) {
			if (exit.area == area && !(area == "cave1_boss" && exit.destination == "cave2_1")) {
				Cell c(exit.zone.x, exit.zone.y);
				EXPECT_TRUE(seen.count({c.x, c.y})) << area << ": exit " << cell_name(c) << " cannot be reached";
			}
		}
	}
}

TEST_F(Bramblet_Maps, YardKeepsTheWellAndTheChestSolid)
{
	gfx::Tilemap *m = map("start");
	if (!m) {
		return;
	}
	for (int y = 8; y <= 10; y++) {
		for (int x = 6; x <= 8; x++) {
			EXPECT_FALSE(free_cell(*m, {x, y})) << "start: the well at " << cell_name({x, y}) << " is walkable";
		}
	}
	EXPECT_FALSE(free_cell(*m, {5, 11})) << "start: the chest at (5, 11) is walkable";
}

TEST_F(Bramblet_Maps, SceneTriggersCannotBeWalkedAround)
{
	struct Gate {
		std::string area;
		Cells trigger;
		Cell from, to;
	};
	const std::vector<Gate> gates = {{"cave1_battletut", {{6, 8}}, {0, 8}, {9, 17}},
		{"cave1_3", {{9, 5}}, {9, 0}, {19, 8}}, {"cave1_boss", cells_of({13, 0, 1, 14}), {0, 12}, {16, 12}},
		{"cave2_1", {{11, 11}}, {0, 6}, {23, 11}},
		{"cave2_4", cells_of({10, 28, 3, 2}), {0, 29}, {26, 45}},
		{"cave2_6", cells_of({0, 8, 21, 1}), {10, 0}, {20, 9}}, {"cave2_boss", cells_of({14, 0, 1, 25}), {0, 9}, {26, 11}},
		{"cave3_1", cells_of({16, 0, 1, 11}), {0, 10}, {24, 6}}, {"cave3_2", cells_of({0, 10, 31, 1}), {0, 20}, {13, 8}},
		{"cave3_3", cells_of({14, 0, 1, 20}), {0, 18}, {47, 6}}, {"cave3_boss", cells_of({9, 0, 1, 11}), {0, 6}, {24, 4}}};
	for (const Gate &gate : gates) {
		gfx::Tilemap *m = map(gate.area);
		if (!m) {
			continue;
		}
		EXPECT_FALSE(reachable(*m, gate.from, gate.trigger).count({gate.to.x, gate.to.y}))
			<< gate.area << ": " << cell_name(gate.to) << " can be reached from " << cell_name(gate.from)
			<< " without passing the scene's trigger";
	}
}

TEST_F(Bramblet_Maps, TheRockHallMeetsColumn14OnlyWhereTheWestwardCrossingStarts)
{
	// The lead on column 14 starts the way back west: from the east cavern that column opens only
	// onto the crossing's rows (28, 29) and under the chest, which fills its own tile (14, 23).
	gfx::Tilemap *m = map("cave2_4");
	ASSERT_NE(m, nullptr);
	const Cells crossing_edge = cells_of({14, 28, 1, 2});
	Cells on_column;
	for (const auto &c : reachable(*m, {26, 45})) {
		if (c.first == 14) {
			on_column.insert(c);
		}
	}
	EXPECT_EQ(on_column, (Cells{{14, 23}, {14, 28}, {14, 29}}));
	// Nothing west of it but through the crossing's edge.
	const Cells seen = reachable(*m, {26, 45}, crossing_edge);
	const auto west = std::find_if(seen.begin(), seen.end(), [](const auto &c) { return c.first <= 13; });
	EXPECT_EQ(west, seen.end()) << "cave2_4: " << cell_name({west->first, west->second})
								<< " is reached from the east without the crossing";
}

TEST_F(Bramblet_Maps, LairIsCrossedOnlyOverTheRisenBridge)
{
	gfx::Tilemap *m = map("cave1_boss");
	if (!m) {
		return;
	}
	EXPECT_FALSE(reachable(*m, {0, 12}).count({31, 12})) << "cave1_boss: the east shore is reachable before the bridge";
	// The bridge's last step: row 12 free from x 17 to 26, rows 11 and 13 solid.
	for (int x = 17; x <= 26; x++) {
		m->set_solid(0, {x, 11}, {1, 1}, true);
		m->set_solid(0, {x, 12}, {1, 1}, false);
		m->set_solid(0, {x, 13}, {1, 1}, true);
	}
	const auto seen = reachable(*m, {0, 12});
	for (Cell c : {Cell(31, 12), Cell(36, 12)}) {
		EXPECT_TRUE(seen.count({c.x, c.y})) << "cave1_boss: " << cell_name(c) << " cannot be reached over the bridge";
	}
	EXPECT_FALSE(reachable(*m, {0, 12}, cells_of({25, 0, 1, 14})).count({31, 12}))
		<< "cave1_boss: the east shore can be reached without passing column 25";
}

TEST_F(Bramblet_Maps, SheetHoldsEveryCellTheMapsAndScriptsName)
{
	const std::string path = data_path("gfx/images/tiles/tiles0.tga").string();
	util::Size<int> size{0, 0};
	gfx::TGA_Read_Options straight;
	straight.premultiply_alpha = false;
	auto pixels = gfx::read_tga(path, size, nullptr, nullptr, nullptr, nullptr, true, straight);
	ASSERT_TRUE(pixels) << path;
	const gfx::Sheet_Pixels sheet{pixels.get(), size};
	EXPECT_GE(gfx::sheet_tiles(size, tile_size).w, 40);
	EXPECT_GE(gfx::sheet_tiles(size, tile_size).h, 40);
	auto expect_art = [&](Cell c, const std::string &who) {
		const gfx::Tile_Alpha a = gfx::tile_alpha(sheet, tile_size, c);
		EXPECT_TRUE(a == gfx::Tile_Alpha::opaque || a == gfx::Tile_Alpha::translucent)
			<< "sheet cell " << cell_name(c) << " named by " << who << " holds no art";
	};
	// Cells the area scripts write or animate, each block with its second frame.
	const std::vector<util::Rectangle<int>> scripted = {{1, 2, 1, 1}, {8, 7, 8, 3}, {22, 0, 5, 6}, {18, 7, 8, 2},
		{23, 9, 9, 2}, {23, 11, 5, 2}, {31, 11, 8, 2}, {32, 8, 3, 2}, {8, 35, 1, 4}, {12, 35, 1, 4}, {15, 33, 2, 4},
		{19, 11, 3, 4}, {30, 5, 2, 2}, {19, 6, 2, 1}, {28, 5, 1, 3}, {27, 6, 3, 1}, {28, 11, 3, 3},
		// lava, three frames
		{16, 17, 9, 3}, {16, 20, 9, 3}, {25, 20, 3, 4}, {16, 23, 4, 3}, {13, 18, 3, 14}, {10, 26, 3, 1},
		// cave water and falls, and the puddles drops fall into
		{0, 20, 13, 2}, {0, 32, 4, 8}, {4, 32, 4, 8}, {4, 22, 2, 2}, {0, 25, 4, 2}, {16, 26, 2, 3}};
	for (const auto &r : scripted) {
		for (int y = r.y; y < r.y + r.h; y++) {
			for (int x = r.x; x < r.x + r.w; x++) {
				expect_art({x, y}, "a script");
			}
		}
	}
	for (const Area_Need &need : areas) {
		gfx::Tilemap *m = map(need.name);
		if (!m) {
			continue;
		}
		Cells used;
		for (int layer = 0; layer < m->get_num_layers(); layer++) {
			for (int y = 0; y < m->get_size().h; y++) {
				for (int x = 0; x < m->get_size().w; x++) {
					Cell c;
					bool solid;
					if (m->get_tile(layer, {x, y}, c, solid) && c.x >= 0 && used.insert({c.x, c.y}).second) {
						expect_art(c, need.name + " at " + cell_name({x, y}));
					}
				}
			}
		}
	}
}

// In the caves a cell drawn as rock (from above or as a cliff face) or holding something that stands
// in the way (a stalagmite, a boulder, a crystal cluster; a torch or crystals on a wall) is solid,
// so that whatever looks open is the ground the party walks on.
TEST_F(Bramblet_Maps, CaveRockAndObstaclesStandOnSolidCells)
{
	auto is_rock = [](Cell c) {
		return (c.y == 16 && c.x <= 15) || (c.y == 14 && c.x >= 28 && c.x <= 38) || (c.y == 15 && c.x >= 28 && c.x <= 37) ||
			(c.y == 34 && c.x >= 28 && c.x <= 31);
	};
	auto stands_in_the_way = [](Cell c) {
		return c.y == 19 && (c.x == 28 || c.x == 29 || (c.x >= 34 && c.x <= 36) || c.x == 38);
	};
	int caves = 0;
	for (const Area_Need &need : areas) {
		gfx::Tilemap *m = map(need.name);
		if (!m || need.name.rfind("cave", 0) != 0) {
			continue;
		}
		caves++;
		for (int y = 0; y < m->get_size().h; y++) {
			for (int x = 0; x < m->get_size().w; x++) {
				const bool solid = m->is_solid(0, {x, y});
				for (int layer = 0; layer < m->get_num_layers(); layer++) {
					Cell c;
					bool ignored;
					if (!m->get_tile(layer, {x, y}, c, ignored) || c.x < 0) {
						continue;
					}
					EXPECT_TRUE(solid || !(layer == 0 ? is_rock(c) : stands_in_the_way(c)))
						<< need.name << " draws " << (layer == 0 ? "rock" : "an obstacle") << " on the open cell "
						<< cell_name({x, y}) << " (sheet " << cell_name(c) << ", layer " << layer << ")";
				}
			}
		}
	}
	EXPECT_EQ(caves, 29) << "every cave map was looked at";
}

// A round shore draws land over part of a cell and lets the ground layer show through the rest, so it
// lies only over its own pool: the water shores over cave water, the lava banks over lava.
TEST_F(Bramblet_Maps, RoundShoresLieOverTheirOwnPool)
{
	auto water = [](Cell c) { return c.x >= 0 && c.x <= 12 && (c.y == 20 || c.y == 21); };
	auto lava = [](Cell c) { return c.x >= 10 && c.x <= 27 && c.y >= 17 && c.y <= 31; };
	int shores = 0;
	for (const Area_Need &need : areas) {
		gfx::Tilemap *m = map(need.name);
		if (!m) {
			continue;
		}
		for (int y = 0; y < m->get_size().h; y++) {
			for (int x = 0; x < m->get_size().w; x++) {
				Cell ground;
				bool ignored;
				if (!m->get_tile(0, {x, y}, ground, ignored)) {
					continue;
				}
				for (int layer = 1; layer < m->get_num_layers(); layer++) {
					Cell c;
					if (!m->get_tile(layer, {x, y}, c, ignored) || c.x < 28 || c.y < 30 || c.y > 33) {
						continue;
					}
					shores++;
					const bool over_water = c.y <= 31;
					EXPECT_TRUE(over_water ? water(ground) : lava(ground))
						<< need.name << " lays the round " << (over_water ? "shore" : "bank") << " " << cell_name(c)
						<< " over " << cell_name(ground) << " at " << cell_name({x, y}) << ", layer " << layer;
				}
			}
		}
	}
	EXPECT_GT(shores, 0) << "the caves' pools have round shores";
}
