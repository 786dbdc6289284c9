// The goblin (see goblin.h).
#include "rpg/enemies/goblin.h"

#include "rpg/battle/battle_numbers.h"
#include "rpg/enemies/enemy_kit.h"
#include "rpg/fight/battle_game.h"
#include "rpg/fight/fight_services.h"
#include "rpg/shell/globals.h"

#include "audio/mml.h"
#include "content/sprite.h"
#include "core/plinth_state.h"
#include "gfx/image.h"
#include "gfx/vertex_cache.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/stats.h"

#include <cmath>
#include <numbers>

namespace bramblet {

namespace {

// Runs an enemy with a melee blow and a thrown bomb. The base class starts both; on the first call
// of a throw `perform_turn` records its start, target and flight time, then handles the turn
// itself until `attack_done` lets the blow fall. `draw_fore` works out the bomb's place and the
// explosion from the time since `throw_start`, and its flags let each sound play once per throw.
// Drawing has no say in the damage.
constexpr float pi = std::numbers::pi_v<float>;
constexpr int text_goblin = 359, text_goblin_melee = 360, text_goblin_throw = 361;

} // namespace

Class_Wide<Enemy_Goblin::Shared> Enemy_Goblin::shared;

Enemy_Goblin::Shared::Shared() :
	bomb(std::make_unique<zin::gfx::Sprite>("bomb")), palette(effect_palette("explosion.gpl"))
{
	for (int i = 0; i < 3; i++) {
		particles[i] = std::make_unique<zin::gfx::Image>("misc/explosion" + std::to_string(i + 1) + ".tga");
	}
}

Enemy_Goblin::Shared::~Shared() = default;

void Enemy_Goblin::static_start()
{
	shared.reset();
}

Enemy_Goblin::Enemy_Goblin(Battle_Game &battle) :
	Kind_Enemy(battle, enemy_text(text_goblin), 2750, 5500),
	share(shared)
{
	explosion_sound = std::make_unique<zin::audio::MML>("sfx/explosion.mml");
}

Enemy_Goblin::~Enemy_Goblin() = default;

bool Enemy_Goblin::start()
{
	if (sprite == nullptr) {
		sprite = new zin::gfx::Sprite("goblin");
	}
	stats = kind_stats(name, 80, 34, 28, 25);
	gold = 32;
	draw_shadow = true;
	shadow_size = {12, 6};
	auto_shadow_pos = true;
	attacks = {"attack", "throw"};
	attack_names = {enemy_text(text_goblin_melee), enemy_text(text_goblin_throw)};
	attack_sounds = {game_sound("melee2"), nullptr};
	attack_multipliers = {0.9f, 1.1f};
	return true;
}

// Reads `throw_target`, which must be set first. The end point is taken afresh on each call, so
// the arc follows a target whose draw position changes. For a tile size of 16 it lies 8 right of
// and 13 below that position.
zin::util::Point<float> Enemy_Goblin::calc_arch(float f)
{
	const int t = zin::plinth::tile_size;
	const zin::util::Point<float> s{float(position.x + 17), float(position.y + 6)};
	const zin::util::Point<float> dp = target_draw_pos(throw_target);
	const zin::util::Point<float> e{dp.x + float(t / 2), dp.y + float(t - 3)};
	return arc_point(bomb_arc(s, e), f);
}

bool Enemy_Goblin::perform_turn(trestle::Battle_Game::Turn *turn)
{
	// Once a throw is under way the base's `perform_turn` is bypassed, and this branch alone
	// decides when the turn ends.
	if (turn_running && turn->type == trestle::Battle_Game::TURN_ACTION && throwing) {
		if (attack_done) {
			// Cleared before the blow, so `draw_fore` stops and a later turn does not enter this
			// branch.
			throwing = false;
			return turn_attack(turn);
		}
		// A fallback for an animation that does not end by itself. With a flight time of 750 it
		// acts 2250 ms after the throw began; the bomb, released after 500 ms, lands at 1250.
		if (since(now(), throw_start) >= uint32_t(flight_time + 1500) && sprite != nullptr) {
			// Runs the pending end of "throw", which marks the attack done.
			sprite->set_animation("idle");
			if (!attack_done) {
				attack_done = true;
			}
		}
		return true;
	}
	// Read before the base call, which may change `turn_running`; the throw must be set up once,
	// not on each call.
	const bool first = !turn_running;
	const bool answer = Kind_Enemy::perform_turn(turn);
	// Index 1 is "throw" in the `attacks` list filled by `start`, so the order of that list
	// matters here.
	if (first && answer && turn->type == trestle::Battle_Game::TURN_ACTION && attack_index == 1) {
		throw_start = now();
		throwing = true;
		throw_target = turn->targets.front();
		throw_sound_played = false;
		exploded = false;
		// The distance from the goblin's feet to the top of the arc sets the flight's length.
		zin::util::Point<int> tl{0, 0}, br{0, 0};
		int frame_h = 0;
		if (sprite != nullptr) {
			sprite->get_bounds(tl, br);
			if (zin::gfx::Image *image = sprite->get_current_image()) {
				frame_h = image->size.h;
			}
		}
		// The foot is midway between the sprite's horizontal bounds, at the bottom of its frame:
		// bounds of 4 and 20 put it 12 right of `position.x`. Without an image the height counts
		// as 0.
		const zin::util::Point<float> foot{float(position.x) + float(tl.x + br.x) / 2.0f, float(position.y + frame_h)};
		const zin::util::Point<float> mid = calc_arch(0.5f);
		flight_time = bomb_flight_ms(std::hypot(mid.x - foot.x, mid.y - foot.y));
	}
	return answer;
}

void Enemy_Goblin::abandon_turn(trestle::Battle_Game::Turn *turn)
{
	throwing = false;
	// The pointer is not owned, so it is dropped along with the turn rather than kept for an
	// entity that may leave.
	throw_target = nullptr;
	Battle_Enemy::abandon_turn(turn);
}

void Enemy_Goblin::draw_fore()
{
	Battle_Enemy::draw_fore();
	if (!throwing || !battle.holds(throw_target)) {
		return;
	}
	const uint32_t a = since(now(), throw_start);
	// The bomb appears only when both hold: 500 ms have passed and the animation has reached frame
	// 6.
	if (a < 500 || sprite == nullptr || sprite->get_current_frame() < 6) {
		return;
	}
	if (!throw_sound_played) {
		throw_sound_played = true;
		if (zin::audio::Sound *sound = game_sound("throw")) {
			sound->play(false);
		}
	}
	const int w = zin::plinth::screen_size.w;
	const int t = zin::plinth::tile_size;
	// Flight is counted from the release at 500 ms. With a flight time of 750, an age of 875 gives
	// 375 flown, half of the arc.
	const float flown = float(a - 500);
	if (flown < float(flight_time)) {
		zin::gfx::Image *image = share->bomb->get_current_image();
		if (image == nullptr) {
			return;
		}
		zin::util::Point<float> p = calc_arch(std::min(safe_ratio(flown, float(flight_time)), 1.0f));
		if (battle.is_sneak_attack()) {
			p.x = float(w) - p.x;
		}
		image->draw({p.x - float(image->size.w / 2), p.y - float(image->size.h / 2)}, 0);
		return;
	}
	if (!exploded) {
		exploded = true;
		explosion_sound->play(false);
	}
	const float s = (flown - float(flight_time)) / 1000.0f;
	const Cloud cloud = explosion_cloud(s);
	const zin::util::Point<float> dp = target_draw_pos(throw_target);
	const float px = dp.x + float(t / 2), py = dp.y + float(t - 3);
	// The cloud changes 15 times a second and stands still in between, from the effect's own
	// generator: the engine's shared one is never reseeded here.
	cloud_random.seed_with(uint32_t(s * 15.0f));
	const std::vector<SDL_Color> &palette = share->palette;
	for (int i = 0; float(i) < cloud.count; i++) {
		const SDL_Color colour = palette[size_t(cloud_random.rand(0, int(palette.size()) - 1))];
		// The radius is 2 to 8 times the cloud's size; those too small to see at the current scale
		// are skipped.
		const float r = (float(cloud_random.rand(0, 1000)) / 1000.0f * 6.0f + 2.0f) * cloud.size;
		if (r < 1.25f / zin::plinth::scale) {
			continue;
		}
		// Angles from 0 to pi keep the sine from going negative, so puffs spread up to 10 to the
		// sides and above the landing point, not below it.
		const float q = float(cloud_random.rand(0, 1000)) / 1000.0f * pi;
		const float b = float(cloud_random.rand(0, 1000)) / 1000.0f * 10.0f;
		float x = px + b * std::cos(q);
		const float y = py - b * std::sin(q);
		if (battle.is_sneak_attack()) {
			x = float(w) - x;
		}
		zin::gfx::Image *image = share->particles[cloud_random.rand(0, 2)].get();
		const int e = cloud_random.rand(0, 1), g = cloud_random.rand(0, 1);
		const int flags = (e == 0 ? zin::gfx::FLIP_V : 0) | (g == 0 ? zin::gfx::FLIP_H : 0);
		const float opacity = cloud_random.rand(0, 1) == 1 ? 1.0f : 0.75f;
		if (image == nullptr || image->size.w <= 0) {
			continue;
		}
		const SDL_Color tint{Uint8(colour.r * opacity), Uint8(colour.g * opacity), Uint8(colour.b * opacity),
			Uint8(255 * opacity)};
		// The factor makes the drawn width equal the diameter: radius 4 with a picture 16 wide
		// gives 0.5, so 8 wide.
		image->draw_tinted_rotated_scaled(tint, {float(image->size.w) / 2.0f, float(image->size.h) / 2.0f}, {x, y},
			0.0f, 2.0f * r / float(image->size.w), flags);
	}
}

} // namespace bramblet
