// The six enemy types: which one a new enemy gets, its glide in from the border, its wander along
// random waypoints and its shots. Enemies never touch the crystals or the ship; they harm only
// through their bullets, and they leave only by being shot or bombed.
//
//   type 1  one square, waypoints, a diagonal shot every 2.5 to 5 s, turned with time
//   type 2  one square, waypoints, a one-second burst at each (a shot every 100 ms, a quarter turn apart)
//   type 3  one square, vertical and horizontal legs in turn, one shot along each new leg
//   type 4  four squares circling a centre that follows waypoints, each shooting on its own
//   type 5  small diamond, waypoints, a shot every 1 to 2 s right, down, left or up
//   type 6  large diamond, waypoints, a shot every 1 to 2 s turned with time
#include "arena/shapes.h"
#include "arena/steps.h"

#include "core/random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace glimmerfall {

namespace {

constexpr double pi = std::numbers::pi;
constexpr double path_speed = 0.005;
// Enemy bullets start this far from the shooting piece.
constexpr double muzzle = 0.10606602 * 1.05;

// Spawn codes 0 to 5; codes 4 and 5 are the diamonds, given only one chance in ten each.
int draw_type(const Arena &arena)
{
	int code = zin::util::rand(arena.start_enemy, arena.end_enemy);
	if (code == 4 && zin::util::rand(0, 9) == 0) {
		return 5;
	}
	if (code == 5 && zin::util::rand(0, 9) == 0) {
		return 6;
	}
	while (code == 4 || code == 5) {
		code = zin::util::rand(arena.start_enemy, arena.end_enemy);
	}
	constexpr int types[4] = {3, 1, 2, 4};
	return types[code];
}

// A random point at least 0.25 units inside the walls; type 3 keeps the previous point's x and y
// in turn, so its legs are vertical and horizontal by turns, the first one vertical.
zin::util::Point<float> next_waypoint(const Game &game, Game::Enemy &e, zin::util::Point<float> previous)
{
	zin::util::Point<float> p;
	p.x = zin::util::rand(0, 1000) / 1000.0f * (game.width - 0.5f) + 0.25f;
	p.y = zin::util::rand(0, 1000) / 1000.0f * (game.height - 0.5f) + 0.25f;
	if (e.type == 3) {
		if (e.leg_count % 2 == 0) {
			p.x = previous.x;
		}
		else {
			p.y = previous.y;
		}
		e.leg_count++;
	}
	return p;
}

int steps_between(zin::util::Point<float> a, zin::util::Point<float> b)
{
	return static_cast<int>(std::hypot(double(b.x) - a.x, double(b.y) - a.y) / path_speed);
}

double heading(const Game::Enemy_Square &s)
{
	const auto &from = s.waypoints[0];
	const auto &to = s.waypoints[1];
	return std::atan2(double(to.y) - from.y, double(to.x) - from.x);
}

void fire(Tick &tick, const Game::Enemy_Square &s, double direction)
{
	tick.arena.bullets.push_back(Bullet{false, static_cast<float>(s.x + std::cos(direction) * muzzle),
		static_cast<float>(s.y + std::sin(direction) * muzzle), 0, static_cast<float>(direction)});
	tick.play(tick.arena.shot_normal);
}

// Square `index` shoots when its time has come; every pattern but type 5's turns once every 2.5 s.
void shoot(Tick &tick, Game::Enemy &e, size_t index)
{
	Game::Enemy_Square &s = e.squares[index];
	if (!(tick.now > s.next_shot_time)) {
		return;
	}
	double base;
	switch (e.type) {
	case 2:
		if (!s.firing) {
			return;
		}
		if (tick.now - s.burst_start > 1000) {
			s.firing = false; // this shot is the burst's last
		}
		s.next_shot_time = tick.now + 100;
		base = s.shot_angle - 0.39269909;
		s.shot_angle -= static_cast<float>(pi / 2);
		break;
	case 1:
		s.next_shot_time = tick.now + zin::util::rand(2500, 5000);
		base = -0.7853982 - zin::util::rand(0, 3) * (pi / 2);
		break;
	case 4:
		base = e.angle - 0.39269909 + 2 * pi * index / e.squares.size();
		s.next_shot_time = tick.now + zin::util::rand(2500, 5000);
		break;
	case 5:
	case 6:
		s.next_shot_time = tick.now + zin::util::rand(1000, 2000);
		base = -0.39269909;
		break;
	default:
		return;
	}
	const double direction = e.type == 5 ? zin::util::rand(0, 3) * 0.25 * 2 * pi : base + tick.now / -2500.0 * 2 * pi;
	fire(tick, s, direction);
}

// Glides in at the slot's entry speed; on arrival the square draws its first waypoints. Answers
// true when a formation has just opened, whose new squares wait for the next tick.
bool enter(Tick &tick, Game::Enemy &e, Game::Enemy_Square &s)
{
	Game &game = tick.game;
	s.x += s.dx;
	s.y += s.dy;
	const bool arrived = arrive(e.edge_position, game.width, game.height, s.x, s.y);
	e.x = s.x;
	e.y = s.y;
	if (!arrived) {
		return false;
	}
	s.entering = false;
	s.next_shot_time = tick.now + (is_diamond(e) ? zin::util::rand(1000, 2000) : zin::util::rand(2500, 5000));
	s.path_x = s.x;
	s.path_y = s.y;
	s.waypoints.assign(1, zin::util::Point<float>(s.x, s.y));
	for (int i = 0; i < 3; i++) {
		s.waypoints.push_back(next_waypoint(game, e, s.waypoints.back()));
	}
	s.steps = steps_between(s.waypoints[0], s.waypoints[1]);
	if (e.type == 4) {
		const Game::Enemy_Square copy = s;
		e.squares.insert(e.squares.end(), 3, copy);
		e.spawn_time = tick.now;
		return true;
	}
	return false;
}

void follow_path(Game::Enemy &e, Game::Enemy_Square &s)
{
	const double h = heading(s);
	s.x = s.path_x = static_cast<float>(s.path_x + std::cos(h) * path_speed);
	s.y = s.path_y = static_cast<float>(s.path_y + std::sin(h) * path_speed);
	e.x = s.x;
	e.y = s.y;
}

// The leader carries the formation's centre along the path and sets every square on the ring,
// which opens to 0.1 units within a second and turns counter-clockwise once in 5 s.
void lead_formation(Tick &tick, Game::Enemy &e, Game::Enemy_Square &leader)
{
	e.angle = static_cast<float>(tick.now / -5000.0 * 2 * pi);
	const double h = heading(leader);
	leader.path_x = static_cast<float>(leader.path_x + std::cos(h) * path_speed);
	leader.path_y = static_cast<float>(leader.path_y + std::sin(h) * path_speed);
	e.x = leader.path_x;
	e.y = leader.path_y;
	const double t = std::min((tick.now - e.spawn_time) / 1000.0, 1.0);
	const size_t n = e.squares.size();
	for (size_t k = 0; k < n; k++) {
		const double a = k * 2 * pi / n + e.angle;
		e.squares[k].x = static_cast<float>(e.x + std::cos(a) * t * 0.1);
		e.squares[k].y = static_cast<float>(e.y + std::sin(a) * t * 0.1);
	}
}

// The leading square counts down to its next waypoint; there it draws one more, and type 2
// starts a burst while type 3 shoots along its new leg.
void count_down(Tick &tick, Game::Enemy &e, Game::Enemy_Square &s)
{
	if (--s.steps > 0) {
		if (e.type != 3) {
			shoot(tick, e, 0);
		}
		return;
	}
	s.waypoints.push_back(next_waypoint(tick.game, e, s.waypoints.back()));
	s.waypoints.erase(s.waypoints.begin());
	s.waypoints[0] = zin::util::Point<float>(s.path_x, s.path_y);
	s.steps = steps_between(s.waypoints[0], s.waypoints[1]);
	if (e.type == 3) {
		const auto &to = s.waypoints[1];
		fire(tick, s, std::atan2(double(to.y) - s.path_y, double(to.x) - s.path_x));
		return;
	}
	if (e.type == 2) {
		s.firing = true;
		s.burst_start = tick.now;
		s.next_shot_time = tick.now + 100;
	}
	shoot(tick, e, 0);
}

} // namespace

void create_enemy(Tick &tick, int slot)
{
	const Slot_Entry entry = slot_entry(slot, tick.game.width, tick.game.height);
	Game::Enemy_Square s;
	s.entering = true;
	s.x = s.path_x = entry.start.x;
	s.y = s.path_y = entry.start.y;
	s.dx = entry.velocity.x;
	s.dy = entry.velocity.y;

	Game::Enemy e;
	e.type = draw_type(tick.arena);
	e.edge_position = slot;
	e.squares.push_back(s);
	e.x = entry.start.x;
	e.y = entry.start.y;
	e.spawn_time = tick.now;
	if (const int n = diamond_size(e.type)) {
		e.barrier_pixels = make_diamond_pixels(n);
		e.barrier = barrier_image(tick.arena, e.barrier_pixels.get(), zin::util::Size<int>(n, n));
	}
	tick.game.enemies.push_back(std::move(e));
}

// Dead squares are visited too: a formation's dead piece goes on circling and shooting, unseen.
void move_enemies(Tick &tick)
{
	for (auto &e : tick.game.enemies) {
		for (size_t i = 0; i < e.squares.size(); i++) {
			Game::Enemy_Square &s = e.squares[i];
			if (s.entering) {
				if (enter(tick, e, s)) {
					break;
				}
				continue; // no square moves or shoots in the tick it arrives
			}
			if ((e.type == 2 && s.firing) || (e.type == 4 && i > 0)) {
				shoot(tick, e, i);
				continue;
			}
			if (e.type == 4) {
				lead_formation(tick, e, s);
			}
			else {
				follow_path(e, s);
			}
			count_down(tick, e, s);
		}
	}
}

} // namespace glimmerfall
