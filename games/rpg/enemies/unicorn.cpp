// The unicorn (see unicorn.h).
#include "rpg/enemies/unicorn.h"

#include "rpg/fight/battle_game.h"
#include "rpg/shell/globals.h"

#include "audio/mml.h"
#include "core/plinth_state.h"
#include "core/random.h"
#include "gfx/draw_state.h"
#include "gfx/image.h"
#include "gfx/primitives.h"
#include "rpg_framework/globals.h"
#include "widgets/colours.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace bramblet {

namespace {

// Plays an ordinary enemy attack and lays a rainbow over it. start_action records the tick, the
// first target and two new star clusters, then passes the turn to start_attack; continue_action
// twinkles the clusters on each call until attack_done. draw_fore keeps no arc between frames: it
// fits one anew from the current positions and takes fade and growth from the milliseconds since
// attack_start. Everything is computed unmirrored and flipped only while drawing, when inverse_x
// is set.
constexpr int text_unicorn = 251;
const Enemy_Numbers unicorn_numbers{60, 30, 12, 30, 28, "unicorn", 252};
constexpr float pi = std::numbers::pi_v<float>;
constexpr int rainbow_images = 150;
// The arc's radius search moves half a pixel a step: this many steps cover any screen.
constexpr int max_fit_steps = 100000;

} // namespace

Class_Wide<zin::gfx::Image> Enemy_Unicorn::rainbow;

void Enemy_Unicorn::static_start()
{
	rainbow.reset();
}

Enemy_Unicorn::Enemy_Unicorn(Battle_Game &battle) :
	Scripted_Enemy(battle, text_unicorn, 3000, 6000, unicorn_numbers),
	rainbow_sound(std::make_unique<zin::audio::MML>("sfx/rainbow.mml")),
	rainbow_share(rainbow, [] { return new zin::gfx::Image("misc/rainbow.tga"); })
{
	// The list gets a bare pointer while rainbow_sound keeps ownership, so the sound must not be
	// replaced without refilling the list.
	attack_sounds = {rainbow_sound.get()};
}

Enemy_Unicorn::~Enemy_Unicorn() = default;

bool Enemy_Unicorn::start()
{
	Plain_Enemy::start();
	shadow_under({30, 16});
	return true;
}

void Enemy_Unicorn::init_tris(std::vector<Tri> &cluster)
{
	// Its own generator, seeded as the shared one would be with 0: the same twelve stars every
	// time, and the game's random sequence untouched.
	std::mt19937 generator(0);
	auto draw = [&](int low, int high) { return zin::util::internal::scale_to_range(uint32_t(generator()), low, high); };
	cluster.clear();
	for (int i = 0; i < 12; i++) {
		// The order of these six draws is part of the result: swapping two of them, or adding one,
		// changes the stars although the seed stays.
		const int a = draw(0, 8), b = draw(0, 18), c = draw(0, 1000), d = draw(0, 1), e = draw(0, 1000), f = draw(0, 1);
		Tri t;
		t.x = float(a - 4);
		t.y = float(b - 9);
		// Maps 0..1000 to a scale of 1 to 3; a draw of 250 gives 0.25 * 2 + 1 = 1.5.
		t.scale = float(c) / 1000.0f * 2 + 1;
		t.scale_dir = d == 1 ? 1 : -1;
		t.angle = float(e) / 1000.0f * 2 * pi;
		t.angle_dir = f == 1 ? 1 : -1;
		t.colour = zin::plinth::white;
		cluster.push_back(t);
	}
}

void Enemy_Unicorn::update_tris(std::vector<Tri> &cluster)
{
	for (Tri &t : cluster) {
		t.scale += float(t.scale_dir) * 0.05f;
		// The direction is tested together with the limit, and the scale is set exactly to it, so
		// rounding cannot push a star out of range or make it turn back twice. One way takes about
		// 40 calls at 0.05 each.
		if (t.scale_dir < 0 && t.scale <= 1) {
			t.scale = 1;
			t.scale_dir = 1;
		}
		else if (t.scale_dir > 0 && t.scale >= 3) {
			t.scale = 3;
			t.scale_dir = -1;
		}
		t.angle += float(t.angle_dir) * 0.1f;
	}
}

bool Enemy_Unicorn::is_own_action(const trestle::Battle_Game::Turn *turn) const
{
	return turn->type == trestle::Battle_Game::TURN_ACTION;
}

void Enemy_Unicorn::start_action(trestle::Battle_Game::Turn *turn)
{
	attack_start = trestle::Globals::get_ticks();
	rainbow_active = true;
	// Needs a turn with at least one target. The pointer may outlast the fighter, so draw_fore
	// asks battle.holds before using it.
	rainbow_target = turn->targets.front();
	init_tris(start_stars);
	init_tris(head_stars);
	start_attack(turn);
}

bool Enemy_Unicorn::continue_action(trestle::Battle_Game::Turn *turn)
{
	update_tris(start_stars);
	update_tris(head_stars);
	if (attack_done) {
		rainbow_active = false;
		return turn_attack(turn);
	}
	return true;
}

void Enemy_Unicorn::abandon_turn(trestle::Battle_Game::Turn *turn)
{
	// A turn cut short does not reach the branch of continue_action that hides the rainbow, so it
	// is hidden here.
	rainbow_active = false;
	Plain_Enemy::abandon_turn(turn);
}

float Enemy_Unicorn::alpha_at(uint32_t ms)
{
	// Full strength is reached at 750 ms, held until about 1750 ms and gone at about 2000 ms. At
	// 1875 ms p is 1.25, and 1 - 0.0833 / 0.1667 leaves about one half.
	const float p = float(ms) / 1500.0f;
	if (2 * p <= 1) {
		return 2 * p;
	}
	if (p <= 1.1667f) {
		return 1;
	}
	return 1 - std::min(p - 1.1667f, 0.1667f) / 0.1667f;
}

float Enemy_Unicorn::progress_at(uint32_t ms)
{
	return std::min(float(ms) / 1500.0f, 1.0f);
}

float Enemy_Unicorn::Arc::scale_at(float theta) const
{
	// The scale is linear over each quarter turn, and both halves give 1 + k / 2 at three quarters
	// of a turn, so the arc has no step there. It is 1 at the end lying on the centre's height and
	// 1 + k at the opposite one.
	const float half = pi / 2;
	if (start_above) {
		if (theta < 3 * half) {
			return (1 + k) - (k / 2) * ((theta - pi) / half);
		}
		return (1 + k / 2) - (k / 2) * ((theta - 3 * half) / half);
	}
	if (theta < 3 * half) {
		return 1 + (k / 2) * ((theta - pi) / half);
	}
	return (1 + k / 2) + (k / 2) * ((theta - 3 * half) / half);
}

Enemy_Unicorn::Arc Enemy_Unicorn::fit_arc(zin::util::Point<float> s, zin::util::Point<float> e)
{
	Arc arc;
	const float dy = std::fabs(e.y - s.y);
	// First guess for the search: half the width plus a quarter of the height. From (0, 0) to
	// (100, 40) it is 50 + 10 = 60, and the loop below walks down to 55.5, where x is about -0.5
	// and so within a pixel of the start.
	float r = 0.5f * std::fabs(e.x - s.x) + 0.25f * dy;
	// A radius never reaches zero: the search stays defined for coinciding points.
	r = std::max(r, 0.5f);
	float phi = 0;
	if (s.y <= e.y) {
		arc.start_above = true;
		for (int step = 0; step < max_fit_steps; step++) {
			phi = pi + std::atan(dy / r);
			const float x = e.x - r + r * std::cos(phi);
			// Half a pixel of radius moves x by at most about one pixel, less than the two-pixel
			// window accepted here, so the search cannot jump over a fit.
			if (std::fabs(x - s.x) < 1) {
				break;
			}
			r = std::max(0.5f, x > s.x ? r + 0.5f : r - 0.5f);
		}
		arc.cx = e.x - r;
		arc.cy = e.y;
		const float y = e.y + r * std::sin(phi);
		// The height still missing between the circle and the start, measured in radii; scale_at
		// spreads it along the arc. In the example above it is about 7.5 / 55.5 = 0.14.
		arc.k = (y - s.y) / r;
		arc.theta0 = phi + arc.k * pi / 4;
		arc.theta1 = 2 * pi;
	}
	else {
		arc.start_above = false;
		for (int step = 0; step < max_fit_steps; step++) {
			phi = 2 * pi - std::atan(dy / r);
			const float x = s.x + r + r * std::cos(phi);
			if (std::fabs(x - e.x) < 1) {
				break;
			}
			r = std::max(0.5f, x > e.x ? r - 0.5f : r + 0.5f);
		}
		arc.cx = s.x + r;
		arc.cy = s.y;
		const float y = s.y + r * std::sin(phi);
		arc.k = (y - e.y) / r;
		arc.theta0 = pi;
		arc.theta1 = phi - arc.k * pi / 4;
	}
	arc.r = r;
	return arc;
}

void Enemy_Unicorn::draw_tris(const std::vector<Tri> &cluster, zin::util::Point<float> p, float a0, float alpha)
{
	const float w = float(zin::plinth::screen_size.w);
	zin::gfx::enable_depth_test(true);
	zin::gfx::enable_depth_write(true);
	zin::gfx::set_depth_mode(zin::gfx::COMPARE_NOTEQUAL);
	for (const Tri &t : cluster) {
		// Clearing for each star lets stars overlap one another, while COMPARE_NOTEQUAL keeps the
		// second triangle from blending again over pixels the first has covered at the same depth.
		zin::gfx::clear_depth_buffer(1.0f);
		const float phi = std::atan2(t.y, t.x) + a0 + pi / 2;
		const float r = std::sqrt(t.x * t.x + t.y * t.y);
		const zin::util::Point<float> c{p.x + r * std::cos(phi), p.y + r * std::sin(phi)};
		const SDL_Color colour = make_translucent(t.colour, alpha);
		zin::gfx::draw_primitives_start();
		for (int half = 0; half < 2; half++) {
			zin::util::Point<float> corner[3];
			for (int i = 0; i < 3; i++) {
				const float a = t.angle + float(half) * pi + float(i) * 2 * pi / 3;
				corner[i] = {c.x + t.scale * std::cos(a), c.y + t.scale * std::sin(a)};
				if (inverse_x) {
					corner[i].x = w - corner[i].x;
				}
			}
			if (inverse_x) {
				// Mirroring reverses the winding of the corners; swapping two of them restores it.
				std::swap(corner[1], corner[2]);
			}
			zin::gfx::draw_filled_triangle(colour, corner[0], corner[1], corner[2]);
		}
		zin::gfx::draw_primitives_end();
	}
	zin::gfx::enable_depth_test(false);
	zin::gfx::enable_depth_write(false);
	zin::gfx::set_depth_mode(zin::gfx::COMPARE_LESSEQUAL);
}

void Enemy_Unicorn::draw_fore()
{
	Plain_Enemy::draw_fore();
	if (!rainbow_active || rainbow.get() == nullptr || rainbow_target == nullptr || !battle.holds(rainbow_target)) {
		return;
	}
	const int t = zin::plinth::tile_size;
	const zin::util::Point<float> s{position.x + 34, position.y + 8};
	auto *target_player = dynamic_cast<trestle::Battle_Player *>(rainbow_target);
	const zin::util::Point<float> dp = target_player ? target_player->get_draw_pos() : zin::util::Point<float>{0.0f, 0.0f};
	const zin::util::Point<float> e{dp.x + float(t / 2), dp.y + float(t)};
	// Unsigned subtraction gives the right age even when the tick counter has wrapped.
	const uint32_t ms = trestle::Globals::get_ticks() - attack_start;
	const float a = alpha_at(ms);
	const float q = progress_at(ms);
	const Arc arc = fit_arc(s, e);
	const float w = float(zin::plinth::screen_size.w);

	zin::gfx::enable_depth_test(true);
	zin::gfx::enable_depth_write(true);
	zin::gfx::clear_depth_buffer(1.0f);
	// Neighbouring images overlap heavily; with this test a pixel is tinted once per frame, which
	// keeps the translucency even along the arc.
	zin::gfx::set_depth_mode(zin::gfx::COMPARE_NOTEQUAL);
	zin::gfx::Image *image = rainbow.get();
	image->start_batch();
	const zin::util::Point<float> centre{float(image->size.w) / 2, float(image->size.h) / 2};
	const SDL_Color tint = make_translucent(zin::plinth::white, 0.75f * a);
	// At half growth i runs from 0 to 74; at zero growth nothing is drawn. Dividing by
	// rainbow_images - 1 puts the last image exactly on theta1.
	for (int i = 0; float(i) < float(rainbow_images) * q; i++) {
		const float theta = arc.theta0 + (arc.theta1 - arc.theta0) * float(i) / float(rainbow_images - 1);
		zin::util::Point<float> point{arc.cx + arc.r * std::cos(theta), arc.cy + arc.scale_at(theta) * arc.r * std::sin(theta)};
		float rotation = theta - pi / 2;
		if (inverse_x) {
			point.x = w - point.x;
			rotation = -rotation;
		}
		image->draw_tinted_rotated(tint, centre, point, rotation, 0);
	}
	image->end_batch();
	zin::gfx::enable_depth_test(false);
	zin::gfx::enable_depth_write(false);
	zin::gfx::set_depth_mode(zin::gfx::COMPARE_LESSEQUAL);

	const float theta_h = arc.theta0 + (arc.theta1 - arc.theta0) * q;
	// The points go in unmirrored because draw_tris flips the corners itself.
	draw_tris(start_stars, {arc.cx + arc.r * std::cos(arc.theta0), arc.cy + arc.r * std::sin(arc.theta0)}, arc.theta0, a);
	draw_tris(head_stars, {arc.cx + arc.r * std::cos(theta_h), arc.cy + arc.r * std::sin(theta_h)}, theta_h, a);
}

} // namespace bramblet
