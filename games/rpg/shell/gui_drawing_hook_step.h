// Drawing above the overlay mode from a pass below it. `GUI_Drawing_Hook_Step` lets a screen of the
// screen stack draw itself inside the overlay mode's front pass instead of the stack's, so that a
// dialog shows above the overlay (and, through the overlay's last hook, even above its screen
// fade); the step never runs in a task, it only stands in the overlay's hook lists, one frame at a
// time. `draw_through_overlay` is the protocol every such drawer follows (dialogs, the dialogue
// window, the battle transitions, the statistics pop-up).
#pragma once

#include "rpg_framework/scheduler.h"

namespace zin::gui {
class GUI;
}

namespace bramblet {

// Registers `step` with the overlay mode's front hook (or with `last` its last hook, above the
// overlay's screen fade) for the overlay's next front pass only. False, and nothing registered,
// while there is no overlay mode.
bool hook_overlay(trestle::Step &step, bool last);

// The parity protocol, for the `draw_fore` of something that must appear above the overlay: each
// frame the drawer's own pass registers `step` and draws nothing, and the overlay calls the
// drawer's `draw_fore` again in its front pass later in the same frame, where it draws. The
// drawer counts its calls in `draw_count` (starting at 0). Answers whether this call draws.
// Without an overlay mode the first call draws at once and the count stays even, so nothing is
// drawn twice or skipped.
bool draw_through_overlay(int &draw_count, trestle::Step &step, bool last);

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
