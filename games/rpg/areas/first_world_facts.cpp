// The first world's data contract (see first_world_facts.h).
#include "rpg/areas/first_world_facts.h"

#include "rpg/shell/area_hooks.h"
#include "rpg/shell/text_ids.h"

#include "content/tilemap.h"

#include <algorithm>

namespace bramblet::first_world {

namespace {

using trestle::DIR_E;
using trestle::DIR_N;
using trestle::DIR_S;
using trestle::DIR_W;

// A fade exit carries one arrival tile and one direction for each member of the party.
constexpr int party_slots = 3;
// Written as the sheet cell, this leaves the map cell without a picture. `apply` checks just the
// layer and the map position, so the -1s reach `set_tile` as they are.
const Tile empty_cell{-1, -1};

// `scroll` and `fade` build the same record and differ in one flag, which later decides the list
// of zones the exit goes to. An exit given no condition is there both before and after Tom joins.
Exit scroll(const char *area, Zone zone, const char *destination, Tile arrival, trestle::Direction direction,
	Exit_When when = Exit_When::ALWAYS)
{
	return {area, zone, destination, arrival, direction, true, when};
}

Exit fade(const char *area, Zone zone, const char *destination, Tile arrival, trestle::Direction direction,
	Exit_When when = Exit_When::ALWAYS)
{
	return {area, zone, destination, arrival, direction, false, when};
}

// The six cells of the bridge's middle, (14..16, 8..9), row by row.
std::vector<Tile_Write> bridge_middle(int layer, Tile first_sheet, bool empty)
{
	std::vector<Tile_Write> writes;
	for (int y = 0; y < 2; y++) {
		for (int x = 0; x < 3; x++) {
			// The sheet cell moves along with the map cell: from {19, 11}, x = 2 and y = 1 put
			// sheet cell {21, 12} on map cell {16, 9}. With `empty` set, `first_sheet` is not
			// used.
			const Tile sheet = empty ? empty_cell : Tile(first_sheet.x + x, first_sheet.y + y);
			writes.push_back({layer, {14 + x, 8 + y}, sheet, true});
		}
	}
	return writes;
}

} // namespace

// Each row is one way through, as area, zone (x, y, width, height), destination, arrival and
// facing; the way back is a row of its own. So "cave1_3" {19, 8} leads to "cave1_4" {0, 15}, and
// another row leads back. When a door moves, change its zone and the arrival of the row that leads
// to it. The table is built once and stays put, which `village_west_fade` relies on.
const std::vector<Exit> &exits()
{
	static const std::vector<Exit> table = {scroll("start", {15, 6, 1, 9}, "village", {0, 6}, DIR_E),
		scroll("village", {0, 6, 1, 9}, "start", {15, 6}, DIR_W, Exit_When::BEFORE_TOM_JOINS),
		fade("village", {0, 6, 1, 9}, "start", {0, 0}, DIR_N, Exit_When::AFTER_TOM_JOINS),
		fade("village", {30, 7, 1, 1}, "toms", {6, 9}, DIR_N),
		fade("village", {19, 8, 1, 1}, "pleasants", {6, 9}, DIR_N),
		fade("village", {16, 5, 1, 1}, "pleasants", {3, 1}, DIR_S),
		fade("village", {8, 7, 1, 1}, "vances", {8, 9}, DIR_N), fade("toms", {6, 9, 1, 1}, "village", {30, 7}, DIR_S),
		fade("vances", {8, 9, 1, 1}, "village", {8, 7}, DIR_S),
		fade("pleasants", {6, 9, 1, 1}, "village", {19, 8}, DIR_S),
		fade("pleasants", {3, 1, 1, 1}, "village", {16, 5}, DIR_N),
		fade("pleasants", {5, 2, 1, 1}, "pleasants_u", {2, 2}, DIR_S),
		fade("pleasants_u", {2, 2, 1, 1}, "pleasants", {5, 2}, DIR_S),
		scroll("cave1_start", {22, 12, 1, 1}, "cave1_battletut", {0, 8}, DIR_E),
		scroll("cave1_battletut", {0, 8, 1, 1}, "cave1_start", {22, 12}, DIR_W),
		scroll("cave1_battletut", {9, 17, 1, 1}, "cave1_3", {9, 0}, DIR_S),
		scroll("cave1_3", {9, 0, 1, 1}, "cave1_battletut", {9, 17}, DIR_N),
		scroll("cave1_3", {19, 8, 1, 1}, "cave1_4", {0, 15}, DIR_E),
		scroll("cave1_4", {0, 15, 1, 1}, "cave1_3", {19, 8}, DIR_W),
		scroll("cave1_4", {19, 22, 1, 1}, "cave1_5", {0, 9}, DIR_E),
		scroll("cave1_5", {0, 9, 1, 1}, "cave1_4", {19, 22}, DIR_W),
		scroll("cave1_5", {27, 9, 1, 1}, "cave1_6", {0, 6}, DIR_E),
		scroll("cave1_6", {0, 6, 1, 1}, "cave1_5", {27, 9}, DIR_W), fade("cave1_6", {4, 10, 1, 1}, "cave1_7", {9, 5}, DIR_S),
		scroll("cave1_7", {0, 9, 1, 1}, "cave1_drop", {17, 9}, DIR_W),
		fade("cave1_7", {18, 9, 1, 1}, "cave1_8", {0, 9}, DIR_E), fade("cave1_7", {9, 5, 1, 1}, "cave1_6", {4, 10}, DIR_N),
		fade("cave1_8", {0, 9, 1, 1}, "cave1_7", {18, 9}, DIR_W),
		fade("cave1_8", {24, 9, 1, 1}, "cave1_boss", {0, 12}, DIR_E),
		scroll("cave1_drop", {17, 9, 1, 1}, "cave1_7", {0, 9}, DIR_E),
		fade("cave1_boss", {0, 12, 1, 1}, "cave1_8", {24, 9}, DIR_W),
		fade("cave1_boss", {36, 12, 1, 1}, "cave2_1", {0, 6}, DIR_E),
		fade("end", {7, 31, 3, 1}, "cave3_boss", {24, 5}, DIR_S)};
	return table;
}

// The form for the first world's own areas; the other overload takes the table as an argument.
void add_exits(Area_Hooks &hooks, const std::string &area, bool tom_joined)
{
	add_exits(hooks, exits(), area, tom_joined);
}

// Appends to the hooks' zones in table order and clears nothing, so a second call for the same
// area would double its exits.
void add_exits(Area_Hooks &hooks, const std::vector<Exit> &table, const std::string &area, bool tom_joined)
{
	for (const Exit &exit : table) {
		// The village has two rows for its west side, and this test lets one through: the
		// scrolling one before Tom joins, the fading one after. Rows without a condition pass
		// either way.
		if (exit.area != area || (exit.when == Exit_When::BEFORE_TOM_JOINS && tom_joined) ||
			(exit.when == Exit_When::AFTER_TOM_JOINS && !tom_joined)) {
			continue;
		}
		if (exit.scroll) {
			hooks.scroll_zones.push_back({exit.zone, exit.destination, exit.arrival, exit.direction});
		}
		else {
			// A fade puts the whole party on one tile, facing one way: leaving "toms" sets all
			// three slots to {30, 7}, facing south.
			hooks.fade_zones.push_back({exit.zone, exit.destination, std::vector<Tile>(party_slots, exit.arrival),
				std::vector<trestle::Direction>(party_slots, exit.direction)});
		}
	}
}

// Finds the first row marked for after Tom joins, which is the village's. The result is used
// without a test for "not found", so the table must keep that row, and no other area's row with
// this condition may come before it.
const Exit &village_west_fade()
{
	static const Exit *fade_exit = &*std::find_if(exits().begin(), exits().end(),
		[](const Exit &exit) { return exit.when == Exit_When::AFTER_TOM_JOINS; });
	return *fade_exit;
}

// Writes are made in list order, so of two for the same layer and cell the later one stays.
void apply(zin::gfx::Tilemap &tilemap, const std::vector<Tile_Write> &writes)
{
	const zin::util::Size<int> size = tilemap.get_size();
	for (const Tile_Write &w : writes) {
		// A write outside the map or on a layer it lacks is skipped and the rest still go in. A
		// wrong coordinate in a list therefore shows up as a missing tile, not as an error.
		if (w.layer < 0 || w.layer >= tilemap.get_num_layers() || w.map.x < 0 || w.map.y < 0 || w.map.x >= size.w ||
			w.map.y >= size.h) {
			continue;
		}
		tilemap.set_tile(w.layer, w.map, w.sheet, w.solid);
	}
}

const std::vector<Tile_Write> &descent_writes()
{
	// Clears two cells on layer 1 and puts pieces at {7, 11} and {7, 12} on the layers above. None
	// of the five is solid.
	static const std::vector<Tile_Write> writes = {{1, {5, 11}, empty_cell, false}, {1, {6, 11}, empty_cell, false},
		{2, {7, 11}, {0, 0}, false}, {3, {7, 11}, {1, 2}, false}, {3, {7, 12}, {0, 0}, false}};
	return writes;
}

const std::vector<Tile_Write> &bridge_crack_writes()
{
	// Replaces the middle's six cells on layer 1 with sheet cells {19, 11} to {21, 12}; their
	// places on the map do not change.
	static const std::vector<Tile_Write> writes = bridge_middle(1, {19, 11}, false);
	return writes;
}

const std::vector<Tile_Write> &bridge_break_writes()
{
	static const std::vector<Tile_Write> writes = [] {
		// The break takes the middle off layer 1 and draws the pieces on layer 3, over the same
		// six cells. Both halves go in one list so that a single `apply` swaps them and no frame
		// shows neither.
		std::vector<Tile_Write> out = bridge_middle(1, empty_cell, true);
		for (const Tile_Write &w : bridge_middle(3, {19, 13}, false)) {
			out.push_back(w);
		}
		return out;
	}();
	return writes;
}

const std::vector<Tile_Write> &bridge_broken_writes()
{
	// The same pieces as the break's, from {19, 13}, but on layer 1 where the whole middle was.
	// Layer 3 is not touched.
	static const std::vector<Tile_Write> writes = bridge_middle(1, {19, 13}, false);
	return writes;
}

const std::vector<Tile_Write> &drop_debris_writes()
{
	// A block of two by two cells, sheet {30, 5} to {31, 6}, laid on {10, 9} to {11, 10}. It is
	// not solid, because the party lands on these tiles.
	static const std::vector<Tile_Write> writes = {{1, {10, 9}, {30, 5}, false}, {1, {11, 9}, {31, 5}, false},
		{1, {10, 10}, {30, 6}, false}, {1, {11, 10}, {31, 6}, false}};
	return writes;
}

// The bridge grows eastward by a column a step, from x = 17 to 26. Each call gives the tiles for
// all columns raised so far, not just the new one, so applying one step alone also gives the right
// bridge up to that point. Steps below 1 give nothing.
std::vector<Tile_Write> raise_bridge_writes(int step)
{
	std::vector<Tile_Write> writes;
	if (step < 1) {
		return writes;
	}
	constexpr int west = 17, east = 26;
	// Step 1 writes column 17 alone and step 10 reaches column 26. Later steps stay at 26 and let
	// the rising frames run out.
	for (int x = std::min(step + 16, east); x >= west; x--) {
		const bool west_end = x == west, east_end = x == east;
		// The bridge's sides have three pictures next to each other in the sheet: west end, middle
		// and east end. This picks one, so the side at row 11 comes from sheet column 23, 24 or
		// 25.
		const int end_column = west_end ? 0 : east_end ? 2 : 1;
		// Row 12 is the one the party walks on, so it is not solid. Two pictures take turns: odd
		// columns use sheet column 19, even ones 20.
		writes.push_back({0, {x, 12}, {x % 2 ? 19 : 20, 6}, false});
		// Rows 11 and 13 are solid on every layer written here, which keeps the party on row 12.
		writes.push_back({0, {x, 11}, {23 + end_column, 7}, true});
		writes.push_back({2, {x, 11}, {28, 7}, true});
		writes.push_back({0, {x, 13}, {28, 6}, true});
		writes.push_back({1, {x, 13}, {18 + end_column, 7}, true});
		writes.push_back({2, {x, 13}, {28, 5}, true});
		// The two ends have their own piece on layer 3, and layer 1 is cleared on the walking row
		// where the bridge meets the banks.
		if (west_end || east_end) {
			writes.push_back({1, {x, 12}, empty_cell, false});
			writes.push_back({3, {x, 13}, {west_end ? 27 : 29, 6}, false});
		}
		// The newest three columns show the rising frames 28, 29 and 30. At step 3, column 19 has
		// frame 28, column 18 has 29 and column 17 has 30; at step 4, column 17 has none.
		int frame_column = -1;
		if (x == step + 16) {
			frame_column = 28;
		}
		else if (x == step + 15) {
			frame_column = 29;
		}
		else if (x == step + 14) {
			frame_column = 30;
		}
		// The frames also come in three kinds, one sheet row each: 11 for the west end, 12 for the
		// middle and 13 for the east end.
		const int row = west_end ? 11 : east_end ? 13 : 12;
		const Tile rising = frame_column < 0 ? empty_cell : Tile(frame_column, row);
		// Layer 4 is written for every column, with an empty cell once its frames are over;
		// otherwise the last frame would stay on top of the finished bridge. From step 13 on, all
		// of layer 4 here is empty.
		writes.push_back({4, {x, 11}, rising, true});
		writes.push_back({4, {x, 12}, rising, false});
		writes.push_back({4, {x, 13}, rising, true});
	}
	return writes;
}

// The tiles the scenes use, with what each is for and the ground expected there; a row without a
// ground takes `Place`'s default. The scenes keep their own copies of these numbers, such as {9,
// 25} in end_area.cpp, so a walk changed there must be changed here too. A tile may have more rows
// than one, like {10, 9} in the yard.
const std::vector<Place> &places()
{
	using G = Ground;
	static const std::vector<Place> table = [] {
		std::vector<Place> t = {
			// The yard: the new game's lead, the opening's walks, the props, the descent.
			{"start", {14, 11}, "the lead of a new game"}, {"start", {12, 11}, "Pleasant picks up the stick"},
			{"start", {9, 9}, "Pleasant looks into the well"}, {"start", {14, 9}, "Jellybean"},
			{"start", {12, 9}, "Jellybean waits"}, {"start", {10, 9}, "Jellybean's leap"},
			{"start", {11, 11}, "the stick"}, {"start", {6, 10}, "the well", G::SOLID},
			{"start", {5, 11}, "the yard's chest", G::SOLID}, {"start", {10, 9}, "Tom before the descent"},
			{"start", {7, 9}, "Pleasant hidden in the well", G::ANY}, {"start", {7, 11}, "the descent picture", G::ANY},
			{"start", {8, 9}, "the bucket's shadow", G::ANY}, {"start", {7, 10}, "Pleasant in the bucket", G::ANY},
			// The village.
			{"village", {0, 10}, "the way in from the yard"}, {"village", {11, 9}, "an apple"},
			{"village", {12, 10}, "an apple"}, {"village", {13, 10}, "an apple"}, {"village", {6, 18}, "a carrot"},
			{"village", {7, 17}, "a carrot"}, {"village", {28, 12}, "an apple"}, {"village", {18, 23}, "Frances"},
			{"village", {20, 12}, "the cat's home"}, {"village", {31, 14}, "beside Tom, to talk to him"},
			{"village", {8, 18}, "the scarecrow", G::SOLID}, {"village", {15, 3}, "the dog house", G::SOLID},
			{"village", {31, 15}, "Tom fishing", G::ANY}, {"village", {29, 15}, "the jumping fish", G::ANY},
			{"village", {19, 23}, "the southern path Frances guards"},
			{"village", {20, 24}, "the southern path Frances guards"},
			{"toms", {6, 9}, "the door"}, {"toms", {8, 3}, "Tom's mother"}, {"toms", {5, 2}, "the chest", G::SOLID},
			{"vances", {8, 9}, "the door"}, {"vances", {5, 4}, "Vance"}, {"vances", {5, 2}, "the chest", G::SOLID},
			{"pleasants", {6, 9}, "the door"}, {"pleasants", {4, 5}, "the apple on the table"},
			{"pleasants_u", {2, 2}, "the stairs"},
			// The chamber under the well.
			{"cave1_start", {7, 10}, "Pleasant lands"}, {"cave1_start", {7, 11}, "Tom lands"},
			{"cave1_start", {8, 10}, "Pleasant drags Tom"}, {"cave1_start", {16, 10}, "Jellybean"},
			{"cave1_start", {22, 12}, "Jellybean runs off"},
			// The master's chamber.
			{"cave1_battletut", {0, 8}, "the way in"}, {"cave1_battletut", {7, 8}, "Pleasant meets the master"},
			{"cave1_battletut", {9, 8}, "Tom meets the master"}, {"cave1_battletut", {8, 7}, "the master lands"},
			{"cave1_battletut", {9, 17}, "the way on"},
			// The passages.
			{"cave1_3", {9, 0}, "the way in"}, {"cave1_3", {5, 7}, "chest1"}, {"cave1_3", {7, 7}, "chest2"},
			{"cave1_3", {14, 7}, "chest3"}, {"cave1_3", {15, 8}, "Jellybean"}, {"cave1_3", {19, 8}, "Jellybean runs off"},
			{"cave1_4", {0, 15}, "the way in"}, {"cave1_4", {14, 7}, "the chest"},
			{"cave1_4", {19, 22}, "the way on"}, {"cave1_6", {0, 6}, "the way in"}, {"cave1_6", {5, 9}, "the belts"},
			{"cave1_7", {0, 9}, "the way in"}, {"cave1_8", {0, 9}, "the way in"},
			{"cave1_8", {2, 9}, "Pleasant's remark"}, {"cave1_8", {24, 9}, "the way on"},
			{"cave1_drop", {10, 9}, "a landing tile"}, {"cave1_drop", {11, 9}, "a landing tile"},
			{"cave1_drop", {10, 10}, "the debris"}, {"cave1_drop", {11, 10}, "the debris"},
			{"cave1_drop", {17, 9}, "the way on"},
			// The bridge: its west bank, deck and ends, the chest.
			{"cave1_5", {0, 9}, "the way in"}, {"cave1_5", {6, 13}, "the chest"}, {"cave1_5", {27, 9}, "the way on"},
			// The boss room.
			{"cave1_boss", {0, 12}, "the way in"}, {"cave1_boss", {16, 12}, "Pleasant faces the chasm"},
			{"cave1_boss", {15, 12}, "Tom follows"}, {"cave1_boss", {15, 11}, "Tom steps aside"},
			{"cave1_boss", {16, 11}, "Tom at the edge"}, {"cave1_boss", {16, 13}, "the tentacles", G::ANY},
			{"cave1_boss", {20, 13}, "the octopus", G::ANY}, {"cave1_boss", {31, 12}, "Jellybean", G::ANY},
			{"cave1_boss", {36, 12}, "Jellybean runs off", G::ANY},
			// The last hall: the arrival, the meeting with tok, Tik and the master, the
			// confrontation before the altar.
			{"end", {8, 30}, "the lead arrives"}, {"end", {8, 31}, "the others arrive"},
			{"end", {8, 25}, "the lead walks in"}, {"end", {8, 26}, "the second member follows"},
			{"end", {8, 27}, "the third member follows"}, {"end", {7, 30}, "tok and Tik come in"},
			{"end", {7, 25}, "tok"}, {"end", {7, 26}, "Tik"}, {"end", {9, 30}, "the master comes and goes"},
			{"end", {9, 25}, "the master gives the belts"}, {"end", {9, 27}, "the master's farewell"},
			{"end", {8, 10}, "the lead before the altar"}, {"end", {8, 11}, "the second member before the altar"},
			{"end", {8, 12}, "the third member before the altar"}, {"end", {7, 7}, "Jellybean on the altar"},
			{"end", {7, 9}, "Jellybean runs to the big tuna"}, {"end", {7, 10}, "Jellybean beside the party"},
			{"end", {8, 7}, "the big tuna", G::ANY}};
		// Columns 8 to 19 are the bridge: the party walks on row 8, and row 9 below it is solid.
		for (int x = 8; x <= 19; x++) {
			t.push_back({"cave1_5", {x, 8}, "the bridge's deck"});
			t.push_back({"cave1_5", {x, 9}, "under the bridge's deck", G::SOLID});
		}
		// The same columns that `raise_bridge_writes` fills. They are solid in the map as it is
		// loaded, and open up on row 12 as the bridge rises.
		for (int x = 17; x <= 26; x++) {
			t.push_back({"cave1_boss", {x, 12}, "the chasm before the bridge rises", G::SOLID});
		}
		// The ways the hall's walkers take: column 8 from the steps to the altar, column 7 from the
		// steps to Jellybean's place, column 9 where the master walks.
		for (int y = 7; y <= 30; y++) {
			// Column 8 starts at row 10, the lead's place before the altar, since the tuna stands
			// further up at row 7. Column 7 runs the whole way because Jellybean goes from row 7
			// to 10 and tok comes up from row 30.
			if (y >= 10) {
				t.push_back({"end", {8, y}, "the way to the altar"});
			}
			t.push_back({"end", {7, y}, "Jellybean's and tok's way"});
			if (y >= 25) {
				t.push_back({"end", {9, y}, "the master's way"});
			}
		}
		return t;
	}();
	return table;
}

const std::vector<Place> &triggers()
{
	// Tiles that start something when the lead steps on them. The bridge's break has two, 15 and
	// 14, one for each direction of crossing. The hall's tile stands for the whole of row 19, so
	// it has to follow `end_confrontation_row`.
	static const std::vector<Place> table = {{"cave1_start", {11, 10}, "Jellybean shakes himself dry"},
		{"cave1_battletut", {6, 8}, "the master drops in"}, {"cave1_3", {9, 5}, "Jellybean runs ahead"},
		{"cave1_5", {8, 8}, "off the bridge's west end"}, {"cave1_5", {9, 8}, "onto the bridge from the west"},
		{"cave1_5", {18, 8}, "onto the bridge from the east"}, {"cave1_5", {19, 8}, "off the bridge's east end"},
		{"cave1_5", {15, 8}, "the bridge breaks (from the west)"},
		{"cave1_5", {14, 8}, "the bridge breaks (from the east)"}, {"cave1_boss", {13, 12}, "the octopus rises"},
		// On the bridge: walkable once it has risen.
		{"cave1_boss", {25, 12}, "Jellybean runs off", Ground::ANY},
		// Any tile of the row that the lead can step on starts the confrontation.
		{"end", {8, 19}, "the confrontation"}};
	return table;
}

// Each entry is a strip of the tile sheet and the top left cell of its other picture, which has
// the same size: {23, 9, 9, 1} with {23, 10} pairs cells 23 to 31 of row 9 with those below them.
std::vector<Tile_Animation> tile_animations(const std::string &area)
{
	// The strips that "cave1_8" and the boss's lair have in common; a change here shows in both.
	const std::vector<Tile_Animation> dark = {{{23, 9, 9, 1}, {23, 10}}, {{18, 7, 8, 1}, {18, 8}},
		{{23, 11, 3, 1}, {23, 12}}, {{23, 2, 1, 1}, {23, 5}}};
	if (area == "village") {
		return {{{8, 7, 4, 3}, {12, 7}}};
	}
	if (area == "cave1_start") {
		return {{{22, 0, 5, 3}, {22, 3}}};
	}
	if (area == "cave1_4") {
		return {{{18, 7, 8, 1}, {18, 8}}};
	}
	if (area == "cave1_8") {
		return dark;
	}
	if (area == "cave1_boss") {
		// A copy, as the shared list is constant; the lair adds one strip of its own.
		std::vector<Tile_Animation> out = dark;
		out.push_back({{26, 11, 2, 1}, {26, 12}});
		return out;
	}
	if (area == "end") {
		// The stream and river strips, the falls, the pool (twice, as the hall always had it), the
		// braziers and lamps, the torches, rune plates, crystals, banners, the fountain and the altar.
		return {{{23, 9, 9, 1}, {23, 10}}, {{18, 7, 8, 1}, {18, 8}}, {{23, 11, 3, 1}, {23, 12}},
			{{23, 2, 1, 1}, {23, 5}}, {{8, 35, 1, 2}, {8, 37}}, {{12, 35, 1, 2}, {12, 37}}, {{32, 11, 2, 1}, {32, 12}},
			{{23, 2, 1, 1}, {23, 5}}, {{27, 11, 1, 1}, {27, 12}}, {{31, 11, 1, 1}, {31, 12}}, {{34, 11, 1, 1}, {34, 12}},
			{{15, 33, 2, 2}, {15, 35}}, {{35, 11, 4, 1}, {35, 12}}, {{32, 8, 3, 1}, {32, 9}}};
	}
	// Areas without animated tiles get an empty list, so `add_tile_animations` adds nothing for
	// them.
	return {};
}

void add_tile_animations(zin::gfx::Tilemap &tilemap, const std::string &area)
{
	for (const Tile_Animation &a : tile_animations(area)) {
		zin::gfx::Tilemap::Animation_Data data;
		// All strips share one delay, so they change in the same rhythm.
		data.delay = 500;
		data.x = a.sheet.x;
		data.y = a.sheet.y;
		data.w = a.sheet.w;
		data.h = a.sheet.h;
		// One frame is added to the cells the map already uses, so a strip switches between two
		// pictures.
		data.frames.push_back(a.alternative);
		tilemap.add_animation_data(data);
	}
}

const std::vector<Sprite_Need> &sprites()
{
	// The list is taken by value so that its strings can be moved into the result.
	auto names = [](std::vector<std::string> list) {
		std::vector<Animation_Need> out;
		for (std::string &name : list) {
			out.push_back({std::move(name), 1});
		}
		return out;
	};
	// The eight animations of anyone who walks the map: standing and walking in four directions.
	const std::vector<std::string> walker = {"stand_s", "stand_n", "stand_e", "stand_w", "walk_s", "walk_n", "walk_e",
		"walk_w"};
	// Adds to a copy, so the shared eight stay as they are; `walker_and({})` asks for just those.
	auto walker_and = [&](std::vector<std::string> more) {
		std::vector<std::string> all = walker;
		all.insert(all.end(), more.begin(), more.end());
		return names(all);
	};
	// An animation a scene plays should be named here: `confrontation` uses the big tuna's "idle"
	// and "bang_staff", and both are in its row. Three rows, for figures that don't walk, also
	// give "idle" as a third value; the rest leave it at its default.
	static const std::vector<Sprite_Need> table = {{"stick", names({"only"})},
		{"jellybean", walker_and({"jump_w", "shake"})},
		{"descent", names({"start", "no_tom", "just_tom_start", "just_tom", "just_rope"})},
		{"pleasant_bucket", names({"only"})}, {"blank16x16", names({"only"})}, {"chest", names({"closed", "open"})},
		{"apple", names({"closed", "open"})}, {"carrot", names({"closed", "open"})},
		{"frances", walker_and({})}, {"toms_mom", walker_and({})}, {"vance", walker_and({})},
		{"cat", walker_and({})}, {"fishing_rod", names({"only"})}, {"fish_jump", names({"only"})},
		{"board1", names({"only"})}, {"board2", names({"only"})}, {"board3", names({"only"})},
		{"sensei", walker_and({"fall", "crouch_s", "laugh", "jump"})},
		{"octo", names({"idle", "raise", "angry", "scared", "alert", "dive"}), "idle"},
		{"tentacle", names({"idle", "raise", "attack", "hit"}), "idle"},
		{"pleasant", walker_and({"stick", "throw_stick", "threw_w", "stand_w_exclamation", "stand_e_exclamation",
						 "stand_n_exclamation", "drag_tom", "dead", "dead_on_map", "fall"})},
		{"tom", walker_and({"fishing", "kick", "lay", "sit_up_spit", "sit_up", "stand_n_exclamation", "dead", "dead_on_map",
					"fall"})},
		{"tok", walker_and({})}, {"tik", walker_and({})},
		{"bigtuna", names({"idle", "bang_staff"}), "idle"}};
	return table;
}

const std::vector<int> &text_ids()
{
	static const std::vector<int> table = [] {
		// Single ids, some by name and some by number; the runs of neighbouring ids follow below.
		std::vector<int> ids = {name_pleasant, name_tom, text_the_well_is_deep, 26, name_frances, text_the_south_road,
			text_fine_ill_find, 31, 48, name_sensei, 220, text_too_hasty_breathe, text_well_done_ready, text_that_old_man,
			text_he_wasnt_even, text_hmph_then_go, text_are_you_in_one_piece, text_the_bridge_wasnt, text_its_so_dark,
			name_octo};
		// Both ends are included, so 549 to 552 adds four ids. A range between two named texts
		// takes in whatever ids lie between them, so it holds as long as the texts keep their
		// order.
		auto range = [&](int first, int last) {
			for (int id = first; id <= last; id++) {
				ids.push_back(id);
			}
		};
		range(text_jellybean_fetch, text_hang_on_jellybean);
		range(text_tom_jellybean_fell, text_to_the_well);
		range(text_get_in_the_bucket, text_whoa_the_ropes);
		range(text_tom_tom_wake, text_hes_faster_than_us);
		range(text_ho_ho_visitors, text_hyaah_defend_yourselves);
		range(255, 257);
		range(259, 264);
		range(269, 274);
		// The last hall and the credits.
		range(549, 552);
		// Starts at the tuna's first line in the hall and runs on through the credits' last text.
		range(557, text_the_end);
		range(text_the_big_tuna_is_beaten, text_race_you_back);
		range(text_buy, text_shop_question);
		ids.push_back(name_tok);
		// The ids were gathered by scene, not by number, so they are sorted at the end. Repeated
		// ids are not removed.
		std::sort(ids.begin(), ids.end());
		return ids;
	}();
	return table;
}

const std::vector<std::string> &dialogue_files()
{
	// "tik" is the name `add_tik_tok_end` gives its NPC; tok is a plain prop there and has no
	// entry.
	static const std::vector<std::string> table = {"frances", "toms_mom", "vance", "tik"};
	return table;
}

const std::vector<std::string> &sound_files()
{
	// Paths with their top folder, which the calls that play them leave out: "music/end.mml" in
	// the hall's `start()` is "mml/music/end.mml" here, and "thud.flac" is "samples/thud.flac".
	static const std::vector<std::string> table = {"mml/music/town.mml", "mml/music/underground.mml",
		"mml/music/sensei.mml", "mml/sfx/drag.mml", "mml/sfx/splash.mml", "samples/thump.flac",
		"samples/laugh.flac", "samples/bridge_collapse.flac", "mml/music/end.mml", "mml/music/credits.mml",
		"samples/thud.flac"};
	return table;
}

const std::vector<Map_Need> &map_needs()
{
	// For the maps changed by the write lists above, the number is higher than any layer written:
	// the yard has 4 and is written up to layer 3, the boss's lair has 6 and is written up to
	// layer 4. Keep it so when adding writes, since `apply` skips layers a map lacks.
	static const std::vector<Map_Need> table = {{"start", 4}, {"village", 1}, {"toms", 1}, {"vances", 1},
		{"pleasants", 4}, {"pleasants_u", 1}, {"cave1_start", 4}, {"cave1_battletut", 1}, {"cave1_3", 1},
		{"cave1_4", 1}, {"cave1_5", 4}, {"cave1_drop", 2}, {"cave1_6", 1}, {"cave1_7", 1}, {"cave1_8", 6},
		{"cave1_boss", 6}, {"end", 4}};
	return table;
}

} // namespace bramblet::first_world
