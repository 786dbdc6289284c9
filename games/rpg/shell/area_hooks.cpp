// The game's map-script base and its shared scene callbacks (see area_hooks.h).
#include "rpg/shell/area_hooks.h"

#include "rpg/shell/autosave.h"
#include "rpg/shell/instance.h"
#include "rpg/shell/milestones.h"

#include "core/plinth_state.h"
#include "gfx/image.h"
#include "gfx/window_services.h"

#include "rpg_framework/area.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/instance.h"
#include "widgets/drawing.h"

namespace bramblet {

bool entry_autosave_due(int areas_created, bool autosave_allowed, bool no_entry_autosave)
{
	return areas_created > 1 && autosave_allowed && !no_entry_autosave;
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
	// Returning here also avoids reading the count through a null game, and can_autosave() is not
	// asked for the first area.
	if (game == nullptr || game->areas_created <= 1) {
		return;
	}
	if (entry_autosave_due(game->areas_created, can_autosave(),
			game->is_milestone_complete(milestone_no_entry_autosave))) {
		autosave(true);
	}
}

void Area_Hooks::make_darkness(SDL_Color shade)
{
	// Frees any layers from an earlier call, which would otherwise leak when the pointers are
	// overwritten.
	release_darkness();
	darkness_layer1 = zin::gfx::gen_plasma(1, 0.5f, 0.25f, shade);
	darkness_layer2 = zin::gfx::gen_plasma(2, 0.5f, 0.0f, shade);
}

void Area_Hooks::release_darkness()
{
	// Deleting null does nothing and both pointers are cleared, so releasing twice, or before any
	// layer was made, is harmless.
	delete darkness_layer1;
	darkness_layer1 = nullptr;
	delete darkness_layer2;
	darkness_layer2 = nullptr;
}

void Area_Hooks::drift_darkness()
{
	// The layers move in opposite directions, so they part at twice the speed of either: after 100
	// ticks layer 1 has moved by about (4, 2) and layer 2 by (-4, -2).
	darkness_offset1.x += 0.04f;
	darkness_offset1.y += 0.02f;
	darkness_offset2.x -= 0.04f;
	darkness_offset2.y -= 0.02f;
}

void Area_Hooks::draw_darkness(zin::util::Point<float> map_offset, float strength) const
{
	real_draw_darkness(darkness_layer1, darkness_layer2, darkness_offset1, darkness_offset2, map_offset, strength);
}

void set_following(void *data)
{
	if (trestle::globals && trestle::globals->instance) {
		// The pointer serves only as a yes or no and is never dereferenced, so any non-null value
		// will do.
		trestle::globals->instance->party_following_player = data != nullptr;
	}
}

void delete_sensei(void *)
{
	// Missing globals, a missing exploration mode and a missing current area all end up as a null
	// area, so one check below covers them.
	trestle::Area *area =
		trestle::globals && trestle::globals->area_game ? trestle::globals->area_game->get_current_area() : nullptr;
	if (area == nullptr) {
		return;
	}
	if (trestle::Map_Entity *sensei = area->find_entity("sensei")) {
		area->remove_entity(sensei, true);
	}
}

int next_battle_kind(trestle::Area_Hooks &hooks, int kinds)
{
	if (kinds <= 0) {
		return -1;
	}
	if (hooks.rand_battle_table.empty()) {
		hooks.gen_rand_battle_table(kinds);
	}
	// A refill may leave the table empty, and back() on an empty vector is undefined.
	if (hooks.rand_battle_table.empty()) {
		return -1;
	}
	// Entries are taken from the end: a table of {2, 0, 1} with three kinds gives 1, then 0, then
	// 2, and the next call refills it. An entry out of range is removed too, so it costs one call
	// that returns -1 and does not block the table.
	const int kind = hooks.rand_battle_table.back();
	hooks.rand_battle_table.pop_back();
	return kind >= 0 && kind < kinds ? kind : -1;
}

} // namespace bramblet
