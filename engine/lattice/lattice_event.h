// The one input event record of the engine games. Window-system events are converted into it by
// `lattice_sdl_convert_event`; the engine makes further events of the same record itself (logic
// ticks, focus moves, auto-repeats, simulated key presses). Receivers get a pointer valid for the
// duration of their call and copy the record to keep it.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>

enum Lattice_Event_Type : int32_t {
	EVENT_NONE = 0,
	EVENT_KEY_DOWN = 1,
	EVENT_KEY_UP = 2,
	EVENT_MOUSE_DOWN = 3,
	EVENT_MOUSE_UP = 4,
	EVENT_MOUSE_AXIS = 5,
	EVENT_JOY_DOWN = 6,
	EVENT_JOY_UP = 7,
	EVENT_JOY_AXIS = 8,
	EVENT_FOCUS = 9,
	EVENT_MOUSE_WHEEL = 10,
	EVENT_TICK = 11,
	EVENT_QUIT = 12,
	EVENT_TEXT = 13,
};

enum Lattice_Focus_Direction : int32_t {
	FOCUS_LEFT = 1,
	FOCUS_RIGHT = 2,
	FOCUS_UP = 3,
	FOCUS_DOWN = 4,
};

class Lattice_Event {
public:
	Lattice_Event();
	Lattice_Event(const Lattice_Event &) = default;
	Lattice_Event &operator=(const Lattice_Event &) = default;
	virtual ~Lattice_Event() = default;

	Lattice_Event_Type type;

	struct {
		int32_t code;      // SDL key code; larger values are the framework's own fake keys
		bool is_repeat;    // the window system's key repeat
		bool simulated;    // made by program code, not by a keyboard
	} keyboard;

	struct {
		int32_t button;
		float x, y;
		int32_t dx, dy;
		bool normalised;   // x and y are fractions 0..1 of the window (touch)
		bool is_touch;
		int64_t finger;
		bool is_repeat;    // made by the mouse auto-repeat
	} mouse;

	struct {
		int32_t id;
		int32_t button;    // -1 in axis events
		int32_t axis;      // -1 in button events
		float value;       // -1..1; 0 in button events
		bool is_repeat;    // made by the controller auto-repeat
	} joystick;

	struct {
		int32_t direction; // FOCUS_LEFT .. FOCUS_DOWN
	} focus;

	char text[32];         // UTF-8 text of a text-input event, zero-terminated
};

// Converts one SDL event; reads the SDL event only and touches no state.
Lattice_Event lattice_sdl_convert_event(SDL_Event *event);

// A controller axis position as events carry it: -32768 gives -1 and 32767 gives 1, so the
// resting position 0 reads 1/65535.
float lattice_scale_axis(int16_t raw);
