// The wrath, a kind of the first cave with a turn of its own: it either strikes plainly or drains
// one member: the screen darkens, the victim's silhouette drifts toward the wrath and fades, and
// the victim loses a sixth of its maximum hit points; only one wrath of a battle drains at a time.
// Killed in the middle of a drain, it puts back what the drain changed. Main thread only.
#pragma once

#include "rpg/enemies/scripted_enemy.h"

#include <cstdint>

namespace bramblet {

class Enemy_Wrath : public Scripted_Enemy {
public:
	explicit Enemy_Wrath(Battle_Game &battle);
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
	// The drain.
	bool is_own_action(const trestle::Battle_Game::Turn *turn) const override;
	void start_action(trestle::Battle_Game::Turn *turn) override;
	bool continue_action(trestle::Battle_Game::Turn *turn) override;
	// A drain dropped before it began frees the drain.
	void action_dropped(trestle::Battle_Game::Turn *turn) override;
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
