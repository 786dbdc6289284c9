// The hand-over to play (see start_exploration.h).
#include "rpg/shell/start_exploration.h"

#include "rpg/shell/globals.h"

#include "core/log.h"

namespace bramblet {

// Logs the hand-over and changes nothing: a null node is reported as a new game, any other by its
// key.
void start_exploration(zin::util::JSON::Node *saved_area)
{
	const Globals *g = game_globals();
	// A `save_slot` of 0 is logged as slot 1; 0 means no globals.
	const int slot = g ? g->save_slot + 1 : 0;
	if (saved_area == nullptr) {
		zin::util::infomsg("Exploration not started yet: a new game in slot %d.\n", slot);
	}
	else {
		zin::util::infomsg("Exploration not started yet: the game of slot %d in \"%s\".\n", slot,
			saved_area->key.c_str());
	}
}

} // namespace bramblet
