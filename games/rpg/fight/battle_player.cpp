// Bramblet's party member in battle (see battle_player.h).
#include "rpg/fight/fight_services.h"
#include "rpg/fight/party_drawing.h"
#include "rpg/fight/battle_player.h"

#include "rpg/battle/move_table.h"
#include "rpg/battle/item_use.h"
#include "rpg/fight/battle_enemy.h"
#include "rpg/fight/battle_game.h"
#include "rpg/fight/battle_steps.h"
#include "rpg/fight/special_number.h"
#include "rpg/scenes/scene_script.h"
#include "rpg/screens/move_services.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/instance.h"
#include "rpg/shell/settings.h"

#include "audio/mml.h"
#include "audio/sound.h"
#include "content/font.h"
#include "content/sprite.h"
#include "core/error.h"
#include "core/platform.h"
#include "core/plinth_state.h"
#include "gfx/image.h"
#include "gfx/vertex_cache.h"
#include "rpg_framework/inventory.h"
#include "rpg_framework/media_steps.h"

#include <algorithm>
#include <cstdlib>

namespace bramblet {

namespace {

// Thirty seconds in milliseconds, added to the game clock when the buff is given.
constexpr uint32_t fast_ms = 30000;
constexpr int heal_item = 1;
constexpr int revive_item = 3;
constexpr int ninja_star = 5;
constexpr int dagger = 7;
constexpr int axe = 13;
// The highest max HP at which the ninja star and the axe may still be used: 1999 passes, 2000 is
// refused unless the enemy takes single points. The dagger has no such limit.
constexpr int thrown_hp_limit = 1999;

// The action key of a move turn: its name after "attack_".
std::string action_key(const std::string &turn_name)
{
	// "attack_heal" gives "heal"; a name without the prefix comes back unchanged.
	const std::string prefix = "attack_";
	return turn_name.compare(0, prefix.size(), prefix) == 0 ? turn_name.substr(prefix.size()) : turn_name;
}

// The display name a move's sequence is looked up by: the key with its underscores as spaces.
std::string name_of_key(std::string key)
{
	std::replace(key.begin(), key.end(), '_', ' ');
	return key;
}

// Starts `animation` with `callback`; when the sprite lacks it, the callback runs at once, so that
// nothing waits for an end that never comes.
void play_or_finish(zin::gfx::Sprite *sprite, const std::string &animation, zin::gfx::Sprite::Callback callback,
	void *data)
{
	if (sprite == nullptr) {
		callback(data);
		return;
	}
	if (!sprite->set_animation(animation, callback, data)) {
		// The callback now waits on the current animation: end that wait at once.
		sprite->set_animation(sprite->get_animation());
	}
}

} // namespace

std::map<zin::gfx::Sprite *, Battle_Player::Ripple_Info> Battle_Player::water_ripples;

// An index outside the party, or no running game, gives the member an empty name instead of
// reading past the list.
Battle_Player::Battle_Player(Battle_Game &battle, int index)
	: trestle::Battle_Player(
		  trestle::globals && trestle::globals->instance && index >= 0 &&
				  index < int(trestle::globals->instance->players.size())
			  ? trestle::globals->instance->players[size_t(index)].base.get_name()
			  : std::string(),
		  index),
	  battle(battle)
{
	if (!battle.in_water()) {
		draw_shadow = true;
		shadow_size = {12, 6};
	}
}

Battle_Player::~Battle_Player()
{
	// The sprite is the running game's and outlives the member: an end callback still waiting on it
	// must not reach the member later. Switching it runs that callback now (it does nothing for a
	// member leaving) and clears it.
	leaving = true;
	if (sprite != nullptr) {
		sprite->set_animation(sprite->get_animation());
	}
	for (auto &[ripple, info] : water_ripples) {
		delete ripple;
	}
	// Emptied after the deletions, so the next member's destructor finds no sprite to delete a
	// second time.
	water_ripples.clear();
	// The Heal shower is the global object's; its end callback must not reach a deleted member.
	if (heal_shown) {
		if (Globals *g = game_globals(); g != nullptr && g->heal_sprite != nullptr) {
			// Setting the animation without a callback takes this member's off the shared sprite.
			// Should it run now, `leaving` is already set and it does nothing.
			g->heal_sprite->set_animation("only");
		}
	}
}

void Battle_Player::handle_event(Lattice_Event *) {}

zin::util::Point<float> Battle_Player::get_sprite_pos()
{
	const zin::util::Point<float> p = get_draw_pos();
	zin::gfx::Image *image = sprite ? sprite->get_current_image() : nullptr;
	const int w = image ? image->size.w : 0;
	const int h = image ? image->size.h : 0;
	const int t = zin::plinth::tile_size;
	// The frame is centred on the tile and stands on its bottom edge: with tiles of 16, a frame of
	// 32 x 24 starts 8 left of the draw position and 8 above it.
	return {float((t - w) / 2) + p.x, float(t - h) + p.y};
}

int Battle_Player::get_max_turns()
{
	return party_max_turns(stats->fixed.get_extra(1));
}

trestle::Battle_Game::Turn *Battle_Player::get_turn()
{
	return battle.get_turn(this);
}

int Battle_Player::item_id_of(const trestle::Battle_Game::Turn *turn) const
{
	Globals::Instance *game = running_game();
	// An item turn carries its inventory slot as text in its name. A slot out of range gives id 0,
	// which matches none of the item constants here.
	const int slot = std::atoi(turn->name.c_str());
	if (game == nullptr || slot < 0 || slot >= trestle::Inventory::SIZE) {
		return 0;
	}
	return game->inventory.get_all()[size_t(slot)].id;
}

// Returns true while the turn goes on and false once it is over or was not performed. `in_turn`
// tells the first call, which starts the turn, from the later ones, which wait for its end; each
// path that returns false clears it, or the next turn would be taken for a running one.
bool Battle_Player::take_turn(trestle::Battle_Game::Turn *turn)
{
	if (!in_turn) {
		return start_turn(turn);
	}
	switch (turn->type) {
		case trestle::Battle_Game::TURN_ACTION: return continue_move(turn);
		case trestle::Battle_Game::TURN_ITEM: return continue_item(turn);
		case trestle::Battle_Game::TURN_DIALOGUE: {
			if (trestle::globals->dialogue_active(&battle, false, true)) {
				return true;
			}
			in_turn = false;
			return false;
		}
		default: return true;
	}
}

bool Battle_Player::start_turn(trestle::Battle_Game::Turn *turn)
{
	in_turn = true;
	turn_start = trestle::Globals::get_ticks();
	heal_turn = nullptr;
	switch (turn->type) {
		case trestle::Battle_Game::TURN_ACTION: {
			if (turn->targets.empty()) {
				// Not performed: what it cost goes back (the battle's bookkeeping).
				in_turn = false;
				return false;
			}
			// Called only once the move is known to have targets, so a move dropped above is never
			// marked as started.
			battle.paid_turn_started(turn);
			// Cleared before the animation starts: play_or_finish may run the callback at once,
			// and clearing the flag afterwards would lose that end and leave the turn waiting for
			// good. The same order holds for `heal_done` and `use_done`.
			attack_done = false;
			const std::string key = action_key(turn->name);
			if (trestle::globals) {
				play_once(get_combo_sfx(key, trestle::globals->named_sounds));
			}
			start_move_shake(&battle, key);
			if (key == "heal") {
				Globals *g = game_globals();
				// Tells the destructor that the shared shower sprite may still hold this member's
				// callback.
				heal_shown = true;
				heal_turn = turn;
				heal_done = false;
				zin::gfx::Sprite *shower = g != nullptr ? g->heal_sprite : nullptr;
				heal_length = shower != nullptr ? int(shower->get_length()) : 0;
				play_or_finish(shower, "only", heal_callback, this);
			}
			// A Heal plays this animation as well as the shower, but its turn ends by `heal_done`
			// alone; every other move waits for this one.
			play_or_finish(sprite, turn->name, attack_callback, this);
			return true;
		}
		case trestle::Battle_Game::TURN_ITEM: {
			if (turn->targets.empty()) {
				in_turn = false;
				return false;
			}
			use_done = false;
			item_taken = false;
			const int id = item_id_of(turn);
			thrown_item = 0;
			std::string animation = "use";
			if (id == ninja_star || id == axe) {
				// The first target alone decides whether the throw is allowed.
				trestle::Battle_Entity *first = turn->targets.front();
				auto *enemy = dynamic_cast<Battle_Enemy *>(first);
				const bool single_points = enemy != nullptr && enemy->takes_single_points();
				if (first->get_stats()->fixed.max_hp > thrown_hp_limit && !single_points) {
					// Not used: the reserved unit goes back.
					if (Globals::Instance *game = running_game()) {
						trestle::Object &object = game->inventory.get_all()[size_t(std::atoi(turn->name.c_str()))];
						// Held at 0, so giving the unit back can never leave a negative count of
						// reserved units.
						object.used = std::max(0, object.used - 1);
					}
					in_turn = false;
					return false;
				}
				thrown_item = id;
				animation = id == axe ? "throw_axe" : "throw_item";
			}
			else if (id == dagger) {
				thrown_item = dagger;
				animation = "throw_item";
			}
			play_or_finish(sprite, animation, use_callback, this);
			return true;
		}
		case trestle::Battle_Game::TURN_DIALOGUE:
			if (trestle::globals) {
				trestle::globals->do_dialogue(turn->tag, turn->text, turn->dialogue_type, turn->dialogue_position,
					turn->step);
			}
			return true;
		default: return true;
	}
}

bool Battle_Player::continue_move(trestle::Battle_Game::Turn *turn)
{
	const std::string key = action_key(turn->name);
	if (key == "heal") {
		if (!heal_done) {
			return true;
		}
		heal(turn);
	}
	else {
		if (!attack_done) {
			return true;
		}
		strike(turn, key);
	}
	in_turn = false;
	return false;
}

bool Battle_Player::continue_item(trestle::Battle_Game::Turn *turn)
{
	// A thrown item does not wait for `use_done`. It waits until the throw has begun, is launched
	// while `item_taken` is unset, and its flight moves on in the same tick, after which
	// continue_flight alone decides when the turn ends.
	if (thrown_item != 0) {
		if (!item_taken) {
			if (!throw_begun()) {
				return true;
			}
			start_throw(turn);
		}
		return continue_flight(turn);
	}
	if (!use_done) {
		return true;
	}
	Globals::Instance *game = running_game();
	const int slot = std::atoi(turn->name.c_str());
	// Read before the loop, while the slot still holds the item, since using it may change the
	// slot.
	const int id = item_id_of(turn);
	if (game != nullptr && slot >= 0 && slot < trestle::Inventory::SIZE) {
		for (trestle::Battle_Entity *target : turn->targets) {
			// A target may have left the battle while the animation ran, so the battle is asked
			// before the pointer is followed. The loops of strike and heal do the same.
			if (!battle.holds(target)) {
				continue;
			}
			if (id == revive_item && target->get_sprite()) {
				target->get_sprite()->set_animation("stand_w");
			}
			const int amount = game->inventory.use(slot, target->get_stats(), true);
			show_amount(target, amount, id);
		}
	}
	in_turn = false;
	return false;
}

void Battle_Player::strike(trestle::Battle_Game::Turn *turn, const std::string &key)
{
	// Counts the targets aimed at, including any that have left since, so the damage worked out
	// for the others does not shift when one is gone.
	const int n = int(turn->targets.size());
	int successes = 0;
	for (trestle::Battle_Entity *target : turn->targets) {
		if (!battle.holds(target)) {
			continue;
		}
		if (key == "fast") {
			target->set_buff(trestle::Battle_Entity::BUFF_FAST);
			target->set_fast(true, trestle::Globals::get_ticks() + fast_ms);
			// The buff does no damage, so each target still present counts as a success.
			successes++;
			continue;
		}
		// The multiplier is read as it stood before this move; raise_mult runs after the loop, so
		// a move never strengthens itself.
		const int damage = strike_damage(stats->fixed.attack, target->get_stats()->fixed.defence, mult.factor,
			get_combo_multiplier(key), n);
		const bool dodged = add_special_number(battle, this, target, damage, true, true);
		// A blow of 0 or a dodged one is no success. If every target ends that way, the multiplier
		// stays where it is.
		if (damage != 0 && !dodged) {
			successes++;
		}
	}
	raise_mult(key, successes);
}

void Battle_Player::heal(trestle::Battle_Game::Turn *turn)
{
	// The shower's callback has already run by now, so the destructor need not take it off the
	// sprite.
	heal_shown = false;
	const int amount = heal_amount(int(turn->targets.size()));
	int successes = 0;
	for (trestle::Battle_Entity *target : turn->targets) {
		if (!battle.holds(target)) {
			continue;
		}
		trestle::Base_Stats *s = target->get_stats();
		// A target at 0 HP is neither raised nor counted: healing does not revive.
		if (s->hp <= 0) {
			continue;
		}
		// Capped at the maximum: 90 of 100 HP with an amount of 30 ends at 100, while the number
		// shown is still 30.
		s->hp = std::min(s->hp + amount, s->fixed.max_hp);
		show_amount(target, amount, heal_item);
		successes++;
	}
	raise_mult("heal", successes);
}

void Battle_Player::raise_mult(const std::string &key, int successes)
{
	// One success is enough and more add nothing: a move that hits three targets raises the level
	// as much as one that hits a single target. The number of steps follows from the length of the
	// move's sequence and the easy-combo setting.
	if (successes <= 0) {
		return;
	}
	Globals::Instance *game = running_game();
	const int presses = int(get_combo(name_of_key(key), game ? game->difficulty : 1).size());
	const int steps = mult_steps(easy_combos, presses);
	for (int i = 0; i < steps; i++) {
		inc_mult_level();
	}
}

void Battle_Player::show_amount(trestle::Battle_Entity *target, int amount, int item_id)
{
	SDL_Color colour, shadow;
	std::string text;
	get_use_item_info(amount, item_id, colour, shadow, text);
	// A fully transparent colour means that this item has no number to show.
	if (colour.a == 0) {
		return;
	}
	const int w = zin::plinth::font != nullptr ? zin::plinth::font->get_text_width(text, true, true) : 0;
	Number_Place place{0, 0};
	if (auto *member = dynamic_cast<trestle::Battle_Player *>(target)) {
		place = member_number_place(battle, member, w);
	}
	else if (auto *enemy = dynamic_cast<trestle::Battle_Enemy *>(target)) {
		place = party_number_place(float(enemy->get_position().x), float(enemy->get_position().y), w,
			zin::plinth::tile_size, battle.is_sneak_attack(), zin::plinth::screen_size.w);
	}
	Scene scene(&battle);
	Scene_Task task = scene.task();
	task.add(new trestle::Special_Number_Step(colour, shadow, text, {place.x, place.y},
		trestle::Special_Number_Step::SPECIAL_NUMBER_STEADY, task.get(), false));
	scene.play();
}

void Battle_Player::reset_mult_level()
{
	mult.reset();
}

void Battle_Player::inc_mult_level()
{
	// A result of 0 means no tier to announce. Otherwise the tier must lie between 1 and 3, as it
	// picks from three entries by `tier - 1`.
	if (const int tier = mult.raise()) {
		show_mult_inc(tier);
		// Static because its address is handed on, so the value stays valid after this call
		// returns.
		static int tier_achievements[3] = {1, 2, 3};
		zin::util::achieve(&tier_achievements[tier - 1]);
	}
}

void Battle_Player::show_mult_inc(int tier)
{
	mult.tier = tier;
	play_once(game_sound("mult" + std::to_string(tier)));
	Scene scene(&battle);
	Scene_Task task = scene.task();
	task.add(new Multi_Step(tier, task.get()));
	scene.play();
}

bool Battle_Player::take_hit(trestle::Battle_Entity *attacker, int damage)
{
	// The guard is recognised by the running animation. Going to "idle" first drops it, so a
	// second blow lands in full, and "hit" then follows "idle" instead of the guard.
	if (sprite != nullptr && sprite->get_animation() == "attack_defend") {
		sprite->set_animation("idle");
		// The blow becomes exactly 1 whatever it was: 40 turns into 1, and so does 0. A guarded
		// blow therefore still resets the multiplier below.
		damage = 1;
	}
	if (damage >= 1) {
		reset_mult_level();
		if (sprite != nullptr) {
			sprite->set_animation("hit", hit_callback, this);
		}
	}
	return trestle::Battle_Player::take_hit(attacker, damage);
}

void Battle_Player::run()
{
	if (!battle.in_water() || sprite == nullptr) {
		return;
	}
	zin::gfx::Image *image = sprite->get_current_image();
	if (image == nullptr) {
		return;
	}
	zin::util::Point<int> top_left, bottom_right;
	image->get_bounds(top_left, bottom_right);
	const zin::util::Point<float> p = get_draw_pos();
	const int t = zin::plinth::tile_size;
	const float y0 = float(t - image->size.h) + p.y + run_offset.y;
	// The middle of the frame's opaque part, not of the frame, so that empty margins do not push
	// the ripple aside.
	const int cx = int(float((t - image->size.w) / 2) + p.x + run_offset.x + float(top_left.x) +
		float((bottom_right.x - top_left.x) / 2));
	const int bottom = int(y0 + float(bottom_right.y));
	const int image_bottom = int(y0 + float(image->size.h));
	// The surface is measured up from the frame's bottom. With tiles of 16, a frame 32 high, p.y
	// 100 and no run offset, the bottom is at 16 - 32 + 100 + 32 = 116; a water height of 10 puts
	// the line at 106.
	const int line = image_bottom - int(battle.get_water_height());
	if (ripples.update(cx, bottom, line)) {
		make_ripple(image_bottom);
	}
}

void Battle_Player::make_ripple(int bottom)
{
	// Each member has one ripple at most, so its old one goes before a new one is made. The loop
	// must stop after the erase, which makes the iterator invalid.
	for (auto it = water_ripples.begin(); it != water_ripples.end(); ++it) {
		if (it->second.owner == this) {
			delete it->first;
			water_ripples.erase(it);
			break;
		}
	}
	zin::gfx::Sprite *ripple = nullptr;
	try {
		ripple = new zin::gfx::Sprite("water_ripple2");
	}
	catch (const zin::util::Error &) {
		// A ripple is only decoration: if its sprite cannot be loaded, the battle goes on without
		// it.
		return;
	}
	// Entered in the map before the animation starts, because the end callback deletes only
	// sprites it finds there.
	water_ripples[ripple] = {ripples.x, bottom, this};
	ripple->set_animation("only", end_water_ripple, ripple);
}

void Battle_Player::attack_callback(void *data)
{
	auto *member = static_cast<Battle_Player *>(data);
	if (member->leaving) {
		return;
	}
	if (member->sprite != nullptr) {
		member->sprite->set_animation("stand_w");
	}
	member->attack_done = true;
}

void Battle_Player::use_callback(void *data)
{
	auto *member = static_cast<Battle_Player *>(data);
	if (member->leaving) {
		return;
	}
	if (member->sprite != nullptr) {
		member->sprite->set_animation("stand_w");
	}
	member->use_done = true;
}

void Battle_Player::heal_callback(void *data)
{
	auto *member = static_cast<Battle_Player *>(data);
	if (!member->leaving) {
		member->heal_done = true;
	}
}

void Battle_Player::hit_callback(void *data)
{
	auto *member = static_cast<Battle_Player *>(data);
	zin::gfx::Sprite *sprite = member->leaving ? nullptr : member->sprite;
	// Goes back only while "hit" is still showing, so an animation started in the meantime is not
	// overwritten.
	if (sprite != nullptr && sprite->get_animation() == "hit") {
		sprite->set_animation(sprite->get_previous_animation());
	}
}

void Battle_Player::end_water_ripple(void *data)
{
	auto *ripple = static_cast<zin::gfx::Sprite *>(data);
	auto it = water_ripples.find(ripple);
	// A sprite no longer in the map has already been given up by its owner, so only one found here
	// is deleted.
	if (it != water_ripples.end()) {
		water_ripples.erase(it);
		delete ripple;
	}
}

} // namespace bramblet
