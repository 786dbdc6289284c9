// Video start, restart and shutdown: the window, its context and the objects that live in it.
#include "core/error.h"
#include "core/log.h"
#include "core/plinth_state.h"
#include "core/text.h"
#include "gfx/draw_state.h"
#include "gfx/fitting.h"
#include "gfx/gfx.h"
#include "gfx/image.h"
#include "gfx/present.h"
#include "gfx/primitives.h"
#include "gfx/projection.h"
#include "gfx/shader.h"
#include "gfx/vertex_cache.h"
#include "gfx/video_internal.h"
#include "gfx/window_services.h"

#include <cstdlib>
#include <utility>

namespace zin::gfx {

// Builds and tears down the window, its OpenGL context and the shaders, plasma and work image that
// depend on them. static_start puts the module state to its defaults and makes the mutex that
// Video_Lock needs, so it comes before start, and static_end comes after end. start runs
// start_video, which calls create_window and then builds the context's objects; end runs
// end_video, which releases them and closes the window last. A restart replaces the window between
// a lost-device and a found-device step. The shared state is gfx_context, the size limits and the
// plinth screen values.
bool vsync = true;
bool show_fps = false;
int scaled_w = -1, scaled_h = -1;
bool force_integer_scaling = false;
util::Size<int> minimum_window_size(-1, -1), maximum_window_size(-1, -1);

namespace internal {

GFX_Context gfx_context;

namespace {

// The width alone decides: the -1 set by static_start means no limit, and SDL is then not called.
void apply_window_size_limits()
{
	if (minimum_window_size.w > 0) {
		real_set_minimum_window_size(minimum_window_size);
	}
	if (maximum_window_size.w > 0) {
		real_set_maximum_window_size(maximum_window_size);
	}
}

// "+adapter n" selects the display; a number the system does not have selects the first.
void choose_adapter()
{
	int i = util::check_args(plinth::argc, plinth::argv, "+adapter");
	// A switch with no number after it leaves plinth::adapter as it was. atoi gives 0 for text
	// that is not a number, which selects the first display as well.
	if (i > 0 && i + 1 < plinth::argc) {
		plinth::adapter = std::atoi(plinth::argv[i + 1]);
		if (plinth::adapter < 0 || plinth::adapter >= SDL_GetNumVideoDisplays()) {
			plinth::adapter = 0;
		}
	}
}

// Direct3D is not built on this platform: its switch only says so.
void choose_back_end(bool announce)
{
	bool asked = util::bool_arg(true, plinth::argc, plinth::argv, "opengl");
	// start announces; create_window passes false, so the message is not repeated for each window
	// made.
	if (!asked && announce) {
		util::infomsg("Direct3D 9 is not available; using OpenGL\n");
	}
	plinth::opengl = true;
}

} // namespace

} // namespace internal

using internal::gfx_context;

// Call it only while no video is up: the work image and plasma pointers are cleared without being
// deleted. The mutex is made only when there is none, so a second call keeps the first one.
bool static_start()
{
	gfx_context.started = false;
	gfx_context.restarting = false;
	gfx_context.mouse_in_window = true;
	if (gfx_context.video_mutex == nullptr) {
		gfx_context.video_mutex = SDL_CreateMutex();
	}
	minimum_window_size = util::Size<int>(-1, -1);
	maximum_window_size = util::Size<int>(-1, -1);
	last_gui_size = util::Size<int>(-1, -1);
	min_aspect_ratio = 4.0f / 3.0f;
	max_aspect_ratio = 16.0f / 9.0f;
	internal::reset_remembered_state();
	gfx_context.work_image = nullptr;
	gfx_context.plasma = nullptr;
	reset_window_services();
	internal::reset_presentation();
	internal::reset_device_state();
	internal::forget_video_listeners();

	Shader::static_start();
	Vertex_Cache::static_start();
	Image::static_start();
	static_start_primitives();
	return true;
}

void static_end()
{
	if (gfx_context.video_mutex) {
		SDL_DestroyMutex(gfx_context.video_mutex);
		gfx_context.video_mutex = nullptr;
	}
}

bool start(int scr_w, int scr_h, bool force_integer, int window_w, int window_h)
{
	internal::choose_back_end(true);
	internal::request_gl_attributes();

	scaled_w = scaled_h = -1;
	two_sided_stencil = false;
	depth_write_enabled = false;
	// A new run of video measures its own frame rate.
	internal::reset_frame_rate();

	try {
		start_video(scr_w, scr_h, force_integer, window_w, window_h);
	}
	catch (util::Error &e) {
		util::infomsg("start_video failed: " + e.error_message + "\n");
		util::infomsg("Retrying with default w/h...\n");
		// A half-made window or context would be left behind by the retry.
		end_video();
		try {
			// Only the window size falls back to -1; the logical size and the integer scaling stay
			// as asked. A second failure is final, and start returns false with the video torn
			// down.
			start_video(scr_w, scr_h, force_integer, -1, -1);
		}
		catch (util::Error &again) {
			util::errormsg("start_video failed: " + again.error_message + "\n");
			end_video();
			return false;
		}
	}

	load_engine_palette();
	const bool custom_cursor = util::bool_arg(true, plinth::argc, plinth::argv, "custom-cursor");
	set_use_custom_cursor(custom_cursor);
	if (custom_cursor) {
		create_mouse_cursors();
	}
	set_window_icon();
	SDL_PumpEvents();
	gfx_context.target_image = nullptr;

	gfx_context.started = true;
	// Limits set before the window existed were only stored by the setters; this hands them to
	// SDL.
	internal::apply_window_size_limits();
	return true;
}

// The order matters: shaders can be built only once create_window has made the context, and the
// projection follows the new window. Errors are thrown on to the caller with no cleanup here;
// start answers them with end_video.
void start_video(int scr_w, int scr_h, bool force_integer, int window_w, int window_h,
	std::optional<util::Size<int>> fullscreen_at)
{
	internal::choose_adapter();
	// window_w and window_h are passed by reference and come back as the real size, which the log
	// line below prints.
	create_window(scr_w, scr_h, force_integer, window_w, window_h, fullscreen_at);
	internal::create_builtin_shaders();
	update_projection();
	set_screen_size(plinth::real_screen_size);
	util::infomsg("Window size: %dx%d, scaled size: %dx%d.\n", window_w, window_h, plinth::screen_size.w,
		plinth::screen_size.h);
	internal::recreate_plasma();
	internal::recreate_work_image();
	SDL_DisplayMode mode;
	if (internal::My_SDL_GetCurrentDisplayMode(plinth::adapter, &mode) == 0) {
		plinth::refresh_rate = mode.refresh_rate;
	}
}

void create_window(int scr_w, int scr_h, bool force_integer, int &window_w, int &window_h,
	std::optional<util::Size<int>> fullscreen_at)
{
	internal::choose_back_end(false);
	internal::bind_window_settings();

	util::Size<int> requested = requested_window_size(plinth::argc, plinth::argv, util::Size<int>(scr_w, scr_h),
		util::Size<int>(window_w, window_h), minimum_window_size);
	if (fullscreen_at) {
		gfx_context.fullscreen = true;
		requested = *fullscreen_at;
	}
	int w = requested.w, h = requested.h;

	gfx_context.fullscreen_window = false;
	// With neither a window size nor a logical size asked for, the window goes full screen, and
	// the desktop size is filled in further down.
	if (w < 0 && h < 0 && scr_w < 1 && scr_h < 1) {
		gfx_context.fullscreen = true;
	}
	uint32_t flags = gfx_context.fullscreen ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_RESIZABLE;
	flags |= SDL_WINDOW_OPENGL;
	if (plinth::hide_window) {
		flags |= SDL_WINDOW_HIDDEN;
	}

	force_integer_scaling = force_integer;
	scaled_w = scr_w;
	scaled_h = scr_h;

	SDL_DisplayMode desktop{};
	SDL_GetDesktopDisplayMode(plinth::adapter, &desktop);
	SDL_Rect bounds{};
	SDL_GetDisplayBounds(plinth::adapter, &bounds);
	// Places the window a little above the middle: on a desktop 1080 high, a window 720 high gets
	// 0.75 * 180 = 135 pixels above it instead of 180.
	int vertical_offset = h <= 0 ? 0 : static_cast<int>(0.75f * ((desktop.h - h) / 2));

	int x, y;
	if (gfx_context.fullscreen) {
		// Outside a restart, the size is turned to match the display's orientation: 720x1280 asked
		// for on a 1920x1080 display becomes 1280x720. A restart keeps the size it was given.
		if (!gfx_context.started && !gfx_context.restarting) {
			SDL_DisplayMode current;
			if (internal::My_SDL_GetCurrentDisplayMode(plinth::adapter, &current) == 0 &&
				(current.h < current.w) != (w > h)) {
				std::swap(w, h);
			}
		}
		x = bounds.x;
		y = bounds.y;
		if (w < 1 || h < 1) {
			w = desktop.w;
			h = desktop.h;
		}
	}
	else {
		x = SDL_WINDOWPOS_CENTERED_DISPLAY(plinth::adapter);
		y = bounds.y + vertical_offset;
	}

	gfx_context.window = SDL_CreateWindow(plinth::window_title.c_str(), x, y, w, h, flags);
	if (gfx_context.window == nullptr) {
		throw util::Error(std::string("SDL_CreateWindow failed (") + SDL_GetError() + ")");
	}
	gfx_context.window_id = SDL_GetWindowID(gfx_context.window);

	// A window may not get the size asked for, so the real one is read back. Full screen keeps the
	// requested size.
	if (!gfx_context.fullscreen) {
		SDL_GetWindowSize(gfx_context.window, &w, &h);
	}
	// This may throw. The window is already stored in gfx_context, so end_video can still destroy
	// it.
	internal::create_gl_context();
	plinth::real_screen_size = util::Size<int>(w, h);
	window_w = w;
	window_h = h;
}

bool restart(int scr_w, int scr_h, bool force_integer, int window_w, int window_h)
{
	return internal::restart_video(scr_w, scr_h, force_integer, window_w, window_h, std::nullopt);
}

bool internal::restart_video(int scr_w, int scr_h, bool force_integer, int window_w, int window_h,
	std::optional<util::Size<int>> fullscreen_at)
{
	{
		// The lock covers only the change of flags, not the rebuild. With started false, the limit
		// setters only store their values until the new window is ready.
		internal::Video_Lock lock;
		gfx_context.restarting = true;
		gfx_context.started = false;
	}

	int current_w = 0, current_h = 0;
	SDL_GetWindowSize(gfx_context.window, &current_w, &current_h);
	// Compared before the old window goes. From 1280x720 to 720x1280 the orientation changes, and
	// if the old window was full screen everything is torn down and started again; otherwise only
	// the window and context are replaced here.
	const bool orientation_changes = (window_w > window_h) != (current_w > current_h);
	internal::handle_lost_device(true, true);
	if (gfx_context.fullscreen && orientation_changes) {
		end_video();
		gfx_context.fullscreen = false;
		start_video(scr_w, scr_h, force_integer, window_w, window_h, fullscreen_at);
	}
	else {
		destroy_window(false);
		// Not the final word: create_window binds the settings again, and a given fullscreen_at
		// forces full screen.
		gfx_context.fullscreen = false;
		create_window(scr_w, scr_h, force_integer, window_w, window_h, fullscreen_at);
	}

	internal::apply_window_size_limits();
	internal::handle_found_device(true, true);
	set_window_icon();
	SDL_PumpEvents();
	internal::forget_desktop_mode();

	{
		// Both flags change under one lock, so a thread holding it never sees a half-finished
		// switch.
		internal::Video_Lock lock;
		gfx_context.restarting = false;
		gfx_context.started = true;
	}
	return true;
}

void end()
{
	{
		internal::Video_Lock lock;
		gfx_context.started = false;
		gfx_context.fullscreen = false;
		delete_mouse_cursors();
		end_video();
	}
	// The next start makes everything afresh.
	internal::mark_device_found();
}

void end_video()
{
	// Drawing goes back to the back buffer first, as the target image may be one of those deleted
	// below. The window and its context go last, because the other objects live in that context.
	if (gfx_context.target_image) {
		set_target_backbuffer();
	}
	delete gfx_context.work_image;
	gfx_context.work_image = nullptr;
	delete gfx_context.plasma;
	gfx_context.plasma = nullptr;
	Vertex_Cache::destroy();
	internal::destroy_builtin_shaders();
	destroy_window(true);
}

// The argument is ignored. The context is destroyed before its window, and the pointer is cleared
// so that a second call skips the window.
void destroy_window(bool)
{
	free_window_icon();
	internal::destroy_gl_context();
	if (gfx_context.window) {
		SDL_DestroyWindow(gfx_context.window);
		gfx_context.window = nullptr;
		gfx_context.window_id = 0;
	}
}

void set_minimum_window_size(util::Size<int> size)
{
	// Stored even when video is down, so that the next start or restart applies it to its new
	// window.
	minimum_window_size = size;
	if (gfx_context.started) {
		real_set_minimum_window_size(size);
	}
}

void set_maximum_window_size(util::Size<int> size)
{
	maximum_window_size = size;
	if (gfx_context.started) {
		real_set_maximum_window_size(size);
	}
}

void real_set_minimum_window_size(util::Size<int> size)
{
	if (gfx_context.window) {
		SDL_SetWindowMinimumSize(gfx_context.window, size.w, size.h);
	}
}

void real_set_maximum_window_size(util::Size<int> size)
{
	if (gfx_context.window) {
		SDL_SetWindowMaximumSize(gfx_context.window, size.w, size.h);
	}
}

bool is_fullscreen()
{
	return gfx_context.fullscreen || gfx_context.fullscreen_window;
}

bool is_real_fullscreen()
{
	return gfx_context.fullscreen;
}

bool is_fullscreen_window()
{
	return gfx_context.fullscreen_window;
}

void toggle_fullscreen_window()
{
	clear(plinth::black);
	flip();
	// The flag is turned first because the SDL call below reads it; 0 brings back the ordinary
	// window.
	gfx_context.fullscreen_window = !gfx_context.fullscreen_window;
	SDL_SetWindowFullscreen(gfx_context.window, gfx_context.fullscreen_window ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
	clear(plinth::black);
	flip();
}

void handle_window_event(const SDL_WindowEvent &event)
{
	switch (event.event) {
	case SDL_WINDOWEVENT_SIZE_CHANGED:
		// The event carries the size SDL asked for; the frame is drawn at the size the window got.
		if (event.windowID == gfx_context.window_id) {
			const util::Size<int> size = internal::window_size_on_screen(gfx_context.window);
			// In real full screen an event that leaves the size unchanged is dropped; in a window
			// each one leads to resize_window.
			if (!gfx_context.fullscreen || size != plinth::real_screen_size) {
				resize_window(size.w, size.h);
			}
		}
		break;
	case SDL_WINDOWEVENT_ENTER:
		gfx_context.mouse_in_window = true;
		break;
	case SDL_WINDOWEVENT_LEAVE:
		gfx_context.mouse_in_window = false;
		break;
	default:
		break;
	}
}

SDL_Window *get_window()
{
	return gfx_context.window;
}

Image *get_work_image()
{
	return gfx_context.work_image;
}

Image *get_plasma()
{
	return gfx_context.plasma;
}

bool is_d3d_lost()
{
	// OpenGL is the only back end here, so there is no Direct3D device to lose.
	return false;
}

} // namespace zin::gfx
