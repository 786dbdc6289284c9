// Bumper, the boss of the third cave, who cannot be killed (pinned_boss.h): he either charges one
// to three members in turn, each blow making its victim hop, or eats, which shows a healing number
// over him. Every blow is dealt on the game clock from the turn itself. Main thread only.
#pragma once

#include "rpg/enemies/enemy_kit.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zin::audio {
class Sample;
}

namespace bramblet {

class Enemy_Bumper : public Kind_Enemy {
public:
	// Growls as his attack sound; loads his chewing sample.
	explicit Enemy_Bumper(Battle_Game &battle);
	~Enemy_Bumper() override;
	// Sprite "bumper", 2000 hp, attack 50 and defence 35 by the difficulty, 300 gold, a shadow.
	bool start() override;
	// Null before the next turn or once defeated; a coin flip between eating and an attack on one to
	// three distinct members.
	trestle::Battle_Game::Turn *get_turn() override;
	// A blow that would kill him sits him down at 1,000,000 hp, defeated; then blows are ignored.
	bool take_hit(trestle::Battle_Entity *attacker, int damage) override;

	void set_eat_done(bool done) { eat_done = done; }
	int get_target_index() const { return target_index; }
	// The healing number of the last meal ("" before the first).
	const std::string &get_meal_text() const { return meal_text; }

protected:
	// His eating or his charge.
	bool is_own_action(const trestle::Battle_Game::Turn *turn) const override;
	void start_action(trestle::Battle_Game::Turn *turn) override;
	bool continue_action(trestle::Battle_Game::Turn *turn) override;
	void abandon_turn(trestle::Battle_Game::Turn *turn) override;

private:
	bool end_meal();

	bool attack_hit = false;
	uint32_t attack_hit_time = 0;
	int target_index = 0;
	std::unique_ptr<zin::audio::Sample> nomnom_sample;
	bool eat_done = false;
	bool nomnom_played = false;
	uint32_t eat_start = 0;
	std::string meal_text;
};

} // namespace bramblet
