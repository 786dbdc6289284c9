// Game controllers, auto-repeat and the conversion of directions into focus events.
#pragma once

#include "lattice/lattice_event.h"

namespace zin::input {

// A focus event that keeps the key or controller event it was made from.
class Focus_Event : public Lattice_Event {
public:
	Focus_Event();
	~Focus_Event() override = default;

	Lattice_Event orig_event;
};

bool start();
void end();
void update();
bool handle_event(Lattice_Event *event);
// Fills `focus` from a direction key, d-pad button or stick push and answers true; else false.
bool convert_to_focus_event(Lattice_Event *event, Focus_Event *focus);
bool is_joystick_connected();

} // namespace zin::input
