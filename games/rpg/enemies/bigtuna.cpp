// The big tuna (see bigtuna.h).
#include "rpg/enemies/bigtuna.h"

#include "rpg/battle/battle_numbers.h"
#include "rpg/fight/battle_game.h"
#include "rpg/fight/fire_step.h"
#include "rpg/fight/guarded_step.h"
#include "rpg/fight/special_number.h"
#include "rpg/scenes/scene_script.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/text_ids.h"

#include "audio/mml.h"
#include "content/sprite.h"
#include "core/plinth_state.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/media_steps.h"
#include "rpg_framework/script_steps.h"

#include <cmath>

namespace bramblet {

namespace {

// Drives a boss with three attacks, told apart by the name of the turn that get_turn makes. The
// single blow is left to the inherited attack code, the group blow waits for its animation and
// then hits its targets together, and the staff bang runs on the game clock until it starts a
// scene of fireballs. That scene reports back through end_fireball, whose flag lets
// continue_action end the turn. The functions that build a throw take any Battle_Enemy, so other
// fire throwers can use them.
constexpr int text_single_blow = 572, text_group_blow = 571, text_fireball = 226;
const Enemy_Numbers bigtuna_numbers{4000, 50, 35, 35, 1000, "bigtuna", 0};

// Gives an empty string while there are no globals, so callers need no check of their own.
std::string text(int id)
{
	return trestle::globals != nullptr ? trestle::globals->translate(id) : std::string();
}

void notify(Battle_Game &battle, int id)
{
	battle.add_notification(Battle_Game::NOTIFY_ENEMIES, text(id), 1000);
}

} // namespace

Enemy_BigTuna::Enemy_BigTuna(Battle_Game &battle) :
	Scripted_Enemy(battle, name_big_tuna, 2500, 5000, bigtuna_numbers),
	attack_sound(std::make_unique<zin::audio::MML>("sfx/bigtuna_attack.mml")),
	attack2_sound(std::make_unique<zin::audio::MML>("sfx/bigtuna_attack2.mml"))
{
	attacks = {"attack2"};
	attack_names = {text(text_single_blow)};
	// The list borrows the sound that attack2_sound owns, so that member must not be replaced
	// while the list is in use.
	attack_sounds = {attack2_sound.get()};
	attack_multipliers = {1.0f};
}

Enemy_BigTuna::~Enemy_BigTuna() = default;

bool Enemy_BigTuna::start()
{
	Plain_Enemy::start();
	shadow_under({20, 10});
	return true;
}

// The count goes up only when a turn is due, so turns 5, 10, 15 and so on are staff bangs, and no
// coin is flipped for them. The single blow returns early with one target, or none if no player
// can be drawn; the other two attacks share the loop that lists the standing members.
trestle::Battle_Game::Turn *Enemy_BigTuna::get_turn()
{
	if (!clock_reached(next_turn)) {
		return nullptr;
	}
	turn_count++;
	trestle::Battle_Game::Turn *turn = new_action_turn(this, "attack");
	if (turn_count % 5 == 0) {
		turn->name = "attack3";
	}
	else if (engine_random().rand(0, 1) == 1) {
		turn->name = "attack2";
		if (trestle::Battle_Player *target = battle.get_random_player()) {
			turn->targets.push_back(target);
		}
		return turn;
	}
	for (trestle::Battle_Player *player : standing_members(battle)) {
		turn->targets.push_back(player);
	}
	return turn;
}

bool Enemy_BigTuna::is_own_action(const trestle::Battle_Game::Turn *turn) const
{
	return turn->type == trestle::Battle_Game::TURN_ACTION;
}

void Enemy_BigTuna::start_action(trestle::Battle_Game::Turn *turn)
{
	if (turn->name == "attack3") {
		attack_done = false;
		if (sprite != nullptr) {
			sprite->set_animation("bang_staff", bang_staff_callback, this);
		}
		notify(battle, text_fireball);
		fireballs_launched = false;
		staff_start = now();
		thud_played = false;
		fireballs_done = false;
	}
	else if (turn->name == "attack") {
		attack_done = false;
		attack_sound->play(false);
		// Without a sprite or an "attack" animation no callback would come, so the blow counts as
		// done at once; otherwise continue_action would wait for ever.
		if (sprite == nullptr || !sprite->set_animation("attack", attack_callback, this)) {
			attack_done = true;
		}
		notify(battle, text_group_blow);
	}
	else {
		start_attack(turn);
	}
}

bool Enemy_BigTuna::continue_action(trestle::Battle_Game::Turn *turn)
{
	if (turn->name == "attack3") {
		// The thud comes on the first call more than 1000 ms after the bang and the launch more
		// than 15000 ms after it. Each step returns at once, so after a stall past both times the
		// thud still comes one call before the fireballs.
		if (!thud_played && clock_reached(staff_start + thud_ms + 1)) {
			play_game_sound("thud.flac");
			thud_played = true;
			return true;
		}
		if (!fireballs_launched && clock_reached(staff_start + wind_up_ms + 1)) {
			fireballs_launched = true;
			launch_fireballs();
			return true;
		}
		// Raised by end_fireball, the last step of the scene; until then the turn stays open while
		// the fires fly.
		if (fireballs_done) {
			turn_running = false;
			draw_next_turn();
			return false;
		}
		return true;
	}
	if (turn->name == "attack") {
		if (!attack_done) {
			return true;
		}
		for (trestle::Battle_Entity *target : turn->targets) {
			// A target without stats is hit as if its defence were 0.
			const int defence = target->get_stats() != nullptr ? target->get_stats()->fixed.defence : 0;
			add_special_number(battle, this, target, enemy_blow(stats->fixed.attack, 1.0f, defence), true, true);
		}
		return finish_turn();
	}
	return turn_attack(turn);
}

// Picks the standing members afresh instead of using the turn's targets, which were chosen before
// the 15 second wind-up. With nobody standing the scene holds just the closing step, and the turn
// can still end.
void Enemy_BigTuna::launch_fireballs()
{
	Scene scene(&battle);
	trestle::Task *task = scene.task().get();
	const SDL_Color colours[3] = {zin::plinth::palette[7], zin::plinth::palette[4], zin::plinth::palette[1]};
	for (trestle::Battle_Player *player : standing_members(battle)) {
		append_fire_throw(this, task, "fireball", player, {position.x + 42, position.y + 40}, colours, true);
	}
	// The qualified name is needed because inside the class end_fireball means the member
	// function, which cannot serve as a plain callback. This step has to come last, since it
	// declares the fireballs over.
	task->get_steps().push_back(
		new Guarded_Step(this, new trestle::Generic_Immediate_Callback_Step(bramblet::end_fireball, this, task), task));
	scene.play();
}

void append_fire_throw(Battle_Enemy *thrower, trestle::Task *task, const char *animation,
	trestle::Battle_Player *target, zin::util::Point<float> from, const SDL_Color colours[3], bool fireball)
{
	// Wraps each step in a guard tied to the thrower and hands it to the task. The steps are
	// appended in playing order: animation, set_idle, fire.
	auto add = [&](trestle::Step *inner) { task->get_steps().push_back(new Guarded_Step(thrower, inner, task)); };
	add(new trestle::Play_Animation_Step(thrower->get_sprite(), animation, task));
	add(new trestle::Generic_Immediate_Callback_Step(set_idle, thrower, task));
	auto *fire = new Fire_Step(thrower->get_battle(), {0, 0}, target, colours[0], colours[1], colours[2], task,
		fireball, thrower);
	// The target's position is read while the scene is being built, so the aim is fixed before the
	// first throw begins.
	const zin::util::Point<float> dp = target->get_draw_pos();
	fire->aim(from, {dp.x + 8, dp.y + 8});
	add(fire);
}

void Enemy_BigTuna::end_fireball()
{
	fireballs_done = true;
	draw_next_turn();
}

void end_fireball(void *data)
{
	static_cast<Enemy_BigTuna *>(data)->end_fireball();
}

// Keeps the sprite blinking from the end of the bang until the first throw changes its animation.
void bang_staff_callback(void *data)
{
	auto *enemy = static_cast<Battle_Enemy *>(data);
	if (enemy->get_sprite() != nullptr) {
		enemy->get_sprite()->set_animation("blink");
	}
}

void set_idle(void *data)
{
	auto *enemy = static_cast<Battle_Enemy *>(data);
	if (enemy->get_sprite() != nullptr) {
		enemy->get_sprite()->set_animation("idle");
	}
	notify(enemy->get_battle(), text_fireball);
	play_game_sound("hadouken");
}

} // namespace bramblet
