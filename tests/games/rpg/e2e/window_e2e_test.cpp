// Bramblet's window resized from outside, as a window manager or `xdotool windowsize` resizes it
// (the program asked for nothing), in full screen and in a window: the whole logical screen is
// fitted to the new window each time, scaled and letterboxed, with the title drawn whole in it.
// Screenshots are kept under screenshots/.
// gtest before the X headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include "games/rpg/bramblet_program.h"

#include "gfx/fitting.h"

#include <cmath>
#include <string>

using namespace test_support;
using namespace bramblet_test;

namespace {

constexpr uint32_t bars = 0x0c0a12;   // the window around the logical screen
constexpr uint32_t forest = 0x25603e; // palette 7, the title's walls

// Where the logical screen is drawn in the window: the rectangle inside the bars, found down the
// middle column and along the middle row.
Box fit_of(const Screenshot &s)
{
	int x0 = 0, y0 = 0, x1 = s.w, y1 = s.h;
	while (y0 < s.h && s.at(s.w / 2, y0) == bars) {
		y0++;
	}
	while (y1 > y0 && s.at(s.w / 2, y1 - 1) == bars) {
		y1--;
	}
	while (x0 < s.w && s.at(x0, s.h / 2) == bars) {
		x0++;
	}
	while (x1 > x0 && s.at(x1 - 1, s.h / 2) == bars) {
		x1--;
	}
	return {x0, y0, x1 - x0, y1 - y0};
}

// The logical screen's place in a w x h window by the engine's fitting with Bramblet's settings:
// a 240 x 135 screen that may widen or heighten between the aspect ratios 1.75 and 1.79, raised
// to leave room for an on-screen pad below in a window tall enough.
zin::gfx::Fit_Result expected_fit(int w, int h)
{
	zin::gfx::Fit_Request request;
	request.window = {w, h};
	request.logical = {240, 135};
	request.min_aspect_ratio = 1.75f;
	request.max_aspect_ratio = 1.79f;
	request.allow_dpad_below = true;
	return zin::gfx::fit_screen(request);
}

// What keeps the picture from being the title fitted to a w x h window; empty when it is: the
// logical screen scaled into the middle of the window as the fitting puts it, bars of one colour
// around it, and its logo and both walls where the logical screen has them at that scale.
std::string misfit(const Screenshot &s, int w, int h)
{
	if (s.w != w || s.h != h) {
		return "the window is " + std::to_string(s.w) + "x" + std::to_string(s.h);
	}
	std::string problems;
	auto check = [&](bool ok, const std::string &what) {
		if (!ok) {
			problems += what + "; ";
		}
	};
	const Box found = fit_of(s);
	const int fx0 = found.x, fy0 = found.y, fx1 = found.x + found.w, fy1 = found.y + found.h;
	const zin::gfx::Fit_Result fit = expected_fit(w, h);
	const double scale = fit.scale;
	const int x0 = fit.offset.x, y0 = fit.offset.y;
	const int x1 = x0 + int(std::lround(fit.screen_size.w * scale)), y1 = y0 + int(std::lround(fit.screen_size.h * scale));
	// Pixels near `colour` in a logical rectangle.
	auto count = [&](uint32_t colour, int lx0, int ly0, int lx1, int ly1, int tolerance) {
		return s.near(colour, x0 + int(lx0 * scale), y0 + int(ly0 * scale), x0 + int(lx1 * scale), y0 + int(ly1 * scale), tolerance);
	};
	check(std::abs(fx0 - x0) <= 1 && std::abs(fx1 - x1) <= 1, "picture across " + std::to_string(fx0) + ".." + std::to_string(fx1) +
		" for " + std::to_string(x0) + ".." + std::to_string(x1));
	check(std::abs(fy0 - y0) <= 1 && std::abs(fy1 - y1) <= 1, "picture down " + std::to_string(fy0) + ".." + std::to_string(fy1) +
		" for " + std::to_string(y0) + ".." + std::to_string(y1));
	check(s.other_than(bars, 0, 0, w, fy0) == 0 && s.other_than(bars, 0, fy1, w, h) == 0, "picture above or below");
	check(s.other_than(bars, 0, 0, fx0, h) == 0 && s.other_than(bars, fx1, 0, w, h) == 0, "picture beside");
	// At scale 4 the logo has over 3000 gold pixels and each wall over 2000 thicket pixels.
	const double area = (scale / 4) * (scale / 4);
	const int logo = count(logo_gold, 60, 10, 180, 50, 30);
	const int left = count(forest, 0, 0, 32, fit.screen_size.h, 16);
	const int right = count(forest, fit.screen_size.w - 32, 0, fit.screen_size.w, fit.screen_size.h, 16);
	check(logo > 3000 * area, "logo " + std::to_string(logo));
	check(left > 2000 * area, "left wall " + std::to_string(left));
	check(right > 2000 * area, "right wall " + std::to_string(right));
	return problems;
}

class Window_Program : public bramblet_test::Bramblet_Program_Test {
protected:
	// Resizes the window from outside and waits for the title fitted to it.
	void resize_and_check(int w, int h, const std::string &name)
	{
		window.resize(w, h);
		const Screenshot shot = wait_for_picture(name, [&](const Screenshot &s) { return misfit(s, w, h).empty(); });
		EXPECT_EQ(misfit(shot, w, h), "") << name;
	}
};

} // namespace

TEST_F(Window_Program, AFullScreenWindowResizedFromOutsideShowsTheWholeScreenFittedToIt)
{
	// A new player's settings: real full screen over the test's 1920 x 1080 screen, the logical
	// screen at scale 8.
	window_args = {};
	launch(0);
	const Screenshot full = wait_for_picture("window_full_screen", [](const Screenshot &s) { return misfit(s, 1920, 1080).empty(); });
	ASSERT_EQ(misfit(full, 1920, 1080), "");
	pause_ms(600);
	// Smaller at the same shape, then squarer (bars above and below), then wider (bars beside).
	resize_and_check(1280, 720, "window_full_screen_to_1280x720");
	resize_and_check(700, 600, "window_full_screen_to_700x600");
	resize_and_check(1200, 500, "window_full_screen_to_1200x500");
	window.close();
	EXPECT_EQ(exit_status(), 0) << errors();
}

TEST_F(Window_Program, AWindowResizedFromOutsideShowsTheWholeScreenFittedToIt)
{
	launch(1);
	wait_for_picture("window_title", title_shown);
	pause_ms(600);
	resize_and_check(1600, 900, "window_to_1600x900");
	resize_and_check(640, 600, "window_to_640x600");
	resize_and_check(960, 540, "window_back_to_960x540");
	window.close();
	EXPECT_EQ(exit_status(), 0) << errors();
}
