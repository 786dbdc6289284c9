// Glimmerfall's entry and its start-up and shut-down: the audio driver, the engine's names and
// argument list, the two engine start stages around the settings and scores, the window chosen
// from the desktop, the bindings, the shared sounds, image, fonts and texts, the "Gamepad
// Required" notice, the main loop, and on the way out both files written and everything ended.
#pragma once

#include "shooter/shooter.h"

namespace glimmerfall {

// The whole program; the exit status: 0 after the loop, 1 when the engine could not start.
int run(int argc, char **argv, const Run_Hooks &hooks = {});

// The engine's callbacks, for the shooter that `run` is running. The device went: the fonts and
// barrier images go, the barrier pixels stay.
void lost_device();
// The device came back, or the window changed size: fonts for the new height; with a game, a new
// star field, an empty camera trail and every barrier image made again from its pixels.
void found_device();
// The last controller went: a game being played with no screen over it pauses.
void joystick_disconnected();
// Queues a simulated full-screen key press for the engine to route (it toggles full screen).
void gen_f11();

} // namespace glimmerfall
