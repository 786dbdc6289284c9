// The numbers behind the later caves' enemies, kept out of the kinds so that tables of cases can
// check them: which of Chilly's two places a spat goblin takes, the hop of a struck member, Bumper's
// targets, the goblin's bomb (its arc, found in a bounded number of steps, its flight time, the
// explosion cloud over its second) and a private generator for cosmetic randomness that never
// touches the engine's shared one.
#pragma once

#include "rpg/battle/battle_numbers.h"

#include "core/geometry.h"
#include "core/interpolator.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace bramblet {

// Chilly's spit: with one living enemy (Chilly alone) the goblin goes to the first place; with two,
// to the second exactly when the first goblin among them (`goblin_y`, its y; none: -1) stands at
// the first place's y.
bool spit_to_second_slot(int living_enemies, int goblin_y, int slot1_y);

// The upward drawing offset of a member struck `d` ms ago: 10 x sin(pi x min(d / 500, 1)) pixels up.
float hop_offset(uint32_t d);

// Bumper's attack targets: `draw()` gives a living member (null: none); the first draw is taken and
// each of the `n - 1` further draws is added unless it is already in the list.
std::vector<void *> distinct_draws(int n, const std::function<void *()> &draw);

// ---- The goblin's bomb ----

struct Arc {
	zin::util::Point<float> centre;
	float radius;
	float a0, a1; // angles (radians) of the arc's start and end
	int steps;    // radius adjustments made while searching
};
// The bomb's circular arc from `s` (the goblin's hand) to `e` (the target's feet). The radius search
// moves by half pixels and stops after at most 4096 adjustments, and start and end on top of each
// other give a flat arc of radius 1 rather than a search without end.
Arc bomb_arc(zin::util::Point<float> s, zin::util::Point<float> e);
// The point of `arc` at fraction `f` of the flight.
zin::util::Point<float> arc_point(const Arc &arc, float f);
// The flight's length from the distance `d` between the arc's midpoint and the goblin's foot point:
// 750 ms up to 75 pixels, growing to 1250 ms at 175 and beyond.
int bomb_flight_ms(float d);

// The explosion cloud at `s` seconds after the landing: how many particles (`count`, below which the
// index runs) and their size factor; nothing after 1 s.
struct Cloud {
	float count;
	float size;
};
Cloud explosion_cloud(float s);

// ---- The flame frog's croak ----

// Particles in one croak.
constexpr int croak_particles = 256;
// How many of the croak's particles stand emitted `e` ms into the emission, which spreads them
// evenly over the `m` ms of the croak's fourth frame (all of them once `e` >= `m`, or when `m` is 0).
int croak_emitted(int e, int m);
// The look of a particle at fraction `f` of its life (capped at 0.999): its frame among `frames`, its
// colour entry among `palette_size` (both 0 when there are none), and its opacity (full until 0.8,
// then fading to 0 at the end).
struct Particle_Look {
	int frame;
	int colour;
	float opacity;
};
Particle_Look particle_look(float f, int frames, int palette_size);

// ---- The aura's glow ----

// The ring's radius swings within [a, b] over c steps, the hexagon's within [d, e] over f steps.
struct Glow_Range {
	int a, b, c, d, e, f;
};
// A ring and a turning hexagon that breathe in and out: the ring's opacity follows `phase`, the
// hexagon's its complement.
struct Glow {
	float phase = 0.0f;
	int phase_dir = 1;
	float spin = 0.0f;
	int ring_dir = 1, hex_dir = 1;
	zin::math::I_Hermite ring_curve, hex_curve;
	float ring_from = 0.0f, hex_from = 0.0f;
	float ring_to = 0.0f, hex_to = 0.0f;
	float ring_radius = 0.0f, hex_radius = 0.0f;
	float ring_thickness = 0.0f;
};
void init_glow(Glow &glow, const Glow_Range &range, Random_Source &random);
// One step: the radii move along their curves (a new swing within the range when one ends), the
// hexagon turns and the phase bounces between 0 and 1.
void update_glow(Glow &glow, const Glow_Range &range, Random_Source &random);
// The main glow of an aura.
constexpr Glow_Range aura_glow_range{12, 24, 25, 12, 32, 40};
// A ball's glow: the aura's range scaled by `s` (the ball's width over the aura's), truncated.
Glow_Range scaled_glow_range(float s);

// ---- The aura's balls ----

// Where a ball leaves the aura (its picture `w` x `h` at `x`, `y`, the ball `ball_w` wide) for the
// party member at `member` (0, 1, or further) in the party list.
zin::util::Point<float> ball_start(int x, int y, int w, int h, int ball_w, int member);

// A generator of the effects' own, so that cosmetic draws never reseed or advance the engine's
// shared generator (critical hits, dodges, turn delays and loot draw from that one).
class Effect_Random {
public:
	explicit Effect_Random(uint32_t seed = 1) { seed_with(seed); }
	void seed_with(uint32_t seed);
	// From `low` to `high`, both included.
	int rand(int low, int high);

private:
	uint32_t state;
};

} // namespace bramblet
