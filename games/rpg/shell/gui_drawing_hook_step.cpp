// The drawing-hook step and the overlay drawing protocol (see gui_drawing_hook_step.h).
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
	return hook_overlay(*this, last);
}

bool hook_overlay(trestle::Step &step, bool last)
{
	trestle::Omnipresent_Game *overlay = trestle::globals ? trestle::globals->omnipresent_game : nullptr;
	if (overlay == nullptr) {
		return false;
	}
	if (last) {
		overlay->hook_draw_last(&step);
	}
	else {
		overlay->hook_draw_fore(&step);
	}
	return true;
}

bool draw_through_overlay(int &draw_count, trestle::Step &step, bool last)
{
	const int count = draw_count++;
	if (count % 2 == 1) {
		return true;
	}
	if (hook_overlay(step, last)) {
		return false;
	}
	// No overlay to draw in: draw now, and the next call is the drawer's own pass again.
	draw_count++;
	return true;
}

} // namespace bramblet
