// The lists of bramblet_data.h that are computed rather than written out.
#include "bramblet_data.h"

#include "rpg/battle/move_table.h"

#include "content/tilemap.h"
#include "core/error.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <queue>

namespace bramblet_data {

// The folder is fixed at compile time by a macro the build defines, so the checks find the data
// whatever directory they run from, as long as that path is absolute.
std::string game_folder()
{
	return BRAMBLET_GAME_DIR;
}

// The name may hold subfolders but must be relative: joining an absolute path would discard the
// game's folder.
std::filesystem::path data_path(const std::string &name)
{
	return std::filesystem::path(game_folder()) / "data" / name;
}

std::map<int, std::string> entries_of(const std::string &text)
{
	std::map<int, std::string> out;
	size_t start = 0;
	while (start < text.size()) {
		size_t end = text.find('\n', start);
		if (end == std::string::npos) {
			end = text.size();
		}
		const std::string line = text.substr(start, end - start);
		// Only the first colon splits the line, so a text may hold more of them: "7:Main:" gives
		// id 7 and "Main:".
		const size_t colon = line.find(':');
		if (colon != std::string::npos) {
			// A prefix that is no number becomes id 0, and a repeated id keeps its last text.
			out[std::atoi(line.substr(0, colon).c_str())] = line.substr(colon + 1);
		}
		// After a last line without a newline, end is the text's size, so start passes it and the
		// loop stops.
		start = end + 1;
	}
	return out;
}

std::unique_ptr<zin::gfx::Tilemap> load_map(const std::string &area)
{
	const std::string path = data_path("misc/maps/" + area + ".tm3").string();
	std::ifstream in(path, std::ios::binary);
	// The extra parentheses keep this from being parsed as a function declaration. A file that
	// can't be opened leaves the vector empty, just as an empty file does.
	std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	if (bytes.empty()) {
		ADD_FAILURE() << "map " << area << " is missing: " << path;
		return nullptr;
	}
	try {
		return std::make_unique<zin::gfx::Tilemap>(bytes.data(), bytes.size(), path);
	}
	catch (zin::util::Error &e) {
		ADD_FAILURE() << "map " << area << ": " << e.error_message;
		return nullptr;
	}
}

std::string cell_name(zin::util::Point<int> c)
{
	return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
}

// The search in reachable tests no bounds itself; it relies on this refusing cells outside the map
// in order to end.
bool free_cell(const zin::gfx::Tilemap &map, zin::util::Point<int> c)
{
	return !map.is_solid(0, c);
}

Cells reachable(const zin::gfx::Tilemap &map, zin::util::Point<int> from, const Cells &blocked)
{
	using Cell = zin::util::Point<int>;
	Cells seen;
	// A solid or blocked start gives an empty set, without even the start itself.
	if (!free_cell(map, from) || blocked.count({from.x, from.y})) {
		return seen;
	}
	std::queue<Cell> todo;
	todo.push(from);
	seen.insert({from.x, from.y});
	while (!todo.empty()) {
		const Cell c = todo.front();
		todo.pop();
		for (Cell d : {Cell(1, 0), Cell(-1, 0), Cell(0, 1), Cell(0, -1)}) {
			const Cell n(c.x + d.x, c.y + d.y);
			// The insertion comes last so that solid and blocked cells never enter the result. It
			// succeeds once per cell, which keeps a cell met from several neighbours from being
			// queued again.
			if (free_cell(map, n) && !blocked.count({n.x, n.y}) && seen.insert({n.x, n.y}).second) {
				todo.push(n);
			}
		}
	}
	return seen;
}

// For example, "Limbs a Flailin'" gives "attack_limbs_a_flailin".
std::string attack_animation(const std::string &move)
{
	return "attack_" + bramblet::get_combo_action_key(move);
}

std::vector<int> shown_text_ids()
{
	std::vector<int> ids = {14, 149, 25, 150, 40, 151, 232, 233, 243, 244, 300, 301, 333, 334, 349, 350, 351, 352, 363,
		364, 444, 445, 446, 447, 501, 502, 505, 506, 554, 555, 317, 318, 496, 497, 15, 16, 193, 258, 289, 290, 419, 476,
		546, 221, 222, 269, 270, 271, 422, 423, 545, 574, 575, 576, 577, 53, 54, 55, 56, 57, 58, 74, 168, 231, 234, 235,
		236, 237, 238, 240, 254, 281, 320, 321, 323, 324, 335, 336, 337, 338, 431, 477, 492, 493, 494, 503, 504, 507,
		532, 533, 548, 83, 84, 85, 86, 87, 88, 92, 93, 94, 95, 96, 97, 115, 127, 128, 130, 137, 152, 153, 155, 161, 162,
		163, 164, 167, 184, 253, 292, 302, 353, 362, 368, 369, 370, 371, 372, 373, 396, 450, 451, 452, 490, 491, 515,
		516, 520};
	// Both ends are included: 49 to 52 adds four ids.
	auto range = [&](int first, int last) {
		for (int id = first; id <= last; id++) {
			ids.push_back(id);
		}
	};
	range(49, 52);
	range(59, 73);
	range(99, 109);
	range(133, 136);
	range(140, 148);
	range(156, 159);
	range(282, 288);
	range(293, 299);
	range(393, 395);
	// The battle screen: the turn menu and lists, move entry's prompts, tip and cancel line.
	for (int id : {169, 170, 181, 174, 375, 230, 573, 399, 408, 409, 402, 403, 191}) {
		ids.push_back(id);
	}
	range(186, 190);
	// The fight: a miss, a darting enemy's dodge, a sneak attack, the puddle's name and its call.
	for (int id : {185, 366, 374, 13, 182}) {
		ids.push_back(id);
	}
	return ids;
}

std::vector<std::string> worded_texts()
{
	std::vector<std::string> texts = {"White Belt", "Yellow Belt", "Gold Belt", "Orange Belt", "Green Belt",
		"Blue Belt", "Purple Belt", "Brown Belt", "Red Belt", "Black Belt", "Pleasant", "Tom", "Tik", "Wit", "Action",
		"Back", "Confirm", "Pause", "Menu", "Switch", "Cancel", "Kick", "Fierce Kick", "Punch", "Fierce Punch",
		"Fullscreen", "Left", "Right", "Up", "Down", "Main:", "Combos:", "Misc:"};
	// Move names come from the game's own table, so a move added there is looked up without a
	// change here.
	const std::vector<std::string> moves = bramblet::get_combo_names();
	texts.insert(texts.end(), moves.begin(), moves.end());
	return texts;
}

} // namespace bramblet_data
