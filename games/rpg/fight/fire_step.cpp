// The fire stream step (see fire_step.h).
#include "rpg/fight/fire_step.h"

#include "rpg/fight/battle_game.h"
#include "rpg/fight/special_number.h"
#include "rpg/shell/globals.h"

#include "content/sprite.h"
#include "core/plinth_state.h"
#include "core/random.h"
#include "gfx/image.h"
#include "gfx/present.h"
#include "gfx/projection.h"
#include "rpg_framework/battle_entity.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/services.h"
#include "widgets/colours.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bramblet {

namespace {

// Simulates and draws a stream of fire whose head flies from a start to an end point and strikes
// the target on arrival. The particles are made once in the constructor and kept in a pool; `aim`
// sets the path and dry-runs the flight to decide how many the stream uses. Each `run` then moves
// the head, ages the live particles and takes new ones from the pool, until the count is used up
// and the last has died. `draw_fire` derives place and colour from each particle's progress, which
// goes from 0 to 1.
constexpr float pi = std::numbers::pi_v<float>;
constexpr int history_length = 25;
constexpr int burst_per_tick = 25;
constexpr uint32_t fade_in_ms = 500, fade_out_ms = 350;

// The particles draw from the fight's numbers, not the looks': their speeds decide when the fire
// arrives and ends, and a fire draws for a fixed count of them when it is made.
float unit()
{
	return float(zin::util::rand(0, 1000)) / 1000.0f;
}

} // namespace

Fire_Step::Fire_Step(Battle_Game &battle, zin::util::Point<int> start, trestle::Battle_Entity *target,
	SDL_Color colour1, SDL_Color colour2, SDL_Color colour3, trestle::Task *task, bool fireball,
	trestle::Battle_Entity *attacker) :
	trestle::Step(task),
	start(start),
	wobble_period(zin::util::rand(0, 5)),
	start_angle(pi / 2),
	angle(pi / 2),
	end{float(start.x), float(start.y)},
	emitter{float(start.x), float(start.y)},
	history(history_length, pi / 2),
	created(trestle::Globals::get_ticks()),
	battle(battle),
	target(target),
	attacker(attacker),
	colour1(colour1),
	colour2(colour2),
	colour3(colour3),
	fireball(fireball)
{
	// The ramp has 5 + 15 + 10 = 30 entries: plain `colour1`, then mixes of it with `colour2`,
	// then mixes of `colour2` with `colour3`. Particles move up it as they age.
	for (int i = 0; i < 5; i++) {
		colours.push_back(colour1);
	}
	for (int i = 0; i < 15; i++) {
		colours.push_back(blend_colours(colour2, colour1, float(i) / 15.0f));
	}
	for (int i = 0; i < 10; i++) {
		colours.push_back(blend_colours(colour3, colour2, float(i) / 10.0f));
	}
	for (int i = 0; i < pool_size; i++) {
		add_fire_particle();
	}
	// `add_fire_particle` appends to `live`, so the finished batch is moved over to the pool. The
	// `clear` makes sure `live` is empty after the move, and both counters go back so the stream
	// starts from the first particle.
	pool = std::move(live);
	live.clear();
	added = 0;
	pool_cursor = 0;
}

void Fire_Step::add_fire_particle()
{
	if (added >= total) {
		return;
	}
	if (wobble_period <= 0) {
		wobble_direction = 0;
	}
	else if (added % std::max(1, total / wobble_period) == 0) {
		// The sideways drift changes direction in stretches: with a total of 1000 and a period of
		// 4, a new one of -1, 0 or 1 is drawn every 250 particles. The `max` keeps the divisor
		// above 0 when the total is smaller than the period.
		wobble_direction = zin::util::rand(0, 2) - 1;
	}
	added++;
	Fire_Particle p;
	p.size = float(zin::util::rand(max_size / 2, max_size));
	p.phase = unit() * 2 * pi;
	p.wave_amount = unit();
	// Progress per tick, so a higher logic rate gives smaller steps and the same life in seconds.
	// Bigger particles live longer: at 60 ticks a second, size 4 and a middle roll, 27.5 / 60 / 4
	// is about 0.115, or 9 ticks.
	p.speed = (unit() * 25 + 15) / float(std::max(1, zin::plinth::logic_rate)) / p.size;
	p.wave_frequency = (1 - p.wave_amount) * 7;
	const float v = unit();
	const float u = unit();
	// The square pulls the mix towards 0, so the stream is denser on one side of its width than on
	// the other.
	p.lateral = (u * 0.5f + v * v * 0.5f) * float(spread);
	p.lateral_at_birth = p.lateral;
	p.colour_start = unit() * 0.2f;
	p.drift = unit() * float(wobble_direction) * 0.1f;
	live.push_back(p);
}

void Fire_Step::add_from_bucket()
{
	if (added >= total) {
		return;
	}
	if (pool_cursor >= pool.size()) {
		// The pool is spent: the stream uses what it has had.
		total = added;
		return;
	}
	live.push_back(pool[pool_cursor++]);
	added++;
}

void Fire_Step::set_start_pos(zin::util::Point<float> p)
{
	start = {int(p.x), int(p.y)};
	emitter[0] = float(start.x);
	emitter[1] = float(start.y);
	path_set = true;
}

void Fire_Step::set_end_pos(zin::util::Point<float> p)
{
	end[0] = p.x;
	end[1] = p.y;
	path_set = true;
}

void Fire_Step::aim(zin::util::Point<float> from, zin::util::Point<float> to)
{
	set_start_pos(from);
	set_end_pos(to);
	// The path has to be complete before the count is taken, because the dry run flies from
	// `emitter` to `end`.
	set_start_angle(std::atan2(to.y - from.y, to.x - from.x));
	set_total_particles();
}

void Fire_Step::set_start_angle(float a)
{
	start_angle = angle = a;
	// Filling the whole history with one angle makes the stream straight from the first frame;
	// otherwise older particles would still trail along the previous direction.
	history.assign(history_length, a);
	path_set = true;
}

bool Fire_Step::move_head(float pos[2], const float target_pos[2], float speed)
{
	const float dx = target_pos[0] - pos[0];
	const float dy = target_pos[1] - pos[1];
	// Snaps to the target when the step would reach or pass it, so the head cannot overshoot and
	// circle: with 3 pixels left and a speed of 5 it lands exactly and reports arrival.
	if (speed >= std::sqrt(dx * dx + dy * dy)) {
		pos[0] = target_pos[0];
		pos[1] = target_pos[1];
		return true;
	}
	const float a = std::atan2(dy, dx);
	pos[0] += std::cos(a) * speed;
	pos[1] += std::sin(a) * speed;
	return false;
}

int Fire_Step::age_particles(float rate)
{
	int died = 0;
	for (size_t i = 0; i < live.size();) {
		live[i].progress += live[i].speed * rate;
		live[i].lateral += live[i].drift;
		if (live[i].progress >= 1) {
			// The next particle slides into this index, so `i` advances only when nothing was
			// erased.
			live.erase(live.begin() + long(i));
			died++;
		}
		else {
			i++;
		}
	}
	return died;
}

// While a burst is pending, up to 25 particles enter per tick whatever the number alive. After
// that the stream is only topped up to `live_cap`; when it is already above that, `n` is negative
// and the loop does nothing.
void Fire_Step::add_particles()
{
	if (burst > 0) {
		const int n = std::min(burst, burst_per_tick);
		for (int i = 0; i < n; i++) {
			add_from_bucket();
		}
		burst -= n;
	}
	else {
		const int n = live_cap - int(live.size());
		for (int i = 0; i < n; i++) {
			add_from_bucket();
		}
	}
}

// Counts the particles that die in flight plus those alive when the head arrives, and adds 50 to
// keep the fire fed a little after the impact: 120 dead and 80 alive give 250. The head's flight
// is run on a copy, so `emitter` stays at the start, while `live` and the pool are really used and
// the counters are reset afterwards.
void Fire_Step::set_total_particles()
{
	float copy[2] = {emitter[0], emitter[1]};
	int count = 0;
	bool sim_arrived = false;
	// Each tick takes a particle or ends one, so the dry run ends with the pool.
	while (added < total || !live.empty()) {
		if (!sim_arrived && move_head(copy, end, head_speed)) {
			sim_arrived = true;
			count += int(live.size());
		}
		for (size_t i = 0; i < live.size();) {
			live[i].progress += live[i].speed;
			if (live[i].progress >= 1) {
				live.erase(live.begin() + long(i));
				if (!sim_arrived) {
					count++;
				}
			}
			else {
				i++;
			}
		}
		add_particles();
	}
	added = 0;
	arrived = false;
	pool_cursor = 0;
	total = count + 50;
}

void Fire_Step::strike()
{
	struck = true;
	// An attacker that has left the battle, or fallen, strikes nothing.
	if (attacker == nullptr || !battle.holds(attacker) || attacker->get_stats() == nullptr ||
		attacker->get_stats()->hp < 1) {
		return;
	}
	if (target == nullptr || !battle.holds(target) || target->get_stats() == nullptr) {
		return;
	}
	// A fireball counts for all the target's hit points, other fire for one less: from 80 that is
	// 80 or 79. The `max` keeps a target already at 0 from giving a negative amount.
	const int amount = std::max(0, target->get_stats()->hp - (fireball ? 0 : 1));
	add_special_number(battle, attacker, target, amount, false, true);
	trestle::rumble(500);
	zin::gfx::screen_shake(0.75f, 350);
}

// Turns the flight direction by 45 degrees towards the top of the screen, where y is smaller: fire
// flying right drifts up and right, fire flying left up and left, and a vertical flight keeps its
// angle. It measures from `start` because the emitter itself creeps on after the impact.
float Fire_Step::drift_angle() const
{
	float a = std::atan2(end[1] - float(start.y), end[0] - float(start.x));
	const float dx = end[0] - float(start.x);
	if (dx > 0) {
		a -= pi / 4;
	}
	else if (dx < 0) {
		a += pi / 4;
	}
	return a;
}

void Fire_Step::splash()
{
	const float a = drift_angle();
	emitter[0] += 0.1f * head_speed * std::cos(a);
	emitter[1] += 0.1f * head_speed * std::sin(a);
	if (live.empty()) {
		return;
	}
	float lowest = live[0].lateral_at_birth, highest = lowest;
	for (const Fire_Particle &p : live) {
		lowest = std::min(lowest, p.lateral_at_birth);
		highest = std::max(highest, p.lateral_at_birth);
	}
	// All born at one offset: nothing to spread apart.
	if (!(highest - lowest > 0)) {
		return;
	}
	for (Fire_Particle &p : live) {
		// Maps the birth offset to -0.5 to 0.5 and doubles the upper half: with offsets from 0 to
		// 20, 0 gives -0.5, 10 gives 0 and 20 gives 1. Below, `fabs` pushes both halves the same
		// way across while the signed value parts them vertically.
		float t = (p.lateral_at_birth - lowest) / (highest - lowest) - 0.5f;
		if (t > 0) {
			t *= 2;
		}
		p.splash_x += 2 * std::fabs(t) * std::cos(a);
		p.splash_y += 4 * t * std::sin(a);
	}
}

bool Fire_Step::run()
{
	if (path_set) {
		if (!arrived) {
			if (move_head(emitter, end, head_speed)) {
				impact_time = trestle::Globals::get_ticks();
				arrived = true;
				strike();
			}
		}
		else {
			splash();
		}
	}
	// One angle out and one in keeps the history at its fixed length, newest last.
	history.erase(history.begin());
	history.push_back(angle);
	// After the impact particles age five times as fast, so the stream burns out quickly. Ageing
	// comes before adding, so a new particle is first drawn at progress 0.
	age_particles(arrived ? 5.0f : 1.0f);
	add_particles();
	if (added >= total && live.empty()) {
		send_done_signal();
		return false;
	}
	return true;
}

void Fire_Step::get_draw_info(int, Fire_Particle &p, int &colour_index, zin::util::Point<float> &pos)
{
	const int n = int(history.size());
	const int c = int(colours.size());
	// Eases progress so that a particle starts slowly and speeds up: 0 stays 0, 0.5 becomes about
	// 0.29 and 1 stays 1.
	const float f = 1 - std::sin((1 - p.progress) * pi / 2);
	// Older particles follow older directions, which bends the stream behind a turning head. With
	// 25 entries an `f` of 0.29 picks entry 17; at 0 the raw result is 25, one past the end, hence
	// the clamp.
	const int k = std::clamp(int(float(n) - f * float(n)), 0, n - 1);
	const float a = history[size_t(k)];
	const float across = a + pi / 2;
	float x = emitter[0] - 0.5f * float(spread) * std::cos(across) + p.lateral * std::cos(across) - f * p.size * std::cos(a);
	float y = emitter[1] - 0.5f * float(spread) * std::sin(across) + p.lateral * std::sin(across) - f * p.size * std::sin(a);
	// The wave is full at birth and dies away as `f` nears 1.
	const float w = std::sin(2 * pi * f * p.wave_frequency + p.phase) * (1 - f) * p.wave_amount * 7;
	x += w * std::cos(a) + w * std::sin(a);
	pos = {x + p.splash_x, y + p.splash_y};
	const float first = p.colour_start * float(c);
	// Spreads the rest of the ramp over the life: of 30 colours, a start of 0.1 begins at entry 3
	// and reaches 16 at an `f` of 0.5.
	colour_index = std::clamp(int(first + f * (float(c) - first)), 0, c - 1);
}

// Half visible 250 ms after construction and full from 500; once arrived, half again at 175 ms
// after the impact and gone at 350.
float Fire_Step::alpha_at(uint32_t now) const
{
	if (!arrived) {
		const uint32_t age = now - created;
		return age <= fade_in_ms - 1 ? float(age) / float(fade_in_ms) : 1.0f;
	}
	return 1.0f - float(std::min(now - impact_time, fade_out_ms)) / float(fade_out_ms);
}

void Fire_Step::draw_fore()
{
	draw_fire(true);
}

void Fire_Step::draw_fire(bool)
{
	Globals *g = game_globals();
	if (g == nullptr || live.empty()) {
		return;
	}
	glm::mat4 modelview, proj;
	zin::gfx::get_matrices(modelview, proj);
	// Drawing is done in real screen pixels, which is why positions are multiplied by the scale
	// below. The saved matrices must be put back at the end or later drawing would use this
	// projection.
	zin::gfx::set_default_projection(zin::plinth::real_screen_size, zin::plinth::screen_offset, 1.0f);
	zin::gfx::update_projection();

	std::vector<Draw_Info> infos;
	infos.reserve(live.size());
	for (size_t i = 0; i < live.size(); i++) {
		Draw_Info info;
		info.particle = live[i];
		zin::util::Point<float> pos;
		get_draw_info(int(i), info.particle, info.colour_index, pos);
		info.x = pos.x;
		info.y = pos.y;
		infos.push_back(info);
	}
	// Lower particles are drawn over higher ones within a pass. The stable sort keeps equal ones
	// in their order, so they do not swap from frame to frame.
	std::stable_sort(infos.begin(), infos.end(), [](const Draw_Info &a, const Draw_Info &b) { return a.y < b.y; });
	const float alpha = alpha_at(trestle::Globals::get_ticks());
	// Each particle falls into one pass by its progress, 0.4 into the second, for example. The
	// last limit lies well above 1 so the oldest are not dropped.
	const float bands[4] = {0.0f, 0.333f, 0.667f, 2.0f};
	for (int pass = 0; pass < 3; pass++) {
		zin::gfx::Sprite *sprite = g->fire_sprites[size_t(pass)];
		const std::vector<zin::gfx::Image *> &frames = g->blurred_fire[size_t(pass)];
		if (sprite == nullptr || frames.empty()) {
			continue;
		}
		const int frame = sprite->get_current_frame();
		zin::gfx::Image *image = frames[size_t(std::clamp(frame, 0, int(frames.size()) - 1))];
		if (image == nullptr) {
			continue;
		}
		const zin::util::Point<float> centre{float(image->size.w) / 2, float(image->size.h) / 2};
		for (const Draw_Info &info : infos) {
			if (info.particle.progress < bands[pass] || info.particle.progress >= bands[pass + 1]) {
				continue;
			}
			const SDL_Color tint = make_translucent(colours[size_t(info.colour_index)], alpha);
			image->draw_tinted_rotated(tint, centre, {info.x * zin::plinth::scale, info.y * zin::plinth::scale}, angle, 0);
		}
	}
	zin::gfx::set_matrices(modelview, proj);
	zin::gfx::update_projection();
}

} // namespace bramblet
