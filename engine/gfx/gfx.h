// The graphics module's start and stop: the one window with its OpenGL 2.1 context, the video
// restart the games use to change window size or full screen, and the display queries of the
// video settings screens. The video state behind them is the module's own ("gfx/gfx_context.h").
#pragma once

#include "core/geometry.h"

#include <SDL2/SDL.h>

#include <vector>

namespace zin::gfx {

class Image;

// Static state of every drawing module, before any window exists. Always true.
bool static_start();
// Brings video up for a logical screen of `scr_w` x `scr_h` in a window of `window_w` x
// `window_h` (-1: let the switches or the desktop decide); `force_integer_scaling` prefers
// whole-number scales. A failed video start is retried once with the default window size;
// false when that fails too. The frame rate is measured afresh. The fonts and everything else of
// the content that lives in the context are the front end's to start afterwards (engine/plinth).
bool start(int scr_w, int scr_h, bool force_integer_scaling, int window_w, int window_h);
// Rebuilds the window with new sizes while video is up. Always true.
bool restart(int scr_w, int scr_h, bool force_integer_scaling, int window_w, int window_h);
void end();
void static_end();

// Window size limits; remembered for later windows and applied at once while video is up.
// (-1, -1) means none.
void set_minimum_window_size(util::Size<int> size);
void set_maximum_window_size(util::Size<int> size);
void real_set_minimum_window_size(util::Size<int> size);
void real_set_maximum_window_size(util::Size<int> size);

util::Size<int> get_desktop_resolution();
// Distinct display modes of display `adapter`, turned to the orientation of the current screen.
std::vector<util::Size<int>> get_supported_video_modes();

bool is_fullscreen();
bool is_real_fullscreen();
bool is_fullscreen_window();
// Switches the game window to or from desktop full screen, clearing it to black and showing
// that before and after the switch.
void toggle_fullscreen_window();
// Follows a window event of the window system: a size change of the game window outside real
// full screen rebuilds the size-bound resources (`resize_window`), fitting the logical screen to
// the window again; in real full screen only a size the window really got that differs from the
// frame's does (a window manager or a tool resized the full-screen window; the mode switches set
// the frame's size themselves). The pointer entering or leaving the window shows or hides the
// custom cursor from then on.
void handle_window_event(const SDL_WindowEvent &event);

// The game window; the window-sized image the screen transitions draw into; the noise image of
// the appear transition. Each null while video is down.
SDL_Window *get_window();
Image *get_work_image();
Image *get_plasma();
// There is no Direct3D device here: never lost.
bool is_d3d_lost();

namespace internal {

// Answers like SDL_GetCurrentDisplayMode: 0 and the mode's size and refresh rate, or 1.
int My_SDL_GetCurrentDisplayMode(int adapter, SDL_DisplayMode *mode);

} // namespace internal

} // namespace zin::gfx
