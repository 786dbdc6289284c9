// The road of a direction from SDL to a widget tree: SDL events (a key, and a button of a virtual
// controller as SDL itself reports it) are converted, offered to the input module, turned into
// focus events and routed to the top screen, whose widget tree moves its focus.
#include "gui/gui.h"
#include "gui/input.h"
#include "gui/screen_stack.h"

#include "core/plinth_state.h"

#include "support/controller.h"

#include <gtest/gtest.h>

namespace {

using namespace zin;

class Routing : public testing::Test {
protected:
	void SetUp() override
	{
		ASSERT_TRUE(input::start());
		auto *screen = new gui::GUI;
		auto *root = new Lattice_Widget(0, 0);
		left = new Lattice_Widget(20, 20);
		right = new Lattice_Widget(20, 20);
		for (Lattice_Widget *w : {left, right}) {
			w->set_accepts_focus(true);
			w->set_parent(root);
		}
		screen->gui = new Lattice(root, 200, 100);
		plinth::guis.push_back(screen);
		lattice = screen->gui;
	}
	void TearDown() override
	{
		gui::delete_screens();
		if (virtual_index >= 0) {
			SDL_JoystickDetachVirtual(virtual_index);
		}
		input::end();
	}

	// What the engine front end does with one SDL event.
	void route(SDL_Event *sdl)
	{
		Lattice_Event ev = lattice_sdl_convert_event(sdl);
		input::handle_event(&ev);
		input::Focus_Event focus;
		Lattice_Event *routed = input::convert_to_focus_event(&ev, &focus) ? &focus : &ev;
		gui::route_to_top_screen(routed);
	}

	Lattice *lattice = nullptr;
	Lattice_Widget *left = nullptr, *right = nullptr;
	int virtual_index = -1;
};

TEST_F(Routing, arrow_key_moves_the_focus)
{
	ASSERT_EQ(lattice->get_focus(), left);
	SDL_Event key{};
	key.type = SDL_KEYDOWN;
	key.key.keysym.sym = SDLK_RIGHT;
	route(&key);
	EXPECT_EQ(lattice->get_focus(), right);
	key.key.keysym.sym = SDLK_a;
	route(&key);
	EXPECT_EQ(lattice->get_focus(), right);
}

TEST_F(Routing, controller_d_pad_reported_by_sdl_moves_the_focus)
{
	virtual_index = test_support::attach_virtual_controller();
	ASSERT_GE(virtual_index, 0) << SDL_GetError();
	input::update();
	ASSERT_TRUE(input::is_joystick_connected());

	SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
	SDL_Joystick *joystick = input::get_sdl_joystick(input::get_controller_id(0));
	SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_PRESSED);
	SDL_PumpEvents();
	SDL_Event sdl;
	int button_events = 0;
	while (SDL_PollEvent(&sdl)) {
		if (sdl.type == SDL_CONTROLLERBUTTONDOWN) {
			button_events++;
			route(&sdl);
		}
	}
	EXPECT_EQ(button_events, 1);
	EXPECT_EQ(lattice->get_focus(), right);
}

} // namespace
