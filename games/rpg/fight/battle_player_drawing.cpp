// How a party member looks in battle and how its thrown items fly (see battle_player.h): its
// ripples, picture, aura and icons, the item in its hand while a throw begins, and the flights of
// the ninja star, the dagger and the axe, which its item turn follows tick by tick. The places
// come from party_drawing.h and the paths from rpg/battle/flight.h.
//
// A throw begins in the logic, once the throw animation is past its first frame, so that a turn
// never waits on a frame being drawn; the blows land on the logic clock at the moments the flights
// reach their targets, and the drawing only shows where the items are.
#include "rpg/fight/battle_player.h"

#include "rpg/fight/battle_enemy.h"
#include "rpg/fight/battle_game.h"
#include "rpg/fight/fight_services.h"
#include "rpg/fight/party_drawing.h"
#include "rpg/fight/special_number.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/instance.h"

#include "audio/sound.h"
#include "content/sprite.h"
#include "core/plinth_state.h"
#include "gfx/image.h"
#include "gfx/present.h"
#include "gfx/vertex_cache.h"
#include "rpg_framework/inventory.h"
#include "rpg_framework/services.h"

#include <cstdlib>

namespace bramblet {

namespace {

// Counted on top of the flight's own time, so the turn outlasts the landing by a second: an axe
// that flies for 600 ms strikes at 600 and continue_flight lets go of the turn at 1600.
constexpr uint32_t axe_linger_ms = 1000;
// Given to both the rumble and the screen shake, so that the two are felt together.
constexpr uint32_t landing_ms = 333;
constexpr float landing_shake = 2.0f;
constexpr float thud_volume = 5.0f;

// draw_held_item and throw_begun both ask this, so the picture in the hand and the start of the
// flight agree on which animations count as a throw.
bool throw_animation(const std::string &name)
{
	return name == "throw_item" || name == "throw_axe";
}

zin::util::Size<int> size_of(zin::gfx::Image *image)
{
	return image != nullptr ? image->size : zin::util::Size<int>{0, 0};
}

// A member standing at `position` with a `picture` big, on this screen.
Member_Pose pose_of(zin::util::Point<float> position, zin::util::Size<int> picture, bool mirrored)
{
	// The run offset keeps its default here. Only draw() fills it in, so the icons' pose and the
	// held item's pose go without it.
	Member_Pose pose;
	pose.position = position;
	pose.picture = picture;
	pose.mirrored = mirrored;
	pose.tile = zin::plinth::tile_size;
	pose.screen_w = zin::plinth::screen_size.w;
	return pose;
}

} // namespace

// ---- Drawing ----

void Battle_Player::draw()
{
	// Painted from back to front: ripples, the member with its aura, the icons, then the item in
	// the hand. Without a current picture none of them appears, since their places are worked out
	// from its size.
	zin::gfx::Image *image = sprite ? sprite->get_current_image() : nullptr;
	if (image == nullptr) {
		return;
	}
	Member_Pose pose = pose_of(get_draw_pos(), image->size, inverse_x);
	pose.run_offset = run_offset;
	zin::util::Point<int> top_left, bottom_right;
	image->get_bounds(top_left, bottom_right);
	zin::gfx::Image *aura = nullptr;
	Globals *g = game_globals();
	// A negative index means that the multiplier's tier has no aura; it is ruled out first, so it
	// never reaches the subscript.
	if (const int index = aura_index(mult.tier); index >= 0 && g != nullptr && g->mult_sprites[size_t(index)] != nullptr) {
		aura = g->mult_sprites[size_t(index)]->get_current_image();
	}
	// -1 stands for no water, while a height of 0 still counts as water. draw_member gets the same
	// value.
	const float water = battle.in_water() ? battle.get_water_height() : -1.0f;
	if (water >= 0.0f) {
		for (const auto &[ripple, info] : water_ripples) {
			// Ripples that belong to another fighter are passed over, so that each is painted
			// beneath its own member.
			zin::gfx::Image *picture = info.owner == this ? ripple->get_current_image() : nullptr;
			if (picture != nullptr) {
				picture->draw(ripple_at(pose, {float(info.x), float(info.y)}, water, picture->size), 0);
			}
		}
	}
	draw_member(image, aura, pose, top_left, bottom_right, water);
	draw_turn_icons(image, member_picture_at(pose));
	draw_held_item();
}

// The layout is left to turn_icons, which gets the sizes and the member's state and returns the
// places. `picture_at` comes from draw()'s pose, which carries the run offset; the pose built here
// does not.
void Battle_Player::draw_turn_icons(zin::gfx::Image *image, zin::util::Point<float> picture_at)
{
	Globals *g = game_globals();
	if (g == nullptr) {
		return;
	}
	zin::gfx::Image *fast_image = g->fast_sprite != nullptr ? g->fast_sprite->get_current_image() : nullptr;
	// The order matters: an Icon_Place's `icon` is used below as the subscript, so that numbering
	// and these two arrays must change together.
	zin::gfx::Image *pictures[3] = {g->hourglass, fast_image, g->defend_image};
	const zin::util::Size<int> sizes[3] = {size_of(pictures[0]), size_of(pictures[1]), size_of(pictures[2])};
	const Member_Pose pose = pose_of(get_draw_pos(), image->size, inverse_x);
	zin::util::Point<int> top_left, bottom_right;
	sprite->get_bounds(top_left, bottom_right);
	const bool defending = sprite->get_animation() == "attack_defend";
	for (const Icon_Place &icon : turn_icons(pose, picture_at, bottom_right.x, battle.get_num_turns(this),
			 get_max_turns(), is_fast(), defending, sizes)) {
		// A picture that isn't loaded took part in the layout as 0 by 0 and is left out here.
		if (zin::gfx::Image *picture = pictures[int(icon.icon)]) {
			picture->draw(icon.at, icon.flipped ? zin::gfx::FLIP_H : 0);
		}
	}
}

void Battle_Player::draw_held_item()
{
	Globals *g = game_globals();
	// Shown during the first frame of a throw only. Once start_throw has set item_taken the hand
	// stays empty, even if the animation shows its first frame again, so the item is never both in
	// the hand and in the air.
	if (g == nullptr || !in_turn || thrown_item == 0 || item_taken || sprite == nullptr ||
		!throw_animation(sprite->get_animation()) || sprite->get_current_frame() != 0) {
		return;
	}
	zin::gfx::Image *item = nullptr;
	switch (thrown_item) {
		case item_axe: item = g->random_axe; break;
		case item_ninja_star: item = g->ninja_star; break;
		// In the hand the dagger keeps its first picture; in flight draw_fore takes the sprite's
		// current one.
		case item_dagger: item = g->dagger_sprite != nullptr ? g->dagger_sprite->get_image(0) : nullptr; break;
		default: break;
	}
	zin::gfx::Image *image = sprite->get_current_image();
	if (item == nullptr || image == nullptr) {
		return;
	}
	draw_turned(item, held_item(thrown_item, pose_of(get_draw_pos(), image->size, inverse_x), item->size),
		zin::plinth::white);
}

void Battle_Player::draw_fore()
{
	Globals *g = game_globals();
	if (g == nullptr) {
		return;
	}
	// Places are worked out from this time and the stored start and end, and nothing is advanced
	// here, so a skipped frame changes neither the path nor the moment of the blow.
	const uint32_t now = trestle::Globals::get_ticks();
	const int screen_w = zin::plinth::screen_size.w;
	// One thing is drawn at most: the axe, else the star, else the dagger, else the healing. A
	// flight whose picture is missing still returns, which keeps the healing from showing in its
	// place.
	if (axe_flight_state.flying) {
		if (g->random_axe != nullptr) {
			const Axe_Frame frame = axe_frame(axe_flight_state.arc, now - axe_flight_state.start,
				axe_flight_state.duration, inverse_x, screen_w);
			draw_flying_axe(g->random_axe, frame, axe_flight_state.ground_y);
		}
		return;
	}
	if (star.flying) {
		if (g->ninja_star != nullptr) {
			draw_turned(g->ninja_star,
				star_frame(star.from, star.to, star.leg_start, star.leg_end, now, inverse_x, screen_w, g->ninja_star->size),
				zin::plinth::white);
		}
		return;
	}
	if (dagger_flight_state.flying) {
		zin::gfx::Image *picture = g->dagger_sprite != nullptr ? g->dagger_sprite->get_current_image() : nullptr;
		if (picture != nullptr) {
			const Dagger_Flight_State &d = dagger_flight_state;
			const Turned_Picture at = dagger_frame(d.from, d.to, d.start, d.end, now, inverse_x, screen_w, picture->size);
			picture->draw(at.at, at.flags);
		}
		return;
	}
	if (heal_shown && !heal_done && heal_turn != nullptr && g->heal_sprite != nullptr) {
		zin::gfx::Image *shower = g->heal_sprite->get_current_image();
		if (shower == nullptr) {
			return;
		}
		for (trestle::Battle_Entity *target : heal_turn->targets) {
			// holds() has to come before the cast: a target that left the battle may be deleted,
			// and dynamic_cast reads the object it is given.
			auto *member = battle.holds(target) ? dynamic_cast<trestle::Battle_Player *>(target) : nullptr;
			if (member == nullptr) {
				continue;
			}
			// A negative length is raised to 0 first, because -1 converted to uint32_t would be
			// 4294967295 ms.
			shower->draw(heal_at(member->get_draw_pos(), turn_start, uint32_t(std::max(heal_length, 0)), now,
							 battle.is_sneak_attack(), zin::plinth::tile_size, screen_w, shower->size),
				0);
		}
	}
}

// ---- Thrown items ----

bool Battle_Player::throw_begun() const
{
	// A use already done, a missing sprite and any animation other than a throw all count as
	// begun; otherwise the turn would wait for a second frame that may never come.
	if (use_done || sprite == nullptr) {
		return true;
	}
	return !throw_animation(sprite->get_animation()) || sprite->get_current_frame() > 0;
}

// Reads through `target`, so it must still exist. Without a picture the bounds stay zero and the
// position alone decides; a member's position loses its fraction, 120.7 becoming 120.
zin::util::Point<float> Battle_Player::target_centre_of(trestle::Battle_Entity *target) const
{
	zin::gfx::Sprite *s = target->get_sprite();
	zin::gfx::Image *image = s != nullptr ? s->get_current_image() : nullptr;
	zin::util::Point<int> tl{0, 0}, br{0, 0};
	if (image != nullptr) {
		image->get_bounds(tl, br);
	}
	zin::util::Point<int> position{0, 0};
	if (auto *enemy = dynamic_cast<trestle::Battle_Enemy *>(target)) {
		position = enemy->get_position();
	}
	else if (auto *member = dynamic_cast<trestle::Battle_Player *>(target)) {
		const zin::util::Point<float> p = member->get_draw_pos();
		position = {int(p.x), int(p.y)};
	}
	return target_centre(position, tl, br);
}

void Battle_Player::start_throw(trestle::Battle_Game::Turn *turn)
{
	// The item is used up before the targets are looked at, so a throw with nobody left to hit
	// still costs one. No flight starts then, and the next continue_flight ends the turn.
	item_taken = true;
	if (Globals::Instance *game = running_game()) {
		// For a throw the turn's name holds the inventory slot as text: "3" takes one item from
		// slot 3. A number outside the inventory takes nothing.
		const int slot = std::atoi(turn->name.c_str());
		if (slot >= 0 && slot < trestle::Inventory::SIZE) {
			game->inventory.remove(slot, 1);
		}
	}
	if (turn->targets.empty()) {
		return;
	}
	const uint32_t now = trestle::Globals::get_ticks();
	const zin::util::Point<float> pos = get_draw_pos();
	const int t = zin::plinth::tile_size;
	trestle::Battle_Entity *first = turn->targets.front();
	play_once(game_sound("throw"));
	switch (thrown_item) {
		case item_axe: {
			Axe_Flight &a = axe_flight_state;
			// A fresh state clears hit_done, which would otherwise stay set from an earlier throw
			// and keep this axe from striking.
			a = Axe_Flight{};
			a.flying = true;
			a.start = now;
			zin::util::Point<int> tl{0, 0}, br{0, 0};
			zin::util::Point<int> position{0, 0};
			zin::util::Size<int> picture{0, 0};
			if (zin::gfx::Sprite *s = first->get_sprite()) {
				axe_target_bounds(s, a.target_animation, tl, br);
				picture = size_of(s->get_current_image());
			}
			if (auto *enemy = dynamic_cast<trestle::Battle_Enemy *>(first)) {
				position = enemy->get_position();
			}
			const Flight_Point landing = axe_landing(tl, br, position, first->get_draw_as_player(), picture, t);
			a.arc = axe_arc(axe_hand(pos), landing);
			a.ground_y = landing.y + 4.0f;
			// The flight time follows from the distance between the middle of the arc and the
			// target's foot, 4 pixels above the bottom of its picture: at y 100 with a picture 48
			// high, the foot is at 144.
			const Flight_Point foot{target_centre_of(first).x, float(position.y + picture.h - 4)};
			a.duration = axe_flight_ms(flight_distance(a.arc.point(0.5f), foot));
			break;
		}
		case item_ninja_star: {
			star = Star_Flight{};
			star.flying = true;
			// One centre for each target in the turn's order, because star.index later picks from
			// both lists. The stored copy gives the star somewhere to fly when a target has left
			// the battle.
			for (trestle::Battle_Entity *target : turn->targets) {
				star.centres.push_back(target_centre_of(target));
			}
			if (zin::audio::Sound *loop = game_sound("ninja_star_loop")) {
				loop->play(true);
			}
			next_star_leg(turn);
			break;
		}
		case item_dagger: {
			// The path's times count from the throw and are turned into clock times below. Hit and
			// end are kept apart, so the dagger can strike before its path is over.
			const Dagger_Flight path = dagger_flight(dagger_hand(pos, t), target_centre_of(first));
			Dagger_Flight_State &d = dagger_flight_state;
			d = Dagger_Flight_State{};
			d.flying = true;
			d.from = path.from;
			d.to = path.to;
			d.start = now;
			d.hit_time = now + path.hit_ms;
			d.end = now + path.end_ms;
			break;
		}
		default: break;
	}
}

// Prepares the leg that star.index names, so the index must be moved on first. The leg starts at
// the present tick, not at the planned end of the last one, so a late tick delays the star and
// doesn't shorten its flight.
void Battle_Player::next_star_leg(trestle::Battle_Game::Turn *turn)
{
	// The targets still in the battle are followed where they stand now.
	for (size_t i = 0; i < star.centres.size() && i < turn->targets.size(); i++) {
		if (battle.holds(turn->targets[i])) {
			star.centres[i] = target_centre_of(turn->targets[i]);
		}
	}
	const Star_Leg leg = star_leg(star.index, star_hand(get_draw_pos(), zin::plinth::tile_size), star.centres);
	star.from = leg.from;
	star.to = leg.to;
	star.leg_start = trestle::Globals::get_ticks();
	star.leg_end = star.leg_start + flight_ms(leg.from, leg.to);
}

void Battle_Player::thrown_blow(trestle::Battle_Entity *target)
{
	// A target that is gone or has no stats takes no blow, but the flight goes on. holds() comes
	// first because the other test reads the target.
	if (!battle.holds(target) || target->get_stats() == nullptr) {
		return;
	}
	auto *enemy = dynamic_cast<Battle_Enemy *>(target);
	const bool single_points = enemy != nullptr && enemy->takes_single_points();
	// The star's damage goes by the target's maximum hit points, not by the thrower's attack. The
	// axe and the dagger set attack against defence, with 100 for the axe and 50 for the dagger.
	const int damage = thrown_item == item_ninja_star
		? star_damage(target->get_stats()->fixed.max_hp, single_points)
		: thrown_damage(stats->fixed.attack, target->get_stats()->fixed.defence, thrown_item == item_axe ? 100 : 50,
			  single_points);
	add_special_number(battle, this, target, damage, true, true);
}

// Every path on which continue_flight answers false comes through here. thrown_item must last
// until then, since thrown_blow chooses the damage by it.
void Battle_Player::end_throw()
{
	in_turn = false;
	thrown_item = 0;
	item_taken = false;
	star.flying = false;
	dagger_flight_state.flying = false;
	axe_flight_state.flying = false;
}

bool Battle_Player::continue_flight(trestle::Battle_Game::Turn *turn)
{
	const uint32_t now = trestle::Globals::get_ticks();
	trestle::Battle_Entity *first = turn->targets.empty() ? nullptr : turn->targets.front();
	if (axe_flight_state.flying) {
		Axe_Flight &a = axe_flight_state;
		const uint32_t elapsed = now - a.start;
		// The axe stays `flying` through its second on the ground, so without hit_done it would
		// strike again on every tick of it.
		if (!a.hit_done && elapsed >= a.duration) {
			// It lands: felt and heard, and it strikes.
			a.hit_done = true;
			if (zin::audio::Sound *thud = game_sound("thud.flac")) {
				thud->play(thud_volume * float(zin::plinth::sfx_volume), false);
			}
			trestle::rumble(int(landing_ms));
			zin::gfx::screen_shake(landing_shake, landing_ms);
			if (first != nullptr) {
				thrown_blow(first);
			}
		}
		if (elapsed < a.duration + axe_linger_ms) {
			return true;
		}
		end_throw();
		return false;
	}
	if (star.flying) {
		// The signed difference stays right when the tick counter wraps: with leg_end 4294967290
		// and now 4 it is 10, so the leg is over, while a plain comparison would keep the star
		// flying.
		if (int32_t(now - star.leg_end) < 0) {
			return true;
		}
		// There is one leg more than there are targets. With two targets, the ends of legs 0 and 1
		// strike targets 0 and 1, and the end of leg 2 finds i at 2 and finishes the throw.
		const int i = star.index++;
		if (i >= int(star.centres.size())) {
			if (zin::audio::Sound *loop = game_sound("ninja_star_loop")) {
				loop->stop();
			}
			end_throw();
			return false;
		}
		if (i < int(turn->targets.size())) {
			thrown_blow(turn->targets[size_t(i)]);
		}
		next_star_leg(turn);
		return true;
	}
	if (dagger_flight_state.flying) {
		Dagger_Flight_State &d = dagger_flight_state;
		// The tick that strikes always keeps the turn, even when the end has passed as well; the
		// flight is over on a later tick at the earliest.
		if (!d.hit_done && int32_t(now - d.hit_time) >= 0) {
			d.hit_done = true;
			if (first != nullptr) {
				thrown_blow(first);
			}
			return true;
		}
		if (int32_t(now - d.end) < 0) {
			return true;
		}
		end_throw();
		return false;
	}
	// Nothing flies (the targets were gone when it was thrown).
	end_throw();
	return false;
}

} // namespace bramblet
