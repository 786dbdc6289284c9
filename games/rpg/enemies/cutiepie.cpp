// The cutie pie (see cutiepie.h).
#include "rpg/enemies/cutiepie.h"

#include "rpg/battle/battle_numbers.h"
#include "rpg/enemies/enemy_kit.h"
#include "rpg/enemies/enemy_rules.h"
#include "rpg/fight/battle_game.h"

#include "audio/mml.h"
#include "audio/sample.h"
#include "content/sprite.h"
#include "core/plinth_state.h"
#include "gfx/image.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/stats.h"

namespace bramblet {

namespace {

// Runs an enemy whose turn is either a plain snub or a floating heart. get_turn flips a coin and
// names the turn; is_own_action claims the heart turns, which start_action opens and
// continue_action times and ends with the blows. draw_fore paints the flight separately, from the
// same turn_start clock. A filled heart_targets means hearts are on screen, so both the normal end
// and abandon_turn must empty it and stop the looping sound.
constexpr int text_cutie_pie = 522, text_snub = 523, text_heart = 524;

} // namespace

Class_Wide<Enemy_CutiePie::Shared> Enemy_CutiePie::shared;

Enemy_CutiePie::Shared::Shared() :
	snub(std::make_unique<zin::audio::Sample>("raspberry.flac")),
	heart(std::make_unique<zin::audio::Sample>("awww.flac")),
	pop(std::make_unique<zin::audio::Sample>("pop.flac"))
{
}

Enemy_CutiePie::Shared::~Shared() = default;

Enemy_CutiePie::Enemy_CutiePie(Battle_Game &battle) :
	Kind_Enemy(battle, enemy_text(text_cutie_pie), 2500, 5000),
	share(shared)
{
	// The length belongs to the current animation, so "pop" is selected just long enough to be
	// measured.
	heart = std::make_unique<zin::gfx::Sprite>("heart");
	heart->set_animation("pop");
	pop_length = int(heart->get_length());
	heart->set_animation("normal");
	heart_loop = std::make_unique<zin::audio::MML>("sfx/heart_loop.mml");
}

Enemy_CutiePie::~Enemy_CutiePie()
{
	if (heart_loop) {
		heart_loop->stop();
	}
}

bool Enemy_CutiePie::start()
{
	if (sprite == nullptr) {
		sprite = new zin::gfx::Sprite("cutie_pie");
	}
	stats = kind_stats(name, 180, 40, 36, 35);
	gold = 65;
	draw_shadow = true;
	shadow_size = {24, 12};
	shadow_offset = {18, 24};
	attacks = {"attack"};
	attack_names = {enemy_text(text_snub)};
	attack_sounds = {share->snub.get()};
	attack_multipliers = {1.0f};
	return true;
}

trestle::Battle_Game::Turn *Enemy_CutiePie::get_turn()
{
	if (!turn_due() || battle.get_random_player() == nullptr) {
		return nullptr;
	}
	auto *turn = new_turn();
	const bool heart_turn = engine_random().rand(0, 1) == 1;
	turn->name = heart_turn ? "heart" : "attack";
	// The helper deals in void pointers, so each member is cast back to exactly the type it was
	// cast from.
	for (void *member : distinct_draws(heart_turn ? 2 : 1, [this] { return (void *)battle.get_random_player(); })) {
		turn->targets.push_back(static_cast<trestle::Battle_Player *>(member));
	}
	return turn;
}

bool Enemy_CutiePie::is_own_action(const trestle::Battle_Game::Turn *turn) const
{
	return turn->type == trestle::Battle_Game::TURN_ACTION && turn->name == "heart";
}

void Enemy_CutiePie::start_action(trestle::Battle_Game::Turn *turn)
{
	attack_done = false;
	if (sprite != nullptr) {
		sprite->set_animation("heart", attack_callback, this);
	}
	if (share->heart) {
		share->heart->play(false);
	}
	heart_targets = turn->targets;
	heart->set_animation("normal");
	popped = false;
	heart_loop->play(true);
	battle.add_notification(Battle_Game::NOTIFY_ENEMIES, enemy_text(text_heart), 1000);
	turn_start = now();
}

bool Enemy_CutiePie::continue_action(trestle::Battle_Game::Turn *turn)
{
	// The hearts fly until 2000 ms and then pop. With a pop of 300 ms the turn goes on through
	// 2299 and ends at 2300; draw_fore uses the same bound.
	if (since(now(), turn_start) <= uint32_t(pop_length + 1999)) {
		return true;
	}
	heart_loop->stop();
	heart_targets.clear();
	turn_running = false;
	draw_next_turn();
	// The blows go by the turn's own list, since heart_targets has just been emptied.
	for (trestle::Battle_Entity *target : turn->targets) {
		strike(target, 1.1f);
	}
	return false;
}

void Enemy_CutiePie::abandon_turn(trestle::Battle_Game::Turn *turn)
{
	heart_loop->stop();
	heart_targets.clear();
	Battle_Enemy::abandon_turn(turn);
}

void Enemy_CutiePie::draw_fore()
{
	Battle_Enemy::draw_fore();
	if (heart_targets.empty()) {
		return;
	}
	const uint32_t e = since(now(), turn_start);
	if (e <= 250 || e > uint32_t(pop_length + 1999)) {
		return;
	}
	for (trestle::Battle_Entity *target : heart_targets) {
		// A target can leave the battle in mid-flight, so it is checked before its position is
		// asked for.
		if (!battle.holds(target)) {
			continue;
		}
		const zin::util::Point<float> dp = target_draw_pos(target);
		zin::util::Point<float> p = dp;
		// The hearts wait 250 ms, then move in a straight line for 1750 ms: at 1125 ms f is 0.5,
		// halfway.
		if (e < 2000) {
			const zin::util::Point<float> from{float(position.x + 30), float(position.y)};
			const float f = float(e - 250) / 1750.0f;
			p = {from.x + f * (dp.x - from.x), from.y + f * (dp.y - from.y)};
		}
		else if (!popped) {
			// One sprite serves all the hearts, so the first to arrive switches it and the pop
			// sounds once a turn.
			popped = true;
			heart->set_animation("pop");
			if (share->pop) {
				share->pop->play(false);
			}
		}
		zin::gfx::Image *image = heart->get_current_image();
		if (image == nullptr) {
			continue;
		}
		// Mirrored about the screen, less the image's width: on a 320 wide screen a 16 wide heart
		// at 100 goes to 204.
		if (battle.is_sneak_attack()) {
			p.x = float(zin::plinth::screen_size.w) - p.x - float(image->size.w);
		}
		image->draw(p, 0);
	}
}

} // namespace bramblet
