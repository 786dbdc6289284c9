// Blows and heals reaching fighters, with their floating numbers (see special_number.h).
#include "rpg/fight/fight_services.h"
#include "rpg/fight/special_number.h"

#include "rpg/battle/battle_numbers.h"
#include "rpg/fight/battle_enemy.h"
#include "rpg/fight/battle_game.h"
#include "rpg/fight/battle_player.h"
#include "rpg/fight/battle_steps.h"
#include "rpg/scenes/scene_script.h"
#include "rpg/shell/game_queries.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/text_ids.h"

#include "audio/mml.h"
#include "audio/sound.h"
#include "content/font.h"
#include "content/notification.h"
#include "content/sprite.h"
#include "core/plinth_state.h"
#include "core/text.h"
#include "gfx/image.h"
#include "rpg_framework/media_steps.h"

#include <cmath>

namespace bramblet {

namespace {

// Carries a blow or heal to a fighter and shows its number. `add_special_number` checks that the
// fighters are still in the battle, gathers what `work_out_blow` needs, plays the sounds, applies
// the result and then plays a small scene with the floating number. A member's number is placed
// clear of the other members' pictures, in unmirrored coordinates that are reflected at the end.
// `dodge_callback` later returns a dodging sprite to idle.
constexpr int text_miss = 185;

int text_width(const std::string &text)
{
	// Without a font the width is 0, so the placing below still works.
	return zin::plinth::font != nullptr ? zin::plinth::font->get_text_width(text, true, true) : 0;
}

} // namespace

bool add_special_number(Battle_Game &battle, trestle::Battle_Entity *attacker, trestle::Battle_Entity *target,
	int amount, bool attack, bool sound)
{
	return add_special_number(battle, attacker, target, amount, attack, sound, engine_random());
}

// Answers whether the blow was dodged. False also comes back when nothing was done because a
// fighter had left, so it does not prove that the blow landed. A null attacker is allowed and
// counts as having no extra; a null target is not.
bool add_special_number(Battle_Game &battle, trestle::Battle_Entity *attacker, trestle::Battle_Entity *target,
	int amount, bool attack, bool sound, Random_Source &random)
{
	// Membership first: a fighter that left the battle must not be looked at.
	if (target == nullptr || !battle.holds(target) || (attacker != nullptr && !battle.holds(attacker))) {
		return false;
	}
	trestle::Globals *g = trestle::globals;
	auto *enemy_target = dynamic_cast<Battle_Enemy *>(target);
	zin::audio::Sound *extra_hit = enemy_target != nullptr ? enemy_target->extra_hit_sound() : nullptr;
	auto hit_sounds = [&] {
		play_once(extra_hit);
		play_once(g->hit_sfx);
	};

	zin::gfx::Sprite *target_sprite = target->get_sprite();
	// Defending is read from the animation the sprite shows at this moment, so a target without a
	// sprite never counts as defending. It has to be read before the dodge animation is set below.
	const bool defending = target_sprite != nullptr && target_sprite->get_animation() == "attack_defend";
	const int attacker_extra = attacker != nullptr && attacker->get_stats() ? attacker->get_stats()->fixed.get_extra(0) : 0;
	const int target_extra = target->get_stats() ? target->get_stats()->fixed.get_extra(0) : 0;
	const bool dodges_often = enemy_target != nullptr && enemy_target->dodges_often();
	const Blow blow = work_out_blow(amount, attack, attacker_extra, target_extra, dodges_often, defending, random);

	if (sound && blow.hit_sound) {
		hit_sounds();
	}
	if (blow.dodged && sound) {
		play_once(game_sound("shock"));
	}
	if (blow.red_wasp_dodge) {
		zin::gfx::add_notification(g->translate(text_wasp_dodged));
		play_once(game_sound("dodge"));
		if (target_sprite != nullptr) {
			// The target goes along as the callback's data, and `dodge_callback` uses it to find
			// the sprite again.
			target_sprite->set_animation("dodge", dodge_callback, target);
		}
	}

	SDL_Color colour = g->regular_attack_colour;
	SDL_Color shadow = g->regular_attack_shadow;
	if (blow.look == Number_Look::STRONG) {
		colour = g->strong_attack_colour;
		shadow = g->strong_attack_shadow;
	}
	else if (blow.look == Number_Look::HELPFUL) {
		colour = g->helpful_attack_colour;
		shadow = g->helpful_attack_shadow;
	}
	// Whatever brought the amount to 0 counts as a miss: it shows the translated word instead of a
	// number, held steady, and adds no `Hit_Step`.
	const bool miss = blow.amount == 0;
	const std::string text = miss ? g->translate(text_miss) : zin::util::itos(blow.amount);

	// The hit is applied here, before the scene is built, so cancelling the number later does not
	// undo it. It is called for an amount of 0 too.
	target->take_hit(attacker, blow.amount);

	const int w = text_width(text);
	const int screen_w = zin::plinth::screen_size.w;
	// A target that is neither kind of fighter below keeps (0, 0).
	Number_Place place{0, 0};
	if (auto *player = dynamic_cast<Battle_Player *>(target)) {
		place = member_number_place(battle, player, w);
	}
	else if (auto *enemy = dynamic_cast<trestle::Battle_Enemy *>(target)) {
		zin::util::Point<int> top_left{0, 0}, bottom_right{0, 0};
		if (target_sprite != nullptr) {
			target_sprite->get_bounds(top_left, bottom_right);
		}
		const zin::util::Point<int> at = enemy->get_position();
		place = enemy_number_place(at.x, at.y, top_left.y, bottom_right.x, w, zin::plinth::tile_size,
			battle.is_sneak_attack(), screen_w);
	}

	Scene scene(&battle);
	Scene_Task task = scene.task();
	task.add(new trestle::Special_Number_Step(colour, shadow, text, {place.x, place.y},
		miss ? trestle::Special_Number_Step::SPECIAL_NUMBER_STEADY : trestle::Special_Number_Step::SPECIAL_NUMBER_JITTER,
		task.get(), false));
	if (!miss) {
		Scene_Task hit_task = scene.task();
		hit_task.add(new Hit_Step(target, 0, hit_task.get()));
	}
	scene.play();
	return blow.dodged;
}

std::vector<zin::util::Rectangle<int>> other_members_pictures(const Battle_Game &battle,
	const trestle::Battle_Entity *member)
{
	std::vector<zin::util::Rectangle<int>> boxes;
	for (trestle::Battle_Player *other : battle.get_players()) {
		auto *drawn = dynamic_cast<Battle_Player *>(other);
		zin::gfx::Sprite *sprite = other->get_sprite();
		zin::gfx::Image *image = sprite != nullptr ? sprite->get_current_image() : nullptr;
		// The member itself is left out, as its own picture would otherwise count as an obstacle
		// to its number. Members with no current image have nothing to avoid.
		if (other == member || drawn == nullptr || image == nullptr) {
			continue;
		}
		zin::util::Point<int> tl{0, 0}, br{0, 0};
		image->get_bounds(tl, br);
		const zin::util::Point<float> at = drawn->get_sprite_pos();
		// The box holds only the opaque pixels: a sprite at (100.6, 50) with bounds (2, 3) to (14,
		// 24) gives x 102, y 53, width 12 and height 21.
		boxes.push_back({int(at.x) + tl.x, int(at.y) + tl.y, br.x - tl.x, br.y - tl.y});
	}
	return boxes;
}

Number_Place member_number_place(const Battle_Game &battle, trestle::Battle_Player *member, int text_w)
{
	const bool sneak = battle.is_sneak_attack();
	const int t = zin::plinth::tile_size, screen_w = zin::plinth::screen_size.w;
	const int fh = zin::plinth::font != nullptr ? zin::plinth::font->get_height() : 0;
	const zin::util::Point<float> p = member->get_draw_pos();
	// False is passed for the sneak attack because the other members' boxes are unmirrored too;
	// comparing a mirrored number with them would avoid the wrong places.
	Number_Place place = party_number_place(p.x, p.y, text_w, t, false, screen_w);
	// Its text and outline (and the pixel it may jitter), from where it appears up to where it has
	// risen to.
	const int rise = int(std::ceil(trestle::Special_Number_Step::rise));
	// The x is relative to the text, while the y is a scene position. With a place at y 60, a rise
	// of 20 and a font 8 high, the span runs from 39 down to 69, one pixel beyond the text at both
	// ends.
	const zin::util::Rectangle<int> span{-1, place.y - rise - 1, text_w + 3, fh + rise + 2};
	place.x = party_number_x(place.x, int(p.x) + t + 5, span, other_members_pictures(battle, member));
	if (sneak) {
		place.x = mirror_x(place.x, text_w, screen_w);
	}
	return place;
}

void dodge_callback(void *data)
{
	// The data must have been passed as a `trestle::Battle_Entity` pointer, since the cast back
	// from void cannot adjust a pointer to another class.
	auto *fighter = static_cast<trestle::Battle_Entity *>(data);
	zin::gfx::Sprite *sprite = fighter != nullptr ? fighter->get_sprite() : nullptr;
	// If something else has changed the animation since the dodge began, that one is left running.
	if (sprite != nullptr && sprite->get_animation() == "dodge") {
		sprite->set_animation("idle");
	}
}

void cancel_all_special_numbers(trestle::Game *mode)
{
	// This only marks the steps as cancelled; it neither removes nor deletes them here.
	for (trestle::Special_Number_Step *number : steps_of_kind<trestle::Special_Number_Step>(mode)) {
		number->set_cancelled(true);
	}
}

} // namespace bramblet
