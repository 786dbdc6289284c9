// The running game, `trestle::Globals::Instance`: made by the game when a game starts or is loaded,
// held by the global object as `instance`, and deleted by the main loop once nothing runs any more.
// A running game is what makes the mini pause possible and the game clock subtract paused time.
// The party's stats and inventory, gold, step count, play time, milestones and the saved areas,
// with the reading and writing of its part of a save, join this record with the save records.
#pragma once

#include "rpg_framework/globals.h"
#include "rpg_framework/inventory.h"
#include "rpg_framework/stats.h"

#include <vector>

namespace trestle {

class Globals::Instance {
public:
	// A new game: the game clock starts afresh (no mini pause open, none counted, one may open at
	// once).
	Instance();
	// Deletes the party members' sprites.
	virtual ~Instance();
	Instance(const Instance &) = delete;
	Instance &operator=(const Instance &) = delete;

	int get_gold() const { return gold; }
	// Adds `amount` (which may be negative), keeping the total from 0 to the global object's
	// `max_gold`.
	void add_gold(int amount);

	std::vector<Player_Stats> players; // the party, in party order; their sprites are owned
	Inventory inventory;
	int step_count = 0; // tiles walked by the party
	int gold = 0;
};

} // namespace trestle
