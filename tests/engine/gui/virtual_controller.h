// A virtual game controller as SDL reports it, for tests of controller input without hardware.
#pragma once

#include <SDL2/SDL.h>

namespace gui_test {

// Attaches a controller with the standard axes and buttons; answers SDL's device index, or -1
// (SDL_GetError tells why). Detach it with SDL_JoystickDetachVirtual.
inline int attach_virtual_controller()
{
	SDL_VirtualJoystickDesc desc;
	SDL_zero(desc);
	desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
	desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
	desc.naxes = 6;
	desc.nbuttons = 15;
	desc.name = "Virtual Pad";
	return SDL_JoystickAttachVirtualEx(&desc);
}

} // namespace gui_test
