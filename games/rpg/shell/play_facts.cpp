// Gathering the facts the game-state questions read (see game_queries.h) from the framework's
// global object, its game modes and SDL's event queue.
//
// STAND-IN for the parts of the exploration mode that the framework is still adding (the party's
// entities and input steps, the area in play and its changes): until they are there, the party is
// never walking or following a path, presses are never paused and no change of area is pending.
// When they are, fill in `party_facts` with:
//   presses_paused      = trestle::are_presses_paused()
//   changing_areas      = area_game->changing_areas()
//   leader_walking      = the input step of area_game->get_player(0) is_following_path() or its
//                         get_movement_step()->is_moving()
//   followers_on_path   = the running game's party_following_player, and the input step of
//                         get_player(1) or get_player(2) is_following_path()
//   area_change_pending = !area_game->get_current_area()->get_next_area_name().empty()
#include "rpg/shell/game_queries.h"

#include "rpg_framework/area_game.h"
#include "rpg_framework/globals.h"

namespace bramblet {

namespace {

void party_facts(trestle::Area_Game &, Play_Facts &)
{
}

} // namespace

Play_Facts read_play_facts(const Settings_Question &question)
{
	Play_Facts facts;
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
	facts.battle_dialogue = facts.battle && g->dialogue_active(g->battle_game, false, true);
	facts.pause_fading = area_game->is_pausing() || area_game->has_pause_ended();
	party_facts(*area_game, facts);
	return facts;
}

} // namespace bramblet
