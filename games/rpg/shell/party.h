// The party growing smaller: when a companion leaves, the last party member leaves the map party
// and the running game, taking the belt it wears with it. Main thread only.
#pragma once

#include "rpg/battle/move_table.h"

#include "rpg_framework/inventory.h"
#include "rpg_framework/object.h"
#include "rpg_framework/stats.h"

#include <functional>
#include <string>
#include <vector>

namespace bramblet {

// The moves a member (by its stored name) gets from the belt of that armour id; the game's are the
// battle's belt lines (`get_belt_moves`).
using Belt_Moves = std::function<std::vector<std::string>(const std::string &member, int belt)>;

// The belts are the armour ids 1 to 10.
constexpr int highest_belt = 10;

// Takes the last member out of the running game's records: deletes its battle sprite, removes
// from the inventory the belt it wears (one unit; nothing when it wears none), then makes sure no
// one who stays wears more belts of a kind than the inventory holds (the stayer with the highest
// index gives one up first, losing that belt's moves from its list), and removes its record and
// its move list. Nothing for an empty party.
void take_last_member(std::vector<trestle::Player_Stats> &players, trestle::Inventory &inventory,
	std::vector<std::vector<std::string>> &combos, trestle::Object_Interface &catalogue,
	const Belt_Moves &belt_moves = get_belt_moves);

// The last party member leaves: its map entity leaves the exploration mode's party (the entity
// itself stays the area's), and its part of the running game goes (`take_last_member`).
void pop_player();

} // namespace bramblet
