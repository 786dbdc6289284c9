// Module state and internal steps of the video start, shared by the files of the graphics
// module (video start, window, context, fitting, drawing state). Not for game code.
#pragma once

#include "core/geometry.h"
#include "gfx/gfx.h"
#include "gfx/gfx_context.h"

#include <optional>

namespace zin::gfx {

// Present waits for the display refresh.
extern bool vsync;
// The frame rate is drawn.
extern bool show_fps;
// Logical screen size asked for by the game; -1 = none.
extern int scaled_w, scaled_h;
extern bool force_integer_scaling;
extern util::Size<int> minimum_window_size, maximum_window_size;

// `fullscreen_at`, when given, is the size of a real full-screen window the switches and the
// configuration cannot change (the desktop follow-up's restart); otherwise they decide.
void start_video(int scr_w, int scr_h, bool force_integer_scaling, int window_w, int window_h,
	std::optional<util::Size<int>> fullscreen_at = std::nullopt);
// Window size in and out: the size asked for, then the back-buffer size.
void create_window(int scr_w, int scr_h, bool force_integer_scaling, int &window_w, int &window_h,
	std::optional<util::Size<int>> fullscreen_at = std::nullopt);
void end_video();
void destroy_window(bool release_d3d);

namespace internal {

// `restart`, with the window of `fullscreen_at` as for `start_video`.
bool restart_video(int scr_w, int scr_h, bool force_integer_scaling, int window_w, int window_h,
	std::optional<util::Size<int>> fullscreen_at);

// The size `window` has on the screen as the windowing system tells it, which is what the frame
// must be drawn at; SDL's own idea of the size when the system can't be asked. SDL's idea lags or
// is wrong where a request was not carried out (a desktop full screen without a window manager).
util::Size<int> window_size_on_screen(SDL_Window *window);

// Holds the video mutex for a scope.
class Video_Lock {
public:
	Video_Lock() { SDL_LockMutex(gfx_context.video_mutex); }
	~Video_Lock() { SDL_UnlockMutex(gfx_context.video_mutex); }
	Video_Lock(const Video_Lock &) = delete;
	Video_Lock &operator=(const Video_Lock &) = delete;
};

// Binds the window settings ("plinth>gfx>fullscreen", "plinth>gfx>vsync", "plinth>gfx>show_fps")
// into `gfx_context.fullscreen`, `vsync` and `show_fps`, then lets the switches "fullscreen",
// "vsync" and "fps" override them.
void bind_window_settings();

// Requests the context attributes; must run before the window exists.
void request_gl_attributes();
// Makes the context of the new window, fetches the entry points, checks the context and sets the
// initial state. Throws `zin::util::Error` when the context cannot run the engine.
void create_gl_context();
void destroy_gl_context();

// Compiles and links the four built-in programs and makes the default one current.
void create_builtin_shaders();
void destroy_builtin_shaders();

// The registered video listeners ("gfx/video_listener.h"): forgotten at the static start, and
// told in their order (found-device in the opposite one).
void forget_video_listeners();
void tell_lost_device();
void tell_found_device();
void tell_screen_resized(util::Size<int> size);
void tell_draw_frame_rate(int fps);

} // namespace internal

} // namespace zin::gfx
