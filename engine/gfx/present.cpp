// Ending a frame: the desktop follow-up in real full screen, the frame-rate text through the
// video listeners, the present, the screen shake, the frame-rate count and the cursor.
#include "gfx/present.h"

#include "core/clock.h"
#include "core/plinth_state.h"
#include "core/random.h"
#include "gfx/gfx.h"
#include "gfx/projection.h"
#include "gfx/video_internal.h"
#include "gfx/window_services.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <vector>

namespace zin::gfx {

namespace {

using internal::gfx_context;

// A negative width means no desktop mode has been seen yet, so the first one is recorded without a
// restart.
util::Size<int> last_screen_mode(-1, -1);
uint32_t screen_shake_end = 0;
float screen_shake_amount = 0.0f;
// The matrices in force when a shake began; each shaken frame is built from them, and they are put
// back when it ends.
glm::mat4 screen_shake_mv(1.0f), screen_shake_p(1.0f);
int total_frames = 0;
uint32_t fps_start = 0;
int fps = 0;

// In real full screen a change of the desktop mode (a turned display, say) restarts video at
// the new size, keeping the window's own size when only the orientation changed and it is
// still offered.
void follow_desktop()
{
	if (!gfx_context.fullscreen || gfx_context.restarting || gfx_context.window == nullptr ||
		!(SDL_GetWindowFlags(gfx_context.window) & SDL_WINDOW_INPUT_FOCUS)) {
		return;
	}
	SDL_DisplayMode mode;
	if (internal::My_SDL_GetCurrentDisplayMode(plinth::adapter, &mode) != 0) {
		return;
	}
	const util::Size<int> desktop(mode.w, mode.h);
	const util::Size<int> window = plinth::real_screen_size;
	if (last_screen_mode.w > 0 && desktop != last_screen_mode) {
		const util::Size<int> size = internal::size_after_desktop_change(desktop, window, get_supported_video_modes);
		if (size != window) {
			internal::restart_video(scaled_w, scaled_h, force_integer_scaling, size.w, size.h, size);
		}
	}
	// Recorded whether or not video restarted, so one change is not acted on again next frame.
	last_screen_mode = desktop;
}

// Averages over 101 frames: if they took 2 seconds, fps becomes int(50.5) = 50. Until a run is
// full, the previous figure stands. The check on `seconds` avoids a division by zero.
void count_frame()
{
	const uint32_t now = util::get_ticks();
	if (total_frames == 0) {
		fps_start = now;
	}
	total_frames++;
	if (total_frames > 100) {
		const float seconds = float(now - fps_start) / 1000.0f;
		fps = seconds > 0.0f ? int(float(total_frames) / seconds) : 0;
		total_frames = 0;
		fps_start = now;
	}
}

} // namespace

// The order matters: the frame-rate text must be drawn before the swap to appear in this frame,
// while the shake sets the matrices for the next one.
void flip()
{
	follow_desktop();
	if (!gfx_context.restarting && show_fps) {
		internal::tell_draw_frame_rate(fps);
	}
	if (gfx_context.window) {
		SDL_GL_SwapWindow(gfx_context.window);
	}
	apply_screen_shake();
	count_frame();
	set_custom_mouse_cursor();
}

// `duration` is in milliseconds. A second call replaces both the strength and the end time of a
// running shake.
void screen_shake(float amount, unsigned int duration)
{
	screen_shake_amount = amount;
	screen_shake_end = util::get_ticks() + duration;
}

void apply_screen_shake()
{
	const uint32_t now = util::get_ticks();
	if (now < screen_shake_end) {
		// Saved only on the first shaken frame; saving again later would pick up an already
		// shifted matrix, and the offsets would add up.
		if (!plinth::using_screen_shake) {
			plinth::using_screen_shake = true;
			get_matrices(screen_shake_mv, screen_shake_p);
		}
		const float rx = float(util::looks_rand(0, 2000));
		const float ry = float(util::looks_rand(0, 2000));
		// Maps 0 to 2000 onto -1 to 1 times the amount: with an amount of 5, a roll of 500 gives
		// -2.5.
		const float dx = screen_shake_amount * (rx / 1000.0f - 1.0f);
		const float dy = screen_shake_amount * (ry / 1000.0f - 1.0f);
		plinth::screen_shake_save = util::Point<float>(dx, dy);
		glm::mat4 mv = glm::translate(screen_shake_mv, glm::vec3(dx, dy, 0.0f));
		glm::mat4 p = screen_shake_p;
		set_matrices(mv, p);
		update_projection();
	}
	else if (plinth::using_screen_shake) {
		plinth::using_screen_shake = false;
		set_matrices(screen_shake_mv, screen_shake_p);
		update_projection();
	}
}

int get_fps()
{
	return fps;
}

namespace internal {

util::Size<int> size_after_desktop_change(util::Size<int> desktop, util::Size<int> window,
	std::vector<util::Size<int>> (*supported_modes)())
{
	// When both are wide or both are not, the desktop size is the answer and the mode list is not
	// fetched.
	if ((desktop.h < desktop.w) == (window.h < window.w)) {
		return desktop;
	}
	std::vector<util::Size<int>> modes = supported_modes();
	if (std::find(modes.begin(), modes.end(), window) != modes.end()) {
		return util::Size<int>(window.h, window.w);
	}
	return desktop;
}

void get_screen_shake_matrices(glm::mat4 &modelview, glm::mat4 &projection)
{
	modelview = screen_shake_mv;
	projection = screen_shake_p;
}

// Ends any shake by clearing the flag, without putting the saved matrices back as
// `apply_screen_shake` does.
void reset_presentation()
{
	last_screen_mode = util::Size<int>(-1, -1);
	screen_shake_end = util::get_ticks();
	screen_shake_amount = 0.0f;
	plinth::using_screen_shake = false;
	reset_frame_rate();
}

// A zero count makes the next `count_frame` take a new start time, so time spent before it does
// not lower the figure.
void reset_frame_rate()
{
	total_frames = 0;
	fps = 0;
}

void forget_desktop_mode()
{
	last_screen_mode = util::Size<int>(-1, -1);
}

} // namespace internal

} // namespace zin::gfx
