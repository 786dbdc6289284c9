// Bramblet's save files: three slots, each with one manual save ("save1.dat" to "save3.dat") and
// five rotating autosaves ("auto1-1.dat", newest, to "auto1-5.dat" for the first slot), in the
// game's folder under the user's saved-games folder. Writing and reading go through the
// framework's save container (a synced temporary file renamed over the old one, sizes checked
// before anything is allocated). Here too: adding play time to the manual save after a battle,
// the play-time text, and the summary a slot shows of its file.
#pragma once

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
// While a slot is in use and the game did not come from an autosave: adds the whole seconds
// played since the last mark to the slot's manual save, and to the running game, and moves the
// mark on by those seconds. False otherwise, when there is no manual save or it could not be
// written; a damaged save is logged and answers false too.
bool save_play_time();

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
