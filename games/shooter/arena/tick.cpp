// One arena tick in its fixed order, with the steps that concern the player's ship, the stars,
// the crystals' drift, the camera trail and the end of the game.
#include "arena/steps.h"
#include "arena/view.h"

#include "core/random.h"

#include <algorithm>
#include <cmath>

namespace glimmerfall {

namespace {

bool deflected(float x, float y)
{
	return std::fabs(x) >= 0.1f || std::fabs(y) >= 0.1f;
}

void read_sticks(Arena &arena)
{
	int16_t axes[4];
	if (!arena.services->read_axes(axes)) {
		return; // the sticks keep what they last held
	}
	arena.stick_1_x = dead_zone(axes[0]);
	arena.stick_1_y = dead_zone(axes[1]);
	arena.stick_2_x = dead_zone(axes[2]);
	arena.stick_2_y = dead_zone(axes[3]);
}

// The right stick fires in the direction it points, every 200 ms at weapon level 0 and every
// 100 ms above; the wait is measured on the clock, not in ticks.
void fire(Tick &tick)
{
	Arena &arena = tick.arena;
	Game &game = tick.game;
	if (tick.now < game.next_shot_time || !deflected(arena.stick_2_x, arena.stick_2_y)) {
		return;
	}
	const bool big = game.weapon_level >= 2;
	if (arena.rumble_enabled) {
		arena.services->rumble(big ? 100 : 50);
	}
	const float a = std::atan2(arena.stick_2_y, arena.stick_2_x);
	arena.bullets.push_back(Bullet{true, game.player_x + std::cos(a) * 0.075f, game.player_y + std::sin(a) * 0.075f,
		game.weapon_level, a});
	tick.play(big ? arena.shot_big : arena.shot_normal);
	game.next_shot_time = tick.now + (game.weapon_level == 0 ? 200 : 100);
}

void keep_player_inside(Game &game)
{
	game.player_x = std::max(game.player_x, 0.15f);
	game.player_x = std::min(game.player_x, game.width - 0.15f);
	game.player_y = std::max(game.player_y, 0.15f);
	game.player_y = std::min(game.player_y, game.height - 0.15f);
}

void record_offset(Arena &arena, zin::util::Size<int> window)
{
	arena.offsets.push_back(calc_offset(arena.game.get(), window));
	while (arena.offsets.size() > 3) {
		arena.offsets.erase(arena.offsets.begin());
	}
}

// Each star flashes white for about one tick at random moments up to 2.5 s apart.
void twinkle(Tick &tick)
{
	for (auto &star : tick.game.stars) {
		if (star.twinkle_end < tick.now) {
			star.colour.r = star.colour.g = star.colour.b = 144;
			star.twinkle_start = tick.now + zin::util::rand(0, 2500);
			star.twinkle_end = star.twinkle_start + 15;
		}
		else if (star.twinkle_start < tick.now) {
			star.colour.r = star.colour.g = star.colour.b = 255;
		}
	}
}

// Crystals, destroyed ones too, bounce off a margin of 0.3 units.
void drift_crystals(Game &game)
{
	for (auto &c : game.crystals) {
		c.x += c.dx;
		c.y += c.dy;
		bounce_inside(game, 0.3f, c.x, c.y, c.dx, c.dy);
	}
}

// The game is lost once no crystal has health left; the arena runs on, but the ship stands still.
void check_end(Tick &tick)
{
	Arena &arena = tick.arena;
	const auto &crystals = tick.game.crystals;
	if (std::any_of(crystals.begin(), crystals.end(), [](const Game::Crystal &c) { return c.health > 0; })) {
		return;
	}
	arena.gameover = true;
	arena.gameover_start = tick.now;
	arena.stick_1_x = arena.stick_1_y = arena.stick_2_x = arena.stick_2_y = 0;
	arena.services->play_music("music/gameover_prerendered.mml");
}

} // namespace

void bounce_inside(const Game &game, float margin, float &x, float &y, float &dx, float &dy)
{
	if (x < margin) {
		x = margin;
		dx = -dx;
	}
	if (y < margin) {
		y = margin;
		dy = -dy;
	}
	if (x > game.width - margin) {
		x = game.width - margin;
		dx = -dx;
	}
	if (y > game.height - margin) {
		y = game.height - margin;
		dy = -dy;
	}
}

float distance(float x1, float y1, float x2, float y2)
{
	return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

float dead_zone(int16_t raw)
{
	const float v = raw < 0 ? raw / 32768.0f : raw / 32767.0f;
	return std::fabs(v) < 0.1f ? 0.0f : v;
}

void game_logic(Arena &arena, const Game_Clock &clock, zin::util::Size<int> window)
{
	if (!arena.game || clock.paused) {
		return;
	}
	Game &game = *arena.game;
	Tick tick{arena, game, clock.get_ticks()};
	if (!arena.gameover) {
		read_sticks(arena);
	}
	game.player_x += arena.stick_1_x * 0.025f;
	game.player_y += arena.stick_1_y * 0.025f;
	move_bullets(tick);
	fire(tick);
	keep_player_inside(game);
	record_offset(arena, window);
	twinkle(tick);
	drift_crystals(game);
	spawn_objects(tick);
	move_powerups(tick);
	move_enemies(tick);
	if (!arena.gameover) {
		check_end(tick);
	}
}

} // namespace glimmerfall
