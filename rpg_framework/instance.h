// The running game, `trestle::Globals::Instance`: made by the game when a game starts or is loaded,
// held by the global object as `instance`, and deleted by the main loop once nothing runs any more.
// A running game is what makes the mini pause possible and the game clock subtract paused time.
// The party's stats and inventory, gold, step count, play time, milestones and the saved areas,
// with the reading and writing of its part of a save, join this record with the save records.
#pragma once

#include "rpg_framework/globals.h"

namespace trestle {

class Globals::Instance {
public:
	// A new game: the game clock starts afresh (no mini pause open, none counted, one may open at
	// once).
	Instance();
	virtual ~Instance();
	Instance(const Instance &) = delete;
	Instance &operator=(const Instance &) = delete;
};

} // namespace trestle
