// Saving the running game: the save document built from the running game's record and the
// exploration mode's areas, written through the save container (save_container.h), and the way
// back from a loaded document to the areas the game left.
//
// The document is the record's members ("game", "players", "inventory", "milestones" and the
// game's own) followed by "areas": the current area first, saved with its party, then every other
// area the running game keeps, once each, in name order. Main thread only: these read the running
// game.
#pragma once

#include "core/json.h"
#include "rpg_framework/instance.h"

#include <string>

namespace trestle {

// The save document of the running game (the current area's walkers stand still first). Throws
// `zin::util::Error` while no game runs.
std::string save();
// Writes the save document to `filename` through the container writer; false when no game runs or
// the writer fails (the old file then stays as it was).
bool save(const std::string &filename);

// Keeps every member of a loaded document's "areas" in `instance.saved_areas` under its name,
// printed with its key, and answers the first of them, the area the game was saved in (null when
// there is none). Throws `LoadError` for a member whose name is not an area name.
zin::util::JSON::Node *load_saved_areas(zin::util::JSON::Node *root, Globals::Instance &instance);

} // namespace trestle
