// Questions about the running game that the global object, the autosaves, the dialogue step, the
// screens and the battle share: whether an options or save-slot screen is open and whether the
// game is in a state where the options may be shown (the basis of autosaving and walking too),
// the mode scenes play in, the steps of one kind in a game mode, the shown name of a key, and which portrait a party slot
// shows. Main thread only.
#pragma once

#include "core/translation.h"
#include "rpg_framework/scheduler.h"
#include "rpg_framework/stats.h"

#include <string>
#include <vector>

namespace trestle {
class Globals;
}

namespace bramblet {

class Dialogue_Step;

// The screens that show the options or the save slots (options, language, video, audio, controls,
// miscellaneous, save slots) derive from this as well: while one of them is open, the options are
// not offered again and no autosave is taken.
class Settings_Screen {
public:
	virtual ~Settings_Screen() = default;
};

// Whether any screen on the engine's screen stack is a `Settings_Screen`.
bool settings_active();

// Whether a battle mode exists (false without the framework's global object).
bool battle_exists();
// The mode scenes play in: the battle mode while one exists, else the exploration mode; null
// when `g` is null or has neither.
trestle::Game *scene_mode(trestle::Globals *g);

// How `can_show_settings` is asked.
struct Settings_Question {
	bool check_presses = false;          // a press waiting in the event queue says no
	bool skip_movement = false;          // the party walking does not matter
	bool started_dialogues_only = false; // only dialogues that have started count
	bool allow_paused_presses = false;   // paused presses are fine while the area changes
};

// What the game-state questions look at, gathered at one moment.
struct Play_Facts {
	bool press_waiting = false;        // a key, controller button or mouse button press is queued
	bool exploring = false;            // an exploration mode exists
	bool settings_open = false;        // `settings_active`
	bool shop = false;                 // the shop mode runs
	bool exploration_dialogue = false; // a dialogue runs in the exploration mode
	bool battle = false;               // the battle mode runs
	bool battle_dialogue = false;      // a dialogue runs in the battle mode
	bool presses_paused = false;       // the lead player's presses are paused
	bool changing_areas = false;       // the exploration mode is changing areas
	bool pause_fading = false;         // the exploration mode fades into or out of a pause
	bool leader_walking = false;       // the lead player follows a path or is between tiles
	bool followers_on_path = false;    // a following party member follows a path
	bool area_change_pending = false;  // the current area has a change of area pending
};

// The facts now. The event queue is looked at only when the question checks presses, and the
// exploration mode's dialogues count as the question says.
Play_Facts read_play_facts(const Settings_Question &question);
// Whether a key, controller button or mouse button press is among the first 100 events waiting in
// SDL's queue; nothing is taken from the queue.
bool press_waiting();

// The rule, each test saying no at once: a waiting press (when checked); no exploration mode; a
// settings screen; a dialogue in the exploration mode (unless a shop runs); in a battle, a dialogue
// in it; outside one, paused presses (unless allowed and the area is changing); a pause fade; and,
// unless movement is skipped, the party walking.
bool options_may_show(const Play_Facts &facts, const Settings_Question &question);
// `options_may_show` over the facts now. The autosaves ask with (true, true, false, false), the
// global object's walking test with (false, true, true, true).
bool can_show_settings(bool check_presses, bool skip_movement, bool started_dialogues_only, bool allow_paused_presses);

// Every step of `mode` whose dynamic type is `Kind`, queued ones too: systems, their tasks and the
// tasks' steps in list order. The steps stay their tasks'.
template <typename Kind>
std::vector<Kind *> steps_of_kind(trestle::Game *mode)
{
	std::vector<Kind *> found;
	if (mode == nullptr) {
		return found;
	}
	for (trestle::System *system : mode->get_systems()) {
		for (trestle::Task *task : system->get_tasks()) {
			for (trestle::Step *step : task->get_steps()) {
				if (auto *kind = dynamic_cast<Kind *>(step)) {
					found.push_back(kind);
				}
			}
		}
	}
	return found;
}

// The dialogue steps of `mode`, fading ones included (see `steps_of_kind`).
std::vector<Dialogue_Step *> active_dialogues(trestle::Game *mode);

// SDL's name of the key, upper-cased; when the English table holds that text, the current
// language's text of the same id instead. An unnamed key gives an empty name.
std::string key_name(int key_code, const zin::util::Translation &english, const zin::util::Translation &current);
// `key_name` with the global object's tables; the upper-cased name alone without them.
std::string get_key_name(int key_code);

// The portrait of a party slot: the slot itself, except that slot 2 shows portrait 2 for "Tik"
// and 3 for anyone else there (or nobody).
int profile_pic_index(int slot, const std::vector<trestle::Player_Stats> &party);
// `profile_pic_index` for the running game's party.
int get_profile_pic_index(int slot);

} // namespace bramblet
