// Starts the real Lexiflip in its build folder on the X server the tests run under, clicks
// through a whole local game with synthetic mouse input (XTest), reads the high-score screen
// back, closes the window, and finds the new name in the configuration file it wrote.
// gtest before the X headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include "lexiflip_program.h"
#include "support/test_env.h"

using namespace lexiflip_test;
using namespace test_support;

TEST(Lexiflip_Program, PlaysALocalGameAndKeepsTheNameInItsConfiguration)
{
	Display *dpy = XOpenDisplay(nullptr);
	if (!dpy) {
		GTEST_SKIP() << "no X display";
	}
	XSetErrorHandler(ignore_x_error);
	Temp_Dir home;
	std::filesystem::create_directories(home.path() / "Lexiflip");
	// Rows of score 0 make any finished game a high score.
	write_file(home.path() / "Lexiflip" / "Lexiflip.cfg",
	           "<cfg>\n\t<sound>1</sound>\n\t<0>\n\t\t<name>OLDAA</name>\n\t\t<score>0</score>\n\t</0>\n\t<1>\n\t\t<name>OLDBB</name>\n\t\t<score>0</score>\n\t</1>\n</cfg>\n");
	Scoped_Env config("XDG_CONFIG_HOME", home.str());

	const std::string log = (home.path() / "stderr.txt").string();
	Game_Process game(LEXIFLIP_DIR, LEXIFLIP_EXE, log);
	Window_Driver w(dpy);
	ASSERT_TRUE(w.find("Lexiflip", game, 0, 20)) << "the window never appeared";
	pause_ms(1500);

	EXPECT_TRUE(play_to_the_table(w, 167, 293, false, {0, 2, 4, 5, 6, 1, 3})); // local
	back_and_close(w);
	EXPECT_EQ(game.wait_for_exit(20), 0);
	XCloseDisplay(dpy);

	std::string cfg = read_file(home.path() / "Lexiflip" / "Lexiflip.cfg");
	EXPECT_NE(cfg.find("<sound>1</sound>"), std::string::npos) << cfg;
	EXPECT_NE(cfg.find("<name>ZEBRA</name>"), std::string::npos) << cfg;
	// The new name outranks the old rows of the same score and pushes them down.
	EXPECT_LT(cfg.find("ZEBRA"), cfg.find("OLDAA")) << cfg;

	// Every picture, font and sound the game names was there and could be read.
	std::string errors = read_file(log);
	EXPECT_EQ(errors.find("(ERROR): cannot"), std::string::npos) << errors;
}
