// The game's map-script base and its shared scene callbacks (see area_hooks.h).
#include "rpg/shell/area_hooks.h"

#include "rpg/shell/autosave.h"
#include "rpg/shell/instance.h"

#include "rpg_framework/area.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/instance.h"

namespace bramblet {

namespace {

// Set by the start map's script once the opening has been played; cleared after the first cave's
// wake-up scene.
constexpr int milestone_no_entry_autosave = 4;

} // namespace

bool entry_autosave_due(int areas_created, bool autosave_allowed, bool milestone_4_complete)
{
	return areas_created > 1 && autosave_allowed && !milestone_4_complete;
}

void Area_Hooks::started()
{
	maybe_autosave();
	trestle::Area_Hooks::started();
}

void Area_Hooks::maybe_autosave()
{
	trestle::Area_Hooks::maybe_autosave();
	Globals::Instance *game = running_game();
	if (game == nullptr || game->areas_created <= 1) {
		return;
	}
	if (entry_autosave_due(game->areas_created, can_autosave(),
			game->is_milestone_complete(milestone_no_entry_autosave))) {
		autosave(true);
	}
}

void set_following(void *data)
{
	if (trestle::globals && trestle::globals->instance) {
		trestle::globals->instance->party_following_player = data != nullptr;
	}
}

void delete_sensei(void *)
{
	trestle::Area *area =
		trestle::globals && trestle::globals->area_game ? trestle::globals->area_game->get_current_area() : nullptr;
	if (area == nullptr) {
		return;
	}
	if (trestle::Map_Entity *sensei = area->find_entity("sensei")) {
		area->remove_entity(sensei, true);
	}
}

} // namespace bramblet
