// What happens on the map after a battle: the aftermath scenes of the five bosses (the master's
// tutorial, the octopus, the second and third bosses and the final one), then the looping ambience
// that the battle's music stopped and an autosave. The exploration modes' `battle_ended` calls it
// (the whole game's and the map scripts' tests' stand-in alike).
//
// An aftermath does some work at once (removing the boss's props, healing the party, showing the
// master again) and then plays a scene, written with the scene builder: speech (a speech waits
// until the player has read it), turning or animating an entity, resuming the lead's presses, a
// scene callback, an autosave. An entity the scene names that the map doesn't hold is left out of
// the scene (logged) rather than acted on.
#pragma once

#include "rpg_framework/stats.h"

#include <vector>

namespace zin::audio {
class MML;
}

namespace trestle {
class Area;
class Area_Game;
class Area_Hooks;
class Battle_Game;
class Map_Entity;
} // namespace trestle

namespace bramblet {

class Scene_Task;

enum class Boss {
	NONE,     // any other battle, or none
	TUTORIAL, // the master, in the first cave
	FIRST,    // the octopus
	SECOND,   // Chilly
	THIRD,    // Bumper
	FINAL,    // Big Tuna
};

// The boss a battle was fought against, by the battle's encounter class.
Boss boss_of(const trestle::Battle_Game *battle);

// Does the at-once work of the aftermath of `boss` on `area` (the map the party stands on, may be
// null) and `party` (the running game's records), and writes the scene that follows into `scene`
// (nothing when there is none). `lead` is the lead's entity (may be null). Answers whether the
// area's looping ambience restarts and an autosave is taken (when one may be) right away, as after
// an ordinary battle.
bool begin_aftermath(Boss boss, trestle::Area *area, std::vector<trestle::Player_Stats> &party,
	trestle::Map_Entity *lead, Scene_Task scene);

// What follows the end of `battle` (null: no battle) on the exploration mode `mode`, after the
// framework's own handling: the aftermath of its boss, its scene played in `mode` (a system of
// its own at the end of the list); then, as the aftermath answers, the area's looping ambience (the
// falls by their map's own rule, the rocks' rumble silent until its tick raises it) and an
// autosave when one may be taken.
void after_battle(trestle::Area_Game &mode, trestle::Battle_Game *battle);

// The looping sound of the area whose script is `hooks` that a battle's music stopped: the
// rolling rocks' loop in their hall, `waterfall` in the three areas by the falls; null elsewhere
// and without a script.
zin::audio::MML *ambience_of(trestle::Area_Hooks *hooks, zin::audio::MML *waterfall);

} // namespace bramblet
