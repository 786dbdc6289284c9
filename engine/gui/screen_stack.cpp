// The screen stack's tick, frame and event routing.
#include "gui/screen_stack.h"

#include "core/plinth_state.h"
#include "gui/gui.h"

#include <algorithm>
#include <vector>

namespace zin::gui {

namespace {

void remove_and_delete(GUI *screen)
{
	auto &guis = plinth::guis;
	guis.erase(std::find(guis.begin(), guis.end(), screen));
	delete screen;
}

} // namespace

void update_screens()
{
	auto &guis = plinth::guis;
	if (guis.empty()) {
		return;
	}
	GUI *top = guis.back();
	// The screens below as they are before the top screen's update: a screen it opens now is
	// first updated next tick, and the top itself stays the top (focus and all) until then.
	const std::vector<GUI *> below(guis.begin(), guis.end() - 1);
	if (top->gui != nullptr && top->gui->get_focus() == nullptr) {
		top->gui->set_focus(top->focus);
	}
	if (!top->is_transitioning_out()) {
		top->update();
	}
	else if (top->is_transition_out_finished()) {
		remove_and_delete(top);
	}
	for (GUI *g : below) {
		// The top screen's update may have taken a screen off the stack (and deleted it).
		if (std::find(guis.begin(), guis.end(), g) == guis.end()) {
			continue;
		}
		if (g->gui != nullptr && g->gui->get_focus() != nullptr) {
			g->focus = g->gui->get_focus();
			g->gui->set_focus(nullptr);
		}
		if (g->is_transitioning_out()) {
			if (g->is_transition_out_finished()) {
				remove_and_delete(g);
			}
		}
		else {
			g->update_background();
		}
	}
}

void draw_screens()
{
	auto &guis = plinth::guis;
	if (guis.empty()) {
		return;
	}
	const size_t first = guis.back()->is_fullscreen() ? guis.size() - 1 : 0;
	for (size_t i = first; i < guis.size(); i++) {
		GUI *g = guis[i];
		g->pre_draw();
		g->draw_back();
		g->draw();
		g->draw_fore();
	}
}

void route_to_top_screen(Lattice_Event *event)
{
	if (!plinth::guis.empty() && !plinth::guis.back()->is_transitioning_out()) {
		plinth::guis.back()->handle_event(event);
	}
}

void delete_screens()
{
	while (!plinth::guis.empty()) {
		GUI *g = plinth::guis.back();
		plinth::guis.pop_back();
		delete g;
	}
}

} // namespace zin::gui
