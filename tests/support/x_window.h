// The size the X server gives an SDL window, asked without the engine or SDL's own idea of it
// (which keeps the size SDL last requested). Link the test with X11.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

namespace test_support {

// False when the window is not an X11 window or the server does not answer.
inline bool x_window_size(SDL_Window *window, int &w, int &h)
{
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
		return false;
	}
	XWindowAttributes attributes{};
	if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) {
		return false;
	}
	w = attributes.width;
	h = attributes.height;
	return true;
}

} // namespace test_support
