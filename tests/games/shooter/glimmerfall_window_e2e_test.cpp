// Glimmerfall's window and files as a player meets them: started without a gamepad on a screen
// with no window manager (the "Gamepad Required" notice comes up in the game's window and OK goes
// on to the title), resized from outside (the title drawn at the new size), started in full screen
// from its settings and switched with F11 (the picture always fits the window), the window resized
// in a game, a game paused by unplugging the pad, by the right mouse button and with the music at
// half, and damaged settings and score files read and written back clean.
#include <gtest/gtest.h>

#include "glimmerfall_run.h"

#include "shooter/screens.h"

#include "arena/view.h"

#include "gfx/gfx.h"
#include "gfx/gfx_context.h"
#include "gui/window_box.h"
#include "support/gl.h"
#include "support/png.h"
#include "support/test_env.h"
#include "support/x_window.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <filesystem>

using namespace glimmerfall;
using namespace glimmerfall_test;
using test_support::read_file;
using test_support::Screenshot;
using test_support::write_file;

namespace {

constexpr uint32_t yellow = 0xffd800;

// The user folder of a run whose home is `home`, with the engine's popups answered.
struct Player_Home {
	test_support::Temp_Dir home;
	test_support::Scoped_Env data_home{"XDG_DATA_HOME", home.str()};
	test_support::Scoped_Env popups{"ZIN_POPUP_ANSWER", "0"};
	std::filesystem::path folder = home.path() / "Ashcombe" / "Glimmerfall";
};

// The window's size as the X server has it.
zin::util::Size<int> on_screen()
{
	zin::util::Size<int> size;
	EXPECT_TRUE(test_support::x_window_size(zin::gfx::internal::gfx_context.window, size.w, size.h));
	return size;
}

// The title's heading is drawn whole and in the middle of the picture: as much of its yellow left
// of the middle as right of it, and the picture as big as the window.
void expect_title_fits(const Screenshot &shot, zin::util::Size<int> window, const std::string &what)
{
	EXPECT_EQ(shot.w, window.w) << what;
	EXPECT_EQ(shot.h, window.h) << what;
	const int band = shot.h * 3 / 10;
	const int left = shot.near(yellow, 0, 0, shot.w / 2, band, 40);
	const int right = shot.near(yellow, shot.w / 2, 0, shot.w, band, 40);
	EXPECT_GT(left, 1000) << what;
	EXPECT_NEAR(left, right, (left + right) / 5) << what;
}

Script::Step close()
{
	return [](Shooter &) {
		close_window();
		return true;
	};
}

Run_Hooks hooks_for(Script &script, Camera &camera)
{
	Run_Hooks hooks;
	hooks.pass_started = [&](Shooter &s) { script.pass(s); };
	hooks.frame_drawn = [&](Shooter &) { camera.frame_drawn(); };
	return hooks;
}

} // namespace

TEST(Glimmerfall_Window, WithoutAGamepadTheNoticeComesUpInTheWindowAndOKLeadsToTheTitle)
{
	Player_Home player;
	// The box is really shown: nothing answers it but the player.
	test_support::Scoped_Env shown{"ZIN_POPUP_ANSWER", std::nullopt};
	Script script;
	Camera camera;
	Screenshot notice;
	int frames_of_box = 0;
	bool title_under_box = false;
	test_support::Scoped_Value<std::function<void()>> watch{zin::gui::internal::window_box_drawn, [&] {
		if (++frames_of_box == 3) {
			notice = gl_test::read_window();
			test_support::write_png(std::filesystem::path(SCREENSHOT_DIR) / "window_gamepad_notice.png", notice.w, notice.h, notice.rgba);
			title_under_box = !zin::plinth::guis.empty();
			press_key(SDLK_RETURN);
		}
	}};
	Screenshot title;
	script.add("title", wait_for<Title_GUI>());
	script.add("title picture", picture(camera, "window_after_notice"));
	script.add("keep it", [&](Shooter &) {
		title = camera.last;
		return camera.ready();
	});
	script.add("close", close());

	const int status = run_glimmerfall(hooks_for(script, camera));
	EXPECT_EQ(script.failure(), "");
	EXPECT_EQ(status, 0);
	EXPECT_EQ(frames_of_box, 3) << "the box waited for OK, then went";
	EXPECT_FALSE(title_under_box) << "the notice comes before the title";
	ASSERT_EQ(notice.w, 1280);
	ASSERT_EQ(notice.h, 720);
	// A panel in the middle of a black window: its body, its caption band, white writing in both
	// and the focused OK button, all about the middle.
	const int mid_x = notice.w / 2, mid_y = notice.h / 2;
	EXPECT_EQ(notice.other_than(0x000000, 0, 0, notice.w, 40), 0);
	EXPECT_GT(notice.near(0x1c1e30, 0, 0, notice.w, notice.h, 2), 100000);
	EXPECT_GT(notice.near(0x3a4078, 0, 0, notice.w, mid_y, 2), 20000);
	EXPECT_GT(notice.near(0x606cc4, 0, mid_y, notice.w, notice.h, 2), 5000);
	EXPECT_GT(notice.near(0xffffff, 0, 0, notice.w, notice.h, 40), 5000);
	const int left = notice.near(0x1c1e30, 0, 0, mid_x, notice.h, 2), right = notice.near(0x1c1e30, mid_x, 0, notice.w, notice.h, 2);
	EXPECT_NEAR(left, right, (left + right) / 10);
	// OK went on to the title, drawn whole.
	expect_title_fits(title, {1280, 720}, "after the notice");
}

TEST(Glimmerfall_Window, StartsInFullScreenFromItsSettingsAndF11SwitchesItBackAndForth)
{
	Player_Home player;
	write_file(player.folder / "config.txt", "music=1\nsfx=1\nfullscreen=1\nrumble=1\n");

	Script script;
	Camera camera;
	std::vector<std::pair<Screenshot, zin::util::Size<int>>> shots; // with the window's size then
	auto keep = [&](Shooter &) {
		shots.emplace_back(camera.last, on_screen());
		return true;
	};
	std::vector<zin::util::Size<int>> believed;
	auto settled = [&](bool full) {
		auto frames = std::make_shared<int>(0);
		return [=, &believed](Shooter &) {
			if (zin::gfx::is_fullscreen() != full || ++*frames < 10) {
				return false;
			}
			believed.push_back(zin::plinth::real_screen_size);
			return true;
		};
	};

	script.add("title", wait_for<Title_GUI>());
	script.add("in full screen", settled(true));
	script.add("full-screen picture", picture(camera, "window_fullscreen_title"));
	script.add("keep it", keep);
	script.add("F11", key(SDLK_F11));
	script.add("in a window", settled(false));
	script.add("window picture", picture(camera, "window_windowed_title"));
	script.add("keep that", keep);
	script.add("F11 again", key(SDLK_F11));
	script.add("in full screen again", settled(true));
	script.add("second full-screen picture", picture(camera, "window_fullscreen_again"));
	script.add("keep the last", keep);
	script.add("close", close());

	const int status = run_glimmerfall(hooks_for(script, camera));
	EXPECT_EQ(script.failure(), "");
	EXPECT_EQ(status, 0);
	ASSERT_EQ(shots.size(), 3u);
	ASSERT_EQ(believed.size(), 3u);
	const char *names[] = {"started in full screen", "back in the window", "full screen again"};
	for (size_t i = 0; i < shots.size(); i++) {
		EXPECT_EQ(believed[i], shots[i].second) << names[i] << ": the engine's size is the window's";
		expect_title_fits(shots[i].first, shots[i].second, names[i]);
	}
	EXPECT_EQ(shots[1].second, zin::util::Size<int>(1280, 720));
	// Closed in full screen: the file says so.
	EXPECT_EQ(read_file(player.folder / "config.txt"), "music=1\nsfx=1\nfullscreen=1\nrumble=1\n");
}

TEST(Glimmerfall_Window, AResizedWindowRebuildsTheFontsAndTheBarriers)
{
	Player_Home player;
	Script script;
	Camera camera;
	int font_height_before = 0, font_height_after = 0;
	Screenshot arena;
	zin::util::Point<float> crystal;

	script.add("title", wait_for<Title_GUI>());
	script.add("start", key(SDLK_RETURN));
	script.add("playing", [](Shooter &s) { return s.arena.game && zin::plinth::guis.empty(); });
	script.add("a few ticks", [](Shooter &s) { return s.arena.game->crystals[0].barrier != nullptr; });
	script.add("resize", [&](Shooter &s) {
		font_height_before = s.small_font->get_height();
		SDL_SetWindowSize(zin::gfx::internal::gfx_context.window, 1600, 900);
		return true;
	});
	script.add("resized", [&](Shooter &s) {
		return s.last_screen_size == zin::util::Size<int>(1600, 900) && s.small_font && s.arena.game &&
			s.arena.game->crystals[0].barrier && !s.arena.images_lost;
	});
	script.add("arena picture", [&](Shooter &s) {
		font_height_after = s.small_font->get_height();
		const Game &game = *s.arena.game;
		const zin::util::Size<int> window = zin::plinth::real_screen_size;
		crystal = to_screen({game.crystals[0].x, game.crystals[0].y}, window.h, calc_offset(&game, window));
		camera.request("window_resized_arena");
		return true;
	});
	script.add("keep it", [&](Shooter &) {
		arena = camera.last;
		return camera.ready();
	});
	script.add("close", close());

	const int status = run_glimmerfall(hooks_for(script, camera));
	EXPECT_EQ(script.failure(), "");
	EXPECT_EQ(status, 0);
	EXPECT_LT(font_height_before, font_height_after);
	ASSERT_EQ(arena.w, 1600);
	ASSERT_EQ(arena.h, 900);
	// The rebuilt ring stands around its crystal at the new scale.
	EXPECT_GT(arena.near(0xc000c0, int(crystal.x) - 180, int(crystal.y) - 180, int(crystal.x) + 180,
				  int(crystal.y) + 180, 8),
		3000);
}

TEST(Glimmerfall_Window, AWindowResizedFromOutsideDrawsTheTitleAtItsNewSize)
{
	Player_Home player;
	Script script;
	Camera camera;
	Screenshot title;
	// A connection of its own, as a window manager's or a tool's: the program asked for nothing.
	Display *outside = XOpenDisplay(nullptr);
	ASSERT_NE(outside, nullptr);
	script.add("title", wait_for<Title_GUI>());
	script.add("resize", [&](Shooter &) {
		SDL_SysWMinfo info;
		SDL_VERSION(&info.version);
		EXPECT_TRUE(SDL_GetWindowWMInfo(zin::gfx::internal::gfx_context.window, &info));
		XResizeWindow(outside, info.info.x11.window, 1600, 900);
		XSync(outside, False);
		return true;
	});
	script.add("resized", [](Shooter &s) { return s.last_screen_size == zin::util::Size<int>(1600, 900) && s.title_font; });
	script.add("title picture", picture(camera, "window_resized_from_outside"));
	script.add("keep it", [&](Shooter &) {
		title = camera.last;
		return camera.ready();
	});
	script.add("close", close());

	const int status = run_glimmerfall(hooks_for(script, camera));
	XCloseDisplay(outside);
	EXPECT_EQ(script.failure(), "");
	EXPECT_EQ(status, 0);
	expect_title_fits(title, {1600, 900}, "resized from outside");
}

TEST(Glimmerfall_Window, AGamePausesWhenItsPadIsUnpluggedAndThePauseHalvesTheMusic)
{
	Player_Home player;
	Script script;
	Camera camera;
	Virtual_Pad pad;
	std::vector<double> music; // the music's volume: playing, paused, resumed, paused, resumed
	auto note_music = [&](Shooter &) {
		music.push_back(zin::plinth::music_volume);
		return true;
	};
	auto paused = [](Shooter &s) { return top_screen<Pause_GUI>() != nullptr && s.clock.paused; };
	auto running = [](Shooter &s) { return zin::plinth::guis.empty() && !s.clock.paused && s.arena.game; };

	script.add("title", wait_for<Title_GUI>());
	script.add("start", key(SDLK_RETURN));
	script.add("playing", running);
	script.add("music while playing", note_music);
	script.add("unplug", [&](Shooter &) {
		pad.detach();
		return true;
	});
	script.add("paused by the unplugged pad", paused);
	script.add("music while paused", note_music);
	script.add("resume", key(SDLK_ESCAPE));
	script.add("running again", running);
	script.add("music again", note_music);
	// The right mouse button is Back: it pauses, and on the pause screen it resumes.
	script.add("right button", [](Shooter &) {
		click(SDL_BUTTON_RIGHT);
		return true;
	});
	script.add("paused by the mouse", paused);
	script.add("music paused again", note_music);
	script.add("right button again", [](Shooter &) {
		click(SDL_BUTTON_RIGHT);
		return true;
	});
	script.add("resumed by the mouse", running);
	script.add("music at last", note_music);
	script.add("close", close());

	Run_Hooks hooks = hooks_for(script, camera);
	hooks.sdl_started = [&] { pad.attach(); };
	const int status = run_glimmerfall(hooks);
	pad.detach();
	EXPECT_EQ(script.failure(), "");
	EXPECT_EQ(status, 0);
	EXPECT_EQ(music, (std::vector<double>{1.0, 0.5, 1.0, 0.5, 1.0}));
}

TEST(Glimmerfall_Window, DamagedFilesAreReadAsTheGameCouldHaveWrittenThemAndWrittenBackClean)
{
	Player_Home player;
	write_file(player.folder / "config.txt", "music=99999999999\nsfx=0\nfullscreen=0\nrumble=4294967296\n");
	// A name ending in a backslash, a colour code, negative and out-of-range scores, control bytes
	// and two-byte characters.
	write_file(player.folder / "scores.txt",
		"AB\\=50\r\n|FF=-5\r\n\x01\x02\x03=2147483648\r\n\xc3\x84\xc3\x96Z=-2147483649\r\nABCDEF=7\r\n");
	Script script;
	Camera camera;
	Screenshot table;
	script.add("title", wait_for<Title_GUI>());
	script.add("down", key(SDLK_DOWN));
	script.add("open high scores", key(SDLK_RETURN));
	script.add("high scores", wait_for<HighScore_GUI>());
	script.add("table picture", picture(camera, "window_damaged_scores"));
	script.add("keep it", [&](Shooter &) {
		table = camera.last;
		return true;
	});
	script.add("close", close());

	const int status = run_glimmerfall(hooks_for(script, camera));
	EXPECT_EQ(script.failure(), "");
	EXPECT_EQ(status, 0);
	// The table is drawn: five rows of yellow.
	EXPECT_GT(table.near(yellow, 320, 250, 960, 650, 40), 2000);
	EXPECT_EQ(read_file(player.folder / "scores.txt"), "AFF=0\nAAZ=0\nABC=7\nABA=50\nAAA=2147483647\n");
	EXPECT_EQ(read_file(player.folder / "config.txt"), "music=1\nsfx=0\nfullscreen=0\nrumble=1\n");
	EXPECT_FALSE(std::filesystem::exists(player.folder / "scores.txt.bad"));
}

TEST(Glimmerfall_Window, AScoreFileWithNoScoreGivesTheDefaultTableAndIsKeptAside)
{
	Player_Home player;
	const std::string garbage = "\x89PNG\r\n\x1a\nnot a table at all";
	write_file(player.folder / "scores.txt", garbage);
	write_file(player.folder / "scores.txt.bad", "an earlier one");
	Script script;
	Camera camera;
	script.add("title", wait_for<Title_GUI>());
	script.add("close", close());

	const int status = run_glimmerfall(hooks_for(script, camera));
	EXPECT_EQ(script.failure(), "");
	EXPECT_EQ(status, 0);
	EXPECT_EQ(read_file(player.folder / "scores.txt"),
		"AAA=100000\nAAA=125000\nAAA=150000\nAAA=175000\nAAA=200000\n");
	EXPECT_EQ(read_file(player.folder / "scores.txt.bad"), "an earlier one");
	EXPECT_EQ(read_file(player.folder / "scores.txt.1.bad"), garbage);
}
