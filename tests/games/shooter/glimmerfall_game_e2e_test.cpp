// A whole game of Glimmerfall played through a virtual twin-stick controller: the title is left
// with the action button, the ship flies to the crystals and shoots them down itself while the
// waves come in (the fastest sure way to lose), the lost game fades out into the initials
// screen, three characters are dialled and entered, the table shows them, and the window is
// closed. Screenshots on the way are checked by their pixels: the arena with the ship, the
// rings, the crystals, the enemies, the walls, the health row and the score.
#include <gtest/gtest.h>

#include <algorithm>

#include "glimmerfall_run.h"

#include "shooter/screens.h"

#include "arena/steps.h"
#include "arena/view.h"

#include "core/random.h"
#include "gui/input.h"
#include "support/test_env.h"

#include <cmath>

using namespace glimmerfall;
using namespace glimmerfall_test;

namespace {

Virtual_Pad pad;

// Held for three passes, then released and left up for three more.
Script::Step button(int b)
{
	auto passes = std::make_shared<int>(0);
	return [=](Shooter &) {
		const int n = (*passes)++;
		pad.set_button(b, n < 3);
		return n >= 6;
	};
}

// Flies to the first crystal still standing and shoots at it from a little way off; once the
// game is over, lets go of the sticks.
void attack_a_crystal(Shooter &s)
{
	if (!s.arena.game) {
		for (int axis = 0; axis < 4; axis++) {
			pad.set_axis(axis, 0);
		}
		return;
	}
	const Game &game = *s.arena.game;
	const Game::Crystal *target = nullptr;
	for (const Game::Crystal &c : game.crystals) {
		if (c.health > 0) {
			target = &c;
			break;
		}
	}
	if (!target) {
		for (int axis = 0; axis < 4; axis++) {
			pad.set_axis(axis, 0);
		}
		return;
	}
	const float dx = target->x - game.player_x;
	const float dy = target->y - game.player_y;
	const float d = std::hypot(dx, dy);
	// Hold a distance of 0.3 units, past the ring so the bullets meet it from outside.
	const float pull = std::clamp((d - 0.3f) * 4.0f, -1.0f, 1.0f);
	pad.set_axis(SDL_CONTROLLER_AXIS_LEFTX, int(32767 * pull * dx / d));
	pad.set_axis(SDL_CONTROLLER_AXIS_LEFTY, int(32767 * pull * dy / d));
	pad.set_axis(SDL_CONTROLLER_AXIS_RIGHTX, int(32767 * dx / d));
	pad.set_axis(SDL_CONTROLLER_AXIS_RIGHTY, int(32767 * dy / d));
}

// A square enemy inside the window, well clear of its edges, in window pixels.
bool visible_square(const Game &game, zin::util::Point<float> &where)
{
	const zin::util::Size<int> window = zin::plinth::real_screen_size;
	const auto offset = calc_offset(&game, window);
	for (const Game::Enemy &e : game.enemies) {
		for (const Game::Enemy_Square &sq : e.squares) {
			const auto p = to_screen({sq.x, sq.y}, window.h, offset);
			if (!is_diamond(e) && !sq.dead && !sq.entering && p.x > 60 && p.x < window.w - 60 && p.y > 100 &&
				p.y < window.h - 60) {
				where = p;
				return true;
			}
		}
	}
	return false;
}

} // namespace

TEST(Glimmerfall_Program, PlaysAWholeLostGameIntoTheHighScoreTable)
{
	test_support::Temp_Dir home;
	test_support::Scoped_Env data_home("XDG_DATA_HOME", home.str());
	test_support::Scoped_Env popups("ZIN_POPUP_ANSWER", "0");
	const auto folder = home.path() / "Ashcombe" / "Glimmerfall";
	// A table of zeros: whatever the game scores enters it.
	test_support::write_file(folder / "scores.txt", "OLD=0\nOLD=0\nOLD=0\nOLD=0\nOLD=0\n");

	Script script;
	Camera camera;
	test_support::Screenshot arena_picture, initials_picture, table_picture;
	// What the arena held when its picture was taken, in window pixels.
	zin::util::Point<float> ship, crystal, square;
	int wall_pixels_in_view = 0; // how much wall the view shows where the picture is taken
	int score_at_picture = 0;
	bool rumbled = false;

	// The engine opens the controller once SDL has told it of the device.
	script.add("title", [](Shooter &) { return top_screen<Title_GUI>() != nullptr && zin::input::is_joystick_connected(); });
	// The same game every run: the engine's generator from a seed of the test's (the program seeds
	// it from the time of day), with the clock and the controller the test's own.
	script.add("seed", [](Shooter &) {
		zin::util::srand(20261218u);
		return true;
	});
	script.add("start", button(SDL_CONTROLLER_BUTTON_A));
	script.add("playing", [](Shooter &s) { return s.arena.game && zin::plinth::guis.empty(); });
	script.add("fast clock", [&](Shooter &) {
		script.ms_per_pass = 48; // three ticks a pass
		return true;
	});
	// Play until squares are on the field and the ring of the first target has been hit.
	script.add("fight", [&](Shooter &s) {
		attack_a_crystal(s);
		if (!s.arena.game) {
			ADD_FAILURE() << "the game ended before the arena's picture";
			return true;
		}
		const Game &game = *s.arena.game;
		zin::util::Point<float> unused;
		return visible_square(game, unused) && game.crystals[0].health < 1.0f && game.crystals[0].health > 0.3f &&
			!s.arena.bullets.empty();
	}, 4000);
	script.add("arena picture", [&](Shooter &s) {
		attack_a_crystal(s);
		if (!s.arena.game) {
			ADD_FAILURE() << "the game ended before the arena's picture";
			return true;
		}
		const Game &game = *s.arena.game;
		// The ship chases a drifting crystal: wait until it stands clear of every crystal, so the
		// picture shows it whole.
		for (const Game::Crystal &c : game.crystals) {
			if (std::hypot(c.x - game.player_x, c.y - game.player_y) < 0.2f) {
				return false;
			}
		}
		const zin::util::Size<int> window = zin::plinth::real_screen_size;
		const auto offset = calc_offset(&game, window);
		ship = to_screen({game.player_x, game.player_y}, window.h, offset);
		crystal = to_screen({game.crystals[0].x, game.crystals[0].y}, window.h, offset);
		if (!visible_square(game, square)) {
			return false;
		}
		wall_pixels_in_view = 0;
		for (const Arena_Rect &r : wall_pieces(game.width, game.height)) {
			const auto a = to_screen({r.x1, r.y1}, window.h, offset), b = to_screen({r.x2, r.y2}, window.h, offset);
			const float x1 = std::max(0.0f, std::min(a.x, b.x)), x2 = std::min(float(window.w), std::max(a.x, b.x));
			const float y1 = std::max(0.0f, std::min(a.y, b.y)), y2 = std::min(float(window.h), std::max(a.y, b.y));
			if (x2 > x1 && y2 > y1) {
				wall_pixels_in_view += int((x2 - x1) * (y2 - y1));
			}
		}
		score_at_picture = s.arena.score;
		rumbled = s.arena.rumble_enabled;
		script.ms_per_pass = 0; // the clock stands while the picture is taken
		camera.request("game_arena");
		return true;
	});
	script.add("keep arena", [&](Shooter &) {
		if (!camera.ready()) {
			return false;
		}
		arena_picture = camera.last;
		script.ms_per_pass = 48;
		return true;
	});
	script.add("lose", [&](Shooter &s) {
		attack_a_crystal(s);
		return s.arena.gameover;
	}, 20000);
	script.add("fade", [](Shooter &s) { return !s.arena.game; }, 2000);
	script.add("initials", [](Shooter &) { return top_screen<Initials_GUI>() != nullptr; });
	script.add("normal clock", [&](Shooter &) {
		script.ms_per_pass = 16;
		return true;
	});
	script.add("dial up", button(SDL_CONTROLLER_BUTTON_DPAD_UP));
	script.add("dial up again", button(SDL_CONTROLLER_BUTTON_DPAD_UP));
	script.add("next", button(SDL_CONTROLLER_BUTTON_A));
	script.add("dial down", button(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
	script.add("initials picture", [&](Shooter &) {
		camera.request("game_initials");
		return true;
	});
	script.add("keep initials", [&](Shooter &) {
		initials_picture = camera.last;
		return camera.ready();
	});
	script.add("next again", button(SDL_CONTROLLER_BUTTON_A));
	script.add("enter", button(SDL_CONTROLLER_BUTTON_A));
	script.add("table", [](Shooter &) { return top_screen<HighScore_GUI>() != nullptr; });
	script.add("table picture", [&](Shooter &) {
		camera.request("game_high_scores");
		return true;
	});
	script.add("keep table", [&](Shooter &) {
		table_picture = camera.last;
		return camera.ready();
	});
	script.add("back to the title", button(SDL_CONTROLLER_BUTTON_B));
	script.add("title again", [](Shooter &) { return top_screen<Title_GUI>() != nullptr; });
	script.add("close", [](Shooter &) {
		close_window();
		return true;
	});

	Run_Hooks hooks;
	hooks.sdl_started = [] { pad.attach(); };
	hooks.frame_drawn = [&](Shooter &) { camera.frame_drawn(); };
	int final_score = -1;
	hooks.pass_started = [&](Shooter &s) {
		script.pass(s);
		final_score = s.arena.score;
	};
	const int status = run_glimmerfall(hooks);
	pad.detach();

	EXPECT_EQ(script.failure(), "");
	EXPECT_TRUE(script.finished());
	EXPECT_EQ(status, 0);
	EXPECT_TRUE(rumbled);

	// The arena: dark grey walls, the grey ship, the crystal hexagon's cyan-to-white segments,
	// the yellow square enemies, green or red shots, the health crystals top left and the white
	// score top right.
	ASSERT_EQ(arena_picture.w, 1280);
	const test_support::Screenshot &a = arena_picture;
	// The view follows the ship, so how much wall it shows depends on the play: most of what it
	// shows must be drawn.
	EXPECT_GE(a.near(0x404040, 0, 0, 1280, 720, 2), wall_pixels_in_view / 2) << "walls";
	EXPECT_GT(a.near(0xc0c0c0, int(ship.x) - 20, int(ship.y) - 20, int(ship.x) + 20, int(ship.y) + 20, 4), 600) << "ship";
	EXPECT_GT(a.near(0x00ffff, int(crystal.x) - 72, int(crystal.y) - 72, int(crystal.x) + 72, int(crystal.y) + 72, 40) +
				  a.near(0xffffff, int(crystal.x) - 72, int(crystal.y) - 72, int(crystal.x) + 72, int(crystal.y) + 72, 40),
		500) << "crystal";
	EXPECT_GT(a.near(0xc000c0, int(crystal.x) - 144, int(crystal.y) - 144, int(crystal.x) + 144, int(crystal.y) + 144, 8), 3000)
		<< "ring";
	EXPECT_GT(a.near(0xffd800, int(square.x) - 30, int(square.y) - 30, int(square.x) + 30, int(square.y) + 30, 60), 100) << "square";
	EXPECT_GT(a.lit(60, 10, 200, 62), 1500) << "health row";
	EXPECT_GT(a.near(0xffffff, 900, 10, 1210, 62, 30), 300) << "score";
	EXPECT_GE(score_at_picture, 0);

	// The initials screen: three yellow boxes, the second black inside with a yellow letter.
	EXPECT_GT(initials_picture.near(0xffd800, 500, 250, 780, 330, 10), 3000);
	// "Enter your initials" is well inside the window: nothing of it in the outer 64 columns.
	EXPECT_EQ(initials_picture.near(0xffd800, 0, 60, 64, 330, 40), 0) << "heading at the left edge";
	EXPECT_EQ(initials_picture.near(0xffd800, 1216, 60, 1280, 330, 40), 0) << "heading at the right edge";
	// The table: yellow rows.
	EXPECT_GT(table_picture.near(0xffd800, 320, 250, 960, 650, 40), 2000);

	const std::string scores = test_support::read_file(folder / "scores.txt");
	EXPECT_NE(scores.find("C9A=" + std::to_string(final_score) + "\n"), std::string::npos) << scores;
	EXPECT_NE(test_support::read_file(folder / "config.txt").find("music=1"), std::string::npos);
}
