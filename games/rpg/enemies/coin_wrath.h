// The coin enemy and the wrath, two kinds of the first cave with turns of their own. The coin
// enemy jumps on one or two party members at once, throws them up as it lands and hurts each; a
// hit that hurts it knocks fifteen coins out of it. The wrath either strikes plainly or drains one
// member: the screen darkens, the victim's silhouette drifts toward the wrath and fades, and the
// victim loses a sixth of its maximum hit points; only one wrath of a battle drains at a time.
// Killed in the middle of a turn, either puts back what the turn changed. Main thread only.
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
	Enemy_Coinman();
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
	bool perform_turn(trestle::Battle_Game::Turn *turn) override;
	// The targets come down and look as before.
	void abandon_turn(trestle::Battle_Game::Turn *turn) override;

private:
	void settle_targets(trestle::Battle_Game::Turn *turn);

	bool landed = false;
	uint32_t land_time = 0;
	std::unique_ptr<zin::audio::Sample> thud_sample;
	std::unique_ptr<zin::audio::Sample> jump_sample;
};

class Enemy_Wrath : public Scripted_Enemy {
public:
	Enemy_Wrath();
	// Frees the drain when it was this wrath's.
	~Enemy_Wrath() override;
	// Its attack sounds "sfx/melee.mml"; a shadow.
	bool start() override;
	// Null before `next_turn`; then a turn on a random living member: "drain" one time in three when
	// no wrath holds the drain (this one takes it), else "attack".
	trestle::Battle_Game::Turn *get_turn() override;
	// The darkening and the victim's silhouette while a drain runs.
	void draw_fore() override;

	bool is_draining() const { return draining; }
	bool has_drain_started() const { return drain_started; }
	int get_cast_length() const { return cast_length; }
	// The darkening (0 to 0.5) at `now`.
	float darkness_at(uint32_t now) const;

	// The wrath whose drain is under way; null when none.
	static Enemy_Wrath *doing_drain;
	// Forgets the drain (program start).
	static void static_start();

protected:
	bool perform_turn(trestle::Battle_Game::Turn *turn) override;
	// A drain cut short frees the drain.
	void abandon_turn(trestle::Battle_Game::Turn *turn) override;

private:
	void release_drain();

	bool draining = false;
	uint32_t drain_start = 0;
	bool drain_started = false;
	uint32_t drain_effect_start = 0;
	int cast_length = 1;
	trestle::Battle_Entity *drain_target = nullptr;
};

// End callback of the wrath's "cast": back to "idle". `data` is the wrath.
void wrath_cast(void *data);

// The drain's damage: a sixth of `max_hp` (integer division) times the attack factor, in single
// precision, truncated.
int drain_damage(int max_hp, float attack_mul);

} // namespace bramblet
