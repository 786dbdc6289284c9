// Bullets in flight and what they hit. Bullets are fast (0.05 units a tick) and the rings thin,
// so each bullet moves in 100 sub-steps a tick and is tested after each. A bullet can hit one ring
// or crystal and one square per sub-step, but may erode several diamonds in the same one; enemy
// bullets pass through enemies and the ship.
#include "arena/shapes.h"
#include "arena/steps.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace glimmerfall {

namespace {

constexpr int sub_steps = 100;

// The pixel a bullet lies on within a shape whose top-left corner is at (left, top) and which
// spans `extent` units, when it lies inside that box widened by r on every side.
bool pixel_in_box(const Bullet &b, float left, float top, float extent, float r, int &px, int &py)
{
	const float rx = b.x - left;
	const float ry = b.y - top;
	if (rx < -r || rx > extent + r || ry < -r || ry > extent + r) {
		return false;
	}
	px = static_cast<int>(rx * pixels_per_unit);
	py = static_cast<int>(ry * pixels_per_unit);
	return true;
}

// The first crystal whose ring or body the bullet meets, in list order.
bool hit_crystals(Tick &tick, const Bullet &b, float r)
{
	const zin::util::Size<int> ring(ring_size, ring_size);
	for (auto &c : tick.game.crystals) {
		int px, py;
		if (pixel_in_box(b, c.x - 0.2f, c.y - 0.2f, 0.4f, r, px, py) &&
			touches(c.barrier_pixels.get(), ring, px, py, ring_colour)) {
			damage(tick.game, c, px, py);
			c.barrier = barrier_image(tick.arena, c.barrier_pixels.get(), ring);
			tick.add_impact(b.x, b.y, b.power, b.from_player);
			tick.play(tick.arena.explosion_small);
			return true;
		}
		if (distance(c.x, c.y, b.x, b.y) <= 0.075f) {
			tick.add_impact(b.x, b.y, b.power, b.from_player);
			tick.play(tick.arena.explosion_small);
			c.health -= b.power > 1 ? 0.033333335f : 0.016666668f;
			return true;
		}
	}
	return false;
}

// A diamond's box: half its side from its centre (slightly more than its pixels cover).
float diamond_half(const Game::Enemy &e)
{
	return e.type == 5 ? 0.07071068f : 0.10606602f;
}

// The diamond pixel a bullet touches, found by the 5 x 5 test inside the diamond's widened box.
bool touches_diamond(const Game::Enemy &e, const Bullet &b, float r, int &px, int &py)
{
	const float half = diamond_half(e);
	return pixel_in_box(b, e.x - half, e.y - half, 2 * half, r, px, py) &&
		touches(e.barrier_pixels.get(), barrier_size(e), px, py, diamond_colour);
}

Game::Enemy_Square *touched_square(Game::Enemy &e, const Bullet &b)
{
	for (auto &s : e.squares) {
		if (!s.dead && distance(s.x, s.y, b.x, b.y) < 0.05f) {
			return &s;
		}
	}
	return nullptr;
}

// Whether the bullet touches the enemy where it is now; changes nothing.
bool touches_enemy(Game::Enemy &e, const Bullet &b, float r)
{
	int px, py;
	return is_diamond(e) ? touches_diamond(e, b, r, px, py) : touched_square(e, b) != nullptr;
}

// A player's bullet against the enemies in list order from `first`; `hit` carries what this
// sub-step hit already. Diamonds are eroded and go when no barrier pixel is left; squares die, and
// the first enemy of squares reached after any hit ends the test.
void hit_enemies(Tick &tick, const Bullet &b, float r, bool &hit, size_t first)
{
	auto &enemies = tick.game.enemies;
	for (size_t i = first; i < enemies.size();) {
		Game::Enemy &e = enemies[i];
		if (is_diamond(e)) {
			const zin::util::Size<int> size = barrier_size(e);
			int px, py;
			if (touches_diamond(e, b, r, px, py)) {
				enemy_damage(tick.game, e, px, py);
				e.barrier = barrier_image(tick.arena, e.barrier_pixels.get(), size);
				tick.add_impact(b.x, b.y, b.power, b.from_player);
				tick.play(tick.arena.explosion_small);
				hit = true;
			}
			if (hit && !has_barrier_left(e.barrier_pixels.get(), size)) {
				enemies.erase(enemies.begin() + i);
				continue;
			}
			i++;
			continue;
		}
		if (Game::Enemy_Square *s = touched_square(e, b)) {
			tick.add_impact(b.x, b.y, 0, b.from_player);
			tick.play(tick.arena.explosion_small);
			s->dead = true;
			tick.arena.score += 100;
			hit = true;
		}
		if (hit) {
			if (std::all_of(e.squares.begin(), e.squares.end(), [](const Game::Enemy_Square &s) { return s.dead; })) {
				enemies.erase(enemies.begin() + i);
			}
			return;
		}
		i++;
	}
}

// The enemies a bullet flying from `from` to `to` this tick could touch on the way, in list order:
// those with a live square within reach of the path's box, and diamonds whose widened box meets it.
// Enemies stand still while bullets fly, so testing only these finds every hit the whole list
// would; an enemy left out could only have ended a test that a hit had already settled.
void reachable_enemies(const Game &game, zin::util::Point<float> from, zin::util::Point<float> to, float r,
	std::vector<size_t> &out)
{
	constexpr float slack = 0.001f; // for rounding in the sub-steps
	const float x1 = std::min(from.x, to.x), x2 = std::max(from.x, to.x);
	const float y1 = std::min(from.y, to.y), y2 = std::max(from.y, to.y);
	auto near = [&](float x, float y, float reach) {
		return x >= x1 - reach && x <= x2 + reach && y >= y1 - reach && y <= y2 + reach;
	};
	out.clear();
	for (size_t i = 0; i < game.enemies.size(); i++) {
		const Game::Enemy &e = game.enemies[i];
		bool reachable;
		if (is_diamond(e)) {
			reachable = near(e.x, e.y, diamond_half(e) + r + slack);
		}
		else {
			reachable = std::any_of(e.squares.begin(), e.squares.end(),
				[&](const Game::Enemy_Square &s) { return !s.dead && near(s.x, s.y, 0.05f + slack); });
		}
		if (reachable) {
			out.push_back(i);
		}
	}
}

// Moves one bullet through its sub-steps; true when it hit something. `reachable` is scratch space.
bool fly(Tick &tick, Bullet &b, float r, std::vector<size_t> &reachable)
{
	// The same increment every sub-step, as the angle does not change.
	const double step_x = std::cos(b.angle) * 0.05 / sub_steps;
	const double step_y = std::sin(b.angle) * 0.05 / sub_steps;
	if (b.from_player) {
		const zin::util::Point<float> to(static_cast<float>(b.x + step_x * sub_steps),
			static_cast<float>(b.y + step_y * sub_steps));
		reachable_enemies(tick.game, {b.x, b.y}, to, r, reachable);
	}
	for (int i = 0; i < sub_steps; i++) {
		b.x = static_cast<float>(b.x + step_x);
		b.y = static_cast<float>(b.y + step_y);
		bool hit = hit_crystals(tick, b, r);
		if (b.from_player) {
			if (hit) {
				hit_enemies(tick, b, r, hit, 0);
			}
			else {
				// Until the first touch the whole list would change nothing; from there on it runs
				// in full. Enemies only go after a hit, which ends the flight.
				for (size_t e : reachable) {
					if (touches_enemy(tick.game.enemies[e], b, r)) {
						hit_enemies(tick, b, r, hit, e);
						break;
					}
				}
			}
		}
		if (hit) {
			return true;
		}
	}
	return false;
}

} // namespace

void move_bullets(Tick &tick)
{
	const float r = hit_radius(tick.game);
	const float right = tick.game.width + 0.1f;
	const float bottom = tick.game.height + 0.1f;
	auto &bullets = tick.arena.bullets;
	std::vector<size_t> reachable;
	size_t kept = 0;
	for (size_t i = 0; i < bullets.size(); i++) {
		Bullet b = bullets[i];
		if (fly(tick, b, r, reachable) || b.x < -0.1f || b.y < -0.1f || b.x > right || b.y > bottom) {
			continue;
		}
		bullets[kept++] = b;
	}
	bullets.resize(kept);
}

} // namespace glimmerfall
