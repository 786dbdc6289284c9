// The event router and the per-tick update: ticks keep the previous fields, clicks outside the
// logical screen stop after input handling, the full-screen and developer keys, the shoulder
// buttons, suppression under the developer screen, the pushed-event queue, and the tick that
// stops while a quit or switch is pending.
#include "plinth/events.h"

#include "core/plinth_state.h"
#include "gfx/gfx.h"
#include "gfx/gfx_context.h"
#include "gfx/present.h"
#include "gfx/window_services.h"
#include "gui/devsettings.h"
#include "gui/gui.h"
#include "gui/input.h"
#include "gui/screen_stack.h"
#include "lattice/lattice_event.h"

#include "support/clock.h"
#include "support/controller.h"
#include "support/gl.h"
#include "support/plinth_state.h"

#include <string>
#include <vector>

using namespace zin;

namespace {

// A reference to the clock's static time, so a test moves time forward by adding to it.
uint32_t &now = test_support::Test_Clock::now;

// Stores a copy of each event, because the router reuses one event object and a kept pointer would
// show a later event's fields. The update count tells which screens a tick reached.
class Recording_Screen : public gui::GUI {
public:
	// The flag lives in the test, outside the screen, so it can be read after the screen is gone.
	// It must outlive the screen; null means nobody is asking.
	explicit Recording_Screen(bool *deleted = nullptr) : deleted(deleted) {}
	~Recording_Screen() override
	{
		if (deleted) {
			*deleted = true;
		}
	}
	void handle_event(Lattice_Event *event) override { seen.push_back(*event); }
	void update() override { updates++; }

	std::vector<Lattice_Event> seen;
	int updates = 0;
	bool *deleted;
};

// The emptiness test comes first because back() on an empty vector is undefined. The cast gives
// null for a screen of another type.
bool top_is_devsettings()
{
	return !plinth::guis.empty() && dynamic_cast<gui::DevSettings_GUI *>(plinth::guis.back()) != nullptr;
}

// The braces zero the whole event, so its repeat field is 0 and the press counts as a first one
// unless a test changes it.
SDL_Event key_down(SDL_Keycode code)
{
	SDL_Event e{};
	e.type = SDL_KEYDOWN;
	e.key.keysym.sym = code;
	return e;
}

// The position is in window pixels, not logical ones: the router scales it, so that 40 arrives at
// the screen as about 10.
SDL_Event click(int x, int y)
{
	SDL_Event e{};
	e.type = SDL_MOUSEBUTTONDOWN;
	e.button.button = 1;
	e.button.x = x;
	e.button.y = y;
	return e;
}

// SDL names the controller in button events by its instance id, not its device index, so callers
// pass the id the input module gives.
SDL_Event controller_button(int id, int button, bool down)
{
	SDL_Event e{};
	e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
	e.cbutton.which = id;
	e.cbutton.button = uint8_t(button);
	return e;
}

// Carries the id of the engine's own window. The two data fields hold the width and height for a
// size change and stay 0 for enter and leave.
SDL_Event window_event(uint8_t kind, int w = 0, int h = 0)
{
	SDL_Event e{};
	e.type = SDL_WINDOWEVENT;
	e.window.event = kind;
	e.window.windowID = gfx::internal::gfx_context.window_id;
	e.window.data1 = w;
	e.window.data2 = h;
	return e;
}

class Router : public gl_test::Video_Suite {
protected:
	// Builds by hand the front-end state the router reads. SDL's controller subsystem comes up
	// before the input module, and the flags earlier tests may have left are cleared before the
	// first event is sent.
	void SetUp() override
	{
		ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0);
		plinth::lattice_event = new Lattice_Event();
		plinth::focus_event = new input::Focus_Event();
		// SDL hands out a new number at every registration, so an id that is already there is
		// kept.
		if (plinth::timer_event_id == -1) {
			plinth::timer_event_id = int(SDL_RegisterEvents(1));
		}
		plinth::fullscreen_key = SDLK_F11;
		plinth::devsettings_key = SDLK_F12;
		plinth::convert_directions_to_focus_events = true;
		plinth::debug = false;
		plinth::joy_lb = plinth::joy_rb = false;
		plinth::quitting = plinth::waiting_for_resize = plinth::waiting_for_fullscreen_change = false;
		plinth::pushed_events.clear();
		ASSERT_TRUE(input::start());
		screen = new Recording_Screen;
		plinth::guis.push_back(screen);
	}
	// The screens go first, while the input module and the event objects still exist. An index of
	// -1 means that no virtual controller was attached, so there is nothing to detach.
	void TearDown() override
	{
		gui::delete_screens();
		if (virtual_index >= 0) {
			SDL_JoystickDetachVirtual(virtual_index);
		}
		input::end();
		SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
		delete plinth::lattice_event;
		delete plinth::focus_event;
	}

	// Hands the event straight to the router, past SDL's queue, and returns the engine's routed
	// event. That pointer is good for reading until the next call changes it.
	Lattice_Event *send(SDL_Event e) { return plinth::handle_event(&e); }

	// A virtual controller, opened by the input module; answers its id.
	int attach_controller()
	{
		virtual_index = test_support::attach_virtual_controller();
		// EXPECT rather than ASSERT, since an ASSERT needs a function that returns void. The
		// update that follows lets the input module notice the new device.
		EXPECT_GE(virtual_index, 0) << SDL_GetError();
		input::update();
		EXPECT_TRUE(input::is_joystick_connected());
		return input::get_controller_id(0);
	}

	// Members are built before SetUp and destroyed after TearDown, in reverse order, so both cover
	// the whole of the test's changes.
	test_support::Saved_Plinth_State saved;
	test_support::Test_Clock clock{1000};
	Recording_Screen *screen = nullptr;
	int virtual_index = -1;
};

TEST_F(Router, ATickKeepsTheFieldsOfTheEventBefore)
{
	send(key_down(SDLK_a));
	SDL_Event tick{};
	tick.type = uint32_t(plinth::timer_event_id);
	Lattice_Event *routed = send(tick);
	// Just the type has changed: the key code of the press before is still there. Code that
	// handles events must look at the type first, or it would take a tick for another press.
	EXPECT_EQ(routed->type, EVENT_TICK);
	EXPECT_EQ(routed->keyboard.code, SDLK_a);
	ASSERT_EQ(screen->seen.size(), 2u);
	EXPECT_EQ(screen->seen[1].type, EVENT_TICK);
}

TEST_F(Router, AClickOutsideTheScreenStopsAfterInputHandling)
{
	// Everything the developer screen needs is set beforehand, so an event that got as far as the
	// shoulder test would open it.
	plinth::debug = true;
	plinth::joy_lb = plinth::joy_rb = true;
	Lattice_Event *routed = send(click(5000, 10));
	EXPECT_EQ(routed->type, EVENT_MOUSE_DOWN);
	EXPECT_TRUE(screen->seen.empty());
	EXPECT_FALSE(top_is_devsettings());

	// Inside, the same click reaches the screen and the shoulder test.
	routed = send(click(40, 40));
	ASSERT_EQ(screen->seen.size(), 1u);
	EXPECT_NEAR(screen->seen[0].mouse.x, 10.0f, 0.1f);
	EXPECT_TRUE(top_is_devsettings());
	// The screen below has already recorded the click, but the developer screen it opened takes it
	// from the caller.
	EXPECT_EQ(routed->type, EVENT_NONE);
}

TEST_F(Router, TheFullScreenKeySwitchesDesktopFullScreenOnlyInAWindow)
{
	auto &video = gfx::internal::gfx_context;
	const bool before = video.fullscreen_window;
	send(key_down(SDLK_F11));
	EXPECT_TRUE(plinth::waiting_for_fullscreen_change);
	EXPECT_NE(video.fullscreen_window, before);
	// While the switch is pending a tick is refused, and the count of 0 shows that no screen was
	// updated. The size event clears the flag even though the size it carries is the current one.
	EXPECT_FALSE(plinth::update());
	EXPECT_EQ(screen->updates, 0);
	send(window_event(SDL_WINDOWEVENT_SIZE_CHANGED, plinth::real_screen_size.w, plinth::real_screen_size.h));
	EXPECT_FALSE(plinth::waiting_for_fullscreen_change);
	EXPECT_TRUE(plinth::update());
	EXPECT_EQ(screen->updates, 1);

	// Back to the window; a repeat of the key does nothing.
	send(key_down(SDLK_F11));
	EXPECT_EQ(video.fullscreen_window, before);
	// Cleared by hand, with no size event, so that a true value after the repeat could come just
	// from the repeat.
	plinth::waiting_for_fullscreen_change = false;
	SDL_Event repeat = key_down(SDLK_F11);
	repeat.key.repeat = 1;
	send(repeat);
	EXPECT_FALSE(plinth::waiting_for_fullscreen_change);

	// In real full screen the key is ignored; the developer key still works.
	video.fullscreen = true;
	// The full-screen flag is set directly, without a real switch, and put back before the last
	// check because later tests share the video state.
	plinth::debug = true;
	send(key_down(SDLK_F11));
	EXPECT_FALSE(plinth::waiting_for_fullscreen_change);
	EXPECT_EQ(video.fullscreen_window, before);
	send(key_down(SDLK_F12));
	video.fullscreen = false;
	EXPECT_TRUE(top_is_devsettings());
}

TEST_F(Router, TheDeveloperScreenSwallowsEveryEventAfterTheTopScreenSawIt)
{
	// Without debug the key is an ordinary one that the screen records. With debug the screen
	// still sees it before the developer screen opens, which makes two events; the b that follows
	// does not reach it.
	send(key_down(SDLK_F12));
	EXPECT_FALSE(top_is_devsettings()) << "opened without debug";
	plinth::debug = true;
	Lattice_Event *routed = send(key_down(SDLK_F12));
	EXPECT_EQ(routed->type, EVENT_NONE);
	ASSERT_TRUE(top_is_devsettings());
	EXPECT_EQ(screen->seen.size(), 2u);

	routed = send(key_down(SDLK_b));
	EXPECT_EQ(routed->type, EVENT_NONE);
	EXPECT_EQ(screen->seen.size(), 2u);
	send(key_down(SDLK_F12));
	send(key_down(SDLK_F11));
	// Two screens are the recorder and one developer screen: a second press of the key does not
	// stack another.
	EXPECT_EQ(plinth::guis.size(), 2u);
	EXPECT_FALSE(plinth::waiting_for_fullscreen_change);
}

TEST_F(Router, BothShoulderButtonsOpenTheDeveloperScreenOnceDebugIsOn)
{
	const int id = attach_controller();
	send(controller_button(id, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true));
	send(controller_button(id, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true));
	EXPECT_TRUE(plinth::joy_lb && plinth::joy_rb);
	EXPECT_FALSE(top_is_devsettings());
	plinth::debug = true;
	// The shoulder flags stay set while the buttons are held and are tested on other events too,
	// so an unrelated key opens the screen once debug is on.
	send(key_down(SDLK_a));
	EXPECT_TRUE(top_is_devsettings());

	// A release clears its own flag alone, and does so even under the developer screen.
	send(controller_button(id, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false));
	EXPECT_FALSE(plinth::joy_lb);
	EXPECT_TRUE(plinth::joy_rb);
}

TEST_F(Router, TheCursorHidesTenSecondsAfterTheMouseWhileAControllerIsConnected)
{
	attach_controller();
	send(click(40, 40));
	EXPECT_TRUE(gfx::is_mouse_cursor_shown());
	// The click came at 1000, so this key arrives at 11000, exactly 10000 ms later, and the cursor
	// still shows. One millisecond more hides it: the limit itself is not past. The keys are
	// needed because the test has the check made while an event is handled.
	now += 10000;
	send(key_down(SDLK_a));
	EXPECT_TRUE(gfx::is_mouse_cursor_shown());
	now += 1;
	send(key_down(SDLK_a));
	EXPECT_FALSE(gfx::is_mouse_cursor_shown());
	send(click(40, 40));
	EXPECT_TRUE(gfx::is_mouse_cursor_shown());
}

TEST_F(Router, PushedEventsComeBackOldestFirst)
{
	EXPECT_EQ(plinth::pop_pushed_event(), nullptr);
	EXPECT_TRUE(screen->seen.empty());
	for (int code : {SDLK_1, SDLK_2, SDLK_3}) {
		Lattice_Event e;
		e.type = EVENT_KEY_DOWN;
		e.keyboard.code = code;
		e.keyboard.is_repeat = false;
		plinth::push_event(e);
	}
	for (int code : {SDLK_1, SDLK_2, SDLK_3}) {
		Lattice_Event *routed = plinth::pop_pushed_event();
		ASSERT_NE(routed, nullptr);
		EXPECT_EQ(routed->keyboard.code, code);
	}
	EXPECT_EQ(plinth::pop_pushed_event(), nullptr);
	// One sighting for each pushed event: the two pops on an empty queue returned null and sent
	// nothing to the screen.
	EXPECT_EQ(screen->seen.size(), 3u);
}

TEST_F(Router, NothingTicksAfterAQuit)
{
	SDL_Event quit{};
	quit.type = SDL_QUIT;
	send(quit);
	EXPECT_TRUE(plinth::quitting);
	// Asked several times, because a refused tick must not use up the pending quit.
	for (int i = 0; i < 3; i++) {
		EXPECT_FALSE(plinth::update());
	}
	EXPECT_EQ(screen->updates, 0);
	// With the quit taken back, the next refusal can come from the pending resize alone.
	plinth::quitting = false;
	plinth::waiting_for_resize = true;
	EXPECT_FALSE(plinth::update());
	plinth::waiting_for_resize = false;
}

TEST_F(Router, AClosingTopScreenGoesInTheTickItsClosingEnds)
{
	bool deleted = false;
	auto *top = new Recording_Screen(&deleted);
	// With no transition the closing needs no further ticks, so the first update after exit() can
	// delete the screen.
	top->set_transition(false);
	plinth::guis.push_back(top);
	EXPECT_TRUE(plinth::update());
	EXPECT_EQ(top->updates, 1);
	top->exit();
	EXPECT_TRUE(plinth::update());
	EXPECT_TRUE(deleted);
	EXPECT_EQ(plinth::guis.size(), 1u);
	// The tick that removed the top screen does not also update the one below; that one gets its
	// first update in the next tick.
	EXPECT_EQ(screen->updates, 0);
	EXPECT_TRUE(plinth::update());
	EXPECT_EQ(screen->updates, 1);
}

TEST_F(Router, ResizedWindowsGetAWorkImageOfTheirSize)
{
	auto &video = gfx::internal::gfx_context;
	// The window is shared with other tests, so its size is kept here and restored at the end,
	// both in SDL and in the engine.
	const util::Size<int> window = plinth::real_screen_size;
	// The engine takes the size the window has, not the one the event carries.
	SDL_SetWindowSize(video.window, 640, 360);
	send(window_event(SDL_WINDOWEVENT_SIZE_CHANGED, 1920, 1080));
	EXPECT_EQ(plinth::real_screen_size, util::Size<int>(640, 360));
	EXPECT_EQ(video.work_image->size, util::Size<int>(640, 360));
	send(window_event(SDL_WINDOWEVENT_LEAVE));
	EXPECT_FALSE(video.mouse_in_window);
	send(window_event(SDL_WINDOWEVENT_ENTER));
	EXPECT_TRUE(video.mouse_in_window);
	SDL_SetWindowSize(video.window, window.w, window.h);
	gfx::resize_window(window.w, window.h);
}

} // namespace
