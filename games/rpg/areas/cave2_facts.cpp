// The second cave's data contract (see cave2_facts.h).
#include "rpg/areas/cave2_facts.h"

#include "rpg/shell/text_ids.h"

namespace bramblet::second_cave {

namespace {

using trestle::DIR_E;
using trestle::DIR_N;
using trestle::DIR_S;
using trestle::DIR_W;
using Tile = first_world::Tile;
using Zone = first_world::Zone;

// The helper chosen is the only thing that separates the two kinds of row: this one ends the Exit
// with true, fade() fills the same five fields and ends it with false.
Exit scroll(const char *area, Zone zone, const char *destination, Tile arrival, trestle::Direction direction)
{
	return {area, zone, destination, arrival, direction, true};
}

Exit fade(const char *area, Zone zone, const char *destination, Tile arrival, trestle::Direction direction)
{
	return {area, zone, destination, arrival, direction, false};
}

} // namespace

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid and callers may keep it.
const std::vector<Exit> &exits()
{
	// Apart from the first row, whose destination is in the first cave, the rows come in pairs
	// that undo each other. A zone's first two numbers are the arrival tile of the row leading
	// back, and the directions are opposite: "cave2_3" leaves at {33, 7} for {0, 29} in "cave2_4",
	// and "cave2_4" leaves at {0, 29} for {33, 7}. Moving a passage therefore means editing both
	// rows of its pair, or the party comes back somewhere other than where it left.
	static const std::vector<Exit> table = {fade("cave2_1", {0, 6, 1, 1}, "cave1_boss", {36, 12}, DIR_W),
		fade("cave2_1", {23, 11, 1, 1}, "cave2_2", {0, 8}, DIR_E),
		fade("cave2_2", {0, 8, 1, 1}, "cave2_1", {23, 11}, DIR_W),
		scroll("cave2_2", {14, 8, 1, 1}, "cave2_3", {0, 7}, DIR_E),
		scroll("cave2_3", {0, 7, 1, 1}, "cave2_2", {14, 8}, DIR_W),
		scroll("cave2_3", {33, 7, 1, 1}, "cave2_4", {0, 29}, DIR_E),
		scroll("cave2_4", {0, 29, 1, 1}, "cave2_3", {33, 7}, DIR_W),
		scroll("cave2_4", {26, 45, 1, 1}, "cave2_5", {7, 0}, DIR_S),
		scroll("cave2_5", {7, 0, 1, 1}, "cave2_4", {26, 45}, DIR_N),
		scroll("cave2_5", {9, 17, 1, 1}, "cave2_6", {10, 0}, DIR_S),
		scroll("cave2_6", {10, 0, 1, 1}, "cave2_5", {9, 17}, DIR_N),
		scroll("cave2_6", {20, 9, 1, 3}, "cave2_7", {0, 13}, DIR_E),
		scroll("cave2_7", {0, 13, 1, 3}, "cave2_6", {20, 9}, DIR_W),
		scroll("cave2_7", {24, 13, 1, 3}, "cave2_8", {0, 6}, DIR_E),
		scroll("cave2_8", {0, 6, 1, 3}, "cave2_7", {24, 13}, DIR_W),
		scroll("cave2_8", {17, 6, 1, 3}, "cave2_boss", {0, 9}, DIR_E),
		scroll("cave2_boss", {0, 9, 1, 3}, "cave2_8", {17, 6}, DIR_W)};
	return table;
}

// The hooks' constructors call this with their own map's name, so the exits are in place before
// start() runs.
void add_exits(Area_Hooks &hooks, const std::string &area)
{
	first_world::add_exits(hooks, exits(), area, false);
}

// Several of these tiles are also written as literals in the map hooks: {7, 6} in
// Area_Hooks_Cave2_2::activate_with(), {14, 23} in Area_Hooks_Cave2_4::start(), and the channel's
// edges in the two Crossing constants. A tile changed in one place has to be changed in the other,
// since the compiler can't tie them together.
const std::vector<Place> &places()
{
	using G = first_world::Ground;
	// Rows that stop after the label take Place's default ground. Chilly, the platform and the
	// shaft's walls give G::ANY explicitly instead.
	static const std::vector<Place> table = {
		// Tik joins; tok and the bag stand by.
		{"cave2_1", {13, 10}, "Tik"}, {"cave2_1", {14, 10}, "the bag"}, {"cave2_1", {15, 10}, "tok"},
		{"cave2_1", {13, 11}, "Tik's first hop"}, {"cave2_1", {12, 11}, "Tik's second hop"},
		{"cave2_1", {14, 11}, "the lead meets Tik"}, {"cave2_1", {12, 10}, "Tik walks back"},
		// The find.
		{"cave2_2", {7, 6}, "the hidden find"},
		// The lava bridge and its slopes' feet.
		{"cave2_3", {7, 7}, "the west slope's foot"}, {"cave2_3", {26, 7}, "the east slope's foot"},
		{"cave2_3", {9, 5}, "the bridge's west end"}, {"cave2_3", {24, 5}, "the bridge's east end"},
		// The crossing of the rock channel.
		{"cave2_4", {14, 23}, "the chest"}, {"cave2_4", {4, 29}, "P2 after a westward crossing"},
		{"cave2_4", {5, 29}, "P1 after a westward crossing"}, {"cave2_4", {6, 29}, "the west rejoin"},
		{"cave2_4", {8, 29}, "the lead at the west edge"}, {"cave2_4", {9, 28}, "P1 at the west edge"},
		{"cave2_4", {9, 29}, "P2 at the west edge"}, {"cave2_4", {13, 28}, "P1 at the east edge"},
		{"cave2_4", {13, 29}, "P2 at the east edge"}, {"cave2_4", {14, 29}, "the lead at the east edge"},
		{"cave2_4", {16, 29}, "the east rejoin"}, {"cave2_4", {17, 29}, "P1 after an eastward crossing"},
		{"cave2_4", {18, 29}, "P2 after an eastward crossing"}, {"cave2_4", {11, 29}, "the channel"},
		// Chests.
		{"cave2_5", {5, 13}, "the chest"}, {"cave2_5", {13, 6}, "the second chest"},
		{"cave2_7", {12, 5}, "the chest"}, {"cave2_7", {13, 5}, "the second chest"},
		// The master's visit.
		{"cave2_6", {11, 9}, "the lead's place"}, {"cave2_6", {10, 9}, "P1's place"}, {"cave2_6", {9, 9}, "P2's place"},
		{"cave2_6", {10, 7}, "the master lands"}, {"cave2_6", {10, 8}, "the master's step"},
		// Chilly and the elevator.
		{"cave2_boss", {14, 10}, "the lead's approach"}, {"cave2_boss", {17, 10}, "the lead before Chilly"},
		{"cave2_boss", {19, 10}, "Chilly", G::ANY}, {"cave2_boss", {31, 11}, "the platform", G::ANY},
		{"cave2_boss", {31, 24}, "the shaft's walls", G::ANY}, {"cave2_boss", {30, 11}, "the lead boards"},
		{"cave2_boss", {30, 10}, "P1 boards"}, {"cave2_boss", {30, 9}, "P2 boards"},
		{"cave2_boss", {32, 10}, "the platform's centre"}, {"cave2_boss", {31, 10}, "P1 rides"},
		{"cave2_boss", {33, 10}, "P2 rides"}, {"cave2_boss", {19, 11}, "tok arrives"},
		{"cave2_boss", {26, 11}, "tok meets the party"}, {"cave2_boss", {32, 9}, "tok works the elevator"},
		{"cave2_boss", {32, 11}, "the platform's south tile"}};
	return table;
}

// These are the tiles whose stepping-on starts something, matched by the on_tile() hooks. For
// "cave2_4" the hooks test columns rather than single tiles, so {8, 29} here stands for any tile
// of column 8, and {13, 29} for column 13 from row 28 down.
const std::vector<Place> &triggers()
{
	// A tile may be listed both here and in places(): {8, 29} starts the eastward crossing and is
	// also where that scene walks the lead.
	static const std::vector<Place> table = {{"cave2_1", {11, 11}, "Tik's joining"},
		{"cave2_2", {7, 8}, "Tik's remark"}, {"cave2_4", {8, 29}, "the eastward crossing"},
		{"cave2_4", {14, 29}, "the westward crossing"}, {"cave2_4", {13, 29}, "the east rejoin"},
		{"cave2_4", {9, 29}, "the west rejoin"}, {"cave2_6", {11, 8}, "the master's visit"},
		{"cave2_boss", {14, 10}, "Chilly's scene"}, {"cave2_boss", {26, 11}, "the boarding"}};
	return table;
}

const std::vector<Sprite_Need> &sprites()
{
	// The list is taken by value so that its strings can be moved into the result. Each name is
	// paired with the number 1, so an animation that needs another number has to be written out by
	// hand.
	auto names = [](std::vector<std::string> list) {
		std::vector<first_world::Animation_Need> out;
		for (std::string &name : list) {
			out.push_back({std::move(name), 1});
		}
		return out;
	};
	// "rolling_rock" bypasses names() because its "roll" carries 2 instead of 1. The "bag" and
	// "elevator_edges" rows name no animation at all, and "chest" alone fills the third field.
	static const std::vector<Sprite_Need> table = {
		{"tik", names({"stand_s", "stand_n", "stand_e", "stand_w", "walk_s", "walk_n", "walk_e", "walk_w", "bounce_s",
					"bounce_w", "stand_n_exclamation"})},
		{"tok", names({"idle", "stand_s", "stand_n", "stand_e", "stand_w", "walk_s", "walk_n", "walk_e", "walk_w"})},
		{"pleasant", names({"stand_n_exclamation", "dead_on_map"})}, {"tom", names({"stand_n_exclamation"})},
		{"bag", {}}, {"chest", names({"closed", "open"}), "closed"}, {"rolling_rock", {{"roll", 2}}},
		{"sensei", names({"fall", "crouch_s", "stand_s", "jump", "walk_s", "walk_n"})},
		{"chilly", names({"idle", "turn_w", "stand_w", "slant_w", "annoyed", "rage"})},
		{"elevator_ground", names({"1", "2", "3", "4"})}, {"elevator_edges", {}}};
	return table;
}

// Single ids come first and whole runs of consecutive ids are appended after them. A new text
// outside these runs must be added by hand.
const std::vector<int> &text_ids()
{
	// The lambda is called on the spot, which lets the table be filled by a loop and still be
	// const and built only once.
	static const std::vector<int> table = [] {
		std::vector<int> t = {name_pleasant, name_tom, name_sensei, name_tik, name_tok, name_chilly, text_buy, text_sell,
			text_nothing, text_shop_question, text_hot_isnt, text_brrr_im_all, text_told_you_wed};
		// Both ends of a run are included: 424 to 428 adds five ids, and 303 to 315 adds thirteen.
		// The pairs must all deduce the same type, or the braced list doesn't compile.
		for (auto [first, last] : {std::pair(303, 315), std::pair(text_we_cant_go, 332),
				 std::pair(339, text_hes_always_dropping), std::pair(text_hey_big_fellow, text_thats_it_chilly),
				 std::pair(424, 428)}) {
			for (int id = first; id <= last; id++) {
				t.push_back(id);
			}
		}
		return t;
	}();
	return table;
}

// These paths keep the leading "mml/" that the playing code leaves out: start_lava_map() asks for
// "music/cave2.mml", which is listed here as "mml/music/cave2.mml".
const std::vector<std::string> &sound_files()
{
	static const std::vector<std::string> table = {"mml/music/cave2.mml", "mml/music/sensei.mml",
		"mml/sfx/bounce.mml", "mml/sfx/rolling_rock.mml", "mml/sfx/fall.mml", "mml/sfx/land.mml",
		"mml/sfx/shock.mml", "mml/sfx/sensei_jump.mml", "mml/sfx/jump.mml", "mml/sfx/pickup.mml",
		"samples/chilly_huh.flac", "samples/chilly_groan.flac", "samples/chilly_thud.flac",
		"samples/elevator_start.flac", "samples/elevator_raising.flac"};
	return table;
}

// For the maps built in the passages and the rock hall, the number is one more than the second
// argument their constructors give Heat_Haze_Area_Hooks: 3 goes with 4, and the 5 of "cave2_3"
// goes with 6. Change the two together.
const std::vector<Map_Need> &map_needs()
{
	static const std::vector<Map_Need> table = {{"cave2_1", 4}, {"cave2_2", 4}, {"cave2_3", 6}, {"cave2_4", 4},
		{"cave2_5", 4}, {"cave2_6", 4}, {"cave2_7", 4}, {"cave2_8", 4}, {"cave2_boss", 6}};
	return table;
}

} // namespace bramblet::second_cave
