// The aura (see aura.h).
#include "rpg/enemies/aura.h"

#include "rpg/enemies/enemy_kit.h"
#include "rpg/enemies/enemy_rules.h"
#include "rpg/fight/battle_game.h"
#include "rpg/shell/text_ids.h"

#include "audio/mml.h"
#include "audio/sample.h"
#include "content/sprite.h"
#include "core/plinth_state.h"
#include "gfx/draw_state.h"
#include "gfx/image.h"
#include "gfx/primitives.h"
#include "gfx/projection.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/stats.h"

#include <algorithm>

namespace bramblet {

namespace {

// Runs a timed ball attack against up to three party members and draws the glow around the enemy
// and its balls. A turn goes from get_turn to start_action, which stamps attack_start and sets up
// one glow per target; continue_action then bursts the balls and ends the turn by that clock. draw
// reads the same clock to place the balls but deals no damage, so skipped frames do not change the
// outcome. The hum and the two glow images are shared between auras through class-wide holders,
// and the images are given up and taken back with the graphics device.
constexpr int text_aura_attack = 513;
constexpr uint32_t burst_ms = 1967;

SDL_Color translucent(SDL_Color c, float alpha)
{
	alpha = std::clamp(alpha, 0.0f, 1.0f);
	return {Uint8(float(c.r) * alpha), Uint8(float(c.g) * alpha), Uint8(float(c.b) * alpha), Uint8(float(c.a) * alpha)};
}

SDL_Color palette_entry(int i)
{
	return i < int(std::size(zin::plinth::palette)) ? zin::plinth::palette[i] : zin::plinth::white;
}

// Called when the "spawn" animation set by start_action ends; `data` is the aura passed there.
void end_spawn_anim(void *data)
{
	if (auto *aura = static_cast<Enemy_Aura *>(data)) {
		aura->get_sprite()->set_animation("idle");
	}
}

} // namespace

Class_Wide<zin::audio::MML> Enemy_Aura::hum;
Class_Wide<Enemy_Aura::Glow_Images> Enemy_Aura::glow_images;

Enemy_Aura::Glow_Images::Glow_Images() :
	work1(std::make_unique<zin::gfx::Image>(zin::util::Size<int>{128, 128})),
	work2(std::make_unique<zin::gfx::Image>(zin::util::Size<int>{128, 128}))
{
}

Enemy_Aura::Glow_Images::~Glow_Images() = default;

void Enemy_Aura::static_start()
{
	hum.reset();
	glow_images.reset();
}

Enemy_Aura::Enemy_Aura(Battle_Game &battle) :
	Kind_Enemy(battle, enemy_text(text_puddle), 3000, 6000),
	hum_share(hum,
		[] {
			// The looping piece is handed over as a raw pointer: release() gives up ownership
			// here, so the holder behind hum_share has to end it.
			auto loop = std::make_unique<zin::audio::MML>("sfx/aura.mml");
			loop->play(true);
			return loop.release();
		})
{
	found_device();
	draw_shadow = true;
	shadow_size = {40, 20};
	auto_shadow_pos = true;
	ball = std::make_unique<zin::gfx::Sprite>("auraball");
	appear_sample = std::make_unique<zin::audio::Sample>("auraball_appear.flac");
	hit_sound = std::make_unique<zin::audio::MML>("sfx/auraball_hit.mml");
	init_glow(main_glow, aura_glow_range, looks_random());
}

// Sets the current animation again without a callback, so that a "spawn" still running does not
// keep end_spawn_anim with a pointer to this destroyed aura.
Enemy_Aura::~Enemy_Aura()
{
	lost_device();
	if (sprite != nullptr) {
		sprite->set_animation(sprite->get_animation());
	}
}

// Does nothing when a share is already held, so the constructor and a later device notice can both
// call it.
void Enemy_Aura::found_device()
{
	if (!images) {
		images.emplace(glow_images);
	}
}

// Until found_device runs again `images` is empty and draw_glow returns at once; the turn goes on
// without the glow.
void Enemy_Aura::lost_device()
{
	images.reset();
}

bool Enemy_Aura::start()
{
	if (sprite == nullptr) {
		sprite = new zin::gfx::Sprite("aura");
	}
	stats = kind_stats(name, 180, 40, 36, 35);
	gold = 52;
	shadow_extra_offset = {0, battle.in_water() ? 2 : 6};
	attack_names = {enemy_text(text_aura_attack)};
	return true;
}

trestle::Battle_Game::Turn *Enemy_Aura::get_turn()
{
	if (!turn_due()) {
		return nullptr;
	}
	auto *turn = new_turn();
	turn->name = "attack";
	const int n = engine_random().rand(1, 3);
	// The members travel as void pointers made from Battle_Player pointers, so they must be cast
	// back to exactly that type before they are stored as targets.
	for (void *member : distinct_draws(n, [this] { return (void *)battle.get_random_player(); })) {
		turn->targets.push_back(static_cast<trestle::Battle_Player *>(member));
	}
	return turn;
}

bool Enemy_Aura::is_own_action(const trestle::Battle_Game::Turn *turn) const
{
	return turn->type == trestle::Battle_Game::TURN_ACTION;
}

void Enemy_Aura::start_action(trestle::Battle_Game::Turn *turn)
{
	attack_start = now();
	ball->set_animation("die");
	// The ball is switched to "die" just to measure that animation, then back to "normal" for the
	// flight. With a "die" of 400 ms the attack lasts 400 + 1967 = 2367 ms.
	attack_length = int(ball->get_length()) + int(burst_ms);
	ball->set_animation("normal");
	balls_active = true;
	sprite->set_animation("spawn", end_spawn_anim, this);
	ball_targets = turn->targets;
	damage_dealt = false;
	zin::gfx::Image *ball_image = ball->get_current_image();
	zin::gfx::Image *aura_image = sprite->get_current_image();
	// Ball width over aura width, so that the balls' glow keeps the aura's proportions: a ball 16
	// wide beside an aura 64 wide gives 0.25. A missing image gives 0.
	const float s = ball_image != nullptr && aura_image != nullptr
		? safe_ratio(float(ball_image->size.w), float(aura_image->size.w), 0.0f)
		: 0.0f;
	ball_range = scaled_glow_range(s);
	// ball_glows and ball_targets run in parallel: index i in both belongs to the same ball.
	ball_glows.assign(turn->targets.size(), Glow());
	for (Glow &glow : ball_glows) {
		init_glow(glow, ball_range, looks_random());
	}
	battle.add_notification(Battle_Game::NOTIFY_ENEMIES, enemy_text(text_aura_attack), 1000);
	appear_played = false;
}

// Returns true while the turn is still running. After a long stall the first call past
// attack_length both bursts the balls and ends the turn, so the damage is never skipped.
bool Enemy_Aura::continue_action(trestle::Battle_Game::Turn *turn)
{
	const uint32_t e = since(now(), attack_start);
	// The balls burst on the game clock, whether a frame is drawn or not.
	if (!damage_dealt && e >= burst_ms) {
		burst(turn);
	}
	if (e < uint32_t(attack_length) || !damage_dealt) {
		return true;
	}
	balls_active = false;
	ball_glows.clear();
	ball_targets.clear();
	return finish_turn();
}

// Strikes the targets of the turn itself, not the copy kept for drawing. Setting damage_dealt
// keeps continue_action from striking a second time.
void Enemy_Aura::burst(trestle::Battle_Game::Turn *turn)
{
	ball->set_animation("die");
	hit_sound->play(false);
	for (trestle::Battle_Entity *target : turn->targets) {
		strike(target, 1.0f);
	}
	damage_dealt = true;
}

// Drops the drawing state before the base class ends the turn, so that draw shows no more balls;
// balls that have not burst yet deal nothing.
void Enemy_Aura::abandon_turn(trestle::Battle_Game::Turn *turn)
{
	balls_active = false;
	ball_glows.clear();
	ball_targets.clear();
	Battle_Enemy::abandon_turn(turn);
}

// Composes the glow off screen and draws the result centred on `centre`. The ring goes opaque into
// work1 so that it can be faded as a whole when copied to work2, where the hexagon joins it.
// `phase` cross-fades the two: at 0 there is only the hexagon at a quarter strength, at 0.5 each
// has an eighth, at 1 only the ring remains.
void Enemy_Aura::draw_glow(float alpha, const Glow &glow, zin::util::Point<float> centre)
{
	if (!images) {
		return;
	}
	zin::gfx::Image *work1 = (*images)->work1.get(), *work2 = (*images)->work2.get();
	glm::mat4 modelview, projection;
	zin::gfx::get_matrices(modelview, projection);
	zin::gfx::Image *target = zin::gfx::get_target_image();
	const zin::util::Point<float> middle{float(work1->size.w / 2), float(work1->size.h / 2)};
	zin::gfx::set_target_image(work1);
	zin::gfx::clear(zin::plinth::transparent);
	zin::gfx::draw_circle(palette_entry(8), middle, glow.ring_radius, glow.ring_thickness, -1, 0.0f);
	zin::gfx::set_target_image(work2);
	zin::gfx::clear(zin::plinth::transparent);
	work1->draw_tinted(translucent(zin::plinth::white, glow.phase * 0.25f), {0.0f, 0.0f}, 0);
	zin::gfx::draw_filled_circle(translucent(palette_entry(8), (1.0f - glow.phase) * 0.25f), middle, glow.hex_radius, 6,
		glow.spin);
	// The caller's render target is put back first and its matrices after it, so that the saved
	// view applies to that target when work2 is drawn. A null target stands for the back buffer.
	if (target != nullptr) {
		zin::gfx::set_target_image(target);
	}
	else {
		zin::gfx::set_target_backbuffer();
	}
	zin::gfx::set_matrices(modelview, projection);
	zin::gfx::update_projection();
	work2->draw_tinted(translucent(zin::plinth::white, alpha),
		{centre.x - float(work2->size.w / 2), centre.y - float(work2->size.h / 2)}, 0);
}

void Enemy_Aura::draw_back()
{
	Battle_Enemy::draw_back();
	update_glow(main_glow, aura_glow_range, looks_random());
	zin::gfx::Image *image = sprite != nullptr ? sprite->get_current_image() : nullptr;
	if (image == nullptr) {
		return;
	}
	const int w = image->size.w, h = image->size.h;
	// A mirrored aura is measured from the right edge, so its own width has to come off as well to
	// get the left edge of the image.
	const int left = get_inverse_x() ? zin::plinth::screen_size.w - position.x - w : position.x;
	float alpha = 1.0f;
	if (stats != nullptr && stats->hp < 1) {
		// A dying aura's glow fades in step with the time since death_time and stays at 0 once
		// death_fade has passed.
		alpha = std::max(0.0f, 1.0f - safe_ratio(float(since(now(), death_time)), float(death_fade)));
	}
	draw_glow(alpha, main_glow, {float(left + w / 2), float(position.y + h / 2)});
}

void Enemy_Aura::draw()
{
	Battle_Enemy::draw();
	if (!balls_active || ball_targets.empty()) {
		return;
	}
	// The balls stay hidden up to 299 ms. The appearing sound is started by the first frame drawn
	// after that, and appear_played keeps later frames from repeating it.
	const uint32_t e = since(now(), attack_start);
	if (e <= 299) {
		return;
	}
	if (!appear_played) {
		appear_played = true;
		appear_sample->play(false);
	}
	zin::gfx::Image *ball_image = ball->get_current_image();
	zin::gfx::Image *aura_image = sprite->get_current_image();
	if (ball_image == nullptr || aura_image == nullptr) {
		return;
	}
	const std::vector<trestle::Battle_Player *> players = battle.get_players();
	const float c = float(e - 300);
	for (size_t i = 0; i < ball_targets.size() && i < ball_glows.size(); i++) {
		trestle::Battle_Entity *target = ball_targets[i];
		// A target that has left the battle is skipped before its pointer is followed; the other
		// balls keep their index and so their glow.
		if (!battle.holds(target)) {
			continue;
		}
		update_glow(ball_glows[i], ball_range, looks_random());
		const int member = int(std::find(players.begin(), players.end(), target) - players.begin());
		const zin::util::Point<float> s = ball_start(position.x, position.y, aura_image->size.w, aura_image->size.h,
			ball_image->size.w, member);
		zin::util::Point<float> at = s;
		float glow_alpha = 1.0f, ball_alpha = 1.0f;
		// `c` counts from 300 ms into the attack. Up to 666 the ball fades in at its start; up to
		// 1666 it flies, u running from 0 at e = 967 to 0.999 at e = 1966, so at e = 1467 it is
		// halfway; from e = 1967, which is burst_ms, it stays at the target while its glow fades.
		if (c <= 666.0f) {
			glow_alpha = ball_alpha = c / 667.0f;
		}
		else {
			const zin::util::Point<float> dp = target_draw_pos(target);
			const zin::util::Point<float> end{dp.x - float(ball_image->size.w / 2) - 3.0f, dp.y};
			if (c <= 1666.0f) {
				const float u = (float(e) - 967.0f) / 1000.0f;
				at = {s.x + u * (end.x - s.x), s.y + u * (end.y - s.y)};
			}
			else {
				at = end;
				glow_alpha = 1.0f - std::min(safe_ratio(float(e) - 1967.0f, float(attack_length - 1667)), 1.0f);
			}
		}
		// The path is worked out unmirrored, and just the finished centre is flipped for a sneak
		// attack.
		if (battle.is_sneak_attack()) {
			at.x = float(zin::plinth::screen_size.w) - at.x;
		}
		draw_glow(glow_alpha, ball_glows[i], at);
		ball_image->draw_tinted(translucent(zin::plinth::white, ball_alpha),
			{at.x - float(ball_image->size.w / 2), at.y - float(ball_image->size.h / 2)}, 0);
	}
}

} // namespace bramblet
