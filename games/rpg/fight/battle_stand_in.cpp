// The battle screen's stand-in (see battle_stand_in.h).
#include "rpg/fight/battle_stand_in.h"

#include "core/log.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/globals.h"

namespace bramblet {

void Battle_Game::start_transition_in()
{
	// The base's part runs even for a battle that is then dropped.
	trestle::Battle_Game::start_transition_in();
	trestle::Globals *g = trestle::globals;
	if (g == nullptr || g->battle_game != nullptr) {
		zin::util::infomsg("A battle was asked for while another runs; it is dropped.\n");
		// From here on the object is gone: nothing after this may touch a member, and the caller
		// must not use its pointer again.
		delete this;
		return;
	}
	g->battle_game = this;
}

bool Battle_Game::run()
{
	zin::util::infomsg("Battles are not fought yet: the battle ends at once.\n");
	if (trestle::globals && trestle::globals->area_game) {
		trestle::globals->area_game->battle_ended(this);
	}
	return false;
}

} // namespace bramblet
