// Bramblet's save files: three slots, each with one manual save ("save1.dat" to "save3.dat") and
// five rotating autosaves ("auto1-1.dat", newest, to "auto1-5.dat" for the first slot), in the
// game's folder under the user's saved-games folder. Writing and reading go through the
// framework's save container (a synced temporary file renamed over the old one, sizes checked
// before anything is allocated). Here too: adding play time to the manual save after a battle,
// the play-time text, and the summary a slot shows of its file.
#pragma once

#include "rpg/shell/globals.h"

#include "core/json.h"

#include <cstdint>
#include <functional>
#include <string>

namespace bramblet {

// The save folder (made when missing): the saved-games folder, else the per-user folder, then
// "/" and the game name. Never the file-system root.
std::string save_dir();
// save_dir() + "/" + prefix + (slot + 1) + ".dat".
std::string save_filename(int slot, const std::string &prefix);
// The prefix of the autosaves of `slot`: "auto" + (slot + 1) + "-".
std::string autosave_prefix(int slot);

// A new document (the caller's) from that file. Throws `FileNotFoundError` for no file and
// `LoadError` for a damaged one.
zin::util::JSON *load_savegame(int slot, const std::string &prefix);
// Writes the running game to the manual save of the slot in use; false when nothing was written
// (no game, no slot, or a failed write, which leaves the old file as it was).
bool save();
// Writes the running game to `path` through the save container, replacing the file only once the
// new one is complete; false when no game runs or the write fails. Throws what the container's
// writer throws. Also called on the autosave thread, while the main thread waits.
bool write_running_game(const std::string &path);
// While a slot is in use and the game did not come from an autosave: counts the play time (below)
// and makes the slot's manual save hold the running game's play time. False otherwise, when there
// is no manual save or it could not be written; a damaged save is logged and answers false too.
bool save_play_time();
// The work of `save_play_time` for the running game `game`, the slot in use `slot` (-1: none) and
// the global object's `autosave_loaded` flag at game clock `now`. A game loaded from an autosave
// and not saved since leaves the manual save untouched: that file holds another moment of play,
// whose play time must not be rewritten. Answers as `save_play_time`.
bool save_play_time_to_slot(Globals::Instance &game, int slot, bool autosave_loaded, uint32_t now);

// Adds the whole seconds played since the running game's mark (game clock `now`) to its play time
// and moves the mark on by exactly those seconds, so the part of a second not counted yet counts
// the next time instead of being lost. Answers the seconds added.
int count_play_time(Globals::Instance &game, uint32_t now);
// `count_play_time`, then the save at `path` gets the running game's play time as its
// "game>play_time". The running game is the one that save was made from (or saved to since), so
// its play time is the file's plus every second played after it, counted once, however the mark
// moved in between (autosaves move it too). False when the file is missing or lacks that member
// (logged) or can't be written; a damaged file throws the container's `LoadError`.
bool add_play_time_to_save(Globals::Instance &game, uint32_t now, const std::string &path);

// "45m" under an hour, "3:07" under a day, "1:02:05" (days, hours, minutes) from a day on.
std::string play_time_to_string(int seconds);

// What a slot shows of one file.
struct Save_Info {
	bool exists = false;  // a complete save
	bool corrupt = false; // a file that failed to read or lacks what a save has
	std::string time;     // play time, or text 515 (nothing saved) or 516 (damaged)
	std::string place;    // the display name of the area saved in
	int difficulty = 0;
};
// The summary of the save file at `path`, with texts from `translate` and area names from
// `place_name`. Never throws: any failure to read the file shows as damaged.
Save_Info read_save_info(const std::string &path, const std::function<std::string(int)> &translate,
	const std::function<std::string(const std::string &)> &place_name);
// The same for a slot's file, in the current language. `difficulty` is left alone unless the
// file tells it.
void get_save_info(int slot, bool &exists, bool &corrupt, std::string &time, std::string &place, int &difficulty,
	const std::string &prefix);

} // namespace bramblet
