// The coin enemy, a kind of the first cave with a turn of its own: it jumps on one or two party
// members at once, throws them up as it lands and hurts each; a hit that hurts it knocks fifteen
// coins out of it. Killed in the middle of a turn, it puts back what the turn changed. Main thread
// only.
#pragma once

#include "rpg/enemies/scripted_enemy.h"

#include <cstdint>
#include <memory>

namespace zin::audio {
class Sample;
}

namespace bramblet {

class Enemy_Coinman : public Scripted_Enemy {
public:
	// Loads "coin_jump.flac" and "coin_thud.flac".
	explicit Enemy_Coinman(Battle_Game &battle);
	~Enemy_Coinman() override;
	bool start() override;
	// Null before `next_turn`; then "attack" on one or two different random living members.
	trestle::Battle_Game::Turn *get_turn() override;
	// Damage above 0 knocks 15 coins out of it; then the base's hit.
	bool take_hit(trestle::Battle_Entity *attacker, int damage) override;
	// Its hits ring with the global object's "coin_hit.flac" as well.
	zin::audio::Sound *extra_hit_sound() const override;

	bool has_landed() const { return landed; }

protected:
	// The jump, the landing on the last frame of "attack", 500 ms of bounce, the blows.
	bool is_own_action(const trestle::Battle_Game::Turn *turn) const override;
	void start_action(trestle::Battle_Game::Turn *turn) override;
	bool continue_action(trestle::Battle_Game::Turn *turn) override;
	// The targets come down and look as before.
	void abandon_turn(trestle::Battle_Game::Turn *turn) override;

private:
	void settle_targets(trestle::Battle_Game::Turn *turn);

	bool landed = false;
	uint32_t land_time = 0;
	std::unique_ptr<zin::audio::Sample> thud_sample;
	std::unique_ptr<zin::audio::Sample> jump_sample;
};

} // namespace bramblet
