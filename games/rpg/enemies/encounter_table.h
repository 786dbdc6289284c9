// The thirty encounters as data: for each, its backdrop and frame time (or that the area chooses
// them), whether it is a boss battle with its music and rewards, water and darkness, the enemies it
// places in creation order with their places, and what may be found after it. The encounter
// classes read their entry; the area scripts and the tests read the same table.
#pragma once

#include "core/geometry.h"

#include <functional>
#include <string>
#include <vector>

namespace bramblet {

// An enemy an encounter creates: its kind ("puddle", "wrath", "coinman", "unicorn", "sensei1",
// "tentacle", "octo", "flame_frog", "bot", "goblin", "red_wasp", "chilly", "snapper", "aura",
// "thirsty", "bone" — one of the two bone kinds, drawn at creation — "clone", "cutie_pie", "bumper",
// "kiddie", "bigtuna") and where it stands, in tiles from the encounter's `origin`.
struct Enemy_Place {
	std::string kind;
	float x = 0.0f, y = 0.0f;
};

// One draw for a found object: 1 in `one_in` gives item `item`, quantity 1.
struct Loot_Draw {
	int one_in = 0;
	int item = 0;
};

struct Encounter {
	enum Water {
		DRY,
		IN_WATER,
		IN_WATER_IN_CAVE3WATER, // only with the backdrop "cave3water-"
	};

	std::string name; // the class name, e.g. "Battle_2Puddle"
	// The backdrop's name prefix ("battle_bgs/" + background + n + ".tga") and the time each frame
	// shows (0 still); an encounter that `takes_background` is given both by the area instead.
	std::string background;
	int frame_time = 0;
	bool takes_background = false;
	bool boss = false;
	std::string music; // empty: the framework's ordinary battle music
	int attack_reward = 0, magic_reward = 0;
	Water water = DRY;
	bool darkness = false;       // the octopus's plasma overlay
	bool game_over_on_defeat = true;
	// The point, in logical pixels, that the places count from: (0, 0) but for the octopus's hall.
	zin::util::Point<float> origin;
	bool pays_gold = true;       // the tutorial pays none
	std::vector<Enemy_Place> enemies;
	// Tried in order until one gives its item; none given: nothing found.
	std::vector<Loot_Draw> loot;
	// A boss's prize instead of loot: belt `belt` (an armour object), quantity `belt_quantity`;
	// 0 none.
	int belt = 0, belt_quantity = 0;
};

// The thirty encounters in the order of their kinds' caves.
const std::vector<Encounter> &encounters();
// The encounter of class `name`; null for any other name.
const Encounter *find_encounter(const std::string &name);

// Whether a battle of `encounter` on `background` stands in water.
bool in_water(const Encounter &encounter, const std::string &background);

// Where an enemy placed at `place` by `encounter` stands, in logical pixels: the origin plus each
// coordinate times the tile size `tile`, in single precision, truncated towards zero.
zin::util::Point<int> place_position(const Encounter &encounter, const Enemy_Place &place, int tile);

// The item found after `encounter` (0: nothing), drawing each chance from `draw(1, n)` in turn.
int draw_found_item(const Encounter &encounter, const std::function<int(int, int)> &draw);

} // namespace bramblet
