// The move sound set (see move_sounds.h).
#include "battle/move_sounds.h"

#include "audio/mml.h"
#include "battle/move_table.h"

// Loads each listed sound once under its file name; lookups turn an action key into that name, so
// moves naming one file share one sound, owned here.
Move_Sounds::Move_Sounds(const Loader &load)
{
	for (const std::string &name : get_combo_sfx_names()) {
		sounds[name] = load(name);
	}
}

zin::audio::Sound *Move_Sounds::get_combo_sfx(const std::string &key) const
{
	const auto it = sounds.find(get_combo_sfx_name(key));
	return it == sounds.end() ? nullptr : it->second.get();
}

std::unique_ptr<zin::audio::Sound> Move_Sounds::load_mml(const std::string &name)
{
	return std::make_unique<zin::audio::MML>(name);
}
