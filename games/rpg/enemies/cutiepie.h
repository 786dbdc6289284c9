// The cutie pie, an enemy kind of the third cave with a projectile: it snubs one member with its
// "attack" or sends a heart floating to one or two members, where it pops. Main thread only.
#pragma once

#include "rpg/enemies/enemy_kit.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zin::audio {
class MML;
class Sample;
} // namespace zin::audio

namespace zin::gfx {
class Sprite;
}

namespace bramblet {

class Enemy_CutiePie : public Kind_Enemy {
public:
	// The samples all cutie pies share: the snub, the heart's sigh and its pop.
	struct Shared {
		Shared();
		~Shared();
		std::unique_ptr<zin::audio::Sample> snub, heart, pop;
	};

	// The first cutie pie loads the class-wide `Shared`; every one loads its heart and loop and
	// measures the heart's "pop".
	explicit Enemy_CutiePie(Battle_Game &battle);
	~Enemy_CutiePie() override;
	// Sprite "cutie_pie", 180 hp, attack 40 and defence 36 by the difficulty, 65 gold, a shadow;
	// the attack "attack" (text 523, raspberry).
	bool start() override;
	// A heart (one or two distinct members, coin flip) or a snub (one member).
	trestle::Battle_Game::Turn *get_turn() override;
	// The hearts of a heart turn, flying and popping (cosmetic only).
	void draw_fore() override;

	// Whether a heart is under way.
	bool is_heart_turn() const { return !heart_targets.empty(); }
	int get_pop_length() const { return pop_length; }

	static Class_Wide<Shared> shared;

protected:
	// The heart.
	bool is_own_action(const trestle::Battle_Game::Turn *turn) const override;
	void start_action(trestle::Battle_Game::Turn *turn) override;
	bool continue_action(trestle::Battle_Game::Turn *turn) override;
	void abandon_turn(trestle::Battle_Game::Turn *turn) override;

private:
	Class_Wide<Shared>::Share share;
	uint32_t turn_start = 0;
	std::unique_ptr<zin::gfx::Sprite> heart;
	std::unique_ptr<zin::audio::MML> heart_loop;
	// The hearts' targets, kept apart from the turn, which the battle may delete first.
	std::vector<trestle::Battle_Entity *> heart_targets;
	int pop_length = 0;
	bool popped = false;
};

} // namespace bramblet
