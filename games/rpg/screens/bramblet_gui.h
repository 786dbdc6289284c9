// `Bramblet_GUI`, the base of Bramblet's screens: the engine screen with its transitions on and
// sliding (in from the left, out to the right). Beside it, what every screen of the game reads
// the same way: the back and menu bindings (the button sound and the bold font, which the shell's
// dialogue shares, are the global object's: "rpg/shell/globals.h").
#pragma once

#include "rpg/shell/globals.h"

#include "gui/gui.h"

#include <string>

class Lattice_Event;

namespace bramblet {

class Bramblet_GUI : public zin::gui::GUI {
public:
	// Transitions on, the slide kind, the engine's 500 ms.
	Bramblet_GUI();
	~Bramblet_GUI() override;
};

// A press of the back key or the controller's back button (`key_back`, `joy_back`). Repeats of a
// held key or button are not presses: a held back key must not walk the player out of screen
// after screen (and out of the game from the title).
bool is_back_binding(const Lattice_Event *event);
// The same for the menu binding (`key_menu`, `joy_menu`).
bool is_menu_binding(const Lattice_Event *event);
// The same for the confirm binding (`key_confirm`, `joy_confirm`).
bool is_confirm_binding(const Lattice_Event *event);
// Whether a game is running: the exploration mode exists.
bool game_is_running();
// The text of `id` in the current language; empty without the global object.
std::string translate(int id);

} // namespace bramblet
