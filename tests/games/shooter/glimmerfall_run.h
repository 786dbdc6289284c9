// Running the whole of Glimmerfall inside an end-to-end test: the program on the test's X
// screen and the data folder built beside it, its clock driven by the test, a script of steps
// run at the start of every pass of its main loop, key presses and a virtual twin-stick game
// controller fed through SDL as a player's would be, screenshots read back from each frame and
// saved as PNG files, and the window closed as a window manager closes it.
#pragma once

#include "shooter/shooter.h"

#include "plinth/plinth.h"
#include "support/screenshot.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace glimmerfall_test {

// The engine's millisecond clock while a test runs the program; the script moves it on.
extern uint32_t now_ms;
uint32_t fake_ticks();

// A virtual controller with two sticks, two triggers and the standard buttons (the shared
// harness's), attached before the program looks for controllers.
class Virtual_Pad {
public:
	void attach();
	void detach();
	// -32768 .. 32767; axes in SDL's game-controller order (left x, left y, right x, right y).
	void set_axis(int axis, int value);
	void set_button(int button, bool down);
	bool attached() const { return joystick != nullptr; }

private:
	int device = -1;
	SDL_Joystick *joystick = nullptr;
};

// The steps of a test run, one after the other: each runs at the start of every pass until it
// answers true. A step that takes more passes than its limit fails the run, which then closes
// the window.
class Script {
public:
	using Step = std::function<bool(glimmerfall::Shooter &)>;
	void add(const std::string &name, Step step, int pass_limit = 600);
	// Moves the clock on by `ms_per_pass` and runs the current step.
	void pass(glimmerfall::Shooter &shooter);
	bool finished() const { return current >= steps.size(); }
	const std::string &failure() const { return failed; }
	uint32_t ms_per_pass = 16;

private:
	struct Entry {
		std::string name;
		Step step;
		int pass_limit;
	};
	std::vector<Entry> steps;
	size_t current = 0;
	int passes = 0;
	std::string failed;
};

// Asks for the next frame drawn; it is saved as SCREENSHOT_DIR/<name>.png and kept. The program
// draws that frame at its next pass even when no tick runs (the clock may stand still).
class Camera {
public:
	void request(const std::string &name);
	bool ready() const { return wanted.empty(); }
	// Reads the frame when one was asked for (called before the frame is presented).
	void frame_drawn();
	test_support::Screenshot last;

private:
	std::string wanted;
};

// A key pressed and released, as SDL delivers it from the keyboard.
void press_key(SDL_Keycode key);
// A mouse button pressed and released in the middle of the window.
void click(Uint8 button);
// WM_DELETE_WINDOW sent to the game's window, as a window manager does.
void close_window();
// An Expose event sent to the game's window, as the X server sends one when a window that
// covered it goes away.
void uncover_window();

// The top screen when it is of that class, else null.
template <typename Screen>
Screen *top_screen()
{
	if (zin::plinth::guis.empty()) {
		return nullptr;
	}
	return dynamic_cast<Screen *>(zin::plinth::guis.back());
}

// Steps for scripts: a screen of that class on top, drawn more than `frames` times; a key
// pressed; the next frame taken as a picture (see `Camera`).
template <typename Screen>
Script::Step wait_for(int frames = 3)
{
	auto seen = std::make_shared<int>(0);
	return [=](glimmerfall::Shooter &) { return top_screen<Screen>() ? ++*seen > frames : false; };
}
Script::Step key(SDL_Keycode k);
Script::Step picture(Camera &camera, const std::string &name);

// Runs the program (its data folder is linked beside the test program) with the clock of this
// file, the random seed `test_support::program_seed` and the given hooks; answers its exit status.
int run_glimmerfall(const glimmerfall::Run_Hooks &hooks);

} // namespace glimmerfall_test
