// The numbers behind the later caves' enemies (see enemy_rules.h).
#include "rpg/enemies/enemy_rules.h"

#include <algorithm>
#include <cmath>

namespace bramblet {

namespace {

constexpr float pi = 3.14159265358979f;
constexpr int max_arc_steps = 4096;
constexpr float min_radius = 0.5f;

} // namespace

bool spit_to_second_slot(int living_enemies, int goblin_y, int slot1_y)
{
	return living_enemies == 2 && goblin_y == slot1_y;
}

float hop_offset(uint32_t d)
{
	return 10.0f * std::sin(pi * std::min(float(d) / 500.0f, 1.0f));
}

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
	if (e.y < s.y) {
		for (; arc.steps < max_arc_steps; arc.steps++) {
			phi = 2.0f * pi - std::atan(d / r);
			const float x = s.x + r + r * std::cos(phi);
			if (std::fabs(x - e.x) < 1.0f) {
				break;
			}
			r = x > e.x ? std::max(min_radius, r - 0.5f) : r + 0.5f;
		}
		phi = 2.0f * pi - std::atan(d / r);
		arc.centre = {s.x + r, s.y};
		arc.a0 = pi;
		arc.a1 = phi - ((s.y + r * std::sin(phi)) - e.y) / r * pi / 4.0f;
	}
	else {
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
	if (!(d >= 75.0f)) {
		return 750;
	}
	return int((std::min(d, 175.0f) - 75.0f) / 100.0f * 500.0f + 750.0f);
}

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
	if (m <= 0 || e >= m) {
		return croak_particles;
	}
	return std::min(int(float(e) / float(m) * float(croak_particles)), croak_particles);
}

Particle_Look particle_look(float f, int frames, int palette_size)
{
	f = std::clamp(f, 0.0f, 0.999f);
	Particle_Look look{};
	look.frame = frames > 0 ? std::min(int(float(frames) * f), frames - 1) : 0;
	look.colour = palette_size > 0 ? std::min(int(f * float(palette_size)), palette_size - 1) : 0;
	look.opacity = f < 0.8f ? 1.0f : 1.0f - (f - 0.8f) / 0.2f;
	return look;
}

void Effect_Random::seed_with(uint32_t seed)
{
	state = seed * 2654435761u + 0x9e3779b9u;
	if (state == 0) {
		state = 1;
	}
}

int Effect_Random::rand(int low, int high)
{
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
