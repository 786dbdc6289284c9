// A virtual game controller as SDL reports it, for tests of controller input without hardware.
#pragma once

#include <SDL2/SDL.h>

namespace test_support {

// Attaches a controller with six axes and `buttons` buttons (15: the standard set) under `name`,
// whose rumble requests reach `rumble` with `userdata` when given; answers SDL's device index, or
// -1 (SDL_GetError tells why). Detach it with SDL_JoystickDetachVirtual.
inline int attach_virtual_controller(const char *name = "Virtual Pad", int buttons = 15,
	int (*rumble)(void *userdata, Uint16 low, Uint16 high) = nullptr, void *userdata = nullptr)
{
	SDL_VirtualJoystickDesc desc;
	SDL_zero(desc);
	desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
	desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
	desc.naxes = 6;
	desc.nbuttons = Uint16(buttons);
	desc.name = name;
	desc.Rumble = rumble;
	desc.userdata = userdata;
	return SDL_JoystickAttachVirtualEx(&desc);
}

} // namespace test_support
