// The demo game as a program under the test's X server, played with keys sent to its window: the
// title, the field, the quit question on Escape (declined, then accepted back to the title), and
// the window closed; every step checked on the window's pixels, the program ending with status 0.
// gtest before the X headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include "demo_game.h"

#include "support/test_env.h"
#include "support/x_program.h"

#include <X11/keysym.h>

#include <functional>

using namespace test_support;

namespace {

constexpr int scale = 4; // 240 x 135 in 960 x 540

// Counts of the window's pixels near a colour, in a rectangle of logical pixels.
int count(Window_Driver &w, SDL_Color colour, int x, int y, int width, int height)
{
	return w.count_colour(x * scale, y * scale, width * scale, height * scale, colour.r, colour.g, colour.b);
}

TEST(Demo_Program, TitleFieldQuitQuestionAndClose)
{
	Display *dpy = XOpenDisplay(nullptr);
	if (!dpy) {
		GTEST_SKIP() << "no X display";
	}
	XSetErrorHandler(ignore_x_error);
	Temp_Dir home;
	Scoped_Env data_home("XDG_DATA_HOME", home.str());
	Scoped_Env audio("SDL_AUDIODRIVER", "dummy");
	Scoped_Env seed("ZIN_RANDOM_SEED", std::to_string(program_seed()));
	const std::string log = (home.path() / "stderr.txt").string();
	Game_Process demo(DEMO_DIR, DEMO_EXE, log, {"+width", "960", "+height", "540", "-vsync"});
	Window_Driver w(dpy);
	ASSERT_TRUE(w.find("Trestle Demo", demo, 0, 20)) << "the window never appeared";

	const int area = 60 * 60 * scale * scale;
	auto panel_shown = [&] { return count(w, demo::panel_colour, 60, 60, 60, 10) > area / 6 / 2; };
	auto title_shown = [&] { return count(w, demo::title_colour, 20, 100, 200, 10) > 200 * 10 * scale * scale / 2; };
	auto field_shown = [&] { return count(w, demo::field_colour, 20, 60, 200, 20) > 200 * 20 * scale * scale / 2; };

	ASSERT_TRUE(wait_for(title_shown, 10)) << "the title is drawn";
	w.key(XK_Return);
	ASSERT_TRUE(wait_for(field_shown, 10)) << "Return starts the field";
	EXPECT_TRUE(wait_for([&] { return count(w, demo::walker_colour, 0, demo::walker_y, 240, demo::walker_size) > 100; }, 5))
		<< "the walker crosses the field";
	// The red "x" corner is drawn last, a third opaque, over the field at the top right.
	const SDL_Color red{0xd0, 0x34, 0x3c, 255};
	auto over_field = [](Uint8 corner, Uint8 field) { return Uint8(corner / 3 + field * 2 / 3); };
	const SDL_Color faint_red{over_field(red.r, demo::field_colour.r), over_field(red.g, demo::field_colour.g),
		over_field(red.b, demo::field_colour.b), 255};
	EXPECT_GT(count(w, faint_red, 240 - 16, 0, 16, 16), 20 * scale * scale);

	w.key(XK_Escape);
	ASSERT_TRUE(wait_for(panel_shown, 5)) << "Escape asks whether to quit";
	w.key(XK_Return); // "No" is chosen at first
	EXPECT_TRUE(wait_for([&] { return !panel_shown() && field_shown(); }, 5)) << "declined: back in the field";

	pause_ms(200); // a new mini pause may open 100 ms after the last
	w.key(XK_Escape);
	ASSERT_TRUE(wait_for(panel_shown, 5));
	w.key(XK_Left);
	w.key(XK_Return);
	EXPECT_TRUE(wait_for(title_shown, 10)) << "yes: back to the title";

	w.close();
	EXPECT_EQ(demo.wait_for_exit(20), 0);
	XCloseDisplay(dpy);
	const std::string errors = read_file(log);
	EXPECT_EQ(errors.find("(ERROR)"), std::string::npos) << errors;
}

} // namespace
