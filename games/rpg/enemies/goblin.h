// The goblin, an enemy kind of the second cave with a projectile: it strikes with its melee
// "attack" or throws a bomb that flies on a circular arc to its target and bursts into a cloud of
// explosion pictures for a second; the blow of the throw is dealt when its "throw" animation ends
// (at the latest 1500 ms after the landing). Goblins are also spat into Chilly's battle. Main
// thread only.
#pragma once

#include "rpg/enemies/enemy_kit.h"
#include "rpg/enemies/enemy_rules.h"

#include <SDL2/SDL_pixels.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace zin::audio {
class MML;
}

namespace zin::gfx {
class Image;
class Sprite;
} // namespace zin::gfx

namespace bramblet {

class Enemy_Goblin : public Kind_Enemy {
public:
	// What all goblins share: the bomb sprite, the three explosion pictures and the explosion
	// palette (at least one colour).
	struct Shared {
		Shared();
		~Shared();
		std::unique_ptr<zin::gfx::Sprite> bomb;
		std::unique_ptr<zin::gfx::Image> particles[3];
		std::vector<SDL_Color> palette;
	};

	// The first goblin loads the class-wide `Shared`; the last one frees it.
	explicit Enemy_Goblin(Battle_Game &battle);
	~Enemy_Goblin() override;
	// Sprite "goblin", 80 hp, attack 34 and defence 28 by the difficulty, 32 gold, a small shadow;
	// attacks "attack" (text 360, melee2, x 0.9) and "throw" (text 361, silent, x 1.1).
	bool start() override;
	// While a throw runs: the bomb on its arc, then the explosion cloud (cosmetic only).
	void draw_fore() override;
	// The bomb's place at fraction `f` of its flight.
	zin::util::Point<float> calc_arch(float f);

	bool is_throwing() const { return throwing; }
	int get_flight_time() const { return flight_time; }
	uint32_t get_throw_start() const { return throw_start; }

	static void static_start();
	static Class_Wide<Shared> shared;

protected:
	bool perform_turn(trestle::Battle_Game::Turn *turn) override;
	void abandon_turn(trestle::Battle_Game::Turn *turn) override;

private:
	Class_Wide<Shared>::Share share;
	uint32_t throw_start = 0;
	bool throwing = false;
	trestle::Battle_Entity *throw_target = nullptr;
	bool throw_sound_played = false;
	int flight_time = 750;
	bool exploded = false;
	std::unique_ptr<zin::audio::MML> explosion_sound;
	Effect_Random cloud_random;
};

} // namespace bramblet
