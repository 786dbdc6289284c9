// The engine configuration "plinth4.json": read at the static start and bound key by key to the
// front end's variables.
#pragma once

namespace zin::plinth::internal {

// Reads "plinth4.json" from the game data into `plinth_json` (an empty document when it is
// missing or invalid) and binds every engine key to its variable, adding missing keys with their
// defaults.
void read_configuration();

} // namespace zin::plinth::internal
