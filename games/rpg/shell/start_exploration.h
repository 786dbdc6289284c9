// The hand-over from the save-slot screen to play: once the running game is in place (a new game,
// or one read from a save), this makes the exploration mode and starts play on the map.
#pragma once

#include "core/json.h"

namespace bramblet {

// Makes the exploration mode and starts play: in `saved_area`, the area a save was made in (the
// first member of the save's "areas", read while this runs), or with null in a new game's first
// area. The running game (`trestle::globals->instance`) and the slot in use are already set.
//
// STAND-IN until the exploration mode exists: it only logs the hand-over. With no exploration
// mode and no screen left, the main loop then ends the running game and shows the title again.
void start_exploration(zin::util::JSON::Node *saved_area);

} // namespace bramblet
