// What the fight's classes read of the game around them: a sound of the global object by name, a
// sound played once, a text of the current language. Main thread only.
#pragma once

#include "rpg/shell/instance.h"

#include <string>

namespace zin::audio {
class Sound;
}

namespace bramblet {

// (The running game as Bramblet's is the shell's `running_game`, instance.h.)
// The global object's sound effect or sample of that name ("combo", "coin_hit.flac"); null without one.
zin::audio::Sound *game_sound(const std::string &name);
// Plays `sound` once; nothing for null.
void play_once(zin::audio::Sound *sound);
// Text `id` in the current language; empty without the global object.
std::string game_text(int id);

} // namespace bramblet
