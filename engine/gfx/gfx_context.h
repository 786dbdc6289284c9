// The video state record every file of the graphics module shares: the window and its context,
// the full-screen flags, the render target, the work and plasma images, the video mutex. Private
// to the module (and its tests); other code asks through "gfx/gfx.h".
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>

namespace zin::gfx {

class Image;
class Shader;

namespace internal {

struct GFX_Context {
	bool started = false;           // false before `start`, during `restart` and after `end`
	bool fullscreen = false;        // real (exclusive) full screen
	bool fullscreen_window = false; // a full-screen desktop window
	Image *target_image = nullptr;  // the image drawn into; null = the window
	Image *work_image = nullptr;    // window-sized target the screen transitions draw into
	Image *plasma = nullptr;        // noise image of the appear transition
	SDL_Window *window = nullptr;
	uint32_t window_id = 0;
	bool restarting = false;
	SDL_GLContext gl_context = nullptr;
	SDL_mutex *video_mutex = nullptr; // guards target switches, cursor creation, restart, end
	bool mouse_in_window = true;
	Shader *textured_shader = nullptr;
	Shader *default_shader = nullptr;
};

extern GFX_Context gfx_context;

} // namespace internal

} // namespace zin::gfx
