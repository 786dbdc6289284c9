// The big tuna (see bigtuna.h).
#include "rpg/enemies/bigtuna.h"

#include "rpg/battle/battle_numbers.h"
#include "rpg/fight/battle_game.h"
#include "rpg/fight/fire_step.h"
#include "rpg/fight/guarded_step.h"
#include "rpg/fight/special_number.h"
#include "rpg/shell/globals.h"

#include "audio/mml.h"
#include "content/sprite.h"
#include "core/plinth_state.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/media_steps.h"
#include "rpg_framework/script_steps.h"

#include <cmath>

namespace bramblet {

namespace {

constexpr int text_bigtuna = 562, text_single_blow = 572, text_group_blow = 571, text_fireball = 226;
const Enemy_Numbers bigtuna_numbers{4000, 50, 35, 35, 1000, "bigtuna", 0};

uint32_t now()
{
	return trestle::Globals::get_ticks();
}

std::string text(int id)
{
	return trestle::globals != nullptr ? trestle::globals->translate(id) : std::string();
}

void notify(int id)
{
	if (Battle_Game *battle = running_battle()) {
		battle->add_notification(Battle_Game::NOTIFY_ENEMIES, text(id), 1000);
	}
}

void play_named(const char *name)
{
	if (Globals *g = game_globals()) {
		if (zin::audio::Sound *sound = g->sound(name)) {
			sound->play(false);
		}
	}
}

} // namespace

Enemy_BigTuna::Enemy_BigTuna() :
	Plain_Enemy(text_bigtuna, 2500, 5000, bigtuna_numbers),
	attack_sound(std::make_unique<zin::audio::MML>("sfx/bigtuna_attack.mml")),
	attack2_sound(std::make_unique<zin::audio::MML>("sfx/bigtuna_attack2.mml"))
{
	attacks = {"attack2"};
	attack_names = {text(text_single_blow)};
	attack_sounds = {attack2_sound.get()};
	attack_multipliers = {1.0f};
}

Enemy_BigTuna::~Enemy_BigTuna() = default;

bool Enemy_BigTuna::start()
{
	Plain_Enemy::start();
	draw_shadow = true;
	shadow_size = {20, 10};
	auto_shadow_pos = true;
	return true;
}

trestle::Battle_Game::Turn *Enemy_BigTuna::get_turn()
{
	if (int32_t(now() - next_turn) < 0) {
		return nullptr;
	}
	Battle_Game *battle = running_battle();
	if (battle == nullptr) {
		return nullptr;
	}
	turn_count++;
	auto *turn = new trestle::Battle_Game::Turn();
	turn->actor = this;
	turn->type = trestle::Battle_Game::TURN_ACTION;
	auto standing = [&] {
		for (trestle::Battle_Player *player : battle->get_players()) {
			if (player->get_stats() != nullptr && player->get_stats()->hp > 0) {
				turn->targets.push_back(player);
			}
		}
	};
	if (turn_count % 5 == 0) {
		turn->name = "attack3";
		standing();
	}
	else if (engine_random().rand(0, 1) == 1) {
		turn->name = "attack2";
		if (trestle::Battle_Player *target = battle->get_random_player()) {
			turn->targets.push_back(target);
		}
	}
	else {
		turn->name = "attack";
		standing();
	}
	return turn;
}

bool Enemy_BigTuna::perform_turn(trestle::Battle_Game::Turn *turn)
{
	if (turn->type != trestle::Battle_Game::TURN_ACTION) {
		return Plain_Enemy::perform_turn(turn);
	}
	if (!turn_running) {
		if (turn->targets.empty()) {
			draw_next_turn();
			return false;
		}
		turn_running = true;
		if (turn->name == "attack3") {
			attack_done = false;
			if (sprite != nullptr) {
				sprite->set_animation("bang_staff", bang_staff_callback, this);
			}
			notify(text_fireball);
			fireballs_launched = false;
			staff_start = now();
			thud_played = false;
			fireballs_done = false;
		}
		else if (turn->name == "attack") {
			attack_done = false;
			attack_sound->play(false);
			if (sprite == nullptr || !sprite->set_animation("attack", attack_callback, this)) {
				attack_done = true;
			}
			notify(text_group_blow);
		}
		else {
			start_attack(turn);
		}
		return true;
	}
	if (turn->name == "attack3") {
		if (!thud_played && int32_t(now() - (staff_start + thud_ms)) > 0) {
			play_named("thud.flac");
			thud_played = true;
			return true;
		}
		if (!fireballs_launched && int32_t(now() - (staff_start + wind_up_ms)) > 0) {
			fireballs_launched = true;
			launch_fireballs();
			return true;
		}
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
			const int defence = target->get_stats() != nullptr ? target->get_stats()->fixed.defence : 0;
			add_special_number(this, target, enemy_blow(stats->fixed.attack, 1.0f, defence), true, true);
		}
		turn_running = false;
		draw_next_turn();
		return false;
	}
	return turn_attack(turn);
}

void Enemy_BigTuna::launch_fireballs()
{
	Battle_Game *battle = running_battle();
	if (battle == nullptr) {
		fireballs_done = true;
		return;
	}
	auto *system = new trestle::System(battle);
	auto *task = new trestle::Task(system);
	system->get_tasks().push_back(task);
	auto add = [&](trestle::Step *inner) { task->get_steps().push_back(new Guarded_Step(this, inner, task)); };
	const SDL_Color *palette = zin::plinth::palette;
	for (trestle::Battle_Player *player : battle->get_players()) {
		if (player->get_stats() == nullptr || player->get_stats()->hp <= 0) {
			continue;
		}
		add(new trestle::Play_Animation_Step(sprite, "fireball", task));
		add(new trestle::Generic_Immediate_Callback_Step(set_idle, this, task));
		auto *fire = new Fire_Step({0, 0}, player, palette[7], palette[4], palette[1], task, true, this);
		const zin::util::Point<float> from{position.x + 42, position.y + 40};
		const zin::util::Point<float> dp = player->get_draw_pos();
		const zin::util::Point<float> to{dp.x + 8, dp.y + 8};
		fire->set_start_pos(from);
		fire->set_end_pos(to);
		fire->set_start_angle(std::atan2(to.y - from.y, to.x - from.x));
		fire->set_total_particles();
		add(fire);
	}
	add(new trestle::Generic_Immediate_Callback_Step(bramblet::end_fireball, this, task));
	battle->get_systems().push_back(system);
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

void bang_staff_callback(void *data)
{
	auto *enemy = static_cast<Battle_Enemy *>(data);
	if (running_battle() != nullptr && enemy->get_sprite() != nullptr) {
		enemy->get_sprite()->set_animation("blink");
	}
}

void set_idle(void *data)
{
	auto *enemy = static_cast<Battle_Enemy *>(data);
	if (enemy->get_sprite() != nullptr) {
		enemy->get_sprite()->set_animation("idle");
	}
	notify(text_fireball);
	play_named("hadouken");
}

} // namespace bramblet
