// The hand-over from the save-slot screen to play: once the running game is in place (a new game,
// or one read from a save), this makes the exploration mode and starts play on the map.
#pragma once

#include "core/json.h"

namespace bramblet {

// Makes Bramblet's exploration mode the framework's (replacing one left over) and starts play: in
// `saved_area`, the area a save was made in (the first member of the save's "areas", read while
// this runs: the caller deletes the document afterwards), or with null in a new game's first area.
// The running game (`trestle::globals->instance`) and the slot in use are already set. A party of
// one always follows its leader. What building the area throws (a missing or damaged map, a bad
// saved entity, `LoadError` for a map that holds no party) passes to the caller with no
// exploration mode left behind.
void start_exploration(zin::util::JSON::Node *saved_area);

} // namespace bramblet
