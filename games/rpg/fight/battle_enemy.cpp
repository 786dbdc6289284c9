// Bramblet's enemy base (see battle_enemy.h).
#include "rpg/fight/fight_services.h"
#include "rpg/fight/battle_enemy.h"

#include "rpg/battle/battle_numbers.h"
#include "rpg/battle/difficulty.h"
#include "rpg/fight/battle_game.h"
#include "rpg/fight/special_number.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/instance.h"

#include "audio/mml.h"
#include "audio/sound.h"
#include "content/sprite.h"
#include "core/platform.h"
#include "rpg_framework/globals.h"

namespace bramblet {

namespace {

constexpr int achievement_100_enemies = 100;

} // namespace

Battle_Enemy::Battle_Enemy(Battle_Game &battle, std::string name, int min_delay, int max_delay)
	: trestle::Battle_Enemy(std::move(name)), battle(battle), min_delay(min_delay), max_delay(max_delay)
{
	const bool sneak = battle.is_sneak_attack();
	if (sneak) {
		set_inverse_x(true);
	}
	next_turn = trestle::Globals::get_ticks() + uint32_t(first_turn_delay(sneak, min_delay, max_delay, engine_random()));
	// The attack lists are read with one shared index, so entry 0 of each belongs to the same
	// attack. `attack_names` stays empty here, so a plain attack shows no text until a kind fills
	// it.
	attacks = {"attack"};
	attack_sounds = {trestle::globals ? trestle::globals->enemy_attack_sfx : nullptr};
	attack_multipliers = {1.0f};
	// Asked for and applied to nothing: turn delays don't depend on the difficulty.
	Globals::Instance *game = running_game();
	(void)enemy_speed_mul(game ? game->difficulty : 1);
}

Battle_Enemy::~Battle_Enemy()
{
	Globals::Instance *game = running_game();
	if (game != nullptr && stats != nullptr && stats->hp < 1) {
		// Raised before the test below, so going from 99 to 100 is the first count that passes `>
		// 99`.
		game->enemies_killed++;
		if (game->enemies_killed > 99) {
			static int achievement = achievement_100_enemies;
			zin::util::achieve(&achievement);
		}
	}
}

// Counts from the moment it is called, which is the end of a turn, so a turn's own length adds to
// the gap. With delays 2000 to 4000 and the clock at 10000, the next turn falls due around 12000
// to 14000.
void Battle_Enemy::draw_next_turn()
{
	next_turn = trestle::Globals::get_ticks() + uint32_t(engine_random().rand(min_delay, max_delay));
}

trestle::Battle_Game::Turn *Battle_Enemy::get_turn()
{
	// The signed difference keeps the order right when the 32-bit clock wraps: with the clock at
	// 4294967290 and `next_turn` at 5, it is -11, so the enemy still waits. A plain `<` would let
	// it act at once.
	if (int32_t(trestle::Globals::get_ticks() - next_turn) < 0) {
		return nullptr;
	}
	trestle::Battle_Player *target = battle.get_random_player();
	if (target == nullptr) {
		return nullptr;
	}
	auto *turn = new trestle::Battle_Game::Turn();
	turn->actor = this;
	turn->type = trestle::Battle_Game::TURN_ACTION;
	turn->name = "attack";
	turn->targets.push_back(target);
	return turn;
}

bool Battle_Enemy::take_turn(trestle::Battle_Game::Turn *turn)
{
	// Checked on every tick before `perform_turn`, which is why `turn_attack` can read `stats`
	// without a test of its own.
	if (stats == nullptr || stats->hp < 1) {
		abandon_turn(turn);
		return false;
	}
	return perform_turn(turn);
}

void Battle_Enemy::abandon_turn(trestle::Battle_Game::Turn *turn)
{
	// Only a dialogue that has started has hidden the window, so one cut off before its first tick
	// has nothing to put back.
	if (turn->type == trestle::Battle_Game::TURN_DIALOGUE && turn_running) {
		battle.set_window_shown(true);
	}
	turn_running = false;
	attack_done = false;
	draw_next_turn();
}

bool Battle_Enemy::perform_turn(trestle::Battle_Game::Turn *turn)
{
	if (!turn_running) {
		// Applies to every type of turn: a dialogue turn also needs an entry in `targets` to get
		// started.
		if (turn->targets.empty()) {
			draw_next_turn();
			return false;
		}
		// The first tick only starts the turn. Even an attack that is done at once strikes on the
		// next tick.
		turn_running = true;
		if (turn->type == trestle::Battle_Game::TURN_ACTION) {
			start_attack(turn);
		}
		else if (turn->type == trestle::Battle_Game::TURN_DIALOGUE) {
			start_dialogue(turn);
		}
		return true;
	}
	if (turn->type == trestle::Battle_Game::TURN_ACTION) {
		return attack_done ? turn_attack(turn) : true;
	}
	if (turn->type == trestle::Battle_Game::TURN_DIALOGUE) {
		return turn_dialogue(turn);
	}
	// A kind of turn this enemy doesn't know ends at once rather than holding the fight.
	turn_running = false;
	draw_next_turn();
	return false;
}

int Battle_Enemy::start_attack(trestle::Battle_Game::Turn *)
{
	// Has to be cleared before the animation is set, since a missing sprite or animation sets it
	// to true further down.
	attack_done = false;
	attack_index = attacks.empty() ? 0 : engine_random().rand(0, int(attacks.size()) - 1);
	zin::audio::Sound *sound = nullptr;
	// The sound list may be shorter than `attacks`: with three attacks and one sound, index 2
	// falls back to the first sound. The multipliers follow the same rule in `turn_attack`, while
	// a missing name just shows nothing.
	if (attack_index < int(attack_sounds.size())) {
		sound = attack_sounds[size_t(attack_index)];
	}
	else if (!attack_sounds.empty()) {
		sound = attack_sounds.front();
	}
	play_once(sound);
	const std::string animation = attacks.empty() ? std::string("attack") : attacks[size_t(attack_index)];
	// Without a sprite, or without that animation, the attack lands at once rather than waiting for an
	// end that never comes.
	if (sprite == nullptr || !sprite->set_animation(animation, attack_callback, this)) {
		attack_done = true;
	}
	if (attack_index < int(attack_names.size()) && !attack_names[size_t(attack_index)].empty()) {
		battle.add_notification(Battle_Game::NOTIFY_ENEMIES, attack_names[size_t(attack_index)], 1000);
	}
	return attack_index;
}

bool Battle_Enemy::turn_attack(trestle::Battle_Game::Turn *turn)
{
	if (!attack_done) {
		return true;
	}
	float multiplier = 1.0f;
	if (attack_index < int(attack_multipliers.size())) {
		multiplier = attack_multipliers[size_t(attack_index)];
	}
	else if (!attack_multipliers.empty()) {
		multiplier = attack_multipliers.front();
	}
	if (!turn->targets.empty()) {
		trestle::Battle_Entity *target = turn->targets.front();
		const int damage = enemy_blow(stats->fixed.attack, multiplier, target->get_stats()->fixed.defence);
		add_special_number(battle, this, target, damage, true, true);
	}
	turn_running = false;
	draw_next_turn();
	return false;
}

void Battle_Enemy::start_dialogue(trestle::Battle_Game::Turn *turn)
{
	battle.close_guis();
	battle.set_window_shown(false);
	if (trestle::globals) {
		trestle::globals->do_dialogue(turn->tag, turn->text, turn->dialogue_type, turn->dialogue_position, turn->step);
	}
}

bool Battle_Enemy::turn_dialogue(trestle::Battle_Game::Turn *)
{
	if (trestle::globals && trestle::globals->dialogue_active(&battle, false, true)) {
		return true;
	}
	// `next_turn` is left as it was, so speaking doesn't put off the enemy's next attack. Without
	// framework globals the dialogue ends here on its second tick.
	battle.set_window_shown(true);
	turn_running = false;
	return false;
}

bool Battle_Enemy::take_hit(trestle::Battle_Entity *attacker, int damage)
{
	if (damage > 0 && sprite != nullptr) {
		sprite->set_animation("hit", hit_callback, this);
	}
	return trestle::Battle_Enemy::take_hit(attacker, damage);
}

bool Battle_Enemy::is_dead()
{
	// An enemy killed during its turn needs one more `take_turn`, whose `abandon_turn` clears
	// `turn_running`, before this can be true.
	return trestle::Battle_Enemy::is_dead() && !turn_running && *step_count == 0;
}

// Only marks the attack as done; the blow itself falls in `turn_attack` on a later tick. `data`
// must be passed as a `Battle_Enemy *`, because the cast back from `void *` adjusts nothing.
void attack_callback(void *data)
{
	if (data == nullptr) {
		return;
	}
	auto *enemy = static_cast<Battle_Enemy *>(data);
	if (zin::gfx::Sprite *sprite = enemy->get_sprite()) {
		sprite->set_animation("idle");
	}
	enemy->set_attack_done(true);
}

void hit_callback(void *data)
{
	auto *enemy = static_cast<Battle_Enemy *>(data);
	zin::gfx::Sprite *sprite = enemy ? enemy->get_sprite() : nullptr;
	// Another animation may have replaced "hit" by now, and that one must be left running.
	if (sprite != nullptr && sprite->get_animation() == "hit") {
		sprite->set_animation(sprite->get_previous_animation());
	}
}

// `enemy` must not be null. The step holds the count weakly, so the count goes away with the enemy
// and its expiry tells the step that its raw pointer is dead.
Enemy_Step::Enemy_Step(Battle_Enemy *enemy, trestle::Task *task) : trestle::Step(task), enemy(enemy), count(enemy->step_count)
{
	++*enemy->step_count;
}

Enemy_Step::~Enemy_Step()
{
	// When the enemy went first, the lock gives null and the destructor touches nothing of it.
	if (std::shared_ptr<int> alive = count.lock()) {
		--*alive;
	}
}

} // namespace bramblet
