// The arena tick: a new game, the game clock, the sticks' dead zone, the ship and its shots, the
// camera trail, stars and crystal drift, and the end of the game in the tick's own order.
#include "arena_fixture.h"

#include "arena/view.h"

#include <cmath>

using namespace glimmerfall;
using namespace glimmerfall_test;

namespace {

class Tick_Order : public Arena_Test {};

} // namespace

TEST(Glimmerfall_Tick, DeadZoneCutsBelowATenthOfEitherHalf)
{
	// Positive values are divided by 32767 and negative ones by 32768, so both ends reach exactly
	// 1: 3277 gives 0.1000092 and -3277 gives -0.1000061. What passes the cut is not rescaled, so
	// the result jumps from 0 to a tenth.
	struct Case {
		int16_t raw;
		float value;
	} cases[] = {
	    {0, 0},           {-3276, 0},           {3276, 0},          {3277, 0.1000092f}, {-3277, -0.1000061f},
	    {32767, 1.0f},    {-32768, -1.0f},      {16384, 0.50001526f},
	};
	for (const auto &c : cases) {
		EXPECT_NEAR(dead_zone(c.raw), c.value, 1e-7) << c.raw;
	}
}

TEST(Glimmerfall_Tick, GameClockStopsWhilePausedAndWrapsAround)
{
	// The tick source is global and must be put back at the end. The checks here are all EXPECT,
	// which carry on after a failure, so the last line is still reached.
	zin::util::internal::tick_source = read_engine_now;
	Game_Clock clock;
	engine_now = 4294967000u; // 296 ms before the engine clock wraps
	EXPECT_EQ(clock.get_ticks(), 4294967000u);
	clock.pause_timers();
	engine_now += 1000; // wraps
	EXPECT_EQ(clock.get_ticks(), 4294967000u);
	clock.unpause_timers();
	// The engine clock now reads 704. Unsigned subtraction still gives the true length of the
	// pause: 704 - 4294967000 is 1000 modulo 2^32.
	EXPECT_EQ(clock.paused_time, 1000u);
	EXPECT_EQ(clock.get_ticks(), 4294967000u);
	engine_now += 500;
	EXPECT_EQ(clock.get_ticks(), 204u) << "game time wraps 296 ms after its start, too";
	clock.reset();
	EXPECT_EQ(clock.get_ticks(), engine_now);
	zin::util::internal::tick_source = nullptr;
}

TEST_F(Tick_Order, ANewGameHasThreeWholeCrystalsInFreshRingsAndNothingElse)
{
	// Leaves 700 ms of paused time on the clock, so that the zero below shows create_game() has
	// reset it.
	clock.pause_timers();
	engine_now += 700;
	clock.unpause_timers();
	create_game(arena, clock);
	Game &game = *arena.game;
	EXPECT_EQ(clock.paused_time, 0u) << "the new game's clock reads the engine's";
	EXPECT_FALSE(clock.paused);
	ASSERT_EQ(game.crystals.size(), 3u);
	// Corners of an equal-sided triangle, 0.5 from the centre at (1.5, 1.5): the second lies at x
	// = 1.5 + 0.5 * cos(30 degrees) = 1.9330127.
	const zin::util::Point<float> at[3] = {{1.5f, 1.0f}, {1.9330127f, 1.75f}, {1.0669873f, 1.75f}};
	for (int i = 0; i < 3; i++) {
		EXPECT_FLOAT_EQ(game.crystals[i].health, 1.0f);
		EXPECT_NEAR(game.crystals[i].x, at[i].x, 1e-6);
		EXPECT_NEAR(game.crystals[i].y, at[i].y, 1e-6);
		EXPECT_EQ(std::fabs(game.crystals[i].dx), 0.005f);
		EXPECT_EQ(std::fabs(game.crystals[i].dy), 0.005f);
		ASSERT_NE(game.crystals[i].barrier, nullptr);
		EXPECT_EQ(game.crystals[i].barrier->size, zin::util::Size<int>(204, 204));
	}
	EXPECT_TRUE(game.enemies.empty());
	EXPECT_TRUE(game.powerups.empty());
	EXPECT_TRUE(arena.bullets.empty());
	EXPECT_FALSE(game.stars.empty());
	EXPECT_EQ(game.player_x, 1.5f);
	EXPECT_EQ(game.weapon_level, 0);
	EXPECT_EQ(arena.score, 0);
	EXPECT_EQ(game.next_spawn_time, now() + 5000);
}

TEST_F(Tick_Order, NothingChangesWithoutAGameOrWhilePaused)
{
	game_logic(arena, clock, {1280, 720});
	EXPECT_EQ(arena.game, nullptr);

	Game &game = quiet_game();
	// Full right, so a tick that did run would move the ship; not even the camera trail may grow
	// during the pause.
	services.axes[0] = 32767;
	clock.pause_timers();
	ticks(10);
	EXPECT_EQ(game.player_x, 1.5f);
	EXPECT_TRUE(arena.offsets.empty());
	clock.unpause_timers();
	tick();
	EXPECT_GT(game.player_x, 1.5f);
}

TEST_F(Tick_Order, TheLeftStickSteersTheShipInsideTheWalls)
{
	Game &game = quiet_game();
	services.axes[0] = 32767;
	services.axes[1] = -32768;
	tick();
	EXPECT_FLOAT_EQ(game.player_x, 1.525f);
	EXPECT_FLOAT_EQ(game.player_y, 1.475f);
	// At 0.025 a tick the ship needs 53 more ticks to reach the walls; the rest show that it is
	// held there.
	ticks(200);
	EXPECT_FLOAT_EQ(game.player_x, 2.85f);
	EXPECT_FLOAT_EQ(game.player_y, 0.15f);
	services.connected = false; // the sticks keep what they last held
	tick();
	EXPECT_FLOAT_EQ(game.player_x, 2.85f);
	services.axes[0] = -32768;
	services.axes[1] = 32767;
	services.connected = true;
	ticks(200);
	EXPECT_FLOAT_EQ(game.player_x, 0.15f);
	EXPECT_FLOAT_EQ(game.player_y, 2.85f);
}

TEST_F(Tick_Order, TheRightStickFiresOnTheClockNotOnTicks)
{
	struct Case {
		int level;
		uint32_t gap;
		unsigned rumble;
	} cases[] = {{0, 200, 50}, {1, 100, 50}, {2, 100, 100}};
	for (const auto &c : cases) {
		Game &game = still_crystals({});
		game.weapon_level = c.level;
		services.axes[2] = 0;
		services.axes[3] = 32767; // straight down
		services.rumbles.clear();
		Recording_Sound &sound = c.level == 2 ? shot_big : shot_normal;
		std::vector<uint32_t> shots;
		for (int i = 0; i < 60; i++) {
			const int before = sound.plays;
			tick();
			if (sound.plays > before) {
				shots.push_back(now());
			}
			if (i == 0) {
				ASSERT_EQ(arena.bullets.size(), 1u);
				const Bullet &b = arena.bullets[0];
				EXPECT_TRUE(b.from_player);
				EXPECT_EQ(b.power, c.level);
				EXPECT_NEAR(b.angle, 1.5707964f, 1e-6);
			}
		}
		ASSERT_GE(shots.size(), 3u) << "level " << c.level;
		EXPECT_EQ(shots[0], 100016u) << "the first tick";
		for (size_t i = 1; i < shots.size(); i++) {
			// A shot waits for the first tick at least the gap after the last one: 200 ms become
			// 13 ticks or 208 ms, 100 ms become 7 ticks or 112 ms.
			EXPECT_GE(shots[i] - shots[i - 1], c.gap);
			EXPECT_LT(shots[i] - shots[i - 1], c.gap + 16);
		}
		EXPECT_EQ(services.rumbles, std::vector<unsigned>(shots.size(), c.rumble));
		EXPECT_EQ(shot_big.plays + shot_normal.plays, int(shots.size()));
		// These counts outlive the game, as do the bullets. The clock must go back too, since the
		// next level expects its first shot at 100016.
		shot_big.plays = shot_normal.plays = 0;
		free_game(arena);
		arena.bullets.clear();
		engine_now = 100000;
	}
}

TEST_F(Tick_Order, AShotStartsAheadOfTheShipAndRumbleFollowsTheSetting)
{
	Game &game = quiet_game();
	arena.rumble_enabled = false;
	services.axes[2] = -32768; // left
	tick();
	ASSERT_EQ(arena.bullets.size(), 1u);
	EXPECT_NEAR(arena.bullets[0].x, game.player_x - 0.075f, 1e-6) << "it first moves in the next tick";
	EXPECT_NEAR(arena.bullets[0].y, game.player_y, 1e-6);
	EXPECT_TRUE(services.rumbles.empty());
	services.axes[2] = 3276; // inside the dead zone
	// 320 ms, longer than the 200 ms gap, so a stick value that counted would have fired again.
	ticks(20);
	EXPECT_LE(arena.bullets.size(), 1u);
}

TEST_F(Tick_Order, TheCameraTrailKeepsTheLastThreeOffsets)
{
	Game &game = quiet_game();
	services.axes[0] = 32767;
	for (int i = 0; i < 5; i++) {
		tick();
		EXPECT_EQ(arena.offsets.size(), std::min(i + 1, 3));
	}
	EXPECT_EQ(arena.offsets.back(), calc_offset(&game, {1280, 720}));
	// The first and last of three offsets are two ticks apart: 2 * 0.025 units at 720 pixels a
	// unit, 36 pixels.
	EXPECT_NEAR(arena.offsets.back().x - arena.offsets.front().x, 2 * 0.025f * 720, 1e-3);
}

TEST_F(Tick_Order, StarsFlashWhiteForAboutOneTick)
{
	Game &game = quiet_game();
	game.stars.resize(1);
	Game::Star &star = game.stars[0];
	// The flash lasts from +40 to +55 ms. That is shorter than a tick, so at most one tick can
	// fall into it, here the one at +48.
	star.twinkle_start = now() + 40;
	star.twinkle_end = star.twinkle_start + 15;
	std::vector<int> shades;
	for (int i = 0; i < 6; i++) {
		tick();
		shades.push_back(star.colour.r);
	}
	// Ticks at +16, +32, +48 (past the start: white), +64 (past the end: dim and a new flash).
	EXPECT_EQ(shades, (std::vector<int>{144, 144, 255, 144, 144, 144}));
	// The new flash was drawn in the tick at +64, 32 ms before the last tick at +96.
	EXPECT_GE(star.twinkle_start, now() - 32);
	EXPECT_LE(star.twinkle_start, now() - 32 + 2500);
	EXPECT_EQ(star.twinkle_end, star.twinkle_start + 15);
	EXPECT_EQ(star.colour.a, 255);
}

TEST_F(Tick_Order, CrystalsBounceOffAMarginOfThreeTenths)
{
	Game &game = quiet_game();
	struct Case {
		float x, y, dx, dy;
		float to_x, to_y, to_dx, to_dy;
	} cases[] = {
	    {0.302f, 1.0f, -0.005f, 0.005f, 0.3f, 1.005f, 0.005f, 0.005f},
	    {1.0f, 0.301f, 0.005f, -0.005f, 1.005f, 0.3f, 0.005f, 0.005f},
	    {2.699f, 2.698f, 0.005f, 0.005f, 2.7f, 2.7f, -0.005f, -0.005f},
	    {1.0f, 1.0f, 0.005f, -0.005f, 1.005f, 0.995f, 0.005f, -0.005f},
	};
	for (int i = 0; i < 3; i++) {
		game.crystals[i].health = 0; // destroyed crystals drift too
	}
	for (const auto &c : cases) {
		Game::Crystal &crystal = game.crystals[0];
		crystal.x = c.x;
		crystal.y = c.y;
		crystal.dx = c.dx;
		crystal.dy = c.dy;
		// No crystal has health left, which would count as a loss in this tick; with the flag
		// already set there is no new loss to handle.
		arena.gameover = true;
		tick();
		// The third case meets both margins at once: 2.699 + 0.005 = 2.704 is set back to 2.7, and
		// each axis turns by itself.
		EXPECT_FLOAT_EQ(crystal.x, c.to_x);
		EXPECT_FLOAT_EQ(crystal.y, c.to_y);
		EXPECT_EQ(crystal.dx, c.to_dx);
		EXPECT_EQ(crystal.dy, c.to_dy);
	}
}

TEST_F(Tick_Order, TheGameIsLostWhenNoCrystalHasHealthLeft)
{
	Game &game = quiet_game();
	services.axes[0] = 32767;
	services.axes[2] = 32767;
	game.crystals[0].health = 0.001f;
	game.crystals[1].health = 0;
	game.crystals[2].health = -0.5f;
	tick();
	EXPECT_FALSE(arena.gameover);
	game.crystals[0].health = 0;
	tick();
	ASSERT_TRUE(arena.gameover);
	EXPECT_EQ(arena.gameover_start, now());
	EXPECT_EQ(services.music, std::vector<std::string>{"music/gameover_prerendered.mml"});
	EXPECT_EQ(arena.stick_1_x, 0);
	EXPECT_EQ(arena.stick_2_x, 0);

	// The arena runs on, but the ship stands still, fires nothing and collects nothing.
	const float x = game.player_x;
	const int shots = shot_normal.plays;
	// Right under the ship. 100 ticks are 1.6 s, far below the 30 s a pickup lasts, so its
	// disappearance could only mean it was collected.
	add_powerup(Game::WEAPON, x, game.player_y);
	ticks(100);
	EXPECT_EQ(game.player_x, x);
	EXPECT_EQ(shot_normal.plays, shots);
	EXPECT_EQ(game.powerups.size(), 1u);
	EXPECT_EQ(game.weapon_level, 0);
	EXPECT_EQ(services.music.size(), 1u) << "the loss is noticed once";
}

TEST_F(Tick_Order, AHealCollectedInTheSameTickSavesTheLastCrystal)
{
	// Both passes aim the same shot at the last living crystal; the heal is the difference that
	// decides whether the game is lost.
	for (bool heal : {false, true}) {
		SCOPED_TRACE(heal ? "with a heal" : "without");
		Game &game = still_crystals({{1.5f, 1.5f}});
		game.crystals[0].health = 0.01f;
		game.crystals[1].health = 0;
		game.crystals[2].health = 0;
		// An enemy's bullet already inside the ring, about to strike the crystal in step 4.
		fire(1.5f, 1.4f, 1.5707964f, false);
		if (heal) {
			add_powerup(Game::HEAL, game.player_x + 1, game.player_y);
			game.player_x += 1; // parked on the pickup, away from the crystal
		}
		tick();
		EXPECT_LE(game.crystals[0].health, heal ? 1.0f : 0.0f);
		EXPECT_EQ(arena.gameover, !heal);
		if (heal) {
			// The heal may go to another crystal than the one struck, so the best of the three is
			// what counts.
			EXPECT_GT(std::max({game.crystals[0].health, game.crystals[1].health, game.crystals[2].health}), 0.0f);
			EXPECT_EQ(arena.score, 500);
		}
		free_game(arena);
		arena.gameover = false;
		arena.score = 0;
	}
}
