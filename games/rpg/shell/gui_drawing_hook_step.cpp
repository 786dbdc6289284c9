// The drawing-hook step (see gui_drawing_hook_step.h).
#include "rpg/shell/gui_drawing_hook_step.h"

#include "gui/gui.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/omnipresent.h"

namespace bramblet {

GUI_Drawing_Hook_Step::GUI_Drawing_Hook_Step(zin::gui::GUI *gui, bool last) : trestle::Step(nullptr), gui(gui), last(last)
{
}

GUI_Drawing_Hook_Step::~GUI_Drawing_Hook_Step() = default;

void GUI_Drawing_Hook_Step::draw_fore()
{
	gui->draw_fore();
}

bool GUI_Drawing_Hook_Step::hook()
{
	trestle::Omnipresent_Game *overlay = trestle::globals ? trestle::globals->omnipresent_game : nullptr;
	if (overlay == nullptr) {
		return false;
	}
	if (last) {
		overlay->hook_draw_last(this);
	}
	else {
		overlay->hook_draw_fore(this);
	}
	return true;
}

} // namespace bramblet
