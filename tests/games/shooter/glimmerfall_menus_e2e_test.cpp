// Glimmerfall started as a player starts it, with no gamepad (the "Gamepad Required" notice is
// answered by the engine's popup switch): the title is drawn, every menu opens from it by the
// keyboard, a game starts and pauses and is quit, and closing the window ends the program with
// status 0 after writing both files.
#include <gtest/gtest.h>

#include "glimmerfall_run.h"

#include "shooter/screens.h"

#include "support/test_env.h"

using namespace glimmerfall;
using namespace glimmerfall_test;
using test_support::read_file;

TEST(Glimmerfall_Program, OpensEveryMenuAndWritesBothFilesWhenTheWindowCloses)
{
	test_support::Temp_Dir home;
	test_support::Scoped_Env data_home("XDG_DATA_HOME", home.str());
	test_support::Scoped_Env popups("ZIN_POPUP_ANSWER", "0");
	const auto folder = home.path() / "Ashcombe" / "Glimmerfall";

	Script script;
	Camera camera;
	std::vector<test_support::Screenshot> pictures;
	auto keep = [&](const std::string &name) {
		return [&, name](Shooter &) {
			pictures.push_back(camera.last);
			(void)name;
			return true;
		};
	};
	bool music_was_on = false;

	script.add("title", wait_for<Title_GUI>());
	script.add("title picture", picture(camera, "menus_title"));
	script.add("keep title", keep("title"));
	// Down to the high scores and in.
	script.add("down", key(SDLK_DOWN));
	script.add("open high scores", key(SDLK_RETURN));
	script.add("high scores", wait_for<HighScore_GUI>());
	script.add("high scores picture", picture(camera, "menus_high_scores"));
	script.add("keep high scores", keep("high scores"));
	script.add("back", key(SDLK_ESCAPE));
	script.add("title again", wait_for<Title_GUI>());
	// The title came back with the high-scores button focused: one more down is the settings.
	script.add("down to settings", key(SDLK_DOWN));
	script.add("open settings", key(SDLK_RETURN));
	script.add("settings", wait_for<Settings_GUI>());
	script.add("music off", [&](Shooter &) {
		music_was_on = zin::plinth::music_volume != 0.0;
		press_key(SDLK_RETURN);
		return true;
	});
	script.add("settings picture", picture(camera, "menus_settings"));
	script.add("keep settings", keep("settings"));
	script.add("leave settings", key(SDLK_ESCAPE));
	script.add("title from settings", wait_for<Title_GUI>());
	// Settings button focused: up twice is the start button.
	script.add("up", key(SDLK_UP));
	script.add("up again", key(SDLK_UP));
	script.add("start", key(SDLK_RETURN));
	script.add("playing", [](Shooter &s) { return s.arena.game && zin::plinth::guis.empty(); });
	script.add("pause", key(SDLK_ESCAPE));
	script.add("paused", wait_for<Pause_GUI>());
	script.add("pause picture", picture(camera, "menus_pause"));
	script.add("keep pause", keep("pause"));
	script.add("resume", key(SDLK_ESCAPE));
	script.add("resumed", [](Shooter &s) { return zin::plinth::guis.empty() && !s.clock.paused; });
	script.add("pause again", key(SDLK_ESCAPE));
	script.add("paused again", wait_for<Pause_GUI>());
	script.add("down to quit", key(SDLK_DOWN));
	script.add("quit the game", key(SDLK_RETURN));
	script.add("title after the game", [](Shooter &s) { return top_screen<Title_GUI>() && !s.arena.game; });
	script.add("close", [](Shooter &) {
		close_window();
		return true;
	});

	Run_Hooks hooks;
	hooks.pass_started = [&](Shooter &s) { script.pass(s); };
	hooks.frame_drawn = [&](Shooter &) { camera.frame_drawn(); };
	const int status = run_glimmerfall(hooks);

	EXPECT_EQ(script.failure(), "");
	EXPECT_TRUE(script.finished());
	EXPECT_EQ(status, 0);
	ASSERT_EQ(pictures.size(), 4u);

	// The title: the heading in yellow across the upper middle, the four buttons below it with
	// the focused one on its cyan bar, the faint crystal from the lower left.
	const test_support::Screenshot &title = pictures[0];
	EXPECT_EQ(title.w, 1280);
	EXPECT_EQ(title.h, 720);
	EXPECT_GT(title.near(0xffd800, 320, 60, 960, 200, 40), 2000) << "heading";
	// The heading (from 1.5 layout units down, two high) stays clear of the first button at 3.5
	// units: none of its yellow in the 16 rows above the button's bar.
	EXPECT_EQ(title.near(0xffd800, 320, 236, 960, 252, 40), 0) << "heading into the first button";
	EXPECT_GT(title.near(0xffd800, 320, 250, 960, 550, 40), 500) << "button captions";
	EXPECT_GT(title.lit(0, 400, 200, 720), 10000) << "backdrop crystal";
	EXPECT_GT(title.lit(320, 640, 960, 700), 100) << "footer";
	// The high-score table: five rows of yellow digits.
	EXPECT_GT(pictures[1].near(0xffd800, 320, 250, 960, 650, 40), 2000);
	// The settings: four yellow boxes down the middle.
	EXPECT_GT(pictures[2].near(0xffd800, 320, 250, 960, 570, 10), 4 * 30 * 30);
	// The pause screen hides the arena: its walls' grey is nowhere.
	EXPECT_EQ(pictures[3].near(0x404040, 0, 0, 1280, 720, 0), 0);
	EXPECT_GT(pictures[3].near(0xffd800, 320, 60, 960, 200, 40), 1000);

	EXPECT_TRUE(music_was_on);
	EXPECT_EQ(read_file(folder / "config.txt"), "music=0\nsfx=1\nfullscreen=0\nrumble=1\n");
	EXPECT_EQ(read_file(folder / "scores.txt"),
		"AAA=100000\nAAA=125000\nAAA=150000\nAAA=175000\nAAA=200000\n");
}
