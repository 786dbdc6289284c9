// The flame frog, an enemy kind of the second cave: it croaks a stream of 256 palette-coloured
// flame particles at one member (they only decorate the blow, which lands when "croak" ends) or
// hops, showing a healing number over a frog. Main thread only.
#pragma once

#include "rpg/enemies/enemy_kit.h"

#include <SDL2/SDL_pixels.h>

#include <memory>
#include <string>
#include <vector>

namespace zin::audio {
class MML;
}

namespace zin::gfx {
class Sprite;
}

namespace bramblet {

class Enemy_Flame_Frog : public Kind_Enemy {
public:
	struct Croak_Particle {
		float x, y;
		float dx, dy;     // per tick
		uint32_t start;   // game clock
		uint32_t life;    // ms
	};

	// What all frogs share: the flame palette (at least one colour) and the particle sprite.
	struct Shared {
		Shared();
		~Shared();
		std::vector<SDL_Color> palette;
		std::unique_ptr<zin::gfx::Sprite> particle;
	};

	// The first frog loads the class-wide `Shared`; the last one frees it.
	explicit Enemy_Flame_Frog(Battle_Game &battle);
	~Enemy_Flame_Frog() override;
	// Sprite "flame_frog", 120 hp, attack 40 and defence 30 by the difficulty, 40 gold, a shadow;
	// its one attack is "croak" (text 355, its croak sound).
	bool start() override;
	// A croak at one member, or a hop targeting a frog of the battle (a lone frog one turn in six,
	// a frog among others one in three).
	trestle::Battle_Game::Turn *get_turn() override;
	// The croak's particles.
	void draw_fore() override;

	void set_hop_done(bool done) { hop_done = done; }
	const std::vector<Croak_Particle> &get_particles() const { return particles; }
	int get_particles_emitted() const { return particles_emitted; }
	// The healing number of the last hop ("" before the first).
	const std::string &get_hop_text() const { return hop_text; }

	static void static_start();
	static Class_Wide<Shared> shared;

protected:
	// A croak or a hop.
	bool is_own_action(const trestle::Battle_Game::Turn *turn) const override;
	void start_action(trestle::Battle_Game::Turn *turn) override;
	bool continue_action(trestle::Battle_Game::Turn *turn) override;
	void abandon_turn(trestle::Battle_Game::Turn *turn) override;

private:
	void add_particle();
	bool end_hop(trestle::Battle_Game::Turn *turn);

	Class_Wide<Shared>::Share share;
	bool hop_done = false;
	uint32_t croak_start = 0;
	std::vector<Croak_Particle> particles;
	int particles_emitted = 0;
	bool damage_dealt = false;
	int emission_offset = 0;
	int emission_length = 0;
	bool emission_started = false;
	std::unique_ptr<zin::audio::MML> croak_sound, hop_sound, heal_sound;
	std::string hop_text;
};

} // namespace bramblet
