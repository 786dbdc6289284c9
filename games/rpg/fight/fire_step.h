// `Fire_Step`: a stream of flame particles flying from an enemy to a party member. A fixed pool of
// particles made at construction feeds the stream; a head carries it along a straight path, the
// particles trail behind along a direction that bends with the last 25 angles, and when the head
// arrives the fire strikes once (all of the target's hit points but one, or all of them for a
// fireball), then splashes apart and fades. The step sends its done signal when its last particle
// has gone. Used by the tutorial master's fire and the big tuna's fireballs. Main thread only.
#pragma once

#include "core/geometry.h"
#include "rpg_framework/scheduler.h"

#include <SDL2/SDL_pixels.h>

#include <cstdint>
#include <vector>

namespace trestle {
class Battle_Entity;
}

namespace bramblet {

class Battle_Game;

class Fire_Step : public trestle::Step {
public:
	struct Fire_Particle {
		float size = 0;           // pixels travelled from the emitter over its life
		float progress = 0;       // life, 0 to 1
		float colour_start = 0;   // where in the ramp it begins
		float phase = 0;          // of its sideways wave
		float wave_amount = 0;
		float speed = 0;          // progress per logic tick
		float wave_frequency = 0; // wave cycles over its life
		float lateral = 0;        // offset across the stream
		float lateral_at_birth = 0;
		float drift = 0;          // added to `lateral` every tick
		float splash_x = 0, splash_y = 0;
	};
	struct Draw_Info {
		int colour_index = 0;
		float x = 0, y = 0;
		Fire_Particle particle;
	};

	static constexpr int pool_size = 2000;

	// A fire in `battle` from `start` at `target`, in the core, middle and outer colours, struck by
	// `attacker` (not owned; the fire strikes nothing once the attacker has left the battle or lost
	// its hit points). `fireball` takes all of the target's hit points instead of all but one. The
	// pool is filled with the engine's random numbers; nothing lives yet.
	Fire_Step(Battle_Game &battle, zin::util::Point<int> start, trestle::Battle_Entity *target, SDL_Color colour1,
		SDL_Color colour2, SDL_Color colour3, trestle::Task *task, bool fireball, trestle::Battle_Entity *attacker);

	// The path: start (truncated), end, the angle the stream trails from. Each marks the path set.
	void set_start_pos(zin::util::Point<float> p);
	void set_end_pos(zin::util::Point<float> p);
	void set_start_angle(float angle);
	// The particles the flight uses, from a dry run of the path on the pool; after the setters.
	void set_total_particles();
	// All of the above: the path from `from` to `to`, trailing from the angle between them.
	void aim(zin::util::Point<float> from, zin::util::Point<float> to);
	void double_particles() { total *= 2; }
	// A new random particle in the live list (at construction); nothing once `total` are used.
	void add_fire_particle();
	// The particle at the pool's cursor joins the live list while fewer than `total` have; at the
	// pool's end no more are taken (and `total` becomes what was used, so the stream ends).
	void add_from_bucket();
	// The colour index (0 to ramp size - 1) and logical screen position of `p`.
	void get_draw_info(int index, Fire_Particle &p, int &colour_index, zin::util::Point<float> &pos);

	// One tick: the head flies, the fire strikes on arrival, the particles age and join; false (after
	// the done signal) once every particle has lived.
	bool run() override;
	// The flame, in window pixels.
	void draw_fore() override;
	void draw_fire(bool additive);

	// ---- State, for drawing and tests ----
	const std::vector<Fire_Particle> &get_live() const { return live; }
	const std::vector<SDL_Color> &get_colours() const { return colours; }
	zin::util::Point<float> get_emitter() const { return {emitter[0], emitter[1]}; }
	bool has_arrived() const { return arrived; }
	bool has_struck() const { return struck; }
	int get_total() const { return total; }
	int get_added() const { return added; }
	size_t get_pool_cursor() const { return pool_cursor; }
	uint32_t get_impact_time() const { return impact_time; }
	// The fade at `now` (0 to 1).
	float alpha_at(uint32_t now) const;
	// The direction of the slow drift after the impact.
	float drift_angle() const;

private:
	// One movement of the head towards the end: true when it arrives.
	static bool move_head(float pos[2], const float end[2], float speed);
	// Ages the live particles (`rate` times their speed); answers how many died.
	int age_particles(float rate);
	// Takes particles from the pool: the burst first, then up to the live cap.
	void add_particles();
	void strike();
	void splash();

	zin::util::Point<int> start;
	int spread = 6;
	int max_size = 32;
	int live_cap = 384;
	int burst = 384;
	int total = pool_size;
	int added = 0;
	std::vector<SDL_Color> colours;
	int wobble_period;
	int wobble_direction = 0;
	std::vector<Fire_Particle> live;
	float start_angle;
	float angle;
	float end[2];
	float emitter[2];
	uint32_t impact_time = 0;
	std::vector<float> history;
	bool path_set = false;
	bool arrived = false;
	bool struck = false;
	std::vector<Fire_Particle> pool;
	size_t pool_cursor = 0;
	float head_speed = 2.0f;
	uint32_t created;
	Battle_Game &battle;
	trestle::Battle_Entity *target;
	trestle::Battle_Entity *attacker;
	SDL_Color colour1, colour2, colour3;
	bool fireball;
};

} // namespace bramblet
