// Event routing of the engine games: every window-system event and every queued event passes
// through one router that keeps the window and quit state, scales pointer positions, feeds input
// handling and focus conversion, delivers to the top screen and handles the full-screen and
// developer keys. Once per logic tick `update` advances the screen stack.
#pragma once

#include "core/plinth_state.h"

#include <SDL2/SDL.h>

class Lattice_Event;

namespace zin::plinth {

// Handles and routes one window-system event; answers the routed event (`lattice_event` or
// `focus_event`), never null. The answer stays valid until the next event is routed.
Lattice_Event *handle_event(SDL_Event *event);
// The oldest event queued with `push_event` ("core/plinth_state.h"), routed; null when the queue
// is empty.
Lattice_Event *pop_pushed_event();
// One logic tick of the screen stack; false while a quit, resize or full-screen switch is
// pending, when neither the screens nor the frame should be updated.
bool update();

namespace internal {

// Routes a copy of `event` as if it came from the window system.
Lattice_Event *handle_lattice_event(Lattice_Event *event);

} // namespace internal

} // namespace zin::plinth
