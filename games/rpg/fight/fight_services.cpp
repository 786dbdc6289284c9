// What the fight reads of the game around it (see fight_services.h).
#include "rpg/fight/fight_services.h"

#include "audio/sound.h"
#include "rpg_framework/globals.h"

namespace bramblet {

zin::audio::Sound *game_sound(const std::string &name)
{
	Globals *g = game_globals();
	return g != nullptr ? g->sound(name) : nullptr;
}

void play_once(zin::audio::Sound *sound)
{
	if (sound != nullptr) {
		sound->play(false);
	}
}

std::string game_text(int id)
{
	return trestle::globals != nullptr ? trestle::globals->translate(id) : std::string();
}

} // namespace bramblet
