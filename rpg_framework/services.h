// Small services that reach into the running game: the last mouse position the framework's event
// routing saw, pausing the lead player's input, controller rumble, and quitting back to the title
// screen.
#pragma once

#include "core/geometry.h"

namespace trestle {

// Logical pixels, truncated; (-1, -1) until the first mouse motion.
extern zin::util::Point<int> mouse_position;

zin::util::Point<int> get_mouse_position();
// The exploration mode's lead player's input: deaf to movement (with its held and stashed
// presses forgotten when pausing), when it is the player's step; nothing otherwise.
void pause_player_input(bool paused);
// The lead's presses are only stashed while paused; resuming with `repeat` presses the stashed
// directions again, so a walk goes on. Nothing without a lead with an input step.
void pause_presses(bool paused, bool repeat);
// Whether the lead's presses are paused; false without a lead with an input step.
bool are_presses_paused();
// Rumbles every controller for `milliseconds`, when the global object's `rumble_enabled` is set.
void rumble(int milliseconds);
// Deletes the battle, menu, shop and exploration modes, asks every screen to close and ends the
// overlay's fade. The running game stays for the main loop to delete once nothing runs.
void quit_all();

// Queues a simulated key event (marked simulated) for a later pass of the main loop.
void push_simulated_key(int code, bool down, bool repeat);
// Queues a press and release of `code`, neither a repeat.
void push_simulated_press(int code);
// What a back gesture (the back corner, the system back key, a right click) sends: `key_cancel`
// with `back_is_cancel`, else `key_back` while a screen is open or a battle runs, else `key_menu`
// (in plain exploration it opens the menu).
int back_gesture_key();

// A touch position (fractions of the window) in logical pixels, through the window's fitting.
zin::util::Point<float> finger_to_logical(float x, float y);

} // namespace trestle
