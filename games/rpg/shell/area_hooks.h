// The base of Bramblet's 36 map scripts, `bramblet::Area_Hooks`: the framework's hooks plus the
// autosave taken on entering an area, and the two darkness layers the dark maps draw over
// themselves. Also two scene callbacks that several map scripts and the exploration mode's battle
// aftermath share. Main thread only.
#pragma once

#include "rpg_framework/area_hooks.h"

#include "core/geometry.h"

#include <SDL2/SDL.h>

namespace zin::gfx {
class Image;
}

namespace bramblet {

class Area_Hooks : public trestle::Area_Hooks {
public:
	using trestle::Area_Hooks::Area_Hooks;

	// The entry autosave (through the virtual slot, so a map's own rule applies), then the
	// framework's walk-in.
	void started() override;
	// Autosaves (waiting for it) when the exploration mode has made more than one area for the
	// running game since it started or was loaded (its `areas_created`), an autosave may be taken
	// now and `milestone_no_entry_autosave` is clear: entering the first area of a session never
	// autosaves, and while that milestone is set no entry does.
	void maybe_autosave() override;

	// The two drifting noise layers of a dark map: made (again, the offsets kept) from the plasma
	// of seeds 1 and 2 in `shade`, released (those that exist), drifted apart each tick (layer 1 by
	// (0.04, 0.02), layer 2 the other way) and drawn tiled over the screen at `strength`. White
	// noise lays a pale haze over the first cave's dark rooms; black noise only darkens, so that
	// the lava cave's room keeps its colours and its lava glows through. Only the dark maps call
	// them; a map that makes the layers releases them.
	void make_darkness(SDL_Color shade);
	void release_darkness();
	void drift_darkness();
	void draw_darkness(zin::util::Point<float> map_offset, float strength) const;

	// The dark maps' layers; null until a map makes them.
	zin::gfx::Image *darkness_layer1 = nullptr;
	zin::gfx::Image *darkness_layer2 = nullptr;
	zin::util::Point<float> darkness_offset1;
	zin::util::Point<float> darkness_offset2;
};

// The entry-autosave rule on its facts: more than one area made in this session, autosaving
// allowed now, `milestone_no_entry_autosave` clear (`no_entry_autosave` false).
bool entry_autosave_due(int areas_created, bool autosave_allowed, bool no_entry_autosave);

// Scene callback: the party follows the lead player again (`data` not null; every caller passes
// one) or not (null). Nothing without a running game.
void set_following(void *data);
// Scene callback: the first entity named "sensei" on the current area leaves it and is deleted;
// nothing when there is none. `data` is not used.
void delete_sensei(void *data);

// The next kind of a map's random battles, 0 to `kinds` - 1: the hooks' table refilled
// (`gen_rand_battle_table`) when it is empty, its last entry taken off. -1 when `kinds` is not
// positive or the table holds no kind in range.
int next_battle_kind(trestle::Area_Hooks &hooks, int kinds);

} // namespace bramblet
