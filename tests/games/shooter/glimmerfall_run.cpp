// The end-to-end harness of glimmerfall_run.h. The X headers stay in this file: their macros
// would break the test sources.
#include "glimmerfall_run.h"

#include "shooter/program.h"

#include "core/clock.h"
#include "gfx/gfx.h"
#include "gfx/gfx_context.h"
#include "plinth/pacing.h"
#include "support/controller.h"
#include "support/gl.h"
#include "support/png.h"
#include "support/test_env.h"

#include "support/x_program.h"

#include <SDL2/SDL_syswm.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace glimmerfall_test {

// Nothing here sets this back between runs, so a second run in the same test process carries on
// from where the first one stopped.
uint32_t now_ms = 1000;

uint32_t fake_ticks()
{
	return now_ms;
}

void Virtual_Pad::attach()
{
	// A negative index means no device was made. `joystick` then stays null, which turns the
	// setters and `detach` into no-ops.
	device = test_support::attach_virtual_controller("Glimmerfall Test Pad");
	joystick = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
}

void Virtual_Pad::detach()
{
	if (joystick) {
		SDL_JoystickClose(joystick);
		SDL_JoystickDetachVirtual(device);
	}
	// Clearing the handle makes a second `detach` harmless, as when a script has already unplugged
	// the pad before the test's own clean-up.
	joystick = nullptr;
}

void Virtual_Pad::set_axis(int axis, int value)
{
	if (joystick) {
		// Clamping comes before the narrowing cast: 40000 becomes 32767 instead of wrapping to a
		// negative position.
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
	// The clock moves even after the last step, so game time still passes until the program ends.
	now_ms += ms_per_pass;
	if (finished()) {
		return;
	}
	// At most one step finishes per pass; the next one first runs a pass later, with a fresh
	// count.
	if (steps[current].step(shooter)) {
		current++;
		passes = 0;
		return;
	}
	// With a limit of 600, the 601st unfinished pass fails the run. Jumping to the end makes
	// `finished()` true as well, so only `failure()` tells the two endings apart.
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
	last = gl_test::read_window();
	test_support::write_png(std::filesystem::path(SCREENSHOT_DIR) / (wanted + ".png"), last.w, last.h, last.rgba);
	// An empty name is what `ready()` looks for, so it is cleared only once `last` holds the new
	// frame.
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

void click(Uint8 button)
{
	for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
		SDL_Event e{};
		e.type = type;
		e.button.windowID = zin::gfx::internal::gfx_context.window_id;
		e.button.button = button;
		e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
		e.button.clicks = 1;
		e.button.x = zin::plinth::real_screen_size.w / 2;
		e.button.y = zin::plinth::real_screen_size.h / 2;
		SDL_PushEvent(&e);
	}
}

namespace {

// The game's X11 window, or false when it has none.
bool x11_window(SDL_SysWMinfo &info)
{
	SDL_Window *window = zin::gfx::internal::gfx_context.window;
	// SDL reads the version to learn which layout of the struct the caller was built with, so it
	// must be filled in before the query.
	SDL_VERSION(&info.version);
	return window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

} // namespace

void uncover_window()
{
	SDL_SysWMinfo info;
	if (!x11_window(info)) {
		SDL_Event exposed{};
		exposed.type = SDL_WINDOWEVENT;
		exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
		exposed.window.windowID = zin::gfx::internal::gfx_context.window_id;
		SDL_PushEvent(&exposed);
		return;
	}
	XEvent event{};
	event.xexpose.type = Expose;
	event.xexpose.window = info.info.x11.window;
	event.xexpose.width = zin::plinth::real_screen_size.w;
	event.xexpose.height = zin::plinth::real_screen_size.h;
	XSendEvent(info.info.x11.display, info.info.x11.window, False, ExposureMask, &event);
	// Xlib buffers requests; without the flush the event could sit unsent in the client.
	XFlush(info.info.x11.display);
}

void close_window()
{
	SDL_SysWMinfo info;
	if (!x11_window(info)) {
		SDL_Event quit{};
		quit.type = SDL_QUIT;
		SDL_PushEvent(&quit);
		return;
	}
	test_support::send_close(info.info.x11.display, info.info.x11.window);
}

Script::Step key(SDL_Keycode k)
{
	return [=](glimmerfall::Shooter &) {
		press_key(k);
		return true;
	};
}

Script::Step picture(Camera &camera, const std::string &name)
{
	// Copies of a `std::function` copy its closure, so the flag is shared between them. The first
	// pass asks and answers false; later passes wait until the frame has been read.
	auto asked = std::make_shared<bool>(false);
	return [&camera, name, asked](glimmerfall::Shooter &) {
		if (!*asked) {
			camera.request(name);
			*asked = true;
			return false;
		}
		return camera.ready();
	};
}

int run_glimmerfall(const glimmerfall::Run_Hooks &hooks)
{
	auto saved_clock = zin::util::internal::tick_source;
	// The program must see the test's clock from its first reading, so the swap precedes `run`;
	// the saved source is put back afterwards.
	zin::util::internal::tick_source = fake_ticks;
	const test_support::Scoped_Env seed("ZIN_RANDOM_SEED", std::to_string(test_support::program_seed()));
	std::string program = "glimmerfall";
	char *argv[] = {program.data(), nullptr};
	const int status = glimmerfall::run(1, argv, hooks);
	zin::util::internal::tick_source = saved_clock;
	return status;
}

} // namespace glimmerfall_test
