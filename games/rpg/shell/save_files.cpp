// Save files (see save_files.h).
#include "rpg/shell/save_files.h"

#include "rpg/shell/area_names.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/instance.h"
#include "rpg/shell/save_checks.h"
#include "rpg/shell/text_ids.h"

#include "core/error.h"
#include "core/log.h"
#include "core/platform.h"
#include "plinth/plinth.h"
#include "core/text.h"
#include "rpg_framework/save_container.h"
#include "rpg_framework/save_game.h"

#include <exception>
#include <memory>

namespace bramblet {

namespace {

// Names, writes, updates and summarises the save files. A full save turns the running game into
// text and writes it to the slot's path, while a play-time update reads the existing file, changes
// one number and writes the document back. Play time is counted from a mark in the running game,
// which moves on with each count. The summary path turns read failures into a result that the slot
// can show instead of letting them out.
constexpr int text_nothing_saved = 515;

} // namespace

std::string save_dir()
{
	std::string base = zin::util::get_standard_path(zin::util::PATH_SAVED_GAMES, true);
	if (base.empty()) {
		// Without a saved-games folder the per-user folder serves, which is never empty.
		base = zin::util::get_appdata_dir();
	}
	const std::string dir = base + "/" + zin::plinth::game_name;
	zin::util::mkdir(dir);
	return dir;
}

// Slot 0 with "save" gives "save1.dat". For autosaves the number is the place in the rotation and
// the slot sits in the prefix: 4 with "auto1-" gives "auto1-5.dat".
std::string save_filename(int slot, const std::string &prefix)
{
	return save_dir() + "/" + prefix + zin::util::itos(slot + 1) + ".dat";
}

std::string autosave_prefix(int slot)
{
	return "auto" + zin::util::itos(slot + 1) + "-";
}

zin::util::JSON *load_savegame(int slot, const std::string &prefix)
{
	return trestle::load_savegame(save_filename(slot, prefix));
}

bool save()
{
	Globals *g = game_globals();
	if (g == nullptr || g->save_slot < 0) {
		return false;
	}
	try {
		return write_running_game(save_filename(g->save_slot, "save"));
	}
	catch (zin::util::Error &e) {
		zin::util::errormsg("The game could not be saved: %s\n", e.error_message.c_str());
		return false;
	}
}

bool write_running_game(const std::string &path)
{
	Globals::Instance *game = running_game();
	// The inner call produces the save's content and the outer one writes it; neither runs without
	// a running game.
	return game != nullptr && trestle::save(trestle::save(), path);
}

bool save_play_time()
{
	Globals *g = game_globals();
	Globals::Instance *game = running_game();
	if (g == nullptr || game == nullptr) {
		return false;
	}
	return save_play_time_to_slot(*game, g->save_slot, g->autosave_loaded, trestle::Globals::get_ticks());
}

bool save_play_time_to_slot(Globals::Instance &game, int slot, bool autosave_loaded, uint32_t now)
{
	// Returns before counting, so the mark stays put and the time played so far is still there for
	// a later count.
	if (slot < 0 || autosave_loaded) {
		return false;
	}
	try {
		return add_play_time_to_save(game, now, save_filename(slot, "save"));
	}
	catch (zin::util::Error &e) {
		// A damaged manual save stays as it is; the slot shows it as damaged.
		zin::util::errormsg("Could not add play time to the save: %s\n", e.error_message.c_str());
		return false;
	}
}

// With the mark at 10000 and `now` at 12700, 2 seconds are added and the mark moves to 12000,
// leaving 700 ms for the next count. The unsigned subtraction stays correct when the clock wraps
// past its 32-bit limit.
int count_play_time(Globals::Instance &game, uint32_t now)
{
	const uint32_t seconds = (now - game.play_time_start) / 1000;
	game.play_time += static_cast<int>(seconds);
	game.play_time_start += seconds * 1000;
	return static_cast<int>(seconds);
}

bool add_play_time_to_save(Globals::Instance &game, uint32_t now, const std::string &path)
{
	// Counting comes first, so the running game's own play time advances even when the file turns
	// out to be missing or can't be written.
	count_play_time(game, now);
	std::unique_ptr<zin::util::JSON> document;
	try {
		document.reset(trestle::load_savegame(path));
	}
	catch (zin::util::FileNotFoundError &) {
		return false;
	}
	zin::util::JSON::Node *root = document->get_root();
	zin::util::JSON::Node *saved_game = root ? root->find("game") : nullptr;
	zin::util::JSON::Node *play_time = saved_game ? saved_game->find("play_time") : nullptr;
	if (play_time == nullptr) {
		zin::util::errormsg("Save has no play_time.\n");
		return false;
	}
	// The total is set, not added to the file's number, so repeating the update can't count the
	// same seconds twice.
	play_time->set_int(game.play_time);
	return trestle::save(root->to_json(0), path);
}

// Seconds are dropped, not rounded: 59 gives "0m" and 11220 gives "3:07". For 93784 the parts are
// 1 day, 2 hours and 3 minutes, giving "1:02:03".
std::string play_time_to_string(int s)
{
	const int days = s / 86400;
	const int hours = (s / 3600) % 24;
	const int minutes = (s / 60) % 60;
	if (s >= 86400) {
		return zin::util::string_printf("%d:%02d:%02d", days, hours, minutes);
	}
	if (s / 3600 == 0) {
		return zin::util::string_printf("%dm", minutes);
	}
	return zin::util::string_printf("%d:%02d", hours, minutes);
}

Save_Info read_save_info(const std::string &path, const std::function<std::string(int)> &translate,
	const std::function<std::string(const std::string &)> &place_name)
{
	Save_Info info;
	std::unique_ptr<zin::util::JSON> document;
	try {
		document.reset(trestle::load_savegame(path));
	}
	catch (zin::util::FileNotFoundError &) {
		info.time = translate(text_nothing_saved);
		return info;
	}
	catch (zin::util::Error &e) {
		zin::util::debugmsg("Corrupt save, error=%s\n", e.error_message.c_str());
		info.exists = info.corrupt = true;
		info.time = translate(text_damaged);
		return info;
	}
	catch (std::exception &e) {
		zin::util::debugmsg("Corrupt save, error=%s\n", e.what());
		info.exists = info.corrupt = true;
		info.time = translate(text_damaged);
		return info;
	}

	zin::util::JSON::Node *root = document->get_root();
	const std::string missing = missing_from_save(root);
	if (!missing.empty()) {
		zin::util::debugmsg("Corrupt save, error=it has no %s\n", missing.c_str());
		info.corrupt = true;
		info.time = translate(text_damaged);
		return info;
	}
	info.exists = true;
	// The lookups from here on are used without null tests because `missing_from_save` has already
	// found these members and at least one area.
	info.time = play_time_to_string(root->find("game>play_time")->as_int());
	// The place comes from the key of the first entry in "areas", so the order of that object in
	// the file matters.
	info.place = place_name(root->find("areas")->children.front()->key);
	info.difficulty = root->find("difficulty")->as_int();
	return info;
}

void get_save_info(int slot, bool &exists, bool &corrupt, std::string &time, std::string &place, int &difficulty,
	const std::string &prefix)
{
	// Without a global object the texts come back empty, but the flags are still filled in from
	// the file.
	auto translate = [](int id) { return trestle::globals ? trestle::globals->translate(id) : std::string(); };
	const Save_Info info = read_save_info(save_filename(slot, prefix), translate, get_friendly_name);
	exists = info.exists;
	corrupt = info.corrupt;
	time = info.time;
	place = info.place;
	if (info.exists) {
		difficulty = info.difficulty;
	}
}

} // namespace bramblet
