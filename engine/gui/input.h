// Game controllers, auto-repeat, and the conversion of directions into focus events.
//
// Every connected game controller is opened; whenever the number of joysticks changes the whole
// set is closed and opened again. Held controller buttons, stick pushes and (when switched on)
// mouse buttons and fingers repeat as pushed events from 550 ms after the press, one in each
// following 50 ms window. Arrow keys, d-pad buttons and stick pushes become focus events for the
// widget trees. Main thread only.
#pragma once

#include "lattice/lattice_event.h"

#include <SDL2/SDL.h>

#include <optional>
#include <string>

namespace zin::input {

enum Joystick_Family {
	JOYSTICK_GENERIC = 0,
	JOYSTICK_NINTENDO = 1,
	JOYSTICK_PLAYSTATION = 2,
	JOYSTICK_XBOX_ONE = 3,
};

// A focus event that keeps the key or controller event it was made from.
class Focus_Event : public Lattice_Event {
public:
	Focus_Event();
	~Focus_Event() override = default;

	int32_t orig_type = EVENT_NONE;
	// When made from a key press.
	int32_t orig_code = 0;
	// When made from a controller button or stick.
	int32_t orig_id = 0;
	int32_t orig_button = 0;
	int32_t orig_axis = 0;
	float orig_value = 0.0f;
	bool orig_is_repeat = false;
};

// Reads the stick thresholds from the command line ("+joystick-activate-threshold",
// "+joystick-deactivate-threshold"), forgets every controller and opens the connected ones.
bool start();
// Closes every controller and haptic device and forgets them with their held buttons.
void end();
// Once per logic tick: notices controllers plugged in or removed, then queues the repeats due.
void update();
// Records held buttons, stick directions and mouse buttons for the repeats. Events of controllers
// that are not open are blanked to EVENT_NONE, and then the answer is true.
bool handle_event(Lattice_Event *event);
// Fills `focus` from a direction key, d-pad button or stick push and answers true; else false,
// leaving `focus` untouched.
bool convert_to_focus_event(Lattice_Event *event, Focus_Event *focus);
// Turns a focus event back, in place, into the event it was made from.
void convert_focus_to_original(Lattice_Event *event);

// Both motors at 0x7777 for `duration` ms, on the controller at `index` or on all when negative.
void rumble(unsigned int duration, int index);
void drop_repeats(bool joysticks, bool mouse);

bool is_joystick_connected();
int get_num_joysticks();
// The instance id of the controller at that position, 0 when there is none.
int get_controller_id(int index);
// The SDL handles of the controller with that instance id, or null.
SDL_Joystick *get_sdl_joystick(int id);
SDL_GameController *get_sdl_gamecontroller(int id);

// Display name and inline colour code of a controller button, by the first controller's family.
std::string get_joystick_button_name(int button);
std::string get_joystick_button_colour_code(int button);

bool system_has_touchscreen();
bool system_has_keyboard();

namespace internal {

// The family of a controller by its name.
Joystick_Family family_from_name(const char *name);
Joystick_Family first_family();
// Stands in for the machine's answers to "has a touch screen" and "is a tablet"; nullopt asks
// the machine again.
void override_machine(std::optional<bool> touchscreen, std::optional<bool> tablet);

} // namespace internal

} // namespace zin::input
