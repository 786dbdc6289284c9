// Bumper (see bumper.h).
#include "rpg/enemies/bumper.h"

#include "rpg/battle/battle_numbers.h"
#include "rpg/enemies/enemy_kit.h"
#include "rpg/enemies/enemy_rules.h"
#include "rpg/enemies/pinned_boss.h"
#include "rpg/fight/battle_game.h"
#include "rpg/fight/fight_services.h"
#include "rpg/scenes/scene_script.h"
#include "rpg/shell/globals.h"

#include "audio/sample.h"
#include "content/sprite.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/services.h"
#include "rpg_framework/stats.h"

namespace bramblet {

namespace {

// Runs a boss who either eats or charges his targets one after another. get_turn picks the action
// and start_action resets its flags. For a charge, continue_action goes round once per target:
// wait for the blow, hop for half a second, deal the damage, start the next attack. Once pinned by
// a blow that would have killed him, he takes no more turns and no more damage.
constexpr int text_bumper = 534, text_charge = 537, text_eat = 538;

// Raises the flag that continue_action waits for before it ends the meal.
void eat_callback(void *data)
{
	if (data == nullptr) {
		return;
	}
	auto *bumper = static_cast<Enemy_Bumper *>(data);
	bumper->get_sprite()->set_animation("idle");
	bumper->set_eat_done(true);
}

} // namespace

Enemy_Bumper::Enemy_Bumper(Battle_Game &battle) : Kind_Enemy(battle, enemy_text(text_bumper), 2500, 5000)
{
	attack_sounds = {game_sound("bumper_growl.flac")};
	nomnom_sample = std::make_unique<zin::audio::Sample>("nomnom.flac");
}

Enemy_Bumper::~Enemy_Bumper() = default;

bool Enemy_Bumper::start()
{
	if (sprite == nullptr) {
		sprite = new zin::gfx::Sprite("bumper");
	}
	stats = kind_stats(name, 2000, 50, 35, 35);
	gold = 300;
	draw_shadow = true;
	shadow_size = {36, 18};
	auto_shadow_pos = true;
	attack_names = {enemy_text(text_charge)};
	attack_multipliers = {1.0f};
	return true;
}

trestle::Battle_Game::Turn *Enemy_Bumper::get_turn()
{
	// The pinned check keeps a defeated Bumper from acting again, even when his clock says a turn
	// is due.
	if (!turn_due() || is_pinned(this)) {
		return nullptr;
	}
	auto *turn = new_turn();
	if (engine_random().rand(0, 1) == 1) {
		turn->name = "eat";
		// The meal is aimed at himself, so the turn has a target like any other.
		turn->targets.push_back(this);
		return turn;
	}
	turn->name = "attack";
	const int n = engine_random().rand(1, 3);
	for (void *member : distinct_draws(n, [this] { return (void *)battle.get_random_player(); })) {
		turn->targets.push_back(static_cast<trestle::Battle_Player *>(member));
	}
	return turn;
}

bool Enemy_Bumper::is_own_action(const trestle::Battle_Game::Turn *turn) const
{
	return turn->type == trestle::Battle_Game::TURN_ACTION;
}

void Enemy_Bumper::start_action(trestle::Battle_Game::Turn *turn)
{
	const bool eating = turn->name == "eat";
	if (eating) {
		eat_done = false;
		nomnom_played = false;
		eat_start = now();
		// If the "eat" animation cannot be set its callback will not come, so the meal is marked
		// done and ends on the next update.
		if (!sprite->set_animation("eat", eat_callback, this)) {
			eat_done = true;
		}
		battle.add_notification(Battle_Game::NOTIFY_ENEMIES, enemy_text(text_eat), 1000);
	}
	else {
		attack_hit = false;
		target_index = 0;
		start_attack(turn);
	}
}

bool Enemy_Bumper::continue_action(trestle::Battle_Game::Turn *turn)
{
	const bool eating = turn->name == "eat";
	if (eating) {
		if (!nomnom_played && since(now(), eat_start) > 200) {
			nomnom_played = true;
			nomnom_sample->play(false);
		}
		return eat_done ? end_meal() : true;
	}
	// Covers a charge that drew no target; without it the lookup below would read past the end of
	// an empty list.
	if (target_index >= int(turn->targets.size())) {
		return finish_turn();
	}
	trestle::Battle_Entity *target = turn->targets[size_t(target_index)];
	if (!attack_hit) {
		// Frame 1 is the blow; an "attack" that ends sooner strikes at its end.
		if (sprite->get_current_frame() < 1 && !attack_done) {
			return true;
		}
		play_game_sound("thud.flac");
		// The blow lands in two stages: here come the thud, the "hit" pose and the rumble, while
		// the damage waits until the hop is over, more than 500 ms later.
		attack_hit_time = now();
		attack_hit = true;
		set_sprite(target, "hit");
		trestle::rumble(500);
		return true;
	}
	const uint32_t d = since(now(), attack_hit_time);
	if (d <= 500) {
		set_hop(target, hop_offset(d));
		return true;
	}
	// The victim is put back on the ground and into its former animation before the damage is
	// dealt.
	set_hop(target, 0.0f);
	back_to_previous(target);
	strike(target, 1.0f);
	// With three targets the index goes 0, 1, 2 and the turn ends when it reaches 3. For each
	// further target attack_hit is cleared and the attack started again, so that the wait for
	// frame 1 begins anew.
	target_index++;
	if (target_index >= int(turn->targets.size())) {
		return finish_turn();
	}
	attack_hit = false;
	start_attack(turn);
	return true;
}

// Draws 50, 100 or 150 with equal chance and keeps the text of the number shown for get_meal_text.
bool Enemy_Bumper::end_meal()
{
	play_item_sound(1);
	static const int amounts[3] = {50, 100, 150};
	meal_text = show_heal_number(this, amounts[engine_random().rand(0, 2)], battle.is_sneak_attack());
	return finish_turn();
}

// Zeroes the hop of each target first, since a member caught in mid-hop would otherwise stay off
// the ground once the turn is gone.
void Enemy_Bumper::abandon_turn(trestle::Battle_Game::Turn *turn)
{
	for (trestle::Battle_Entity *target : turn->targets) {
		set_hop(target, 0.0f);
	}
	Battle_Enemy::abandon_turn(turn);
}

// The order matters: a pinned Bumper must be turned away first, or later blows would reach the
// pinning code or the base class. The blow that pins him also returns false and plays its sound
// once; other blows are handled by the base class.
bool Enemy_Bumper::take_hit(trestle::Battle_Entity *attacker, int damage)
{
	if (is_pinned(this)) {
		return false;
	}
	if (pin_if_killed(this, damage, "sit_s")) {
		play_game_sound("hoohoo.flac");
		return false;
	}
	return Battle_Enemy::take_hit(attacker, damage);
}

} // namespace bramblet
