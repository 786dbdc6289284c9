// `GUI_Drawing_Hook_Step`: lets a screen of the screen stack draw itself inside the overlay mode's
// front pass instead of the stack's, so that a dialog shows above the overlay (and, through the
// overlay's last hook, even above its screen fade). The step never runs in a task; it only stands
// in the overlay's hook lists, one frame at a time.
#pragma once

#include "rpg_framework/scheduler.h"

namespace zin::gui {
class GUI;
}

namespace bramblet {

class GUI_Drawing_Hook_Step : public trestle::Step {
public:
	// `gui` is not owned and must outlive the step; `last` picks the overlay's last hook.
	GUI_Drawing_Hook_Step(zin::gui::GUI *gui, bool last);
	~GUI_Drawing_Hook_Step() override;

	// The screen's `draw_fore`.
	void draw_fore() override;

	// Registers the step for the overlay's next front pass only (the owner hooks again every
	// frame). False, and nothing registered, while there is no overlay mode.
	bool hook();

private:
	zin::gui::GUI *gui;
	bool last;
};

} // namespace bramblet
