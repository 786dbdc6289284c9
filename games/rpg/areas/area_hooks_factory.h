// The factory of Bramblet's map scripts: the hooks object for an area, by the area's name, for
// each of the game's 36 areas. Ten simple scripts it builds itself, giving them their exits from
// the first world's table (first_world_facts.h); the others are built by their own constructors.
#pragma once

#include "rpg/shell/area_hooks.h"

#include <string>
#include <vector>

namespace bramblet {

// A new hooks object for the area named `name` (compared exactly: case and spaces count), bound to
// `area`; the caller hands it to the area, which owns it. Null, with a debug line, for any other
// name. Building the yard's ("start") completes `milestone_no_entry_autosave` when
// `milestone_tom_joined` is complete.
Area_Hooks *get_area_hooks(const std::string &name, trestle::Area *area);

// The names of the game's areas, in the factory's order.
const std::vector<std::string> &area_names();

} // namespace bramblet
