// The third cave's data contract (see cave3_facts.h).
#include "rpg/areas/cave3_facts.h"

#include "rpg/shell/text_ids.h"

#include <algorithm>

namespace bramblet::third_cave {

namespace {

using trestle::DIR_E;
using trestle::DIR_N;
using trestle::DIR_S;
using trestle::DIR_W;

first_world::Exit scroll(const char *area, Zone zone, const char *destination, Tile arrival, trestle::Direction facing)
{
	return {area, zone, destination, arrival, facing, true};
}

first_world::Exit fade(const char *area, Zone zone, const char *destination, Tile arrival, trestle::Direction facing)
{
	return {area, zone, destination, arrival, facing, false};
}

} // namespace

// Every passage is entered twice, once from each side, so moving a doorway means changing both
// entries. The arrival tile lies inside the zone that leads back: cave3_1 leads to (0, 22) in
// cave3_2, within the return zone of rows 20 to 24. The one exception is the way out of
// cave3_falls, which arrives at (22, 7), a row below the zone at row 6.
const std::vector<first_world::Exit> &exits()
{
	// Built on the first call and kept for the whole run, so callers may hold on to the reference.
	static const std::vector<first_world::Exit> table = {fade("cave3_1", {24, 4, 1, 5}, "cave3_2", {0, 22}, DIR_E),
		fade("cave3_2", {0, 20, 1, 5}, "cave3_1", {24, 6}, DIR_W),
		scroll("cave3_2", {30, 6, 1, 1}, "cave3_3", {0, 18}, DIR_E),
		scroll("cave3_3", {47, 6, 1, 4}, "cave3_4", {0, 7}, DIR_E),
		scroll("cave3_3", {0, 18, 1, 1}, "cave3_2", {30, 6}, DIR_W),
		scroll("cave3_4", {0, 7, 1, 4}, "cave3_3", {47, 6}, DIR_W),
		scroll("cave3_4", {34, 8, 1, 2}, "cave3_5", {0, 17}, DIR_E),
		fade("cave3_4", {22, 6, 2, 1}, "cave3_falls", {4, 10}, DIR_N),
		fade("cave3_falls", {4, 10, 1, 1}, "cave3_4", {22, 7}, DIR_S),
		scroll("cave3_5", {0, 17, 1, 2}, "cave3_4", {34, 8}, DIR_W),
		scroll("cave3_5", {31, 6, 1, 5}, "cave3_6", {0, 15}, DIR_E),
		scroll("cave3_6", {0, 15, 1, 5}, "cave3_5", {31, 6}, DIR_W),
		scroll("cave3_6", {31, 11, 1, 1}, "cave3_7", {0, 10}, DIR_E),
		scroll("cave3_7", {0, 10, 1, 1}, "cave3_6", {31, 11}, DIR_W),
		scroll("cave3_7", {27, 6, 1, 5}, "cave3_8", {0, 6}, DIR_E),
		scroll("cave3_8", {0, 6, 1, 5}, "cave3_7", {27, 6}, DIR_W),
		scroll("cave3_8", {17, 6, 1, 5}, "cave3_boss", {0, 6}, DIR_E),
		scroll("cave3_boss", {0, 6, 1, 5}, "cave3_8", {17, 6}, DIR_W)};
	return table;
}

trestle::Area_Hooks::Fade_Zone lair_exit()
{
	// Three tiles and three facings, one of each for every member of a full party; the second and
	// third members share a tile. A change to one list needs the same change to the other.
	return {{24, 4, 2, 1}, "end", {{8, 30}, {8, 31}, {8, 31}}, {DIR_N, DIR_N, DIR_N}};
}

// In each map the entries with true and those with false are equal in number, and every one has a
// counterpart facing the opposite way. cave3_5, for instance, has (22, 6) facing west with false
// and (23, 7) facing east with true. An added staircase needs its entries for both directions.
std::vector<trestle::Area_Hooks::Slope> slopes(const std::string &area)
{
	if (area == "cave3_2") {
		return {{{20, 8}, DIR_E, true}, {{21, 7}, DIR_E, true}, {{20, 6}, DIR_W, false}, {{19, 7}, DIR_W, false}};
	}
	if (area == "cave3_4") {
		return {{{7, 8}, DIR_W, true}, {{8, 7}, DIR_E, false}};
	}
	if (area == "cave3_5") {
		return {{{22, 6}, DIR_W, false}, {{23, 7}, DIR_E, true}};
	}
	if (area == "cave3_3") {
		return {{{19, 11}, DIR_W, true}, {{20, 10}, DIR_E, false}, {{38, 7}, DIR_E, true}, {{37, 6}, DIR_W, false}};
	}
	if (area == "cave3_7") {
		return {{{8, 10}, DIR_E, true}, {{9, 9}, DIR_E, true}, {{8, 8}, DIR_W, false}, {{7, 9}, DIR_W, false}};
	}
	return {};
}

const std::vector<Chest_Place> &chests()
{
	using trestle::OBJECT_ARMOUR;
	using trestle::OBJECT_ITEM;
	// Area and name together identify a chest, and place_chests looks for an existing one by that
	// name, so a name must not repeat within a map. The last two numbers are the object's id and
	// how many it holds: chest2 of cave3_6 gives five of item 14.
	static const std::vector<Chest_Place> table = {{"cave3_3", "chest1", {28, 7}, OBJECT_ITEM, 11, 2},
		{"cave3_6", "chest1", {15, 16}, OBJECT_ARMOUR, 8, 3}, {"cave3_6", "chest2", {21, 13}, OBJECT_ITEM, 14, 5},
		{"cave3_6", "chest3", {18, 26}, OBJECT_ITEM, 11, 2}, {"cave3_6", "chest4", {19, 26}, OBJECT_ITEM, 13, 3},
		{"cave3_7", "chest1", {20, 6}, OBJECT_ITEM, 6, 3}, {"cave3_falls", "chest1", {4, 5}, OBJECT_ARMOUR, 7, 3}};
	return table;
}

// The position in the returned list is the kind that next_encounter draws, with the list's size as
// the bound. Each entry names the water battle first and the land battle second.
std::vector<Encounter_Kind> encounters(const std::string &area)
{
	if (area == "cave3_3") {
		return {{"Battle_4Snapper", "Battle_2Bone"}, {"Battle_1Aura2Snapper", "Battle_1Aura1Bone"}};
	}
	if (area == "cave3_6") {
		return {{"Battle_3Bone", "Battle_3Bone"}, {"Battle_1CutiePie1Bone", "Battle_1CutiePie1Bone"},
			{"Battle_1Clone2Bone", "Battle_1Clone2Bone"}};
	}
	if (area == "cave3_7") {
		return {{"Battle_1CutiePie1Clone", "Battle_1CutiePie1Clone"}, {"Battle_2CutiePie", "Battle_2CutiePie"},
			{"Battle_1Clone2Bone", "Battle_1Clone2Bone"}};
	}
	// By the falls: the water's own encounters, and the auras over the water's or the rock's background.
	const Encounter_Kind snappers = {"Battle_6Snapper", "Battle_3Bone"};
	// The only kinds that name backgrounds. Here the fight is the same on both grounds and just
	// the picture differs, while the falls below use the rock's for both.
	const Encounter_Kind auras = {"Battle_2Aura", "Battle_2Aura", "cave3water-", "cave3-"};
	if (area == "cave3_4") {
		return {snappers, auras};
	}
	if (area == "cave3_5") {
		return {snappers, {"Battle_1Thirsty", "Battle_1CutiePie1Bone"}, auras};
	}
	if (area == "cave3_falls") {
		return {{"Battle_3Bone", "Battle_3Bone"}, {"Battle_2Aura", "Battle_2Aura", "cave3-", "cave3-"}};
	}
	// A map that gets here, such as cave3_8, has no battles: has_battles answers false and
	// next_encounter returns null.
	return {};
}

const std::vector<first_world::Sprite_Need> &sprites()
{
	// Builds one sprite's list of needs. A walker gets the eight standing and walking animations
	// on top of those named, so "tik" ends up with nine and "jellybean" with just the eight. The
	// list is taken by value because it is extended here and its strings are then moved out.
	auto names = [](std::vector<std::string> list, bool walker) {
		if (walker) {
			for (const char *w : {"stand_s", "stand_n", "stand_e", "stand_w", "walk_s", "walk_n", "walk_e", "walk_w"}) {
				list.push_back(w);
			}
		}
		std::vector<first_world::Animation_Need> out;
		for (std::string &name : list) {
			out.push_back({std::move(name), 1});
		}
		return out;
	};
	static const std::vector<first_world::Sprite_Need> table = {{"elevator_ground", names({"1", "2", "3", "4"}, false)},
		{"elevator_edges", names({"short"}, false)}, {"tok", names({"idle"}, true)},
		{"tik", names({"stand_n_exclamation"}, true)}, {"jellybean", names({}, true)},
		{"wit", names({"fall", "crouch_s"}, true)}, {"sensei", names({"fall", "crouch_s", "laugh", "jump"}, true)},
		{"dog_tag", names({"only"}, false)}, {"chest", names({"closed", "open"}, false)},
		{"bumper", names({"stand_s", "mouth_open", "idle", "scream", "attack", "sit_s"}, false)},
		{"stalactite", names({"full", "ground"}, false)}, {"kiddie", names({"fall", "idle"}, false)}};
	return table;
}

const std::vector<int> &text_ids()
{
	static const std::vector<int> table = [] {
		std::vector<int> ids = {name_pleasant, name_tom, name_sensei, name_tik, name_tok, text_buy, text_sell, text_nothing,
			text_shop_question, 429, 430, text_watch_your_step, 478, 479, name_wit, 495, name_bumper};
		// Both ends are included, so 432 to 436 adds five ids. A first id above the last adds
		// none, which matters where the ends are named constants: their order has to hold.
		auto range = [&](int first, int last) {
			for (int id = first; id <= last; id++) {
				ids.push_back(id);
			}
		};
		range(432, 436);
		range(438, 440);
		range(text_wait_do_you_hear, text_thats_him_welcome);
		range(539, text_okay_okay_no);
		// The ids were gathered out of order, singles before ranges. Sorting doesn't drop repeats,
		// so an id given both singly and within a range would be listed twice.
		std::sort(ids.begin(), ids.end());
		return ids;
	}();
	return table;
}

const std::vector<std::string> &sound_files()
{
	// These are file paths, while the scripts use shorter names: the music "music/cave3.mml" is
	// listed as "mml/music/cave3.mml", the sound "pickup" as "mml/sfx/pickup.mml" and "laugh.flac"
	// as "samples/laugh.flac". A sound added to a scene needs its full path here.
	static const std::vector<std::string> table = {"mml/music/cave3.mml", "mml/music/sensei.mml",
		"mml/sfx/waterfall.mml", "mml/sfx/fall.mml", "mml/sfx/land.mml", "mml/sfx/sensei_jump.mml",
		"mml/sfx/pickup.mml", "mml/sfx/crash.mml", "mml/sfx/loud_thud.mml", "samples/laugh.flac",
		"samples/elevator_start.flac", "samples/elevator_raising.flac", "samples/bumper_growl.flac",
		"samples/hoohoo.flac"};
	return table;
}

const std::vector<first_world::Map_Need> &map_needs()
{
	static const std::vector<first_world::Map_Need> table = {{"cave3_1", 7}, {"cave3_2", 1}, {"cave3_3", 1},
		{"cave3_6", 1}, {"cave3_7", 1}, {"cave3_8", 1}, {"cave3_boss", 5}};
	return table;
}

} // namespace bramblet::third_cave
