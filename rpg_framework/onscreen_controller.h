// The on-screen controller of touch screens: a four-way pad and up to four buttons drawn over the
// picture, whose touches become the same simulated key events the keyboard gives for the bound
// keys, so every screen, mode and input step works unchanged. The main loop feeds it finger
// events, updates it once per logic tick and draws it once per frame; the game places the
// buttons (`trestle::Globals::get_onscreen_button_position`) and switches buttons 2 to 4 on and off.
// Key events are queued with `zin::plinth::push_event`. Needs `trestle::globals`.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>

namespace trestle {

enum Onscreen_Button {
	ONSCREEN_NONE = 1,
	ONSCREEN_UP = 2,
	ONSCREEN_RIGHT = 3,
	ONSCREEN_DOWN = 4,
	ONSCREEN_LEFT = 5,
	ONSCREEN_B1 = 6,
	ONSCREEN_B2 = 7,
	ONSCREEN_B3 = 8,
	ONSCREEN_B4 = 9,
};

// Everything off, no fingers; `generate_repeats`: held buttons repeat (from 550 ms after the touch,
// then once per 50 ms period).
void start_onscreen_controller(bool generate_repeats);
// Switches the pad. Turning it on drops pending key repeats; turning it off releases every held
// button and forgets the fingers. The next 5 calls of `is_onscreen_controller_enabled` still
// answer the previous state. Sets `zin::plinth::dpad_enabled`.
void enable_onscreen_controller(bool enable);
// Whether the pad is on. Every call counts: for 5 calls after a change the previous state is
// answered, so the frame that switched the pad does not react to its own touch. Ask once per use.
bool is_onscreen_controller_enabled();

void set_onscreen_controller_b2_enabled(bool enabled);
// Button 3 (and 4) send `key` while enabled; disabled ones are neither drawn nor pressed.
void set_onscreen_controller_b3_enabled(bool enabled, int key);
void set_onscreen_controller_b4_enabled(bool enabled, int key);
bool get_onscreen_controller_b3_enabled();
bool get_onscreen_controller_b4_enabled();
// Buttons 1 and 2 send `key_b1` / `key_b2` instead of `key_action` / `key_back`.
void set_onscreen_controller_generates_b1_b2(bool b1_b2);

// Takes SDL finger events (answering true, the event being the pad's), rewriting their position
// into logical pixels; anything else answers false.
bool handle_onscreen_controller(SDL_Event *event);
// Once per logic tick: repeats of held buttons, and fingers stuck on nothing for five minutes go.
void update_onscreen_controller();
void draw_onscreen_controller();

namespace internal {

// Whether the point (truncated to whole pixels) touches the button's box.
bool on_button(Onscreen_Button button, float x, float y);
// The first of up, right, down, left, 1, 2, 3, 4 under the point, or ONSCREEN_NONE.
Onscreen_Button which_button(float x, float y);
// The number of fingers on the pad.
int onscreen_finger_count();

} // namespace internal

} // namespace trestle
