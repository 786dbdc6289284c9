// Display queries for the video settings screens: the desktop size and the display's modes.
#include "core/plinth_state.h"
#include "gfx/gfx.h"
#include "gfx/gfx_context.h"

#include <algorithm>

namespace zin::gfx {

namespace internal {

// Answers questions about the display by asking SDL afresh on each call, with nothing cached. The
// mode list is turned to one orientation, that of the real screen size while fullscreen is up or
// restarting, else that of the display's current mode, which this function fetches.
int My_SDL_GetCurrentDisplayMode(int adapter, SDL_DisplayMode *mode)
{
	SDL_DisplayMode current;
	if (SDL_GetCurrentDisplayMode(adapter, &current) != 0) {
		return 1;
	}
	// SDL already reports the size of a rotated display turned.
	mode->w = current.w;
	mode->h = current.h;
	mode->refresh_rate = current.refresh_rate;
	return 0;
}

} // namespace internal

util::Size<int> get_desktop_resolution()
{
	SDL_DisplayMode mode;
	if (SDL_GetDesktopDisplayMode(plinth::adapter, &mode) != 0) {
		// Width and height of -1 tell the caller that SDL gave no answer.
		return util::Size<int>(-1, -1);
	}
	return util::Size<int>(mode.w, mode.h);
}

std::vector<util::Size<int>> get_supported_video_modes()
{
	util::Size<int> reference(-1, -1);
	const internal::GFX_Context &context = internal::gfx_context;
	if ((context.started || context.restarting) && context.fullscreen) {
		reference = plinth::real_screen_size;
	}
	else {
		SDL_DisplayMode mode;
		if (internal::My_SDL_GetCurrentDisplayMode(plinth::adapter, &mode) == 0) {
			reference = util::Size<int>(mode.w, mode.h);
		}
	}
	const bool reference_portrait = reference.w < reference.h;
	const bool reference_landscape = reference.h < reference.w;

	std::vector<util::Size<int>> modes;
	// SDL returns a negative count on failure, so the loop is skipped and the list comes back
	// empty.
	int count = SDL_GetNumDisplayModes(plinth::adapter);
	for (int i = 0; i < count; i++) {
		SDL_DisplayMode mode;
		if (SDL_GetDisplayMode(plinth::adapter, i, &mode) != 0) {
			continue;
		}
		util::Size<int> size(mode.w, mode.h);
		// An unknown reference (-1) or a square one turns nothing. With a 1080x1920 reference, a
		// 1920x1080 mode is listed as 1080x1920.
		if (reference.w >= 1) {
			const bool landscape = size.h < size.w;
			const bool portrait = size.w < size.h;
			if ((landscape && reference_portrait) || (portrait && reference_landscape)) {
				std::swap(size.w, size.h);
			}
		}
		// Modes that differ only in refresh rate or pixel format share one entry.
		if (std::find(modes.begin(), modes.end(), size) == modes.end()) {
			modes.push_back(size);
		}
	}
	return modes;
}

} // namespace zin::gfx
