// The real Bramblet program in an end-to-end test: the built program run in its build folder with
// a 960 x 540 window (the logical screen at scale 4), a throw-away user folder and SDL's dummy
// audio and a fixed random seed (`random_seed`, told again when the test fails, and what the
// program said kept beside the pictures), its window on the test's X server, and pictures of it
// waited for, saved as PNG files and read back; the colours and places of its title and map that
// several tests look for. A test may start it with a virtual game controller plugged in (the
// program of pad_program.cpp) and press its buttons. With `lockstep` set before `launch` the
// program runs in lock step (support/lockstep.h): its clock runs only while the test waits, so a
// play that decides on what the program shows plays the same, tick for tick, in every run under
// one seed, and a lock step fallback in its log fails the test. Include gtest first (the X
// headers' macros would break it); the test's target defines BRAMBLET_DIR, BRAMBLET_EXE,
// BRAMBLET_PAD_EXE and SCREENSHOT_DIR and links X11.
#pragma once

#include "core/geometry.h"

#include "support/png.h"
#include "support/screenshot.h"
#include "support/test_env.h"
#include "support/x_program.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace bramblet_test {

// The window shows the 240 x 135 logical screen at scale 4.
constexpr int scale = 4;
constexpr uint32_t night = 0x1b1f3a;        // palette 18, the title's sky and the framed screens
constexpr uint32_t dimmed_night = 0x141526; // under a question's half-strength black
constexpr uint32_t cream = 0xe8e4d0;        // palette 34, button captions and the slots' texts
// The logo's gold tinted with cream.
constexpr uint32_t logo_gold = 0xdebc4c;

// The title is up: its logo shines in the upper middle.
inline bool title_shown(const test_support::Screenshot &s)
{
	return s.near(logo_gold, 240, 40, 720, 200, 30) > 3000;
}

// A rectangle of the window, or of the logical screen where a name says so.
using Box = zin::util::Rectangle<int>;

// Window pixels of `b` within `tolerance` of `colour`.
inline int near_in(const test_support::Screenshot &s, uint32_t colour, Box b, int tolerance)
{
	return s.near(colour, b.x, b.y, b.x + b.w, b.y + b.h, tolerance);
}
// A box of the logical screen in window pixels.
constexpr Box scaled(Box logical)
{
	return {logical.x * scale, logical.y * scale, logical.w * scale, logical.h * scale};
}

// A map tile's place on the logical screen, its top-left corner at (x, y).
constexpr Box tile_box(int x, int y)
{
	return {x, y, 16, 16};
}

// The yard's tiles around the lead of a new game once its opening scene is over: Pleasant stands
// by the well (map tile 9, 9) with the map scrolled 16 and 84.5 pixels; the tiles one and two
// steps east.
constexpr Box yard_start = tile_box(9 * 16 - 16, 9 * 16 - 85);
constexpr Box yard_one_east = tile_box(10 * 16 - 16, 9 * 16 - 85);
constexpr Box yard_two_east = tile_box(11 * 16 - 16, 9 * 16 - 85);
// How a player reads a new game's opening scene: `confirm` (the action key or button) every
// 400 ms for 24 seconds, longer than the scene; the presses after its end act on nothing (the lead
// faces the open yard).
inline void read_the_opening(const std::function<void()> &confirm)
{
	for (int i = 0; i < 60; i++) {
		confirm();
		test_support::pause_ms(400);
	}
}

// Window pixels of the logical screen's `tile` that differ between two pictures.
inline int differing(const test_support::Screenshot &a, const test_support::Screenshot &b, Box tile)
{
	const Box in_window = scaled(tile);
	return a.differing(b, in_window.x, in_window.y, in_window.x + in_window.w, in_window.y + in_window.h);
}

class Bramblet_Program_Test : public testing::Test {
protected:
	void SetUp() override
	{
		dpy = XOpenDisplay(nullptr);
		if (!dpy) {
			GTEST_SKIP() << "no X display";
		}
		XSetErrorHandler(test_support::ignore_x_error);
		window = test_support::Window_Driver(dpy);
	}
	void TearDown() override
	{
		check_lockstep_log();
		if (HasFailure() && game) {
			std::cerr << "the program ran with ZIN_RANDOM_SEED=" << random_seed
					  << (lockstep ? " in lock step (the test run with it set replays that run)\n"
								   : " on the wall clock (the test run with it set starts alike; the machine's timing does the rest)\n");
			// What the program said, kept beside the pictures as <suite>.<test>.log.txt.
			test_support::write_file(std::filesystem::path(SCREENSHOT_DIR) / (test_name() + ".log.txt"), errors());
		}
		release_pad();
		if (test_support::active_lockstep() == driver.get()) {
			test_support::active_lockstep() = nullptr;
		}
		game.reset();
		driver.reset();
		if (dpy) {
			XCloseDisplay(dpy);
		}
	}

	// A program in lock step that had to go on without the test (a marker that never came within
	// its time, so that the input before it landed on a later tick; a line it could not read) no
	// longer plays the same in every run: each such line of its log fails the test. Once a run,
	// however often called; the program, waiting for its next allowance, writes nothing meanwhile.
	void check_lockstep_log()
	{
		if (!driver || lockstep_log_checked) {
			return;
		}
		lockstep_log_checked = true;
		std::istringstream said(test_support::read_file(game_log_path()));
		for (std::string line; std::getline(said, line);) {
			if (line.find("(ERROR): lock step:") != std::string::npos) {
				ADD_FAILURE() << "the play left lock step, so it no longer repeats: " << line;
			}
		}
	}

	std::filesystem::path user_folder() const { return home.path() / "Corvane" / "Bramblet"; }
	std::string log_path() const { return (home.path() / "stderr.txt").string(); }
	// The game's own log, where its errors go ("... (ERROR): ..."; they also go to standard output),
	// written afresh at each start.
	std::filesystem::path game_log_path() const { return user_folder() / "log.txt"; }
	// What the program said: its standard error, its log, and the crash report it left, if any.
	std::string errors() const
	{
		std::string said = test_support::read_file(log_path());
		if (std::filesystem::exists(game_log_path())) {
			said += "\n" + test_support::read_file(game_log_path());
		}
		const std::filesystem::path crash = user_folder() / "crashdump.dmp";
		if (std::filesystem::exists(crash)) {
			said += "\n" + test_support::read_file(crash);
		}
		return said;
	}

	// Starts the program and finds its window (at place `place` of the shared screen); `with_pad`
	// plugs a virtual controller in, whose buttons `pad_press` presses; `more_args` follow the
	// window size (`window_args`) on its command line.
	void launch(int place, bool with_pad = false, const std::vector<std::string> &more_args = {})
	{
		release_pad();
		const std::string fifo = (home.path() / "pad").string();
		if (with_pad && !std::filesystem::exists(fifo)) {
			ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
		}
		const test_support::Scoped_Env pad_env("BRAMBLET_TEST_PAD", with_pad ? std::optional(fifo) : std::nullopt);
		const test_support::Scoped_Env seed_env("ZIN_RANDOM_SEED", std::to_string(random_seed));
		std::vector<std::string> args = window_args;
		args.push_back("-vsync");
		args.insert(args.end(), more_args.begin(), more_args.end());
		check_lockstep_log();
		if (test_support::active_lockstep() == driver.get()) {
			test_support::active_lockstep() = nullptr;
		}
		game.reset();
		driver.reset();
		if (lockstep) {
			driver = std::make_unique<test_support::Lockstep_Driver>();
			lockstep_log_checked = false;
		}
		game = std::make_unique<test_support::Game_Process>(BRAMBLET_DIR, with_pad ? BRAMBLET_PAD_EXE : BRAMBLET_EXE,
			log_path(), args, driver.get());
		ASSERT_TRUE(window.find("Bramblet", *game, place, 30)) << "the window never appeared: " << errors();
		if (driver) {
			driver->send_marker = [this](long n) { window.send_marker(n); };
			test_support::active_lockstep() = driver.get();
		}
		if (with_pad) {
			// The program listens from before its window shows.
			pad = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
			ASSERT_GE(pad, 0) << "the controller's FIFO has no reader: " << errors();
		}
	}
	// A button of the virtual controller pressed and released (an SDL game-controller button).
	void pad_press(int button)
	{
		ASSERT_GE(pad, 0) << "the program was started without a controller";
		for (const char *what : {"down", "up"}) {
			const std::string command = std::string(what) + " " + std::to_string(button) + "\n";
			ASSERT_EQ(write(pad, command.data(), command.size()), ssize_t(command.size()));
			test_support::pause_ms(80);
		}
	}
	// No more presses: the controller goes with the program, which may now be closed.
	void release_pad()
	{
		if (pad >= 0) {
			close(pad);
			pad = -1;
		}
	}
	test_support::Screenshot shoot()
	{
		test_support::Screenshot shot;
		shot.rgba = window.screenshot(shot.w, shot.h);
		return shot;
	}
	// Waits until the picture answers `ready`, then saves it as `name`.png and answers it.
	test_support::Screenshot wait_for_picture(const std::string &name,
		const std::function<bool(const test_support::Screenshot &)> &ready)
	{
		test_support::Screenshot shot;
		const bool seen = test_support::wait_for(
			[&] {
				shot = shoot();
				return !shot.empty() && ready(shot);
			},
			wait_seconds);
		EXPECT_TRUE(seen) << name << " never showed; the program said: " << errors();
		save_picture(name, shot);
		return shot;
	}
	// Waits until the picture has answered `ready` at every look for a second, longer than a
	// screen's transition (which ignores input) lasts: the screen that brought it takes input. For
	// up to `wait_seconds` of the program's time (`play_now`: the wall's unless in lock step),
	// however long each look takes on a loaded machine; saves the last look as `name`.png and
	// answers it.
	test_support::Screenshot wait_for_settled_picture(const std::string &name,
		const std::function<bool(const test_support::Screenshot &)> &ready)
	{
		using test_support::play_now;
		const auto deadline = play_now() + std::chrono::seconds(wait_seconds);
		std::chrono::steady_clock::time_point ready_since{};
		bool ready_before = false;
		test_support::Screenshot shot;
		bool settled = false;
		while (!settled && play_now() < deadline) {
			shot = shoot();
			const bool ready_now = !shot.empty() && ready(shot);
			if (ready_now && !ready_before) {
				ready_since = play_now();
			}
			ready_before = ready_now;
			settled = ready_now && play_now() - ready_since >= std::chrono::seconds(1);
			if (!settled) {
				test_support::pause_ms(100);
			}
		}
		EXPECT_TRUE(settled) << name << " never showed for a second; the program said: " << errors();
		save_picture(name, shot);
		return shot;
	}
	// "<suite>.<test>", the name of what the test keeps beside its pictures.
	static std::string test_name()
	{
		const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
		return info ? std::string(info->test_suite_name()) + "." + info->name() : "no_test";
	}
	// Keeps the picture as `name`.png under the screenshots folder.
	static void save_picture(const std::string &name, const test_support::Screenshot &shot)
	{
		std::filesystem::create_directories(SCREENSHOT_DIR);
		if (!shot.empty()) {
			test_support::write_png(std::filesystem::path(SCREENSHOT_DIR) / (name + ".png"), shot.w, shot.h, shot.rgba);
		}
	}
	// The program's exit status once it ends (-1 when it does not within 30 s).
	int exit_status() { return game->wait_for_exit(30); }

	// How long a picture is waited for: generous, for a machine loaded with other builds and tests.
	int wait_seconds = 30;
	// The window the program is asked for; empty for the player's settings (a new player's is
	// full screen at the desktop's size).
	std::vector<std::string> window_args{"+width", "960", "+height", "540"};
	// The seed of the program's random numbers; set before `launch`. The tests' own, unless the
	// test runs with ZIN_RANDOM_SEED set to replay another; what the seed fixes (the battles a walk
	// brings) is checked only at the tests' own.
	static constexpr uint32_t tests_seed = 1;
	uint32_t random_seed = test_support::program_seed(tests_seed);
	bool at_tests_seed() const { return random_seed == tests_seed; }
	// Whether `launch` runs the program in lock step.
	bool lockstep = false;
	std::unique_ptr<test_support::Lockstep_Driver> driver;
	bool lockstep_log_checked = false;
	Display *dpy = nullptr;
	test_support::Window_Driver window{nullptr};
	std::unique_ptr<test_support::Game_Process> game;
	int pad = -1;
	test_support::Temp_Dir home;
	test_support::Scoped_Env data_home{"XDG_DATA_HOME", home.str()};
	test_support::Scoped_Env audio{"SDL_AUDIODRIVER", "dummy"};
};

} // namespace bramblet_test
