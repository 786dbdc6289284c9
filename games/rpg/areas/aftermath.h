// What happens on the map after a battle: the aftermath scenes of the five bosses (the master's
// tutorial, the octopus, the second and third bosses and the final one), and the looping ambience
// that the battle's music stopped. The exploration mode's `battle_ended` uses it.
//
// An aftermath does some work at once (removing the boss's props, healing the party, showing the
// master again) and then plays a scene of beats in order: speech, turning or animating an entity,
// resuming the lead's presses, a scene callback, an autosave. The beats are plain values so the
// scenes can be read; `play_scene` turns them into steps (a speech waits until the player has
// read it). An entity the scene names that the map doesn't hold is left out of the scene (logged)
// rather than acted on.
#pragma once

#include "rpg_framework/globals.h"
#include "rpg_framework/stats.h"
#include "rpg_framework/tiles.h"

#include <string>
#include <vector>

namespace zin::audio {
class MML;
}

namespace trestle {
class Area;
class Area_Hooks;
class Battle_Game;
class Game;
class Map_Entity;
class Step;
class Task;
} // namespace trestle

namespace bramblet {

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

// One beat of a scene.
struct Scene_Beat {
	enum Kind {
		SAY,            // `speaker` says `text` (text ids) at `position`
		TURN,           // `entity` faces `direction`, standing
		ANIMATE,        // `entity` plays `animation`
		RESUME_PRESSES, // the lead's presses resume, held directions pressed again
		CALL,           // `callback(data)`
		AUTOSAVE,       // an autosave once one may be taken
	};
	explicit Scene_Beat(Kind kind) : kind(kind) {}

	Kind kind;
	int speaker = 0;
	int text = 0;
	trestle::Dialogue_Position position = trestle::DIALOGUE_AUTO;
	trestle::Map_Entity *entity = nullptr;
	trestle::Direction direction = trestle::DIR_NONE;
	std::string animation;
	void (*callback)(void *) = nullptr;
	void *data = nullptr;
};

// What is left to do after a battle's at-once work.
struct Aftermath {
	std::vector<Scene_Beat> scene; // empty: no scene
	// The area's looping ambience restarts and an autosave is taken when one may be.
	bool then_ambience_and_autosave = true;
};

// Does the at-once work of the aftermath of `boss` on `area` (the map the party stands on, may be
// null) and `party` (the running game's records), and answers the rest. `lead` is the lead's
// entity (may be null).
Aftermath begin_aftermath(Boss boss, trestle::Area *area, std::vector<trestle::Player_Stats> &party,
	trestle::Map_Entity *lead);

// Plays `scene` in `mode`: a new system at the end of its list with one task whose steps are the
// beats in order. Nothing for an empty scene.
void play_scene(trestle::Game &mode, const std::vector<Scene_Beat> &scene);

// The step that plays one beat, owned by `task`: a speech is a dialogue step of speech type.
trestle::Step *make_beat_step(const Scene_Beat &beat, trestle::Task *task);

// The looping sound of the area whose script is `hooks` that a battle's music stopped: the
// rolling rocks' loop in their hall, `waterfall` in the three areas by the falls; null elsewhere
// and without a script.
zin::audio::MML *ambience_of(trestle::Area_Hooks *hooks, zin::audio::MML *waterfall);

} // namespace bramblet
