// The coin enemy (see coinman.h).
#include "rpg/enemies/coinman.h"

#include "rpg/battle/battle_numbers.h"
#include "rpg/fight/battle_game.h"
#include "rpg/fight/coin_step.h"
#include "rpg/fight/fight_services.h"
#include "rpg/fight/special_number.h"
#include "rpg/scenes/scene_script.h"

#include "audio/sample.h"
#include "content/sprite.h"
#include "rpg_framework/globals.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bramblet {

namespace {

// Plays an enemy that leaps on one or two members and hurts them after a bounce. get_turn() picks
// the targets, start_action() starts the jump, and continue_action() is then called repeatedly: it
// waits for the last frame, lifts the targets for 500 ms, and finally settles them and deals the
// damage. `landed` divides the two stages and tells abandon_turn() whether the targets need
// putting back.
constexpr int text_coinman = 250;
const Enemy_Numbers coinman_numbers{70, 30, 12, 25, 55, "coinman", 249};
constexpr uint32_t bounce_ms = 500;
constexpr float pi = std::numbers::pi_v<float>;

} // namespace

Enemy_Coinman::Enemy_Coinman(Battle_Game &battle) :
	Scripted_Enemy(battle, text_coinman, 3000, 6000, coinman_numbers),
	thud_sample(std::make_unique<zin::audio::Sample>("coin_thud.flac")),
	jump_sample(std::make_unique<zin::audio::Sample>("coin_jump.flac"))
{
}

// Defined where Sample is complete, so that the unique_ptrs can delete it.
Enemy_Coinman::~Enemy_Coinman() = default;

zin::audio::Sound *Enemy_Coinman::extra_hit_sound() const
{
	return game_sound("coin_hit.flac");
}

bool Enemy_Coinman::start()
{
	Plain_Enemy::start();
	shadow_under({30, 16});
	return true;
}

trestle::Battle_Game::Turn *Enemy_Coinman::get_turn()
{
	if (!clock_reached(next_turn)) {
		return nullptr;
	}
	trestle::Battle_Game::Turn *turn = new_action_turn(this, "attack");
	// A roll of 2 can still end with one target, since a repeated member is not added again.
	const int n = engine_random().rand(1, 2);
	for (int i = 0; i < n; i++) {
		if (trestle::Battle_Player *target = battle.get_random_player()) {
			// The same member drawn twice is jumped on once.
			if (std::find(turn->targets.begin(), turn->targets.end(), target) == turn->targets.end()) {
				turn->targets.push_back(target);
			}
		}
	}
	return turn;
}

bool Enemy_Coinman::is_own_action(const trestle::Battle_Game::Turn *turn) const
{
	return turn->type == trestle::Battle_Game::TURN_ACTION;
}

void Enemy_Coinman::start_action(trestle::Battle_Game::Turn *turn)
{
	// Cleared for each jump; left true from the last turn, it would skip the leap and measure the
	// bounce from an old land_time.
	landed = false;
	jump_sample->play(false);
	start_attack(turn);
}

bool Enemy_Coinman::continue_action(trestle::Battle_Game::Turn *turn)
{
	if (!landed) {
		// Without a sprite the landing comes on the first call.
		if (sprite != nullptr && sprite->get_current_frame() < sprite->get_num_frames() - 1) {
			return true;
		}
		land_time = now();
		landed = true;
		for (trestle::Battle_Entity *target : turn->targets) {
			if (target->get_sprite() != nullptr) {
				target->get_sprite()->set_animation("hit");
			}
		}
		thud_sample->play(false);
		return true;
	}
	const uint32_t d = now() - land_time;
	if (d <= bounce_ms) {
		const float f = std::min(float(d) / float(bounce_ms), 1.0f);
		for (trestle::Battle_Entity *target : turn->targets) {
			if (auto *player = dynamic_cast<trestle::Battle_Player *>(target)) {
				// An arc of half a sine: 10 pixels up at 250 ms, and about 0 at both ends.
				player->set_run_offset({0.0f, -10.0f * std::sin(pi * f)});
			}
		}
		return true;
	}
	settle_targets(turn);
	for (trestle::Battle_Entity *target : turn->targets) {
		const int defence = target->get_stats() != nullptr ? target->get_stats()->fixed.defence : 0;
		// At least 1 goes through: attack 20 against defence 15 does 5, against 25 it does 1.
		const int damage = stats->fixed.attack > defence ? stats->fixed.attack - defence : 1;
		add_special_number(battle, this, target, damage, true, true);
	}
	return finish_turn();
}

void Enemy_Coinman::settle_targets(trestle::Battle_Game::Turn *turn)
{
	for (trestle::Battle_Entity *target : turn->targets) {
		// Targets that left the battle during the bounce are passed over before their pointers are
		// used.
		if (!battle.holds(target)) {
			continue;
		}
		if (auto *player = dynamic_cast<trestle::Battle_Player *>(target)) {
			player->set_run_offset({0.0f, 0.0f});
		}
		zin::gfx::Sprite *s = target->get_sprite();
		// An animation begun since the landing is left alone; only "hit" is undone.
		if (s != nullptr && s->get_animation() == "hit") {
			s->set_animation(s->get_previous_animation());
		}
	}
}

void Enemy_Coinman::abandon_turn(trestle::Battle_Game::Turn *turn)
{
	// Targets are changed only from the landing on, so an earlier end has nothing to undo.
	if (turn_running && landed && turn->type == trestle::Battle_Game::TURN_ACTION) {
		settle_targets(turn);
	}
	landed = false;
	Plain_Enemy::abandon_turn(turn);
}

bool Enemy_Coinman::take_hit(trestle::Battle_Entity *attacker, int damage)
{
	if (damage > 0 && sprite != nullptr) {
		zin::util::Point<int> top_left, bottom_right;
		sprite->get_bounds(top_left, bottom_right);
		// The centre of the sprite's bounds; each of the coins starts within 5 pixels of it on
		// either axis.
		const zin::util::Point<float> c{position.x + float(top_left.x + (bottom_right.x - top_left.x) / 2),
			position.y + float(top_left.y + (bottom_right.y - top_left.y) / 2)};
		Scene scene(&battle);
		for (int i = 0; i < 15; i++) {
			Scene_Task task = scene.task();
			const float dx = float(looks_random().rand(0, 10) - 5);
			const float dy = float(looks_random().rand(0, 10) - 5);
			task.add(new Coin_Step({c.x + dx, c.y + dy}, task.get(), battle.is_sneak_attack()));
		}
		scene.play();
	}
	return Plain_Enemy::take_hit(attacker, damage);
}

} // namespace bramblet
