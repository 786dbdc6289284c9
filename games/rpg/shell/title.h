// The first screen Bramblet shows. PLACEHOLDER until the title screen with its menu exists: the
// maker's logo and the game's name on the title's background colour. The back binding (or the
// controller's back button) asks the main loop to end.
#pragma once

#include "gui/gui.h"

#include <SDL2/SDL.h>

namespace bramblet {

class Title_GUI : public zin::gui::GUI {
public:
	Title_GUI();

	void handle_event(Lattice_Event *event) override;
	void draw() override;
	bool is_fullscreen() override { return true; }

	// The background colour (palette entry 18).
	static SDL_Color background();
};

} // namespace bramblet
