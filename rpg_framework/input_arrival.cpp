// What an input step does when its movement step arrives on a tile or refuses a move, and how a
// walk is stopped (see input_step.h): the area's first-move and tile hooks, the party's step
// count, poison and game over, the random-battle roll, a menu or mini pause asked for during the
// move, and then the next tile from the path or the held directions, chained without a standing
// frame.
#include "rpg_framework/input_step.h"

#include "audio/audio.h"
#include "audio/mml.h"
#include "content/sprite.h"
#include "plinth/plinth.h"
#include "core/random.h"
#include "core/text.h"
#include "content/notification.h"
#include "rpg_framework/area.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/battle_game.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/instance.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/services.h"
#include "rpg_framework/tile_movement.h"

#include <algorithm>
#include <map>

namespace trestle {

bool battle_due(int step_count, int min_steps, int max_steps)
{
	if (step_count >= max_steps) {
		return true;
	}
	if (step_count >= min_steps) {
		return zin::util::rand(0, max_steps - min_steps) == 0;
	}
	return false;
}

bool apply_poison(std::vector<Player_Stats> &party)
{
	bool hurt = false;
	for (Player_Stats &member : party) {
		Base_Stats &stats = member.base;
		if (stats.status != 1) {
			continue;
		}
		const int damage = std::max(1, stats.fixed.max_hp / 100);
		if (stats.hp - damage < 1) {
			stats.status = 0;
		}
		stats.hp = std::max(0, stats.hp - damage);
		hurt = true;
	}
	return hurt;
}

bool Map_Entity_Input_Step::count_step(bool skip_battles)
{
	Globals::Instance *game = globals->instance;
	Area_Game *mode = current_exploration();
	if (game == nullptr || mode == nullptr) {
		return false;
	}
	// A scene that walks a party of several without it following the player counts nothing.
	const bool counts = game->players.size() <= 1 || game->party_following_player;
	if (counts) {
		game->step_count++;
	}
	// Poison strikes on a counted tenth step only: a count that stands still (a scene, or the 0
	// after a battle) must not strike on every tile.
	if (counts && game->step_count % 10 == 0) {
		if (apply_poison(game->players)) {
			if (globals->poison_sfx) {
				globals->poison_sfx->play(false);
			}
			rumble(500);
		}
		if (party_all_dead()) {
			end_after_tile = true;
			zin::audio::stop_music();
			if (globals->gameover_music) {
				globals->gameover_music->play(float(zin::plinth::music_volume), true);
			}
			zin::gfx::add_notification(globals->translate(11));
			mode->set_gameover(true);
		}
	}
	Area *area = entity->get_area();
	if (skip_battles || party_all_dead() || area == nullptr ||
		!battle_due(game->step_count, globals->min_battle_steps, globals->max_battle_steps) ||
		zin::util::bool_arg(false, zin::plinth::argc, zin::plinth::argv, "no-battles")) {
		return false;
	}
	Battle_Game *battle = area->get_random_battle();
	if (battle == nullptr) {
		return false;
	}
	battle->start_transition_in();
	return true;
}

void Map_Entity_Input_Step::done_signal(Step *)
{
	bool skip_battles = no_battles_next_step || !(globals->instance && globals->instance->party_following_player);
	no_battles_next_step = false;

	if (movement_step->hit_wall()) {
		end_movement(false, false, true);
		return;
	}

	Area *area = entity->get_area();
	Area_Game *mode = current_exploration();
	const bool lead = mode && entity == mode->get_player(0);
	Area_Hooks *hooks = area ? area->get_hooks() : nullptr;
	bool handled = false;
	const auto stash_held = [this] { set_stash(held_l, held_r, held_u, held_d); };
	const auto change_pending = [area] { return area && !area->get_next_area_name().empty(); };

	// The first step after arriving in an area (the walk-in) is the leader's to report.
	if (lead && hooks && !hooks->get_done_started_and_moved()) {
		presses_paused = false;
		handled = area->started_and_moved();
		if (handled) {
			stash_held();
			if (change_pending()) {
				return;
			}
			if (menu_requested) {
				menu_requested = false;
				mini_pause_requested = true;
			}
		}
		else {
			following_path = false;
			path.clear();
			send_done_signal();
			// What the player held during the walk-in is pressed again.
			const uint32_t now = Globals::get_ticks();
			if (stash_l) {
				held_l = true;
				time_l = now;
			}
			else if (stash_r) {
				held_r = true;
				time_r = now;
			}
			if (stash_u) {
				held_u = true;
				time_u = now;
			}
			else if (stash_d) {
				held_d = true;
				time_d = now;
			}
		}
		hooks->set_done_started_and_moved(true);
	}

	if (!party_all_dead() && area && area->on_tile(entity)) {
		stash_held();
		if (change_pending()) {
			return;
		}
		skip_battles = true;
		handled = true;
		if (menu_requested) {
			menu_requested = false;
			mini_pause_requested = true;
		}
	}

	bool followers = true;
	if (lead && count_step(skip_battles)) {
		handled = true;
		followers = false;
	}

	if (is_moving()) { // a hook started a move of its own
		end_after_tile = menu_requested = mini_pause_requested = false;
		return;
	}

	if (end_after_tile) {
		end_after_tile = false;
		if (!party_all_dead()) {
			if (menu_requested) {
				menu_requested = false;
				if (mode) {
					mode->start_menu();
				}
			}
			else if (mini_pause_requested) {
				mini_pause_requested = false;
				globals->mini_pause(false, false);
			}
		}
		end_movement(false, true, followers);
		return;
	}
	if (handled) {
		end_movement(false, true, followers);
		return;
	}

	// The next tile: the path's, else the held direction pressed last.
	const zin::util::Point<int> at = entity->get_position();
	const bool path_walk = !path.empty();
	Direction direction;
	if (path_walk) {
		if (at == path.back().position) {
			following_path = false;
			path.clear();
			send_done_signal();
			end_movement(false, true, followers);
			release_held();
			return;
		}
		direction = path_next(at);
		if (direction == DIR_NONE) {
			if (following_path) {
				end_movement(false, true, followers);
			}
			release_held();
			return;
		}
	}
	else {
		direction = latest();
		if (direction == DIR_NONE) {
			if (following_path) {
				end_movement(false, true, followers);
			}
			return;
		}
	}

	const zin::util::Point<int> next = add_direction(at, direction, 1);
	Map_Entity *occupant = area ? area->entity_on_tile(next, {entity}) : nullptr;
	if (occupant && occupant->is_solid() && !(party_slot_of(entity) >= 0 && party_slot_of(occupant) >= 0)) {
		entity->set_direction(direction, true, false);
		if (following_path) {
			end_movement(false, true, followers);
		}
	}
	else if (area && area->try_tile(entity, next)) {
		end_movement(false, true, followers);
	}
	else {
		movement_step->set_next_direction(direction);
	}
	if (path_walk) {
		release_held();
	}
}

void Map_Entity_Input_Step::end_movement(bool after_tile, bool release_input, bool followers)
{
	if (after_tile) {
		if (is_moving()) {
			end_after_tile = true;
		}
		return;
	}
	end_after_tile = false;
	Area_Game *mode = current_exploration();
	if (zin::gfx::Sprite *sprite = entity->get_sprite()) {
		sprite->stop();
		if (!party_all_dead()) {
			static const std::map<std::string, std::string> standing = {{"walk_n", "stand_n"}, {"walk_e", "stand_e"},
				{"jump_e", "stand_e"}, {"walk_s", "stand_s"}, {"walk_w", "stand_w"}, {"jump_w", "stand_w"}};
			auto found = standing.find(sprite->get_animation());
			if (found != standing.end()) {
				sprite->set_animation(found->second);
			}
		}
	}
	if (party_all_dead()) {
		if (!ending_all && mode) {
			ending_all = true;
			for (Map_Entity *member : mode->get_players()) {
				if (member && member != entity && member->get_input_step()) {
					member->get_input_step()->end_movement(false, true, true);
				}
			}
			ending_all = false;
		}
		if (entity->get_sprite()) {
			entity->get_sprite()->set_animation("dead");
		}
	}
	bool path_ended_alone = false;
	if (following_path) {
		following_path = false;
		path.clear();
		send_done_signal();
		path_ended_alone = !path_stops_followers;
	}
	if (release_input) {
		release_held();
		joy_axis_up();
	}
	if (followers && !path_ended_alone && mode && entity == mode->get_player(0)) {
		for (Map_Entity *member : mode->get_players()) {
			Map_Entity_Input_Step *input = member && member != entity ? member->get_input_step() : nullptr;
			if (input && input->get_path().empty()) {
				input->end_movement(false, true, true);
				member->set_offset(zin::util::Point<float>(0.0f, 0.0f));
			}
		}
	}
}

} // namespace trestle
