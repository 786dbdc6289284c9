// The screens' test harness: Bramblet's test engine (its global object made afresh for each test)
// with the game's widget look, an overlay mode, an injected clock and a virtual controller; the
// player's input pushed as the engine's events and played through real passes of the main loop.
#pragma once

#include "games/rpg/support/shell/bramblet_suite.h"

#include "support/controller.h"

#include "rpg/shell/look.h"

#include "plinth/plinth.h"
#include "gfx/draw_state.h"
#include "gfx/present.h"
#include "gui/input.h"
#include "rpg_framework/main_loop.h"
#include "rpg_framework/omnipresent.h"
#include "widgets/widget.h"
#include "widgets/widget_config.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>

namespace screens_test {

using trestle_test::Fake_Clock;

class Screens_Suite : public bramblet_test::Bramblet_Suite {
public:
	static void SetUpTestSuite()
	{
		Bramblet_Suite::SetUpTestSuite();
		Widget::static_start();
		bramblet::set_default_widget_colours();
		// A controller for the player's controller input; the engine opens it on its next tick.
		const int index = test_support::attach_virtual_controller();
		ASSERT_GE(index, 0) << SDL_GetError();
		pad_id = SDL_JoystickGetDeviceInstanceID(index);
	}
	static void TearDownTestSuite()
	{
		for (int i = 0; i < SDL_NumJoysticks(); i++) {
			if (SDL_JoystickGetDeviceInstanceID(i) == pad_id) {
				SDL_JoystickDetachVirtual(i);
			}
		}
		Bramblet_Suite::TearDownTestSuite();
	}

	void SetUp() override
	{
		// The clock only ever moves on, from one test to the next too; the main loop measures its
		// rate afresh.
		Fake_Clock::now += 100000;
		state = trestle::internal::Loop_State();
		Bramblet_Suite::SetUp();
		if (globals == nullptr) {
			return;
		}
		bramblet::configure_widgets(*globals);
		globals->omnipresent_game = new trestle::Omnipresent_Game();
		SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
		zin::plinth::pushed_events.clear();
		trestle::last_screen_size = zin::plinth::screen_size;
	}

	void TearDown() override
	{
		Framework_Suite::TearDown();
		widgets::set_config(widgets::Config{});
	}

	// A fresh start within a test, for tables of cases.
	void restart()
	{
		TearDown();
		SetUp();
	}
	// One pass of the main loop, `ms` later; false when the loop would end.
	bool pass(uint32_t ms = 17)
	{
		Fake_Clock::now += ms;
		return trestle::internal::loop_pass(state);
	}
	// Passes for `ms` of game time: long enough for the transitions under way to end.
	void run_for(uint32_t ms)
	{
		for (uint32_t t = 0; t < ms; t += 17) {
			pass();
		}
	}
	void settle() { run_for(520); }

	static void push(Lattice_Event_Type type, int code)
	{
		Lattice_Event event;
		event.type = type;
		event.keyboard.code = code;
		event.keyboard.simulated = true;
		zin::plinth::push_event(event);
	}
	// A key pressed and let go, then the passes that take it in and let what follows settle.
	void key(int code)
	{
		push(EVENT_KEY_DOWN, code);
		push(EVENT_KEY_UP, code);
		settle();
	}
	// A button of the controller pressed and let go (SDL's game-controller numbers).
	void button(int b)
	{
		SDL_Joystick *pad = zin::input::get_sdl_joystick(pad_id);
		if (pad == nullptr) {
			pass(); // the engine opens the controller
			pad = zin::input::get_sdl_joystick(pad_id);
		}
		ASSERT_NE(pad, nullptr);
		for (Uint8 down : {1, 0}) {
			SDL_JoystickSetVirtualButton(pad, b, down);
			SDL_JoystickUpdate();
			pass();
		}
		settle();
	}
	// A left click at a point of the logical screen.
	void click(zin::util::Point<int> at)
	{
		for (Lattice_Event_Type type : {EVENT_MOUSE_DOWN, EVENT_MOUSE_UP}) {
			Lattice_Event event;
			event.type = type;
			event.mouse.button = 1;
			event.mouse.x = float(at.x) * zin::plinth::scale + float(zin::plinth::screen_offset.x);
			event.mouse.y = float(at.y) * zin::plinth::scale + float(zin::plinth::screen_offset.y);
			zin::plinth::push_event(event);
		}
		settle();
	}
	// The middle of a widget's laid-out box.
	static zin::util::Point<int> middle_of(const Lattice_Widget *w)
	{
		return {w->get_x() + w->get_width() / 2, w->get_y() + w->get_height() / 2};
	}

	// A frame drawn as the main loop draws it (the screen stack, then the overlay's front pass),
	// left in the back buffer for reading.
	static void draw_frame()
	{
		zin::gfx::clear_buffers();
		zin::gfx::draw_guis();
		if (trestle::globals->omnipresent_game) {
			trestle::globals->omnipresent_game->draw_fore();
		}
	}
	// The colour drawn at the middle of a logical pixel.
	static gl_test::Pixel pixel(int x, int y)
	{
		const float s = zin::plinth::scale;
		return gl_test::read_pixel(int((float(x) + 0.5f) * s) + zin::plinth::screen_offset.x,
			int((float(y) + 0.5f) * s) + zin::plinth::screen_offset.y, zin::plinth::real_screen_size.h);
	}
	// Whether a pixel shows `c` (alpha aside), each channel within `tolerance`.
	static bool shows(gl_test::Pixel p, SDL_Color c, int tolerance = 2)
	{
		return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance;
	}
	// Pixels of the logical rectangle [x0, x1) x [y0, y1) that show `colour`, each channel within 6.
	static int count(SDL_Color colour, int x0, int y0, int x1, int y1)
	{
		int n = 0;
		for (int y = y0; y < y1; y++) {
			for (int x = x0; x < x1; x++) {
				n += shows(pixel(x, y), colour, 6);
			}
		}
		return n;
	}

	template <typename Screen>
	static Screen *top()
	{
		return zin::plinth::guis.empty() ? nullptr : dynamic_cast<Screen *>(zin::plinth::guis.back());
	}
	template <typename Screen>
	static int count_of()
	{
		return int(std::count_if(zin::plinth::guis.begin(), zin::plinth::guis.end(),
			[](zin::gui::GUI *g) { return dynamic_cast<Screen *>(g) != nullptr; }));
	}

	static inline SDL_JoystickID pad_id = -1;
	Fake_Clock clock;
	trestle::internal::Loop_State state;
};

} // namespace screens_test
