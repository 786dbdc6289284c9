// The program: start-up on Allegro, the main loop over Allegro's event queue, and shut-down.
#pragma once

namespace lexiflip {

// Runs the game until its window is closed; the process's exit status.
int run_program();

} // namespace lexiflip
