// What the fight's classes read of the game around them: a sound of the global object by name, a
// sound played once, a text of the current language, a member's moves and a move's label, and what
// a fighter is to the turn entry. Main thread only.
#pragma once

#include "rpg/shell/instance.h"

#include <string>
#include <vector>

namespace zin::audio {
class Sound;
}
namespace zin::gui {
class GUI;
}
namespace trestle {
class Battle_Entity;
}

namespace bramblet {

// (The running game as Bramblet's is the shell's `running_game`, instance.h.)
// The global object's sound effect or sample of that name ("combo", "coin_hit.flac"); null without one.
zin::audio::Sound *game_sound(const std::string &name);
// Plays `sound` once; nothing for null.
void play_once(zin::audio::Sound *sound);
// Text `id` in the current language; empty without the global object.
std::string game_text(int id);
// The global object's error sound, once.
void play_error();
// The move list of party member `index` of the running game (English names); empty without one.
std::vector<std::string> moves_of(int index);
// The label of move `name` in the current language: the text whose id the English table gives it
// (the name itself without one).
std::string move_label(const std::string &name);
// Hit points above 0.
bool is_alive(trestle::Battle_Entity *entity);
// Its sprite holds "attack_defend": the fighter defends.
bool is_defending(trestle::Battle_Entity *entity);
// The on-screen controller's third button no longer stands for the confirm key (when the on-screen
// controller is on).
void onscreen_confirm_off();
// Asks an open dialog to close and forgets it; nothing for null.
void close_screen(zin::gui::GUI *&screen);

} // namespace bramblet
