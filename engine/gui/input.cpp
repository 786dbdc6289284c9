// Input module. Controllers and auto-repeat arrive with the GUI and input module proper.
#include "gui/input.h"

namespace zin::input {

Focus_Event::Focus_Event()
{
	type = EVENT_FOCUS;
}

bool start()
{
	return true;
}

void end()
{
}

void update()
{
}

bool handle_event(Lattice_Event *)
{
	return false;
}

bool convert_to_focus_event(Lattice_Event *, Focus_Event *)
{
	return false;
}

bool is_joystick_connected()
{
	return false;
}

} // namespace zin::input
