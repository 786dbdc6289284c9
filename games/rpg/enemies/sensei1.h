// The master in the tutorial battle, `Enemy_Sensei1`. He can't be beaten by damage: his turns are
// a script that teaches the battle in stages. Stage 1: he attacks, and reminds the player how to
// attack when half a minute passes without a dialogue, until he has lost 200 hit points. Stage 2:
// he asks both members to hit him (50 each). Then he announces and throws fire at every standing
// member, leaving each at 1 hit point; stage 3 hands out apples and caramels until everyone has
// eaten, and his closing words end the battle as won. Turns dropped for his reminders are paid
// back. His texts are filled in with the framework's checked formatting, never used as printf
// formats. Main thread only.
#pragma once

#include "rpg/enemies/plain_enemies.h"

#include <cstdint>
#include <functional>
#include <string>

namespace bramblet {

class Enemy_Sensei1 : public Kind_Enemy {
public:
	// Builds the master and queues his opening words.
	explicit Enemy_Sensei1(Battle_Game &battle);
	// The sprite "sensei", 1,000,000,000 hit points, the stats by difficulty, gold 20.
	bool start() override;
	int get_max_turns() override { return 1; }
	// A click picks him although his hit points are out of reach.
	bool clickable_at_any_hp() const override { return true; }
	// The script (see sensei1.cpp).
	trestle::Battle_Game::Turn *get_turn() override;
	// Counts the damage of player 0 and of everyone else; "hit" for damage above 0.
	bool take_hit(trestle::Battle_Entity *attacker, int damage) override;

	// Names the punch, kick and switch buttons for the hints, and whether only touch is available.
	void set_button_strings();
	// Tops up the apples (members at 1 or less) and the caramels (members down).
	void add_apples();
	void add_caramels();
	void end_hadouken();
	void adjust_next_damage_reminder();
	void adjust_next_item_reminder();
	void adjust_next_both_reminder();

	// The texts he speaks, made from the current settings.
	std::string opening_text();
	std::string switch_hint();
	std::string closing_text();

	bool in_stage2() const { return stage2; }
	bool is_fire_pending() const { return fire_pending; }
	bool has_fire_started() const { return fire_started; }
	bool is_fire_done() const { return fire_done; }
	int get_damage_by_first() const { return damage_by_first; }
	int get_damage_by_second() const { return damage_by_second; }
	bool is_touch_only() const { return touch_only; }

	// The floor of his hit points: at it, stage 2 begins.
	static constexpr int hp_floor = 999999800;
	static constexpr uint32_t reminder_ms = 30000;

protected:
	// His fire: the turn holds until the fire's end has drawn his next turn.
	bool is_own_action(const trestle::Battle_Game::Turn *turn) const override;
	bool continue_action(trestle::Battle_Game::Turn *turn) override;

private:
	trestle::Battle_Game::Turn *attack();
	bool dialogue_busy();
	bool member_down();
	// A dialogue of his with `callback` told when it closes; `drop` drops the queued turns first
	// (their moves paid back).
	void remind(void (*callback)(void *), const std::string &text, bool drop);
	void say(const std::string &text, trestle::Step *step);
	// The reminder of stages 1 and 2 on the timer `next_reminder`: while a dialogue shows the timer
	// restarts; before it is due, an attack; then the words (`hint`, or the caramels and text 229
	// when a member is down) with `callback` told as they close, and the timer restarts.
	trestle::Battle_Game::Turn *remind_when_due(uint32_t &next_reminder, void (*callback)(void *),
		const std::function<std::string()> &hint, bool drop);
	void throw_fire();
	bool osc_on();
	std::string hint_219();

	bool touch_only = false;
	std::string punch_button_text, kick_button_text, switch_button_text;
	bool stage2 = false;
	bool fire_pending = false;
	bool fire_done = false;
	uint32_t next_damage_reminder;
	uint32_t next_item_reminder = 0;
	bool no_attacks = false;
	int damage_by_first = 0;
	int damage_by_second = 0;
	uint32_t next_both_reminder = 0;
	bool fire_started = false;
	uint32_t next_revive_reminder = 0;
	uint32_t fire_time = 0;
	bool fireball_finished = false;
};

// Step callbacks; `data` is the master.
void end_hadouken(void *data);
void adjust_next_damage_reminder(void *data);
void adjust_next_item_reminder(void *data);
void adjust_next_both_reminder(void *data);
void end_sensei1_battle(void *data);

} // namespace bramblet
