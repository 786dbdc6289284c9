// Gathering the facts the game-state questions read (see game_queries.h) from the framework's
// global object, its game modes, the party's map entities and SDL's event queue.
#include "rpg/shell/game_queries.h"

#include "rpg_framework/area.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/input_step.h"
#include "rpg_framework/instance.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/tile_movement.h"

namespace bramblet {

namespace {

// Takes a snapshot of what the player, the party and the game modes are doing, for the code that
// decides on game-state questions. `read_play_facts` fills the mode and dialogue facts from the
// global object and leaves the party's movement to `party_facts`. Facts that can't be read keep
// their defaults, so a missing entity, input step or area is not an error.
trestle::Map_Entity_Input_Step *input_step_of(trestle::Area_Game &area_game, int member)
{
	trestle::Map_Entity *entity = area_game.get_player(member);
	return entity ? entity->get_input_step() : nullptr;
}

void party_facts(trestle::Area_Game &area_game, const trestle::Globals::Instance *game, Play_Facts &facts)
{
	if (trestle::Map_Entity_Input_Step *leader = input_step_of(area_game, 0)) {
		facts.presses_paused = leader->are_presses_paused();
		trestle::Tile_Movement_Step *movement = leader->get_movement_step();
		// A leader counts as walking while following a path or while its tile movement is under
		// way; the movement step may be null.
		facts.leader_walking = leader->is_following_path() || (movement && movement->is_moving());
	}
	if (game && game->party_following_player) {
		// Members 1 and 2 are asked, and one of them on a path is enough. A member who isn't there
		// gives a null step and changes nothing.
		for (int member : {1, 2}) {
			trestle::Map_Entity_Input_Step *step = input_step_of(area_game, member);
			facts.followers_on_path = facts.followers_on_path || (step && step->is_following_path());
		}
	}
	trestle::Area *area = area_game.get_current_area();
	// A next area's name that is already set marks a change as pending, a separate fact from
	// `changing_areas`.
	facts.area_change_pending = area && !area->get_next_area_name().empty();
}

} // namespace

Play_Facts read_play_facts(const Settings_Question &question)
{
	Play_Facts facts;
	// Asked before the early return below, so a waiting press is reported even when no exploration
	// mode exists.
	if (question.check_presses) {
		facts.press_waiting = press_waiting();
	}
	trestle::Globals *g = trestle::globals;
	if (g == nullptr || g->area_game == nullptr) {
		return facts;
	}
	trestle::Area_Game *area_game = g->area_game;
	facts.exploring = true;
	facts.settings_open = settings_active();
	facts.shop = g->shop_game != nullptr;
	facts.exploration_dialogue = g->dialogue_active(area_game, question.started_dialogues_only, true);
	facts.battle = g->battle_game != nullptr;
	// The short circuit keeps a null battle from being passed to `dialogue_active`.
	facts.battle_dialogue = facts.battle && g->dialogue_active(g->battle_game, false, true);
	facts.pause_fading = area_game->is_pausing() || area_game->has_pause_ended();
	facts.changing_areas = area_game->changing_areas();
	party_facts(*area_game, g->instance, facts);
	return facts;
}

} // namespace bramblet
