// What the enemy kinds share (see enemy_kit.h).
#include "rpg/enemies/enemy_kit.h"

#include "rpg/battle/battle_numbers.h"
#include "rpg/battle/difficulty.h"
#include "rpg/battle/item_use.h"
#include "rpg/fight/battle_game.h"
#include "rpg/fight/special_number.h"
#include "rpg/scenes/scene_script.h"
#include "rpg/shell/instance.h"

#include "content/font.h"
#include "content/sprite.h"
#include "core/plinth_state.h"
#include "gfx/palette.h"
#include "rpg/fight/battle_enemy.h"
#include "rpg_framework/battle_entity.h"
#include "rpg_framework/media_steps.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/stats.h"

#include "audio/sound.h"

#include <algorithm>

namespace bramblet {

// The signed difference keeps the test right when the 32-bit clock wraps: at tick 5 with next_turn
// at 4294967291 it is 10, so the turn is due.
bool Kind_Enemy::turn_due() const
{
	return int32_t(trestle::Globals::get_ticks() - next_turn) >= 0;
}

// The caller adds the targets before the turn is performed, because perform_turn drops an own
// action that still has none.
trestle::Battle_Game::Turn *Kind_Enemy::new_turn(const std::string &name)
{
	auto *turn = new trestle::Battle_Game::Turn();
	turn->actor = this;
	turn->type = trestle::Battle_Game::TURN_ACTION;
	turn->name = name;
	return turn;
}

// turn_running tells an action's first tick from its later ones, so the targets are checked once
// and a running action goes on even if its list empties. The first tick answers true whatever
// start_action does, so an action ends at its second tick at the earliest, through
// continue_action.
bool Kind_Enemy::perform_turn(trestle::Battle_Game::Turn *turn)
{
	if (!is_own_action(turn)) {
		return Battle_Enemy::perform_turn(turn);
	}
	if (turn_running) {
		return continue_action(turn);
	}
	if (turn->targets.empty()) {
		draw_next_turn();
		action_dropped(turn);
		return false;
	}
	turn_running = true;
	start_action(turn);
	return true;
}

bool Kind_Enemy::is_own_action(const trestle::Battle_Game::Turn *) const
{
	return false;
}

void Kind_Enemy::start_action(trestle::Battle_Game::Turn *) {}

// A kind that writes only start_action gets a turn that ends on its second tick.
bool Kind_Enemy::continue_action(trestle::Battle_Game::Turn *)
{
	return finish_turn();
}

void Kind_Enemy::action_dropped(trestle::Battle_Game::Turn *) {}

bool Kind_Enemy::finish_turn()
{
	// Left set, the flag would send the next own action straight to continue_action, past the
	// target check and start_action.
	turn_running = false;
	draw_next_turn();
	return false;
}

// The target must not be null and must have stats, since its defence is read here, at the moment
// of the blow.
void Kind_Enemy::strike(trestle::Battle_Entity *target, float multiplier)
{
	add_special_number(battle, this, target,
		enemy_blow(stats->fixed.attack, multiplier, target->get_stats()->fixed.defence), true, true);
}

uint32_t now()
{
	return trestle::Globals::get_ticks();
}

void set_sprite(trestle::Battle_Entity *entity, const std::string &animation)
{
	if (zin::gfx::Sprite *s = entity != nullptr ? entity->get_sprite() : nullptr) {
		s->set_animation(animation);
	}
}

void back_to_previous(trestle::Battle_Entity *entity)
{
	if (zin::gfx::Sprite *s = entity != nullptr ? entity->get_sprite() : nullptr) {
		s->set_animation(s->get_previous_animation());
	}
}

void set_hop(trestle::Battle_Entity *entity, float up)
{
	if (auto *member = dynamic_cast<trestle::Battle_Player *>(entity)) {
		// Screen y grows downwards, hence the minus. Null and enemies fail the cast and are left
		// alone.
		member->set_run_offset({0.0f, -up});
	}
}

std::string enemy_text(int id)
{
	return trestle::globals != nullptr ? trestle::globals->translate(id) : std::string();
}

int enemy_difficulty()
{
	Globals::Instance *game = running_game();
	return game != nullptr ? game->difficulty : 1;
}

// Hit points go in unscaled. The difficulty is read now, so a later change of it leaves these
// stats as they are.
trestle::Base_Stats *kind_stats(const std::string &name, int hp, int attack, int defence, int extra0)
{
	auto *stats = new trestle::Base_Stats();
	stats->fixed.max_hp = hp;
	stats->hp = hp;
	stats->fixed.attack = scaled_stat(attack, enemy_attack_mul(enemy_difficulty()));
	stats->fixed.defence = scaled_stat(defence, enemy_defence_mul(enemy_difficulty()));
	stats->fixed.set_extra(0, extra0);
	stats->set_name(name);
	return stats;
}

// The steps are put in before the scene plays, and within this call, so `fill` may capture the
// caller's locals by reference, as show_heal_number does.
void append_battle_task(Battle_Game &battle, const std::function<void(trestle::Task *)> &fill)
{
	Scene scene(&battle);
	fill(scene.task().get());
	scene.play();
}

std::string show_heal_number(Battle_Enemy *over, int amount, bool mirrored)
{
	SDL_Color colour, shadow;
	std::string text;
	get_use_item_info(amount, 1, colour, shadow, text);
	// An enemy without a sprite keeps these zero bounds, and its number is placed from its
	// position.
	zin::util::Point<int> tl{0, 0}, br{0, 0};
	if (zin::gfx::Sprite *sprite = over->get_sprite()) {
		sprite->get_bounds(tl, br);
	}
	const int text_w = zin::plinth::font != nullptr ? zin::plinth::font->get_text_width(text, true, true) : 0;
	const zin::util::Point<int> at = over->get_position();
	const Number_Place place = enemy_number_place(at.x, at.y, tl.y, br.x, text_w, zin::plinth::tile_size, mirrored,
		zin::plinth::screen_size.w);
	append_battle_task(over->get_battle(), [&](trestle::Task *task) {
		task->get_steps().push_back(new trestle::Special_Number_Step(colour, shadow, text, {place.x, place.y},
			trestle::Special_Number_Step::SPECIAL_NUMBER_STEADY, task, false));
	});
	return text;
}

void play_item_sound(int id)
{
	if (trestle::globals != nullptr && id >= 0 && size_t(id) < trestle::globals->item_sounds.size() &&
		trestle::globals->item_sounds[size_t(id)] != nullptr) {
		trestle::globals->item_sounds[size_t(id)]->play(false);
	}
}

// A start ahead of the clock would otherwise wrap to a huge age: now 1000 and start 1016 give 0,
// not 4294967280.
uint32_t since(uint32_t now, uint32_t start)
{
	return int32_t(now - start) < 0 ? 0 : now - start;
}

std::vector<SDL_Color> effect_palette(const std::string &name)
{
	std::vector<SDL_Color> colours(256, SDL_Color{255, 255, 255, 255});
	const int n = zin::gfx::load_palette(name, colours.data(), 256);
	// A count of 0 or less becomes 1, which keeps the first entry of the white filling, so the
	// list is never empty.
	colours.resize(size_t(std::clamp(n, 1, 256)));
	return colours;
}

float safe_ratio(float n, float d, float fallback)
{
	return d == 0.0f ? fallback : n / d;
}

zin::util::Point<float> target_draw_pos(trestle::Battle_Entity *target)
{
	if (auto *member = dynamic_cast<trestle::Battle_Player *>(target)) {
		return member->get_draw_pos();
	}
	if (auto *enemy = dynamic_cast<trestle::Battle_Enemy *>(target)) {
		const zin::util::Point<int> p = enemy->get_position();
		return {float(p.x), float(p.y)};
	}
	return {0.0f, 0.0f};
}

} // namespace bramblet
