// The coin enemy and the wrath (see coin_wrath.h).
#include "rpg/enemies/coin_wrath.h"

#include "rpg/battle/battle_numbers.h"
#include "rpg/battle/difficulty.h"
#include "rpg/fight/battle_game.h"
#include "rpg/fight/coin_step.h"
#include "rpg/fight/fight_services.h"
#include "rpg/fight/special_number.h"
#include "rpg/scenes/scene_script.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/instance.h"

#include "audio/sample.h"
#include "content/sprite.h"
#include "core/plinth_state.h"
#include "gfx/image.h"
#include "gfx/primitives.h"
#include "gfx/shader.h"
#include "gfx/vertex_cache.h"
#include "rpg_framework/globals.h"

#include <algorithm>
#include <cmath>

namespace bramblet {

namespace {

// Plays the turns of two enemies, each as a small state machine: perform_turn() is called again
// and again, moves on by flags and clock stamps, and returns false once the turn is over. The
// first jumps, lands, bounces its targets and then hurts them; the second may darken the screen
// and drain one member. A static pointer, claimed in get_turn() and given back by release_drain(),
// keeps drains to one at a time. The battle is looked up through running_battle() and checked for
// null before use.
constexpr int text_coinman = 250, text_wrath = 247;
const Enemy_Numbers coinman_numbers{70, 30, 12, 25, 55, "coinman", 249};
const Enemy_Numbers wrath_numbers{75, 32, 10, 30, 28, "wrath", 248};
constexpr uint32_t bounce_ms = 500, drain_ms = 2000;
constexpr float pi = 3.14159265358979f;

uint32_t now()
{
	return trestle::Globals::get_ticks();
}

float attack_factor()
{
	Globals::Instance *game = running_game();
	// With no running game, difficulty 1 is used.
	return enemy_attack_mul(game != nullptr ? game->difficulty : 1);
}

} // namespace

int drain_damage(int max_hp, float attack_mul)
{
	// The division drops its remainder before the factor is applied: 100 hp at 1.3 gives 16 * 1.3
	// = 20.8, so 20. A maximum below 6 gives 0.
	return int(float(attack_mul * float(max_hp / 6)));
}

// ---- Coin enemy ----

Enemy_Coinman::Enemy_Coinman() :
	Scripted_Enemy(text_coinman, 3000, 6000, coinman_numbers),
	thud_sample(std::make_unique<zin::audio::Sample>("coin_thud.flac")),
	jump_sample(std::make_unique<zin::audio::Sample>("coin_jump.flac"))
{
}

// Defined here, where Sample is a complete type, as the unique_ptrs need in order to delete it.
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
	Battle_Game *battle = running_battle();
	if (!clock_reached(next_turn) || battle == nullptr) {
		return nullptr;
	}
	trestle::Battle_Game::Turn *turn = new_action_turn(this, "attack");
	// Two draws can still give one target, as when only one member is alive. If no player can be
	// drawn, the turn goes out with no targets.
	const int n = engine_random().rand(1, 2);
	for (int i = 0; i < n; i++) {
		if (trestle::Battle_Player *target = battle->get_random_player()) {
			// The same member drawn twice is jumped on once.
			if (std::find(turn->targets.begin(), turn->targets.end(), target) == turn->targets.end()) {
				turn->targets.push_back(target);
			}
		}
	}
	return turn;
}

bool Enemy_Coinman::perform_turn(trestle::Battle_Game::Turn *turn)
{
	// Anything but an action is played by the base class.
	if (turn->type != trestle::Battle_Game::TURN_ACTION) {
		return Plain_Enemy::perform_turn(turn);
	}
	if (!turn_running) {
		// A turn that begin_turn() refuses ends at once, before any flag or sound is touched.
		if (!begin_turn(turn)) {
			return false;
		}
		landed = false;
		jump_sample->play(false);
		start_attack(turn);
		return true;
	}
	if (!landed) {
		// Waits for the last frame: with 6 frames, until frame 5 shows. Without a sprite there is
		// nothing to wait for, and it lands at once.
		if (sprite != nullptr && sprite->get_current_frame() < sprite->get_num_frames() - 1) {
			return true;
		}
		land_time = now();
		landed = true;
		for (trestle::Battle_Entity *target : turn->targets) {
			if (target->get_sprite() != nullptr) {
				// settle_targets() undoes this, both at the normal end and when the turn is
				// abandoned.
				target->get_sprite()->set_animation("hit");
			}
		}
		thud_sample->play(false);
		return true;
	}
	const uint32_t d = now() - land_time;
	if (d <= bounce_ms) {
		// Half a sine wave: 0 at the landing, 10 pixels up at 250 ms (negative y is up), and back
		// to about 0 at 500 ms.
		const float f = std::min(float(d) / float(bounce_ms), 1.0f);
		for (trestle::Battle_Entity *target : turn->targets) {
			if (auto *player = dynamic_cast<trestle::Battle_Player *>(target)) {
				player->set_run_offset({0.0f, -10.0f * std::sin(pi * f)});
			}
		}
		return true;
	}
	// Puts the targets back on the ground and out of "hit" before the damage is handed out.
	settle_targets(turn);
	for (trestle::Battle_Entity *target : turn->targets) {
		const int defence = target->get_stats() != nullptr ? target->get_stats()->fixed.defence : 0;
		// Attack less defence, but never below 1: attack 30 against defence 12 does 18, against 40
		// it does 1. A target without stats counts as defence 0.
		const int damage = stats->fixed.attack > defence ? stats->fixed.attack - defence : 1;
		add_special_number(this, target, damage, true, true);
	}
	turn_running = false;
	draw_next_turn();
	return false;
}

void Enemy_Coinman::settle_targets(trestle::Battle_Game::Turn *turn)
{
	Battle_Game *battle = running_battle();
	for (trestle::Battle_Entity *target : turn->targets) {
		// Members can leave the battle during the bounce; only those it still holds are touched.
		if (battle == nullptr || !battle->holds(target)) {
			continue;
		}
		if (auto *player = dynamic_cast<trestle::Battle_Player *>(target)) {
			player->set_run_offset({0.0f, 0.0f});
		}
		zin::gfx::Sprite *s = target->get_sprite();
		// Only a sprite still in "hit" goes back; one that has since changed to something else
		// keeps its new animation.
		if (s != nullptr && s->get_animation() == "hit") {
			s->set_animation(s->get_previous_animation());
		}
	}
}

void Enemy_Coinman::abandon_turn(trestle::Battle_Game::Turn *turn)
{
	// Before the landing no target has been lifted or changed, so there is nothing to put back.
	// This comes before the base call because it reads turn_running and landed.
	if (turn_running && landed && turn->type == trestle::Battle_Game::TURN_ACTION) {
		settle_targets(turn);
	}
	landed = false;
	Plain_Enemy::abandon_turn(turn);
}

bool Enemy_Coinman::take_hit(trestle::Battle_Entity *attacker, int damage)
{
	Battle_Game *battle = running_battle();
	if (damage > 0 && battle != nullptr && sprite != nullptr) {
		zin::util::Point<int> top_left, bottom_right;
		sprite->get_bounds(top_left, bottom_right);
		// The middle of the sprite's bounds in battle coordinates: bounds from 10 to 30 put it 20
		// right of the position. Each coin starts up to 5 pixels from it on either axis.
		const zin::util::Point<float> c{position.x + float(top_left.x + (bottom_right.x - top_left.x) / 2),
			position.y + float(top_left.y + (bottom_right.y - top_left.y) / 2)};
		Scene scene(battle);
		for (int i = 0; i < 15; i++) {
			Scene_Task task = scene.task();
			const float dx = float(looks_random().rand(0, 10) - 5);
			const float dy = float(looks_random().rand(0, 10) - 5);
			task.add(new Coin_Step({c.x + dx, c.y + dy}, task.get(), battle->is_sneak_attack()));
		}
		scene.play();
	}
	// The coins fly before the base takes the hit, so a blow that kills scatters them as well.
	return Plain_Enemy::take_hit(attacker, damage);
}

// ---- Wrath ----

Enemy_Wrath *Enemy_Wrath::doing_drain = nullptr;

void Enemy_Wrath::static_start()
{
	doing_drain = nullptr;
}

Enemy_Wrath::Enemy_Wrath() : Scripted_Enemy(text_wrath, 3000, 6000, wrath_numbers) {}

Enemy_Wrath::~Enemy_Wrath()
{
	// The static pointer outlives any one wrath. get_turn() reads doing_drain->draining before
	// asking whether the battle holds it, so a destroyed wrath must not be left there.
	release_drain();
}

void Enemy_Wrath::release_drain()
{
	draining = false;
	// Clears the claim only if it is this wrath's; another may be draining.
	if (doing_drain == this) {
		doing_drain = nullptr;
	}
}

bool Enemy_Wrath::start()
{
	Plain_Enemy::start();
	if (Globals *g = game_globals()) {
		attack_sounds = {g->sound("melee")};
	}
	draw_shadow = true;
	shadow_size = {42, 16};
	shadow_offset = {30, 32};
	return true;
}

trestle::Battle_Game::Turn *Enemy_Wrath::get_turn()
{
	Battle_Game *battle = running_battle();
	// The clock is checked first, so no random member is drawn while the turn is not yet due.
	trestle::Battle_Player *target = battle != nullptr && clock_reached(next_turn) ? battle->get_random_player() : nullptr;
	if (target == nullptr) {
		return nullptr;
	}
	// A drain whose turn went without running (dropped from the queue) no longer holds the drain.
	if (doing_drain != nullptr && !doing_drain->draining &&
		(!battle->holds(doing_drain) || battle->get_num_turns(doing_drain) == 0)) {
		doing_drain = nullptr;
	}
	trestle::Battle_Game::Turn *turn = new_action_turn(this, "attack");
	turn->targets.push_back(target);
	// The check comes before the roll, so no random number is used while another wrath has the
	// drain. The claim is made now, although `draining` turns true only when the turn starts.
	if (doing_drain == nullptr && engine_random().rand(0, 2) == 0) {
		turn->name = "drain";
		doing_drain = this;
	}
	return turn;
}

bool Enemy_Wrath::perform_turn(trestle::Battle_Game::Turn *turn)
{
	const bool drain = turn->type == trestle::Battle_Game::TURN_ACTION && turn->name == "drain";
	if (!drain) {
		return Plain_Enemy::perform_turn(turn);
	}
	if (!turn_running) {
		if (!begin_turn(turn)) {
			// The claim was made in get_turn(); a refused turn has to give it back.
			release_drain();
			return false;
		}
		draining = true;
		drain_start = now();
		drain_started = false;
		// front() needs a target in the list; get_turn() puts exactly one in before naming the
		// turn "drain".
		drain_target = turn->targets.front();
		cast_length = 0;
		if (sprite != nullptr) {
			sprite->set_animation("cast", wrath_cast, this);
			if (zin::gfx::Sprite::Animation *cast = sprite->get_animation("cast")) {
				// Adds up the first three frames only: 100, 100 and 150 ms give 350. The fourth,
				// index 3, is the one draw_fore() aims the silhouette at.
				for (size_t i = 0; i < 3 && i < cast->frame_times.size(); i++) {
					cast_length += int(cast->frame_times[i]);
				}
			}
		}
		// A cast without timing still darkens and lifts, over a millisecond.
		cast_length = std::max(cast_length, 1);
		return true;
	}
	if (!drain_started) {
		// First stage, the cast. The second is counted from drain_effect_start, the moment this
		// switch is noticed, so a late call does not shorten the effect.
		if (now() - drain_start >= uint32_t(cast_length)) {
			drain_started = true;
			if (Globals *g = game_globals()) {
				if (zin::audio::Sound *laugh = g->sound("evil_laugh.flac")) {
					laugh->play(false);
				}
			}
			drain_effect_start = now();
		}
		return true;
	}
	if (!clock_reached(drain_effect_start + drain_ms)) {
		return true;
	}
	// Frees the drain and stops the drawing before the damage is dealt; the damage is skipped if
	// the victim has left the battle.
	release_drain();
	Battle_Game *battle = running_battle();
	if (battle != nullptr && drain_target != nullptr && battle->holds(drain_target) &&
		drain_target->get_stats() != nullptr) {
		add_special_number(this, drain_target, drain_damage(drain_target->get_stats()->fixed.max_hp, attack_factor()),
			true, true);
	}
	turn_running = false;
	draw_next_turn();
	return false;
}

void Enemy_Wrath::abandon_turn(trestle::Battle_Game::Turn *turn)
{
	// Needed even if the turn never started, since the claim dates from get_turn().
	if (turn->name == "drain") {
		release_drain();
	}
	Plain_Enemy::abandon_turn(turn);
}

float Enemy_Wrath::darkness_at(uint32_t t) const
{
	if (!draining) {
		return 0;
	}
	if (!drain_started) {
		// With a cast of 400 ms this reaches 0.25 at 200 ms and 0.5 at 400, then stays there until
		// perform_turn() starts the second stage. cast_length is at least 1, so the division
		// holds.
		return std::min(float(t - drain_start) / float(cast_length), 1.0f) * 0.5f;
	}
	const uint32_t e = t - drain_effect_start;
	if (e < 250) {
		return 0.5f;
	}
	// After 250 ms at 0.5 it fades over another cast_length: with 400 ms, e = 450 gives 0.25, and
	// from e = 650 on it is 0.
	if (e <= uint32_t(cast_length) + 249) {
		return std::max(0.0f, (1 - float(e - 250) / float(cast_length)) * 0.5f);
	}
	return 0;
}

void Enemy_Wrath::draw_fore()
{
	Plain_Enemy::draw_fore();
	if (!draining) {
		return;
	}
	const uint32_t t = now();
	Battle_Game *battle = running_battle();
	if (drain_started && battle != nullptr && drain_target != nullptr && battle->holds(drain_target) && sprite != nullptr) {
		const float e = float(t - drain_effect_start);
		const float w = std::min(e / float(drain_ms), 1.0f);
		zin::gfx::Sprite *victim = drain_target->get_sprite();
		zin::gfx::Sprite::Animation *hit = victim != nullptr ? victim->get_animation("hit") : nullptr;
		zin::gfx::Sprite::Animation *cast = sprite->get_animation("cast");
		// The silhouette needs the victim's first "hit" frame and a fourth "cast" frame; without
		// either only the darkness is drawn.
		if (hit != nullptr && !hit->frames.empty() && cast != nullptr && cast->frames.size() > 3) {
			zin::gfx::Image *image = hit->frames[0].get();
			const float half = float(zin::plinth::tile_size / 2);
			auto *victim_player = dynamic_cast<trestle::Battle_Player *>(drain_target);
			const zin::util::Point<float> dp = victim_player ? victim_player->get_draw_pos() : zin::util::Point<float>{0.0f, 0.0f};
			const zin::util::Point<float> b{dp.x + half, dp.y + half};
			zin::util::Point<int> tl, br;
			cast->frames[3]->get_bounds(tl, br);
			const zin::util::Point<float> e_point{float(int(position.x) + tl.x + int(float(br.x - tl.x) * 0.5f)),
				float(int(position.y) + tl.y + int(float(br.y - tl.y) * 0.5f))};
			// Goes from the victim toward the point halfway to the wrath, not all the way: from x
			// = 200 with the wrath at 60 the goal is 130, and w = 0.5 puts it at 165.
			zin::util::Point<float> centre{b.x + w * ((b.x + e_point.x) / 2 - b.x), b.y + w * ((b.y + e_point.y) / 2 - b.y)};
			int flags = 0;
			if (inverse_x) {
				// Mirrors the centre, not the left edge, so the image's width is left out until
				// half of it is subtracted below.
				centre.x = float(zin::plinth::screen_size.w) - centre.x;
				flags = zin::gfx::FLIP_H;
			}
			Globals *g = game_globals();
			zin::gfx::Shader *previous = zin::plinth::current_shader;
			if (g != nullptr && g->alpha_shader != nullptr) {
				g->alpha_shader->use();
				// Fades in and out again: w = 0.25 gives 0.5, w = 0.5 gives 1, w = 1 gives 0. The
				// shader in use before is put back afterwards, so later drawing is not faded too.
				g->alpha_shader->set_float("alpha", w < 0.5f ? 2 * w : 2 - 2 * w);
			}
			image->draw_tinted(zin::plinth::black,
				{centre.x - float(image->size.w / 2), centre.y - float(image->size.h / 2)}, flags);
			if (previous != nullptr) {
				previous->use();
			}
		}
	}
	const float c = darkness_at(t);
	if (c > 0) {
		SDL_Color dark = zin::plinth::black;
		// Alpha is scaled along with the colour, and the rectangle is drawn last, so it also
		// covers the silhouette.
		dark.r = Uint8(float(dark.r) * c);
		dark.g = Uint8(float(dark.g) * c);
		dark.b = Uint8(float(dark.b) * c);
		dark.a = Uint8(float(dark.a) * c);
		zin::gfx::draw_filled_rectangle(dark, {0.0f, 0.0f},
			{float(zin::plinth::screen_size.w), float(zin::plinth::screen_size.h)});
	}
}

void wrath_cast(void *data)
{
	auto *wrath = static_cast<Enemy_Wrath *>(data);
	if (wrath != nullptr && wrath->get_sprite() != nullptr) {
		wrath->get_sprite()->set_animation("idle");
	}
}

} // namespace bramblet
