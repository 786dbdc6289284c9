// Bramblet's settings file "config.json" in the per-user folder: one JSON document read at
// start-up whose nodes stay bound to the program variables below, written back whole at exit and
// whenever an options screen changes something. `load_settings` binds the display, sound and
// gameplay keys; once the global object exists, `read_player_settings` binds the controls, the
// language and the touch and rumble switches into the same document. Keys the program does not
// know stay in the document and are written back unchanged. Main thread only.
#pragma once

#include "core/json.h"

#include <string>

namespace trestle {
class Globals;
}

namespace bramblet {

// The settings variables, with the values they hold before the file is read.
extern int windowed;              // 1: run in a window; anything else: not chosen
extern int fullscreen;            // 1: full screen (used only when `windowed` is not 1)
extern int screen_w, screen_h;    // saved window size in pixels; -1: the framework's default
extern bool tv_safe_mode;         // 5 % black border around the picture
extern double sfx_volume;         // as saved, 0 to 1
extern double music_volume;       // as saved, 0 to 1
extern bool easy_combos;          // easier timed button sequences in battle
extern bool simple_turn_display;  // simpler display of whose turn it is in battle
extern bool autosave_help_shown;  // the save-slot screen has explained autosaves once
// Comma-separated extra engine arguments; emptied once they are in the argument list, and put
// back from `extra_args_orig` whenever the file is written.
extern std::string extra_args;
extern std::string extra_args_orig;
// The settings document; null until `load_settings`.
extern zin::util::JSON *cfg;

// The settings file's path in the per-user folder.
std::string settings_path();

// Reads "config.json" into `cfg` and binds the first eleven keys ("gfx>adapter" to
// "misc>extra_args"), adding each missing one with its default; sets the engine's volumes (music
// at half the saved value). True when an existing file was read. A missing or unreadable file
// gives the defaults; a damaged one (no JSON document, or an array or plain value where the root
// or one of the sections "gfx", "audio", "misc", "input", "trestle" should be an object) is
// logged, set aside as "config.json.bad" (or ".1.bad", ".2.bad"... beside earlier ones) and
// gives the defaults too, so the game always starts and the next write makes a good file. A key
// whose value is of another type than its variable's takes the default, with a log line; so do
// the keys `read_player_settings` binds.
bool load_settings();
// Writes the document (every bound variable's current value, "misc>extra_args" as it was read)
// through the engine's safe writer (a synced temporary file renamed over "config.json"), so an
// interrupted write never loses the old file. True when written or when there is no document
// yet; false when the file could not be written (the old one is then as it was): the system's
// reason is logged, and the first such failure of a run tells the player in a message box that
// their settings are not being kept.
bool save_settings();
// Frees the document (the variables keep their values). The next `load_settings` starts afresh.
void free_settings();

// The variables `read_player_settings` binds: the framework global object's bindings, language
// and switches, and the engine's full-screen key.
struct Player_Settings {
	int *key_action, *key_b1, *key_b2, *key_b3, *key_b4, *key_back, *key_pause, *key_menu, *key_switch,
		*key_cancel, *key_confirm, *key_fullscreen, *key_l, *key_r, *key_u, *key_d;
	int *joy_action, *joy_b1, *joy_b2, *joy_b3, *joy_b4, *joy_back, *joy_pause, *joy_menu, *joy_switch,
		*joy_cancel, *joy_confirm;
	std::string *language;
	bool *use_onscreen_controller;
	bool *rumble_enabled;
};
Player_Settings player_settings_of(trestle::Globals &globals);

// Binds the controls (each defaulting to the value its variable holds now), then "misc>language"
// (default `default_language`; a stored value that is no language the data has a table for
// becomes "English"), "misc>autosave_help_shown", "trestle>use_onscreen_controller" (forced off
// afterwards unless `force_tablet`) and "trestle>rumble_enabled". Needs `load_settings` first.
void read_player_settings(const Player_Settings &settings, const std::string &default_language, bool force_tablet);
// The engine's focus keys (`zin::plinth::key_l` ... `key_d`, which move the focus of the screens)
// become the bound direction keys, so that rebound directions move through the menus as they
// move the player. The engine itself starts them at the arrows.
void apply_direction_keys(const Player_Settings &settings);

} // namespace bramblet
