// The screen stack's per-tick update and per-frame drawing (`zin::plinth::guis`, bottom first):
// what the engine front end's per-tick update and per-frame screen drawing run, kept beside
// the screens whose exit protocol they complete.
#pragma once

#include "lattice/lattice_event.h"

namespace zin::gui {

// One logic tick: the top screen gets its saved focus back and its update, or is deleted once
// its closing has run; then each screen that lay below it when the tick began (and is still on
// the stack) saves and clears its focus, and is deleted once its closing has run or gets its
// background update. Screens opened during the tick wait for the next one.
void update_screens();
// One frame: only the top screen when it covers everything, else every screen bottom up, each
// with its pre-draw and its three passes.
void draw_screens();
// Passes an event to the top screen unless it is closing.
void route_to_top_screen(Lattice_Event *event);
// Deletes every screen, top first.
void delete_screens();

} // namespace zin::gui
