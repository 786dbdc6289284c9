// The main loop and the event routing with recording game modes on a running engine: which mode
// gets an event, the passes' ticks under an injected clock, the drawing order, the remapped keys,
// the quit paths, the mini pause's hold on input, touch corners and controllers.
#include "trestle_fixture.h"

#include "content/sprite.h"
#include "gfx/present.h"
#include "gui/input.h"
#include "rpg_framework/main_loop.h"

#include "support/controller.h"

#include <algorithm>
#include <functional>

using namespace trestle_test;
using Area = Rec_Area;
using Mode = Rec_Mode<>;

namespace {

class Main_Loop : public Framework_Suite {
protected:
	void SetUp() override
	{
		Framework_Suite::SetUp();
		Fake_Clock::now = 100000;
		overlay = new Rec_Overlay(log);
		globals->omnipresent_game = overlay;
		SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
		zin::plinth::pushed_events.clear();
		trestle::last_screen_size = zin::plinth::screen_size;
	}

	bool pass() { return trestle::internal::loop_pass(state); }
	// The lines of the log that match `part`.
	Log only(const std::string &part)
	{
		Log out;
		for (const std::string &line : take()) {
			if (line.find(part) != std::string::npos) {
				out.push_back(line);
			}
		}
		return out;
	}
	Area *start_game()
	{
		globals->instance = new Test_Instance();
		auto *area = new Area("area", log);
		globals->area_game = area;
		return area;
	}

	Fake_Clock clock;
	Rec_Overlay *overlay = nullptr;
	trestle::internal::Loop_State state;
};

TEST_F(Main_Loop, EventsGoToTheActiveModeAndTheMapOnlyWhenNotHeldBackByAPause)
{
	struct Case {
		const char *what;
		bool battle, menu, shop, area;
		bool pausing, paused;
		Log want;
	};
	const Case cases[] = {
		{"battle first", true, true, false, true, false, false, {"battle key 1"}},
		{"menu, then the map", false, true, false, true, false, false, {"menu key 1", "area key 1"}},
		{"menu while the pause fades in", false, true, false, true, true, false, {"menu key 1"}},
		{"menu while paused", false, true, false, true, false, true, {"menu key 1"}},
		{"shop, not the map", false, false, true, true, false, false, {"shop key 1"}},
		{"shop while the pause fades in: nobody", false, false, true, true, true, false, {}},
		{"shop without a map", false, false, true, false, false, false, {"shop key 1"}},
		{"the map", false, false, false, true, false, false, {"area key 1"}},
		{"nothing runs", false, false, false, false, false, false, {}},
	};
	for (const Case &c : cases) {
		globals->battle_game = c.battle ? new Mode("battle", log) : nullptr;
		globals->menu_game = c.menu ? new Mode("menu", log) : nullptr;
		globals->shop_game = c.shop ? new Mode("shop", log) : nullptr;
		if (c.area) {
			auto *area = new Area("area", log);
			area->set_pause(c.pausing, c.paused, false);
			globals->area_game = area;
		}
		Lattice_Event event;
		event.type = EVENT_KEY_DOWN;
		event.keyboard.code = 1;
		trestle::handle_event(&event);
		EXPECT_EQ(only(" key "), c.want) << c.what;
		trestle::quit_all();
		globals->quit_requested = false;
		take();
	}
}

TEST_F(Main_Loop, AQuitEventEndsTheGameAndMouseMotionIsRemembered)
{
	start_game();
	globals->menu_game = new Mode("menu", log);
	zin::plinth::guis.push_back(new Test_Screen("screen", &log));
	overlay->start_fade(zin::plinth::black, 0, 100);
	Lattice_Event event;
	event.type = EVENT_MOUSE_AXIS;
	event.mouse.x = 17.9f;
	event.mouse.y = -3.5f;
	trestle::handle_event(&event);
	EXPECT_EQ(trestle::get_mouse_position(), zin::util::Point<int>(17, -3));
	event.type = EVENT_QUIT;
	trestle::handle_event(&event);
	EXPECT_TRUE(globals->quit_requested);
	EXPECT_EQ(globals->menu_game, nullptr);
	EXPECT_EQ(globals->area_game, nullptr);
	EXPECT_TRUE(zin::plinth::guis.back()->is_transitioning_out());
	EXPECT_FALSE(overlay->is_fading());
}

TEST_F(Main_Loop, AChangeOfScreenSizeResizesTheActiveModeAndTheOverlayOnce)
{
	start_game();
	const zin::util::Size<int> saved = zin::plinth::screen_size;
	zin::plinth::screen_size = zin::util::Size<int>(200, 112);
	Lattice_Event event;
	event.type = EVENT_KEY_UP;
	trestle::handle_event(&event);
	trestle::handle_event(&event);
	EXPECT_EQ(only("resize"), (Log{"area resize 200x112"}));
	EXPECT_EQ(trestle::last_screen_size, zin::plinth::screen_size);
	zin::plinth::screen_size = saved;
	trestle::last_screen_size = saved;
}

TEST_F(Main_Loop, TicksFollowTheRateRuleAndARateChangeStartsAgain)
{
	EXPECT_TRUE(pass());
	EXPECT_EQ(globals->runs, 1) << "the first pass runs one tick";
	Fake_Clock::now += 33;
	EXPECT_TRUE(pass());
	EXPECT_EQ(globals->runs, 30) << "33 ms in with one tick run: a burst of 29";
	Fake_Clock::now += 1000;
	const int logic_rate = zin::plinth::logic_rate;
	zin::plinth::logic_rate = 30;
	EXPECT_TRUE(pass());
	EXPECT_EQ(globals->runs, 31) << "a new rate period starts with one tick";
	zin::plinth::logic_rate = logic_rate;
}

// A window-system event about the game's window.
void push_window_event(SDL_WindowEventID what, int data1 = 0, int data2 = 0)
{
	SDL_Event event{};
	event.type = SDL_WINDOWEVENT;
	event.window.event = Uint8(what);
	event.window.windowID = zin::gfx::internal::gfx_context.window_id;
	event.window.data1 = data1;
	event.window.data2 = data2;
	SDL_PushEvent(&event);
}

TEST_F(Main_Loop, WithoutVsyncAFrameIsDrawnOncePerTickAndAgainWhenTheWindowOrThePlayerNeedsIt)
{
	start_game();
	// The software driver under the virtual X screen has no swap interval to set: its swap never
	// waits.
	const int saved_interval = SDL_GL_GetSwapInterval();
	if (saved_interval != 0) {
		ASSERT_EQ(SDL_GL_SetSwapInterval(0), 0) << SDL_GetError();
	}
	// What each pass did: ticks run (the map's) and frames drawn (the overlay draws last).
	struct Pass_Record {
		long ticks, frames;
	};
	auto record = [&](uint32_t ms) {
		Fake_Clock::now += ms;
		EXPECT_TRUE(pass());
		const Log seen = take();
		return Pass_Record{std::count(seen.begin(), seen.end(), "area run"),
			std::count(seen.begin(), seen.end(), "overlay draw_fore")};
	};
	EXPECT_EQ(record(0).frames, 1) << "the first pass runs a tick and draws it";
	// A second at the logic rate: the young period's bursts of catching up are over.
	for (int i = 0; i < 60; i++) {
		record(17);
	}

	// Passes 4 ms apart, as a machine whose swap does not wait makes them: a tick comes every
	// fourth pass or so, and only the passes that ran one draw.
	long ticks = 0, frames = 0;
	for (int i = 0; i < 100; i++) {
		const Pass_Record r = record(4);
		EXPECT_EQ(r.frames, r.ticks > 0 ? 1 : 0) << "pass " << i;
		ticks += r.ticks;
		frames += r.frames;
	}
	EXPECT_GE(ticks, 20);
	EXPECT_EQ(frames, ticks);

	// With the clock standing still no tick runs and nothing is drawn, until the window is
	// uncovered, resized (to its own size: the device resources are made again) or shown again,
	// an event reaches the game, or the device resources are made again without one (as a
	// switch to full screen does).
	EXPECT_EQ(record(0).frames, 0);
	const zin::util::Size<int> size = zin::plinth::real_screen_size;
	const struct {
		const char *what;
		std::function<void()> happen;
	} needs[] = {
		{"exposed", [] { push_window_event(SDL_WINDOWEVENT_EXPOSED); }},
		{"resized", [&] { push_window_event(SDL_WINDOWEVENT_SIZE_CHANGED, size.w, size.h); }},
		{"restored", [] { push_window_event(SDL_WINDOWEVENT_RESTORED); }},
		{"a key pressed", [] { push_key('x'); }},
		{"device resources rebuilt", [&] { zin::gfx::resize_window(size.w, size.h); }},
	};
	for (const auto &need : needs) {
		need.happen();
		const Pass_Record r = record(0);
		EXPECT_EQ(r.ticks, 0) << need.what;
		EXPECT_EQ(r.frames, 1) << need.what;
		EXPECT_EQ(record(0).frames, 0) << need.what << ": once";
	}

	// Where the swap can wait for the display it sets the pace: every pass draws, as ever.
	if (SDL_GL_SetSwapInterval(1) == 0) {
		EXPECT_EQ(record(0).frames, 1);
		EXPECT_EQ(record(0).frames, 1);
		SDL_GL_SetSwapInterval(saved_interval);
	}
}

TEST_F(Main_Loop, EachTickRunsTheActiveModeThenTheOverlayAndAFinishedModeGoes)
{
	Area *area = start_game();
	auto *menu = new Mode("menu", log);
	menu->keep_running = false;
	globals->menu_game = menu;
	area->set_pause(false, false, true); // the pause has just ended
	pass();
	EXPECT_EQ(only(" run"), (Log{"area run", "menu run", "overlay run"}));
	EXPECT_EQ(globals->menu_game, nullptr);
	// The map is the active mode from the next tick of the same pass on.
	Fake_Clock::now += 50;
	pass();
	Log runs = only(" run");
	ASSERT_GE(runs.size(), 4u);
	EXPECT_EQ(runs[0], "area run");
	EXPECT_EQ(runs[1], "overlay run");
	EXPECT_EQ(std::count(runs.begin(), runs.end(), "area run"), std::count(runs.begin(), runs.end(), "overlay run"));

	auto *battle = new Mode("battle", log);
	battle->keep_running = false;
	globals->battle_game = battle;
	overlay->start_fade(zin::plinth::black, 0, 500);
	Fake_Clock::now += 1000;
	pass();
	EXPECT_EQ(globals->battle_game, nullptr);
	EXPECT_FALSE(overlay->is_fading()) << "a battle that ends ends the fade";
}

TEST_F(Main_Loop, TheFrameIsDrawnInItsOrder)
{
	struct Case {
		const char *what;
		bool battle, menu;
		bool pausing, ended;
		Log want;
	};
	const Case cases[] = {
		{"battle", true, false, false, false,
			{"battle draw_back", "overlay draw_back", "battle draw", "overlay draw", "battle draw_fore", "title draw",
				"area appear", "overlay draw_fore"}},
		{"menu while the pause fades in", false, true, true, false,
			{"menu draw_back", "overlay draw_back", "menu draw", "overlay draw", "menu draw_fore", "area draw",
				"title draw", "area appear", "overlay draw_fore"}},
		{"menu as the pause ends", false, true, false, true,
			{"menu draw_back", "overlay draw_back", "menu draw", "area draw", "overlay draw", "menu draw_fore",
				"title draw", "area appear", "overlay draw_fore"}},
		{"the map", false, false, false, false,
			{"area draw_back", "overlay draw_back", "area draw", "overlay draw", "area draw_fore", "title draw",
				"area appear", "overlay draw_fore"}},
	};
	for (const Case &c : cases) {
		Area *area = start_game();
		area->set_pause(c.pausing, false, c.ended);
		globals->battle_game = c.battle ? new Mode("battle", log) : nullptr;
		globals->menu_game = c.menu ? new Mode("menu", log) : nullptr;
		zin::plinth::guis.push_back(new Test_Screen("title", &log));
		state = trestle::internal::Loop_State();
		EXPECT_TRUE(pass());
		Log drawn;
		for (const std::string &line : take()) {
			if (line.find("draw") != std::string::npos || line.find("appear") != std::string::npos) {
				drawn.push_back(line);
			}
		}
		EXPECT_EQ(drawn, c.want) << c.what;
		trestle::quit_all();
		for (zin::gui::GUI *screen : zin::plinth::guis) {
			delete screen;
		}
		zin::plinth::guis.clear();
		delete globals->instance;
		globals->instance = nullptr;
		take();
	}
}

TEST_F(Main_Loop, ClosingTheWindowOnTheTitleEndsTheLoopAtOnce)
{
	zin::plinth::guis.push_back(new Test_Screen("title", &log));
	push_quit();
	EXPECT_FALSE(pass());
	EXPECT_EQ(globals->runs, 0) << "no tick after the window closed";
	EXPECT_TRUE(only("draw").empty());
	zin::plinth::quitting = false;
}

TEST_F(Main_Loop, ClosingTheWindowInTheFieldQuitsTheGameAndEndsOnceTheScreensAreGone)
{
	start_game();
	zin::plinth::guis.push_back(new Test_Screen("pause menu", &log));
	push_quit();
	EXPECT_FALSE(pass());
	EXPECT_EQ(globals->area_game, nullptr);
	EXPECT_TRUE(zin::plinth::guis.empty());
	EXPECT_EQ(globals->instance, nullptr) << "nothing runs: the running game went";
	EXPECT_FALSE(zin::plinth::quitting) << "the engine kept running its screens";
	EXPECT_EQ(globals->title_requests, 0);
}

TEST_F(Main_Loop, WhenNothingRunsTheTitleComesBackOrTheLoopEnds)
{
	globals->instance = new Test_Instance();
	EXPECT_TRUE(pass());
	EXPECT_EQ(globals->instance, nullptr);
	EXPECT_EQ(globals->title_requests, 1);
	EXPECT_EQ(zin::plinth::guis.size(), 1u);
	globals->push_title = false;
	delete zin::plinth::guis.back();
	zin::plinth::guis.clear();
	EXPECT_FALSE(pass());
}

TEST_F(Main_Loop, PauseKeysOpenTheQuestionAndTheMiniPauseHoldsBackTheModes)
{
	Area *area = start_game();
	zin::plinth::guis.push_back(new Test_Screen("dialog", &log));
	// Escape is both the pause and the back key: it does not open the question.
	push_key(SDLK_ESCAPE);
	pass();
	EXPECT_TRUE(globals->questions.empty());
	EXPECT_EQ(only("area key"), (Log{"area key 27"}));

	// The framework's fake quit key does, and is passed on.
	Lattice_Event fake;
	fake.type = EVENT_KEY_DOWN;
	fake.keyboard.code = trestle::KEY_FAKE_QUIT;
	zin::plinth::push_event(fake);
	pass();
	EXPECT_EQ(globals->questions.size(), 1u);
	ASSERT_TRUE(trestle::Globals::is_mini_paused());
	EXPECT_EQ(only("area key"), (Log{"area key 1000000"}));

	// While it is open the modes get nothing and do not run; the screens still get input, and
	// only the selection arrow moves.
	const uint32_t cursor_before = globals->cursor_sprite->get_elapsed();
	Fake_Clock::now += 100;
	push_key('x');
	pass();
	Log seen = take();
	EXPECT_NE(std::find(seen.begin(), seen.end(), "dialog key 120"), seen.end());
	EXPECT_EQ(std::find(seen.begin(), seen.end(), "area key 120"), seen.end());
	EXPECT_EQ(std::find(seen.begin(), seen.end(), "area run"), seen.end());
	EXPECT_NE(globals->cursor_sprite->get_elapsed(), cursor_before);
	EXPECT_FALSE(area->is_pausing());

	globals->answer(false, true);
	Fake_Clock::now += 200;
	// A pause key of its own opens it too, unless the game switched the pause keys off.
	globals->key_pause = 'p';
	globals->pause_key_enabled = false;
	push_key('p');
	pass();
	EXPECT_EQ(globals->questions.size(), 1u);
	globals->pause_key_enabled = true;
	push_key('p');
	pass();
	EXPECT_EQ(globals->questions.size(), 2u);
	globals->answer(false, true);
}

TEST_F(Main_Loop, TheRightButtonAndTheSystemKeysAreRemapped)
{
	start_game();
	struct Case {
		const char *what;
		std::function<void()> setup;
		std::function<void()> push;
		std::function<Log()> want;
	};
	const Case cases[] = {
		{"right click without a back arrow", [] {}, [] { push_mouse_button(SDL_BUTTON_RIGHT); }, [] { return Log{}; }},
		{"right click in the field opens the menu", [&] { globals->back_arrow = true; },
			[] { push_mouse_button(SDL_BUTTON_RIGHT); },
			[&] { return Log{"area key " + std::to_string(globals->key_menu)}; }},
		{"right click on the title is a click", [&] {
			 globals->back_arrow = true;
			 globals->title_top = true;
		 },
			[] { push_mouse_button(SDL_BUTTON_RIGHT); }, [] { return Log{"area event 3"}; }},
		{"select is the action key", [] {}, [] { push_key(SDLK_SELECT); },
			[&] { return Log{"area key " + std::to_string(globals->key_action)}; }},
		{"the system back key needs the back arrow", [] {}, [] { push_key(SDLK_AC_BACK); }, [] { return Log{}; }},
		{"the system back key is back while a screen is open", [&] {
			 globals->back_arrow = true;
			 zin::plinth::guis.push_back(new Test_Screen("screen", nullptr));
		 },
			[] { push_key(SDLK_AC_BACK); }, [&] { return Log{"area key " + std::to_string(globals->key_back)}; }},
		{"the system back key cancels when asked", [&] {
			 globals->back_arrow = true;
			 globals->back_is_cancel = true;
		 },
			[] { push_key(SDLK_AC_BACK); }, [&] { return Log{"area key " + std::to_string(globals->key_cancel)}; }},
	};
	for (const Case &c : cases) {
		globals->back_arrow = globals->title_top = globals->back_is_cancel = false;
		c.setup();
		c.push();
		pass();
		Log got;
		for (const std::string &line : take()) {
			if (line.rfind("area key", 0) == 0 || line.rfind("area event 3", 0) == 0) {
				got.push_back(line);
			}
		}
		EXPECT_EQ(got, c.want()) << c.what;
		for (zin::gui::GUI *screen : zin::plinth::guis) {
			delete screen;
		}
		zin::plinth::guis.clear();
		Fake_Clock::now += 20;
	}
}

TEST_F(Main_Loop, F12ReloadsTheTranslationsAndAMissingLanguageKeepsThem)
{
	globals->language = "Nowhere";
	push_key(SDLK_F12);
	EXPECT_TRUE(pass());
	EXPECT_EQ(globals->translate(10), "Quit to the title screen?");
}

TEST_F(Main_Loop, TouchCornersPressTheBackAndQuitKeys)
{
	start_game();
	globals->use_onscreen_controller = true;
	globals->back_arrow = true;
	// A machine with a touch screen shows the corners.
	globals->no_red_triangle = false;
	overlay->set_hide_red_triangle(false);
	pass();
	take();
	// The "x" queues the fake quit key, which opens the question in the same event phase.
	push_finger(SDL_FINGERDOWN, 1, 235, 4);
	pass();
	EXPECT_TRUE(overlay->x());
	EXPECT_EQ(globals->questions.size(), 1u);
	push_finger(SDL_FINGERUP, 1, 235, 4);
	pass();
	EXPECT_FALSE(overlay->x());
	globals->answer(false, true);
	take();

	// The triangle backs: in plain exploration it asks for the menu.
	Fake_Clock::now += 200;
	push_finger(SDL_FINGERDOWN, 2, 3, 3);
	pass();
	EXPECT_TRUE(overlay->triangle());
	EXPECT_EQ(only("area key"), (Log{"area key " + std::to_string(globals->key_menu)}));
	push_finger(SDL_FINGERMOTION, 2, 60, 60);
	pass();
	EXPECT_FALSE(overlay->triangle()) << "sliding out frees the corner";

	// While a binding is awaited a touch presses nothing.
	globals->binding_keys = true;
	push_finger(SDL_FINGERDOWN, 3, 235, 4);
	pass();
	EXPECT_FALSE(overlay->x());
	EXPECT_EQ(globals->questions.size(), 1u);
}

TEST_F(Main_Loop, ControllersOpenTheQuestionAndLosingTheLastOneShowsTheNotice)
{
	start_game();
	const int index = test_support::attach_virtual_controller();
	ASSERT_GE(index, 0) << SDL_GetError();
	const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
	pass(); // the engine opens it
	ASSERT_TRUE(zin::input::is_joystick_connected());
	SDL_Joystick *stick = zin::input::get_sdl_joystick(id);
	ASSERT_NE(stick, nullptr);

	SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, 1);
	SDL_JoystickUpdate();
	Fake_Clock::now += 16;
	pass();
	EXPECT_EQ(globals->questions.size(), 1u) << "Start opens the quit question";
	SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, 0);
	SDL_JoystickUpdate();
	globals->answer(false, true);

	Fake_Clock::now += 500;
	for (int i = 0; i < SDL_NumJoysticks(); i++) {
		if (SDL_JoystickGetDeviceInstanceID(i) == id) {
			SDL_JoystickDetachVirtual(i);
		}
	}
	pass();
	Fake_Clock::now += 16;
	pass();
	ASSERT_EQ(globals->notices.size(), 1u);
	EXPECT_EQ(globals->notices[0], "The controller was disconnected. Connect it again to go on.");
	globals->answer(false, false);
}

} // namespace
