// The wrath (see wrath.h).
#include "rpg/enemies/wrath.h"

#include "rpg/battle/battle_numbers.h"
#include "rpg/battle/difficulty.h"
#include "rpg/fight/battle_game.h"
#include "rpg/fight/special_number.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/instance.h"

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

// Chooses between a plain attack and a drain, and runs the drain on two clocks. get_turn claims
// the static doing_drain, shared by all wraths, as soon as it names a turn "drain"; start_action
// starts the cast and measures it, and continue_action waits for the cast, then for drain_ms,
// before it posts the damage. draw_fore reads the same clocks for the darkness and the silhouette.
// Finishing, dropping, abandoning and destruction all give the claim back through release_drain.
constexpr int text_wrath = 247;
const Enemy_Numbers wrath_numbers{75, 32, 10, 30, 28, "wrath", 248};
constexpr uint32_t drain_ms = 2000;

float attack_factor()
{
	// Without a running game the difficulty counts as 1.
	Globals::Instance *game = running_game();
	return enemy_attack_mul(game != nullptr ? game->difficulty : 1);
}

} // namespace

int drain_damage(int max_hp, float attack_mul)
{
	// The division comes first and drops the remainder: 100 hit points at a factor of 1.5 give 16
	// * 1.5 = 24, and a maximum below 6 gives 0.
	return int(float(attack_mul * float(max_hp / 6)));
}

Enemy_Wrath *Enemy_Wrath::doing_drain = nullptr;

void Enemy_Wrath::static_start()
{
	doing_drain = nullptr;
}

Enemy_Wrath::Enemy_Wrath(Battle_Game &battle) : Scripted_Enemy(battle, text_wrath, 3000, 6000, wrath_numbers) {}

Enemy_Wrath::~Enemy_Wrath()
{
	// get_turn reads draining through doing_drain before it asks whether the battle holds that
	// wrath, so the pointer must not outlive its object.
	release_drain();
}

void Enemy_Wrath::release_drain()
{
	draining = false;
	// Another wrath's claim is left alone.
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
	trestle::Battle_Player *target = clock_reached(next_turn) ? battle.get_random_player() : nullptr;
	if (target == nullptr) {
		return nullptr;
	}
	// A drain whose turn went without running (dropped from the queue) no longer holds the drain.
	if (doing_drain != nullptr && !doing_drain->draining &&
		(!battle.holds(doing_drain) || battle.get_num_turns(doing_drain) == 0)) {
		doing_drain = nullptr;
	}
	trestle::Battle_Game::Turn *turn = new_action_turn(this, "attack");
	turn->targets.push_back(target);
	// The claim is taken when the turn is made, not when it starts, so two wraths cannot both have
	// a drain waiting. While one is claimed no random number is drawn here.
	if (doing_drain == nullptr && engine_random().rand(0, 2) == 0) {
		turn->name = "drain";
		doing_drain = this;
	}
	return turn;
}

bool Enemy_Wrath::is_own_action(const trestle::Battle_Game::Turn *turn) const
{
	return turn->type == trestle::Battle_Game::TURN_ACTION && turn->name == "drain";
}

void Enemy_Wrath::start_action(trestle::Battle_Game::Turn *turn)
{
	draining = true;
	drain_start = now();
	drain_started = false;
	drain_target = turn->targets.front();
	cast_length = 0;
	if (sprite != nullptr) {
		sprite->set_animation("cast", wrath_cast, this);
		if (zin::gfx::Sprite::Animation *cast = sprite->get_animation("cast")) {
			// Only the first three frames count as the cast; the fourth is the pose whose middle
			// draw_fore uses as the silhouette's goal. Frames of 100, 100 and 150 ms give 350.
			for (size_t i = 0; i < 3 && i < cast->frame_times.size(); i++) {
				cast_length += int(cast->frame_times[i]);
			}
		}
	}
	// A cast without timing still darkens and lifts, over a millisecond.
	cast_length = std::max(cast_length, 1);
}

void Enemy_Wrath::action_dropped(trestle::Battle_Game::Turn *)
{
	release_drain();
}

bool Enemy_Wrath::continue_action(trestle::Battle_Game::Turn *)
{
	if (!drain_started) {
		// First phase, the cast. When it is over the effect clock starts, and the second phase is
		// looked at from the next call on.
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
	// Released before the damage is posted, so the claim and the darkness end even if the target
	// has left the battle; the turn finishes in either case.
	release_drain();
	if (drain_target != nullptr && battle.holds(drain_target) && drain_target->get_stats() != nullptr) {
		add_special_number(battle, this, drain_target,
			drain_damage(drain_target->get_stats()->fixed.max_hp, attack_factor()), true, true);
	}
	return finish_turn();
}

void Enemy_Wrath::abandon_turn(trestle::Battle_Game::Turn *turn)
{
	// Only a drain turn releases; abandoning a plain attack leaves the claim as it is.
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
		// Rises from 0 to 0.5 during the cast: with a cast of 400 ms it is 0.25 after 200 ms.
		return std::min(float(t - drain_start) / float(cast_length), 1.0f) * 0.5f;
	}
	const uint32_t e = t - drain_effect_start;
	if (e < 250) {
		return 0.5f;
	}
	// Holds for 250 ms, then falls over one more cast length: with 400 ms, e = 450 gives (1 - 200
	// / 400) * 0.5 = 0.25. The subtraction is unsigned and relies on the test for e < 250 above.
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
	if (drain_started && drain_target != nullptr && battle.holds(drain_target) && sprite != nullptr) {
		const float e = float(t - drain_effect_start);
		const float w = std::min(e / float(drain_ms), 1.0f);
		zin::gfx::Sprite *victim = drain_target->get_sprite();
		zin::gfx::Sprite::Animation *hit = victim != nullptr ? victim->get_animation("hit") : nullptr;
		zin::gfx::Sprite::Animation *cast = sprite->get_animation("cast");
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
			// Drifts only halfway to the wrath: from x 200 towards 100 the goal is 150, and at w =
			// 0.5 the centre is at 175.
			zin::util::Point<float> centre{b.x + w * ((b.x + e_point.x) / 2 - b.x), b.y + w * ((b.y + e_point.y) / 2 - b.y)};
			int flags = 0;
			if (inverse_x) {
				centre.x = float(zin::plinth::screen_size.w) - centre.x;
				flags = zin::gfx::FLIP_H;
			}
			Globals *g = game_globals();
			zin::gfx::Shader *previous = zin::plinth::current_shader;
			if (g != nullptr && g->alpha_shader != nullptr) {
				g->alpha_shader->use();
				// Fades in until w = 0.5 and out again until 1; w = 0.75 gives 0.5. The shader in
				// use before is put back after the draw, or later drawing would fade too.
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
		// All four channels are scaled alike, which keeps the colour premultiplied by its alpha.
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
	// The pointer must be passed as an Enemy_Wrath, as start_action does, since a void pointer can
	// only be cast back to the type it came from.
	auto *wrath = static_cast<Enemy_Wrath *>(data);
	if (wrath != nullptr && wrath->get_sprite() != nullptr) {
		wrath->get_sprite()->set_animation("idle");
	}
}

} // namespace bramblet
