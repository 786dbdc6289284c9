// The numbers behind the later caves' enemies (see enemy_rules.h).
#include "rpg/enemies/enemy_rules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bramblet {

namespace {

constexpr float pi = std::numbers::pi_v<float>;
// With half-pixel moves this lets the radius change by at most 2048 pixels.
constexpr int max_arc_steps = 4096;
// Keeps the radius above zero, as bomb_arc divides by it.
constexpr float min_radius = 0.5f;

} // namespace

bool spit_to_second_slot(int living_enemies, int goblin_y, int slot1_y)
{
	return living_enemies == 2 && goblin_y == slot1_y;
}

// One half wave: 0 at the blow, 10 at 250 ms, 0 again at 500 ms. The cap holds it there, where the
// bare sine would go on below the member's place.
float hop_offset(uint32_t d)
{
	return 10.0f * std::sin(pi * std::min(float(d) / 500.0f, 1.0f));
}

// A repeated draw is skipped, not drawn again, so the list can be shorter than `n`: three draws of
// A, A, B give A, B. A null first draw gives an empty list, a later one is passed over.
std::vector<void *> distinct_draws(int n, const std::function<void *()> &draw)
{
	std::vector<void *> out;
	void *first = draw();
	if (first == nullptr) {
		return out;
	}
	out.push_back(first);
	for (int i = 1; i < n; i++) {
		void *next = draw();
		if (next != nullptr && std::find(out.begin(), out.end(), next) == out.end()) {
			out.push_back(next);
		}
	}
	return out;
}

Arc bomb_arc(zin::util::Point<float> s, zin::util::Point<float> e)
{
	Arc arc{};
	const float d = std::fabs(e.y - s.y);
	float r = (std::fabs(e.x - s.x) + d / 2.0f) / 2.0f;
	if (r < min_radius) {
		// Start and end (nearly) together: a flat arc of radius 1 over the point.
		arc.radius = 1.0f;
		arc.centre = {s.x + 1.0f, s.y};
		arc.a0 = pi;
		arc.a1 = 2.0f * pi;
		return arc;
	}
	float phi = 0.0f;
	// Target above the start: the arc leaves `s` exactly, at angle pi, and the search fits its far
	// end to within a pixel of e.x. From (0, 100) to (100, 50) the radius starts at 62.5 and
	// settles at 57.5 after 10 steps.
	if (e.y < s.y) {
		for (; arc.steps < max_arc_steps; arc.steps++) {
			phi = 2.0f * pi - std::atan(d / r);
			const float x = s.x + r + r * std::cos(phi);
			if (std::fabs(x - e.x) < 1.0f) {
				break;
			}
			r = x > e.x ? std::max(min_radius, r - 0.5f) : r + 0.5f;
		}
		// When the step limit ends the loop, the radius has moved since the last angle was taken,
		// so the angle is taken anew.
		phi = 2.0f * pi - std::atan(d / r);
		arc.centre = {s.x + r, s.y};
		arc.a0 = pi;
		// The search matches only x; this turns the end angle by the height still missing.
		arc.a1 = phi - ((s.y + r * std::sin(phi)) - e.y) / r * pi / 4.0f;
	}
	else {
		// Target level or below: the mirror case, ending exactly on `e` at angle 2 pi, with the
		// start fitted instead. A level throw of 100 pixels is a half circle of radius 50, found
		// without a step.
		for (; arc.steps < max_arc_steps; arc.steps++) {
			phi = pi + std::atan(d / r);
			const float x = e.x - r + r * std::cos(phi);
			if (std::fabs(x - s.x) < 1.0f) {
				break;
			}
			r = x > s.x ? r + 0.5f : std::max(min_radius, r - 0.5f);
		}
		phi = pi + std::atan(d / r);
		arc.centre = {e.x - r, e.y};
		arc.a0 = phi + ((e.y + r * std::sin(phi)) - s.y) / r * pi / 4.0f;
		arc.a1 = 2.0f * pi;
	}
	arc.radius = r;
	return arc;
}

zin::util::Point<float> arc_point(const Arc &arc, float f)
{
	const float a = arc.a0 + (arc.a1 - arc.a0) * f;
	return {arc.centre.x + arc.radius * std::cos(a), arc.centre.y + arc.radius * std::sin(a)};
}

int bomb_flight_ms(float d)
{
	// Written as a negation so that a NaN distance also takes the shortest flight instead of
	// reaching the cast to int. A distance of 125 gives 1000 ms.
	if (!(d >= 75.0f)) {
		return 750;
	}
	return int((std::min(d, 175.0f) - 75.0f) / 100.0f * 500.0f + 750.0f);
}

// Grows for 0.15 s, holds, and shrinks over the last 0.15 s: both 0.075 s and 0.925 s give a count
// of 5 at half size.
Cloud explosion_cloud(float s)
{
	if (s < 0.0f || s > 1.0f) {
		return {0.0f, 0.0f};
	}
	if (s < 0.15f) {
		return {s / 0.15f * 10.0f, s / 0.15f};
	}
	if (s < 0.85f) {
		return {10.0f, 1.0f};
	}
	const float g = 1.0f - (s - 0.85f) / 0.15f;
	return {10.0f * g, g};
}

int croak_emitted(int e, int m)
{
	if (e < 0) {
		return 0;
	}
	// Tested before the division, which needs a positive `m`. Below that, 50 ms into 200 gives 64
	// particles.
	if (m <= 0 || e >= m) {
		return croak_particles;
	}
	return std::min(int(float(e) / float(m) * float(croak_particles)), croak_particles);
}

Particle_Look particle_look(float f, int frames, int palette_size)
{
	// The cap keeps the indices below their counts and leaves an opacity of about 0.005 at the
	// very end.
	f = std::clamp(f, 0.0f, 0.999f);
	Particle_Look look{};
	look.frame = frames > 0 ? std::min(int(float(frames) * f), frames - 1) : 0;
	look.colour = palette_size > 0 ? std::min(int(f * float(palette_size)), palette_size - 1) : 0;
	look.opacity = f < 0.8f ? 1.0f : 1.0f - (f - 0.8f) / 0.2f;
	return look;
}

namespace {

// One swing of a radius: along its curve, and a new swing within [low, high] when it ends.
float swing(zin::math::I_Hermite &curve, float &from, float &to, int &dir, int low, int high, int steps,
	Random_Source &random)
{
	const bool more = curve.interpolate(1);
	// Taken before the ends are replaced, so the last step of a swing still shows its own arrival.
	const float radius = from + curve.get_value() * (to - from);
	if (!more) {
		curve.start(0, 0, 1, 1, steps);
		from = to;
		const int before = dir;
		dir = -dir;
		const int f = int(from);
		// An inward swing (-1) is followed by one outward from where it ended, and the reverse:
		// ending at 18 after growing within 12 to 24, the next target lies from 12 to 18. The min
		// and max keep the bounds in order.
		to = float(before == -1 ? random.rand(std::min(f, high), high) : random.rand(low, std::max(f, low)));
	}
	return std::clamp(radius, float(low), float(high));
}

} // namespace

void init_glow(Glow &glow, const Glow_Range &r, Random_Source &random)
{
	glow.phase = float(random.rand(0, 1000)) / 1000.0f;
	glow.phase_dir = random.rand(0, 1) == 1 ? 1 : -1;
	glow.spin = pi;
	glow.ring_dir = random.rand(0, 1) == 1 ? 1 : -1;
	// A growing swing starts from the inner limit, a shrinking one from the outer, in step with
	// the directions `swing` flips.
	glow.ring_from = float(glow.ring_dir == 1 ? r.a : r.b);
	glow.hex_dir = random.rand(0, 1) == 1 ? 1 : -1;
	glow.hex_from = float(glow.hex_dir == 1 ? r.d : r.e);
	glow.ring_curve.start(0, 0, 1, 1, r.c);
	glow.hex_curve.start(0, 0, 1, 1, r.f);
	glow.ring_to = float(random.rand(r.a, r.b));
	glow.hex_to = float(random.rand(r.d, r.e));
	glow.ring_radius = glow.ring_from;
	glow.hex_radius = glow.hex_from;
}

void update_glow(Glow &glow, const Glow_Range &r, Random_Source &random)
{
	glow.ring_radius = swing(glow.ring_curve, glow.ring_from, glow.ring_to, glow.ring_dir, r.a, r.b, r.c, random);
	// Thickness runs from 0 at the inner limit to 4 at the outer. A small scaled range can
	// truncate to equal limits, which would divide by zero.
	glow.ring_thickness = r.b == r.a ? 0.0f : (glow.ring_radius - float(r.a)) / float(r.b - r.a) * 4.0f;
	glow.hex_radius = swing(glow.hex_curve, glow.hex_from, glow.hex_to, glow.hex_dir, r.d, r.e, r.f, random);
	glow.spin += 0.015f;
	glow.phase += 0.01f * float(glow.phase_dir);
	if (glow.phase > 1.0f) {
		// The overshoot is reflected, so 1.004 becomes 0.996.
		glow.phase = 2.0f - glow.phase;
		glow.phase_dir = -1;
	}
	else if (glow.phase < 0.0f) {
		glow.phase = -glow.phase;
		glow.phase_dir = 1;
	}
}

// The step counts shrink too, so a smaller glow breathes faster: 0.5 gives 6, 12, 12, 6, 16, 20.
Glow_Range scaled_glow_range(float s)
{
	const Glow_Range &m = aura_glow_range;
	return {int(float(m.a) * s), int(float(m.b) * s), int(float(m.c) * s), int(float(m.d) * s), int(float(m.e) * s),
		int(float(m.f) * s)};
}

zin::util::Point<float> ball_start(int x, int y, int w, int h, int ball_w, int member)
{
	const float sx = float(w + x + 3 + ball_w / 2);
	if (member == 0) {
		return {sx, float(y + 5)};
	}
	if (member == 1) {
		return {sx, float(y + h / 2)};
	}
	return {sx, float(y + h - 5)};
}

void Effect_Random::seed_with(uint32_t seed)
{
	state = seed * 2654435761u + 0x9e3779b9u;
	// The shifts in `rand` would never leave a state of zero.
	if (state == 0) {
		state = 1;
	}
}

int Effect_Random::rand(int low, int high)
{
	// An empty or single-value range answers without advancing the state.
	if (high <= low) {
		return low;
	}
	// xorshift32
	state ^= state << 13;
	state ^= state >> 17;
	state ^= state << 5;
	return low + int(state % uint32_t(high - low + 1));
}

} // namespace bramblet
