// The loaded sounds of the battle moves: each move sound file is loaded once when the set is made
// and shared by every move that names it. The game's global object keeps one set for the whole
// run; the party members, the clone enemy and the practice screen play from it and never free
// what they get.
#pragma once

#include "audio/sound.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class Move_Sounds {
public:
	// Loads one sound by its name under the MML folder.
	using Loader = std::function<std::unique_ptr<zin::audio::Sound>(const std::string &name)>;

	// Loads every move sound through `load`; by default an MML piece from the game data. A sound
	// that cannot be loaded throws out of here (the loader's `zin::util::Error`).
	explicit Move_Sounds(const Loader &load = load_mml);
	Move_Sounds(const Move_Sounds &) = delete;
	Move_Sounds &operator=(const Move_Sounds &) = delete;

	// The sound of the move with that action key; null for an unlisted move.
	zin::audio::Sound *get_combo_sfx(const std::string &key) const;

	static std::unique_ptr<zin::audio::Sound> load_mml(const std::string &name);

private:
	std::map<std::string, std::unique_ptr<zin::audio::Sound>> sounds; // by file name
};
