// The snapper (see snapper.h).
#include "rpg/enemies/snapper.h"

#include "rpg/enemies/enemy_kit.h"
#include "rpg/fight/battle_game.h"

#include "audio/mml.h"
#include "audio/sample.h"
#include "content/sprite.h"
#include "core/plinth_state.h"
#include "gfx/draw_state.h"
#include "gfx/image.h"
#include "rpg_framework/stats.h"

#include <algorithm>

namespace bramblet {

namespace {

// Runs an enemy that bobs in water, with bite sounds tied to picture frames and ripples on the
// surface. All snappers share one map of live ripples, in which each entry names its owner, so
// counting, drawing and deleting pick out their own. `run` feeds the picture's place to the
// tracker and makes a ripple when told to. When a ripple's animation ends, its callback moves it
// from the map to a waiting list, which the next `run` or destructor of any snapper empties.
constexpr int text_snapper = 508, text_bite = 510;

// Ripples whose animation has ended, deleted at the next tick (never inside their own callback).
std::vector<zin::gfx::Sprite *> ended_ripples;

void delete_ended_ripples()
{
	for (zin::gfx::Sprite *ripple : ended_ripples) {
		delete ripple;
	}
	ended_ripples.clear();
}

} // namespace

std::map<zin::gfx::Sprite *, Enemy_Snapper::Ripple_Info> Enemy_Snapper::water_ripples;

void Enemy_Snapper::static_start()
{
	water_ripples.clear();
	ended_ripples.clear();
}

void Enemy_Snapper::end_water_ripple(void *data)
{
	auto *ripple = static_cast<zin::gfx::Sprite *>(data);
	// Only a ripple still in the map is queued, so none can enter the waiting list twice and be
	// deleted twice.
	auto it = water_ripples.find(ripple);
	if (it != water_ripples.end()) {
		water_ripples.erase(it);
		ended_ripples.push_back(ripple);
	}
}

Enemy_Snapper::Enemy_Snapper(Battle_Game &battle) : Kind_Enemy(battle, enemy_text(text_snapper), 2500, 5000)
{
	chomp_sample = std::make_unique<zin::audio::Sample>("chomp.flac");
	splash_sound = std::make_unique<zin::audio::MML>("sfx/splash_short.mml");
	attack_sounds = {splash_sound.get()};
}

Enemy_Snapper::~Enemy_Snapper()
{
	// Only its own ripples go: the other snappers' stay on the water.
	for (auto it = water_ripples.begin(); it != water_ripples.end();) {
		if (it->second.owner == this) {
			delete it->first;
			it = water_ripples.erase(it);
		}
		else {
			++it;
		}
	}
	delete_ended_ripples();
}

bool Enemy_Snapper::start()
{
	if (sprite == nullptr) {
		sprite = new zin::gfx::Sprite("snapper");
	}
	stats = kind_stats(name, 95, 32, 32, 35);
	gold = 32;
	attack_names = {enemy_text(text_bite)};
	attack_multipliers = {1.0f};
	return true;
}

int Enemy_Snapper::ripples_on_water() const
{
	int n = 0;
	for (const auto &[ripple, info] : water_ripples) {
		n += info.owner == this ? 1 : 0;
	}
	return n;
}

bool Enemy_Snapper::perform_turn(trestle::Battle_Game::Turn *turn)
{
	if (turn_running && turn->type == trestle::Battle_Game::TURN_ACTION && sprite != nullptr) {
		const int frame = sprite->get_current_frame();
		// A frame can last several ticks, so the flags let each sound play once per turn.
		if (!chomp_played && frame == 5) {
			chomp_played = true;
			chomp_sample->play(false);
		}
		if (!splash_played && frame == 13) {
			splash_played = true;
			splash_sound->play(false);
		}
	}
	const bool answer = Kind_Enemy::perform_turn(turn);
	// False means the turn is over, so the flags are made ready for the next bite.
	if (!answer) {
		chomp_played = false;
		splash_played = false;
	}
	return answer;
}

void Enemy_Snapper::run()
{
	Battle_Enemy::run();
	delete_ended_ripples();
	zin::gfx::Image *image = sprite != nullptr ? sprite->get_current_image() : nullptr;
	if (!battle.in_water() || image == nullptr) {
		return;
	}
	zin::util::Point<int> tl{0, 0}, br{0, 0};
	image->get_bounds(tl, br);
	// The middle of the opaque part, not of the whole picture: bounds 10 to 50 at position 100
	// give 100 + 10 + 20 = 130.
	const int cx = tl.x + position.x + (br.x - tl.x) / 2;
	const int by = br.y + position.y;
	const int line = image->size.h + position.y - int(battle.get_water_height());
	if (ripples.update(cx, by, line)) {
		make_ripple(image->size.h + position.y);
	}
}

void Enemy_Snapper::make_ripple(int bottom)
{
	for (auto it = water_ripples.begin(); it != water_ripples.end(); ++it) {
		if (it->second.owner == this) {
			delete it->first;
			water_ripples.erase(it);
			// `erase` has made the iterator invalid, so the loop must stop here. One removal is
			// enough, as each snapper keeps at most one ripple.
			break;
		}
	}
	auto ripple = std::make_unique<zin::gfx::Sprite>("water_ripple2");
	zin::gfx::Sprite *raw = ripple.release();
	// Entered in the map before the animation gets its callback, because `end_water_ripple`
	// ignores a sprite it can't find there.
	water_ripples[raw] = {ripples.x, bottom, this};
	raw->set_animation("only", end_water_ripple, raw);
}

void Enemy_Snapper::draw()
{
	if (!battle.in_water()) {
		trestle::Battle_Enemy::draw();
		return;
	}
	const float wh = battle.get_water_height();
	const int w = zin::plinth::screen_size.w;
	for (const auto &[ripple, info] : water_ripples) {
		zin::gfx::Image *image = info.owner == this ? ripple->get_current_image() : nullptr;
		if (image == nullptr) {
			continue;
		}
		// A sneak attack mirrors the scene, so x 100 on a screen 320 wide becomes 220.
		const int x = battle.is_sneak_attack() ? w - info.x : info.x;
		image->draw({float(x - image->size.w / 2), float(info.y) - float(image->size.h / 2) - wh}, 0);
	}
	// Only what stands above the water line shows: a clip in window pixels from the window's
	// top-left corner across the game area down to the line.
	zin::gfx::Image *image = sprite != nullptr ? sprite->get_current_image() : nullptr;
	const int h = image != nullptr ? image->size.h : 0;
	const float s = zin::plinth::scale;
	const int right = int(float(w) * s + float(zin::plinth::screen_offset.x));
	// The water line in window pixels: height 64 at y 100 with water 30, scale 4 and offset 10
	// gives (164 - 30) * 4 + 10 = 546. Negative sizes are raised to 0 below.
	const int bottom = int((float(h + position.y) - wh) * s + float(zin::plinth::screen_offset.y));
	zin::gfx::real_set_scissor(0, 0, std::max(right, 0), std::max(bottom, 0));
	trestle::Battle_Enemy::draw();
	zin::gfx::unset_scissor();
}

} // namespace bramblet
