// Thirsty (see thirsty.h).
#include "rpg/enemies/thirsty.h"

#include "rpg/enemies/enemy_kit.h"
#include "rpg/fight/battle_game.h"

#include "audio/mml.h"
#include "content/sprite.h"
#include "core/plinth_state.h"
#include "gfx/draw_state.h"
#include "gfx/image.h"
#include "gfx/vertex_cache.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/stats.h"

#include <algorithm>

namespace bramblet {

namespace {

// Runs an enemy whose single attack is a wave over the whole party. `get_turn` targets every
// standing member, `start_action` notes the time, and `continue_action` strikes them all two
// seconds later. `draw_fore` reads the same start time to move the wave, so picture and damage
// keep in step without signalling each other.
constexpr int text_thirsty = 525, text_tsunami = 526;

void thirsty_attack_callback(void *data)
{
	if (auto *thirsty = static_cast<Enemy_Thirsty *>(data)) {
		thirsty->get_sprite()->set_animation("idle");
	}
}

} // namespace

Enemy_Thirsty::Enemy_Thirsty(Battle_Game &battle) : Kind_Enemy(battle, enemy_text(text_thirsty), 2500, 5000)
{
	tsunami = std::make_unique<zin::gfx::Sprite>("tsunami");
	tsunami_sound = std::make_unique<zin::audio::MML>("sfx/tsunami.mml");
	splash_sound = std::make_unique<zin::audio::MML>("sfx/splash.mml");
}

Enemy_Thirsty::~Enemy_Thirsty()
{
	// Its sprite's pending end callback must not reach it later.
	if (sprite != nullptr) {
		sprite->set_animation(sprite->get_animation());
	}
}

bool Enemy_Thirsty::start()
{
	if (sprite == nullptr) {
		sprite = new zin::gfx::Sprite("thirsty");
	}
	stats = kind_stats(name, 400, 42, 32, 35);
	gold = 105;
	return true;
}

trestle::Battle_Game::Turn *Enemy_Thirsty::get_turn()
{
	if (!turn_due()) {
		return nullptr;
	}
	auto *turn = new_turn();
	turn->name = "attack";
	for (trestle::Battle_Player *member : battle.get_players()) {
		if (member->get_stats() != nullptr && member->get_stats()->hp > 0) {
			turn->targets.push_back(member);
		}
	}
	return turn;
}

bool Enemy_Thirsty::is_own_action(const trestle::Battle_Game::Turn *turn) const
{
	return turn->type == trestle::Battle_Game::TURN_ACTION;
}

void Enemy_Thirsty::start_action(trestle::Battle_Game::Turn *)
{
	attack_start = now();
	sprite->set_animation("tsunami", thirsty_attack_callback, this);
	wave_started = false;
	splash_sound->play(false);
	battle.add_notification(Battle_Game::NOTIFY_ENEMIES, enemy_text(text_tsunami), 1000);
}

bool Enemy_Thirsty::continue_action(trestle::Battle_Game::Turn *turn)
{
	// Holds the turn for the first 1999 ms; the strikes fall together on the first call after
	// that.
	if (since(now(), attack_start) <= 1999) {
		return true;
	}
	for (trestle::Battle_Entity *target : turn->targets) {
		strike(target, 1.0f);
	}
	return finish_turn();
}

void Enemy_Thirsty::draw_fore()
{
	Battle_Enemy::draw_fore();
	if (!turn_running) {
		return;
	}
	const uint32_t e = since(now(), attack_start);
	if (e <= 499) {
		return;
	}
	// The wave appears 500 ms into the turn. The flag makes its animation and sounds start once,
	// not on each drawn frame.
	if (!wave_started) {
		wave_started = true;
		tsunami->set_animation("only");
		tsunami_sound->play(false);
		splash_sound->play(false);
	}
	zin::gfx::Image *image = tsunami->get_current_image();
	if (image == nullptr) {
		return;
	}
	const int t = zin::plinth::tile_size;
	const float wh = battle.get_water_height();
	const int w = image->size.w, h = image->size.h;
	const bool mirrored = battle.is_sneak_attack();
	// The wave travels 250 pixels in 2000 ms: at e = 1500, p is 0.5 and wx is 175.
	const float p = std::min(float(e - 500) / 2000.0f, 1.0f);
	float wx = 50.0f + 250.0f * p;
	if (mirrored) {
		wx = float(zin::plinth::screen_size.w) - wx - float(w);
	}
	const int flags = mirrored ? zin::gfx::FLIP_H : 0;
	// At least 1, since it is a divisor below.
	const int third = std::max(w / 3, 1);
	int prev = 0;
	for (trestle::Battle_Player *member : battle.get_players()) {
		const zin::util::Point<float> dp = member->get_draw_pos();
		// The wave is drawn in bands, one per member, so that each member can be painted between
		// two of them. With tile 16 and dp.y 60 the cut is 66, drawn 10 lower at 76, level with
		// the member's bottom edge. The clamp keeps a band from having a negative height.
		const int cut = std::clamp(int(float(t) + dp.y - 10.0f), prev, h);
		image->draw_region({0.0f, float(prev)}, {w, cut - prev}, {wx, float(prev + 10)}, flags);
		const float front = wx + float(w / 3) - float(prev) / 3.1764705f;
		const float d = mirrored ? front - dp.x : dp.x - front;
		// The share of the member's height painted back over the wave: 1 once the front has
		// passed, less the further it has to come. With a third of 40 and d = 10 it is 0.75.
		const float m = d < 0.0f ? 1.0f : 1.0f - d / float(third);
		zin::gfx::Image *picture = member->get_sprite() != nullptr ? member->get_sprite()->get_current_image() : nullptr;
		// The water height comes off the visible strip, so this test also ensures that the clip
		// below isn't negative.
		if (m >= 0.0f && float(t) * m > wh && picture != nullptr) {
			zin::gfx::set_scissor(int(dp.x), int(dp.y), t, int(float(t) * m - wh));
			picture->draw(dp, 0);
			zin::gfx::unset_scissor();
		}
		prev = cut;
	}
	// The rest of the wave, below the last member's cut, goes over everyone.
	if (h - prev - 1 > 0) {
		image->draw_region({0.0f, float(prev)}, {w, h - prev - 1}, {wx, float(prev + 10)}, flags);
	}
}

} // namespace bramblet
