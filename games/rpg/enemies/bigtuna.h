// The big tuna, the last boss: a blow on one party member ("attack2"), a blow on every standing
// member ("attack"), and on every fifth turn a staff bang ("attack3") whose long wind-up ends in one
// fireball after another at each standing member. It dies like any enemy; killed during the
// wind-up or while its fireballs fly, its turn ends and no fireball of it strikes. Main thread only.
#pragma once

#include "rpg/enemies/scripted_enemy.h"

#include <SDL2/SDL_pixels.h>

#include <cstdint>
#include <memory>

namespace zin::audio {
class MML;
}

namespace bramblet {

class Enemy_BigTuna : public Scripted_Enemy {
public:
	// Loads "sfx/bigtuna_attack.mml" and "sfx/bigtuna_attack2.mml".
	explicit Enemy_BigTuna(Battle_Game &battle);
	~Enemy_BigTuna() override;
	// The sprite, stats and gold; the single blow "attack2" is its attack list; a shadow.
	bool start() override;
	// Null before the next turn; then turn n: a staff bang when n is a multiple of 5, else the single
	// or the group blow, one chance in two.
	trestle::Battle_Game::Turn *get_turn() override;
	// The item thrown at a random enemy may be aimed at it whatever its hit points; a star or an axe
	// is thrown at it whatever its points, and every thrown item takes exactly 1 from it.
	bool star_target_at_any_hp() const override { return true; }
	bool takes_single_points() const override { return true; }

	// The fireballs of the current bang have all ended: the next turn is drawn.
	void end_fireball();

	int get_turn_count() const { return turn_count; }
	bool are_fireballs_launched() const { return fireballs_launched; }
	bool are_fireballs_done() const { return fireballs_done; }
	bool was_thud_played() const { return thud_played; }

	// Milliseconds from the bang to the thud and to the first fireball.
	static constexpr uint32_t thud_ms = 1000, wind_up_ms = 15000;

protected:
	// The staff bang, the group blow or the single blow.
	bool is_own_action(const trestle::Battle_Game::Turn *turn) const override;
	void start_action(trestle::Battle_Game::Turn *turn) override;
	bool continue_action(trestle::Battle_Game::Turn *turn) override;

private:
	void launch_fireballs();

	std::unique_ptr<zin::audio::MML> attack_sound;
	std::unique_ptr<zin::audio::MML> attack2_sound;
	int turn_count = 0;
	uint32_t staff_start = 0;
	bool thud_played = false;
	bool fireballs_done = false;
	bool fireballs_launched = false;
};

// Step and sprite callbacks; `data` is the tuna.
void end_fireball(void *data);
void bang_staff_callback(void *data);
// Appends to `task` one throw of `thrower` at `target`: its `animation` played once, `set_idle`,
// then a fire in the three colours from `from` to the target's middle; every step ends at once
// should the thrower fall or leave.
void append_fire_throw(Battle_Enemy *thrower, trestle::Task *task, const char *animation,
	trestle::Battle_Player *target, zin::util::Point<float> from, const SDL_Color colours[3], bool fireball);
// Sprite "idle", the fireball's call (text 226) for 1000 ms and "sfx/hadouken.mml". Shared with the
// tutorial master's fire.
void set_idle(void *data);

} // namespace bramblet
