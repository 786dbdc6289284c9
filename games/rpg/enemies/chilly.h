// Chilly, the boss of the second cave, who cannot be killed (pinned_boss.h). He fights alone at
// first: while fewer than three enemies stand, each of his turns spits a goblin into one of two
// places beside him; then he either strikes one member with a bouncing blow or rages, dropping
// icicles on a random choice of members. Every blow is dealt on the game clock from the turn
// itself; drawing only shows. Main thread only.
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
class Image;
class Sprite;
} // namespace zin::gfx

namespace bramblet {

class Enemy_Chilly : public Kind_Enemy {
public:
	enum Attack_Kind { SPIT = 0, ATTACK = 1, RAGE = 2 };

	// Loads his samples, the icicle and the flying goblin; works out the goblins' two places.
	explicit Enemy_Chilly(Battle_Game &battle);
	~Enemy_Chilly() override;
	// Sprite "chilly", 650 hp, attack 42 and defence 32 by the difficulty, 130 gold, a big shadow;
	// measures the spit's and the icicle impact's lengths.
	bool start() override;
	// Null before the next turn or once defeated; a spit while fewer than three enemies stand,
	// else a coin flip between an attack on one member and a rage on a random choice of members.
	trestle::Battle_Game::Turn *get_turn() override;
	// A blow that would kill him pins him at 1,000,000 hp, defeated; then blows are ignored.
	bool take_hit(trestle::Battle_Entity *attacker, int damage) override;
	// The flying goblin of a spit and the falling icicles of a rage.
	void draw_fore() override;

	int get_attack_kind() const { return attack_kind; }
	bool get_spit_to_second_slot() const { return spit_to_second_slot; }
	zin::util::Point<int> get_slot(int which) const { return which == 1 ? goblin_slot2 : goblin_slot1; }
	int get_spit_length() const { return spit_length; }
	const std::vector<trestle::Battle_Entity *> &get_rage_targets() const { return rage_targets; }

	void play_spit_sound();
	void set_impact_done();

protected:
	// Every turn but his words: a spit, an attack or a rage.
	bool is_own_action(const trestle::Battle_Game::Turn *turn) const override;
	void start_action(trestle::Battle_Game::Turn *turn) override;
	bool continue_action(trestle::Battle_Game::Turn *turn) override;
	void abandon_turn(trestle::Battle_Game::Turn *turn) override;

private:
	void spawn_goblin();
	void land_icicles();

	int attack_kind = SPIT;
	uint32_t spit_start = 0;
	bool goblin_spawned = false;
	int spit_length = 0;
	bool spit_to_second_slot = false;
	std::unique_ptr<zin::audio::Sample> thud_sample, spit_sample, groan_sample;
	std::unique_ptr<zin::audio::MML> impact_sound;
	std::unique_ptr<zin::gfx::Sprite> icicle;
	std::unique_ptr<zin::gfx::Image> goblin_image;
	zin::util::Point<int> goblin_slot1, goblin_slot2;
	bool attack_hit = false;
	uint32_t attack_hit_time = 0;
	int impact_length = 0;
	bool impact_done = false;
	uint32_t impact_time = 0;
	uint32_t rage_start = 0;
	bool fall_sounds_played = false;
	std::vector<trestle::Battle_Entity *> rage_targets;
	bool rage_damage_dealt = false;
	bool impact_sounds_played = false;
};

} // namespace bramblet
