// The end-to-end harness of glimmerfall_run.h. The X headers stay in this file: their macros
// would break the test sources.
#include "glimmerfall_run.h"

#include "shooter/program.h"

#include "core/clock.h"
#include "gfx/gfx.h"
#include "gfx/gfx_context.h"
#include "gfx/gl_entry_points.h"
#include "plinth/pacing.h"
#include "support/png.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace glimmerfall_test {

uint32_t now_ms = 1000;

uint32_t fake_ticks()
{
	return now_ms;
}

SDL_Color Picture::at(int x, int y) const
{
	const uint8_t *p = &rgba[(size_t(y) * w + x) * 4];
	return SDL_Color{p[0], p[1], p[2], p[3]};
}

int Picture::count(SDL_Color c, int x, int y, int rw, int rh, int tolerance) const
{
	int n = 0;
	for (int j = std::max(y, 0); j < std::min(y + rh, h); j++) {
		for (int i = std::max(x, 0); i < std::min(x + rw, w); i++) {
			const SDL_Color p = at(i, j);
			if (std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance) {
				n++;
			}
		}
	}
	return n;
}

int Picture::lit(int x, int y, int rw, int rh) const
{
	int n = 0;
	for (int j = std::max(y, 0); j < std::min(y + rh, h); j++) {
		for (int i = std::max(x, 0); i < std::min(x + rw, w); i++) {
			const SDL_Color p = at(i, j);
			n += p.r + p.g + p.b > 24;
		}
	}
	return n;
}

void Virtual_Pad::attach()
{
	device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
		SDL_CONTROLLER_BUTTON_MAX, 0);
	joystick = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
}

void Virtual_Pad::detach()
{
	if (joystick) {
		SDL_JoystickClose(joystick);
		SDL_JoystickDetachVirtual(device);
	}
	joystick = nullptr;
}

void Virtual_Pad::set_axis(int axis, int value)
{
	if (joystick) {
		SDL_JoystickSetVirtualAxis(joystick, axis, static_cast<Sint16>(std::clamp(value, -32768, 32767)));
	}
}

void Virtual_Pad::set_button(int button, bool down)
{
	if (joystick) {
		SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
	}
}

void Script::add(const std::string &name, Step step, int pass_limit)
{
	steps.push_back(Entry{name, std::move(step), pass_limit});
}

void Script::pass(glimmerfall::Shooter &shooter)
{
	now_ms += ms_per_pass;
	if (finished()) {
		return;
	}
	if (steps[current].step(shooter)) {
		current++;
		passes = 0;
		return;
	}
	if (++passes > steps[current].pass_limit && failed.empty()) {
		failed = "step \"" + steps[current].name + "\" did not finish";
		current = steps.size();
		close_window();
	}
}

void Camera::request(const std::string &name)
{
	wanted = name;
	zin::plinth::request_frame();
}

void Camera::frame_drawn()
{
	if (wanted.empty()) {
		return;
	}
	const zin::util::Size<int> size = zin::plinth::real_screen_size;
	std::vector<uint8_t> bottom_up(size_t(size.w) * size.h * 4);
	glReadPixels_ptr(0, 0, size.w, size.h, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
	last.w = size.w;
	last.h = size.h;
	last.rgba.resize(bottom_up.size());
	const size_t row = size_t(size.w) * 4;
	for (int y = 0; y < size.h; y++) {
		std::copy_n(&bottom_up[size_t(size.h - 1 - y) * row], row, &last.rgba[size_t(y) * row]);
	}
	test_support::write_png(std::filesystem::path(SCREENSHOT_DIR) / (wanted + ".png"), last.w, last.h, last.rgba);
	wanted.clear();
}

void press_key(SDL_Keycode key)
{
	for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
		SDL_Event e{};
		e.type = type;
		e.key.windowID = zin::gfx::internal::gfx_context.window_id;
		e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
		e.key.keysym.sym = key;
		e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
		SDL_PushEvent(&e);
	}
}

namespace {

// Sends the event that `fill` makes to the game's window, as the X server or a window manager
// would; without an X11 window, pushes `instead` to SDL.
void send_to_window(long mask, const std::function<void(Display *, Window, XEvent &)> &fill, SDL_Event instead)
{
	SDL_Window *window = zin::gfx::internal::gfx_context.window;
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
		SDL_PushEvent(&instead);
		return;
	}
	Display *display = info.info.x11.display;
	XEvent event{};
	fill(display, info.info.x11.window, event);
	XSendEvent(display, info.info.x11.window, False, mask, &event);
	XFlush(display);
}

} // namespace

void uncover_window()
{
	SDL_Event exposed{};
	exposed.type = SDL_WINDOWEVENT;
	exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
	exposed.window.windowID = zin::gfx::internal::gfx_context.window_id;
	send_to_window(ExposureMask, [](Display *, Window window, XEvent &event) {
		event.xexpose.type = Expose;
		event.xexpose.window = window;
		event.xexpose.width = zin::plinth::real_screen_size.w;
		event.xexpose.height = zin::plinth::real_screen_size.h;
	}, exposed);
}

void close_window()
{
	SDL_Event quit{};
	quit.type = SDL_QUIT;
	send_to_window(NoEventMask, [](Display *display, Window window, XEvent &event) {
		event.xclient.type = ClientMessage;
		event.xclient.window = window;
		event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
		event.xclient.format = 32;
		event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
		event.xclient.data.l[1] = CurrentTime;
	}, quit);
}

int run_glimmerfall(const glimmerfall::Run_Hooks &hooks)
{
	auto saved_clock = zin::util::internal::tick_source;
	zin::util::internal::tick_source = fake_ticks;
	std::string program = "glimmerfall";
	char *argv[] = {program.data(), nullptr};
	const int status = glimmerfall::run(1, argv, hooks);
	zin::util::internal::tick_source = saved_clock;
	return status;
}

} // namespace glimmerfall_test
