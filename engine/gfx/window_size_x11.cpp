// The size a window really has on the screen, asked of the X server: SDL keeps the size it last
// requested, which an X server without a window manager never grants to a desktop full-screen
// request (the window stays as it was while SDL reports the desktop's size).
#include "gfx/video_internal.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

namespace zin::gfx::internal {

util::Size<int> window_size_on_screen(SDL_Window *window)
{
	int w = 0, h = 0;
	SDL_GetWindowSize(window, &w, &h);
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
		XWindowAttributes attributes{};
		if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) && attributes.width > 0 &&
			attributes.height > 0) {
			return util::Size<int>(attributes.width, attributes.height);
		}
	}
	return util::Size<int>(w, h);
}

} // namespace zin::gfx::internal
