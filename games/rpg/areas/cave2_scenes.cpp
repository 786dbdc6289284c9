// The second cave's shared beats and battles (see cave2_scenes.h and cave2_areas.h).
#include "rpg/areas/cave2_scenes.h"
#include "rpg/areas/cave2_areas.h"

#include "rpg/enemies/encounters.h"
#include "rpg/shell/area_hooks.h"

#include "audio/audio.h"
#include "rpg_framework/entity_steps.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/instance.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/media_steps.h"
#include "rpg_framework/script_steps.h"

#include <cstdint>

namespace bramblet {

// The object is made when the step is queued, but handed over only when the task reaches it.
trestle::Step *give(Scene_Task &task, trestle::Object_Type type, int id, int quantity)
{
	trestle::Object object = trestle::globals->object_interface->make_object(type, id, quantity);
	return task.add(new trestle::Give_Object_Step(object, trestle::DIALOGUE_AUTO, task.get()));
}

// A null sound adds no step and yields null, so the result needs a check before anything waits on
// it.
trestle::Step *play_once(Scene_Task &task, zin::audio::Sound *sound)
{
	return sound ? task.add(new trestle::Play_Sound_Step(sound, false, false, task.get())) : nullptr;
}

// This acts at once, whereas reform_ranks() queues its work as steps.
void break_ranks()
{
	if (trestle::globals->instance) {
		trestle::globals->instance->party_following_player = false;
	}
	for (int i = 1; i <= 2; i++) {
		if (trestle::Map_Entity *member = party_member(i)) {
			member->set_solid(false);
		}
	}
}

void reform_ranks(Scene_Task &task)
{
	for (int i = 1; i <= 2; i++) {
		if (trestle::Map_Entity *member = party_member(i)) {
			task.add(new trestle::Set_Solid_Step(member, true, task.get()));
		}
	}
	// The 1 travels inside the data pointer itself, which must never be dereferenced.
	task.callback(set_following, reinterpret_cast<void *>(std::uintptr_t(1)));
}

void start_lava_map(Heat_Haze_Area_Hooks &hooks, bool new_game, bool was_loaded, const std::string &saved_text)
{
	zin::audio::play_music("music/cave2.mml");
	// The qualified call bypasses virtual dispatch. The maps' own start() methods call this
	// helper, so a plain hooks.start() would recurse without end.
	hooks.Heat_Haze_Area_Hooks::start(new_game, was_loaded, saved_text);
}

// The range reaches one column beyond the bridge's ends, 9 and 24, on each side.
Backdrop lava_bridge_backdrop(int lead_x)
{
	return lead_x >= 8 && lead_x <= 25 ? Backdrop{"lavabridge-", 500} : Backdrop{"cave2-", 0};
}

Backdrop lava_gallery_backdrop(int lead_y)
{
	return lead_y >= 3 && lead_y <= 14 ? Backdrop{"lavaboss-", 500} : Backdrop{"cave2-", 0};
}

trestle::Battle_Game *next_lava_battle(trestle::Area_Hooks &hooks, const std::array<const char *, 4> &encounters,
	const Backdrop &backdrop)
{
	// A negative kind falls back to the first encounter, so -1 picks encounters[0]. The array's
	// size is fixed at four, and a shorter list would leave null names at its end.
	const int kind = next_battle_kind(hooks, int(encounters.size()));
	return make_encounter(encounters[size_t(kind < 0 ? 0 : kind)], backdrop.name, backdrop.frame_time);
}

} // namespace bramblet
