// The real Bramblet program in an end-to-end test: the built program run in its build folder with
// a 960 x 540 window (the logical screen at scale 4), a throw-away user folder and SDL's dummy
// audio, its window on the test's X server, and pictures of it waited for, saved as PNG files and
// read back. Include gtest first (the X headers' macros would break it); the test's target
// defines BRAMBLET_DIR, BRAMBLET_EXE and SCREENSHOT_DIR and links X11.
//
// In the sanitizer build the program's leak report does not decide its exit status: SDL unloads
// the GL driver before the report is made, so what the driver keeps shows up under no library's
// name and no suppression can match it. `leaks_of_ours` reads the report instead.
#pragma once

#include "support/png.h"
#include "support/screenshot.h"
#include "support/test_env.h"
#include "support/x_program.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace bramblet_test {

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
		if (game && !game->running()) {
			EXPECT_EQ(leaks_of_ours(), "") << "the program leaked";
		}
		game.reset();
		if (dpy) {
			XCloseDisplay(dpy);
		}
	}

	// Lines of a leak report that name the project's own sources; empty without a report.
	std::string leaks_of_ours() const
	{
		std::string ours;
		const std::string log = errors();
		size_t at = log.find("LeakSanitizer");
		while (at != std::string::npos && at < log.size()) {
			const size_t end = log.find('\n', at);
			const std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
			for (const char *folder : {"/engine/", "/widgets/", "/rpg_framework/", "/games/"}) {
				if (line.find(folder) != std::string::npos) {
					ours += line + "\n";
					break;
				}
			}
			at = end == std::string::npos ? end : end + 1;
		}
		return ours;
	}

	std::filesystem::path user_folder() const { return home.path() / "Corvane" / "Bramblet"; }
	std::string log_path() const { return (home.path() / "stderr.txt").string(); }
	std::string errors() const { return test_support::read_file(log_path()); }

	// Starts the program and finds its window (at place `place` of the shared screen).
	void launch(int place)
	{
		game = std::make_unique<test_support::Game_Process>(BRAMBLET_DIR, BRAMBLET_EXE, log_path(),
			std::vector<std::string>{"+width", "960", "+height", "540", "-vsync"});
		ASSERT_TRUE(window.find("Bramblet", *game, place, 30)) << "the window never appeared: " << errors();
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
			30);
		EXPECT_TRUE(seen) << name << " never showed";
		std::filesystem::create_directories(SCREENSHOT_DIR);
		if (!shot.empty()) {
			test_support::write_png(std::filesystem::path(SCREENSHOT_DIR) / (name + ".png"), shot.w, shot.h, shot.rgba);
		}
		return shot;
	}
	// The program's exit status once it ends (-1 when it does not within 30 s).
	int exit_status() { return game->wait_for_exit(30); }

	Display *dpy = nullptr;
	test_support::Window_Driver window{nullptr};
	std::unique_ptr<test_support::Game_Process> game;
	test_support::Temp_Dir home;
	test_support::Scoped_Env data_home{"XDG_DATA_HOME", home.str()};
	test_support::Scoped_Env audio{"SDL_AUDIODRIVER", "dummy"};
	test_support::Scoped_Env leak_report{"LSAN_OPTIONS", leak_options()};

private:
	static std::string leak_options()
	{
		const char *options = std::getenv("LSAN_OPTIONS");
		return std::string(options ? options : "") + (options && *options ? ":" : "") + "exitcode=0";
	}
};

} // namespace bramblet_test
