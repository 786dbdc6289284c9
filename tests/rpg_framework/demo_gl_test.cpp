// The demo game run in the test's own process, pass by pass under an injected clock: its field
// ticks at the logic rate, the controller's Start button and the top-right touch corner open the
// quit question, the frame is drawn in its order (read back from the frame the loop presents),
// and closing the window in the field ends the loop cleanly.
#include "trestle_fixture.h"

#include "demo_game.h"

#include "gui/input.h"
#include "rpg_framework/main_loop.h"

#include "support/controller.h"

using namespace trestle_test;

namespace {

class Demo : public Framework_Suite {
protected:
	// The demo's own global object instead of the recording one, and the overlay as `go` makes it.
	void SetUp() override
	{
		Fake_Clock::now = 500000;
		Framework_Suite::SetUp();
		delete trestle::globals;
		globals = nullptr;
		demo_globals = new demo::Globals();
		trestle::globals = demo_globals;
		demo_globals->load_translation();
		demo_globals->omnipresent_game = new trestle::Omnipresent_Game();
		demo_globals->add_title_gui();
		trestle::last_screen_size = zin::plinth::screen_size;
		SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
	}

	// One pass drawn into a frame the test reads back.
	bool pass()
	{
		target.bind_as_window();
		const bool going_on = trestle::internal::loop_pass(state);
		target.unbind();
		return going_on;
	}
	// Passes every 16 ms for `ms`.
	void run_for(int ms)
	{
		for (int t = 0; t < ms; t += 16) {
			Fake_Clock::now += 16;
			pass();
		}
	}
	// A pixel of the last frame, in logical pixels.
	gl_test::Pixel at(int x, int y) { return target.pixel(x * 4 + 2, y * 4 + 2); }
	static bool near(gl_test::Pixel p, SDL_Color c)
	{
		return std::abs(p.r - c.r) < 8 && std::abs(p.g - c.g) < 8 && std::abs(p.b - c.b) < 8;
	}
	demo::Field *field() { return dynamic_cast<demo::Field *>(demo_globals->area_game); }
	void start_field()
	{
		push_key(SDLK_RETURN);
		run_for(100);
		ASSERT_NE(field(), nullptr);
	}
	bool dialog_open() { return !zin::plinth::guis.empty() && trestle::Globals::is_mini_paused(); }

	Fake_Clock clock;
	demo::Globals *demo_globals = nullptr;
	trestle::internal::Loop_State state;
	gl_test::Target target{960, 540};
};

TEST_F(Demo, TheTitleThenTheFieldTickingAtTheLogicRate)
{
	pass();
	EXPECT_TRUE(near(at(120, 120), demo::title_colour));
	start_field();
	EXPECT_TRUE(near(at(120, 40), demo::field_colour));
	const int field_ticks = field()->get_ticks_run();
	const int x = field()->get_walker_x();
	const int loop_ticks = state.ticks;
	run_for(10000);
	// Over the whole period since the loop began: the logic rate (the rule settles one below it).
	const double seconds = double(Fake_Clock::now - state.period_start) / 1000.0;
	EXPECT_GE(state.ticks / seconds, 58.5);
	EXPECT_LE(state.ticks / seconds, 60.0);
	// Every logic tick is a tick of the field, which moves the walker one pixel.
	EXPECT_EQ(field()->get_ticks_run() - field_ticks, state.ticks - loop_ticks);
	EXPECT_EQ((x + field()->get_ticks_run() - field_ticks) % 240, field()->get_walker_x());
}

TEST_F(Demo, TheFrameIsDrawnInOrderWithTheDialogOverTheFieldAndTheCornersOverAll)
{
	pass();
	start_field();
	run_for(50);
	// The walker on the field, the pad's button 1 in the bottom-right corner.
	const int walker_x = field()->get_walker_x();
	EXPECT_TRUE(near(at(walker_x - 6, demo::walker_y + 6), demo::walker_colour) ||
		near(at(walker_x + 6, demo::walker_y + 6), demo::walker_colour));
	EXPECT_FALSE(near(at(240 - 13, 135 - 17), demo::field_colour)) << "button 1 is drawn";


	push_key(SDLK_ESCAPE);
	run_for(100);
	ASSERT_TRUE(dialog_open());
	EXPECT_TRUE(near(at(demo::panel_x + 4, demo::panel_y + 4), demo::panel_colour)) << "the dialog over the field";
	EXPECT_TRUE(near(at(demo::panel_x - 4, demo::panel_y + 4), demo::field_colour));
	// The clock stood still while the question was open.
	const uint32_t clock_at_question = trestle::Globals::get_ticks();
	const int ticks_at_question = field()->get_ticks_run();
	run_for(1000);
	EXPECT_EQ(trestle::Globals::get_ticks(), clock_at_question);
	EXPECT_EQ(field()->get_ticks_run(), ticks_at_question);
	// The quit corner is hidden during the mini pause; the back corner is drawn over everything.
	EXPECT_TRUE(near(at(236, 4), demo::field_colour));
	EXPECT_FALSE(near(at(8, 8), demo::field_colour));
}

TEST_F(Demo, TheStartButtonOpensTheQuitQuestion)
{
	pass();
	start_field();
	const int index = test_support::attach_virtual_controller();
	ASSERT_GE(index, 0) << SDL_GetError();
	const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
	run_for(1000); // logic ticks open it
	SDL_Joystick *stick = zin::input::get_sdl_joystick(id);
	ASSERT_NE(stick, nullptr);
	SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, 1);
	SDL_JoystickUpdate();
	run_for(50);
	EXPECT_TRUE(dialog_open());
	EXPECT_TRUE(near(at(demo::panel_x + 4, demo::panel_y + 4), demo::panel_colour));
	// A, with "No" chosen, closes it.
	SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, 0);
	SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
	SDL_JoystickUpdate();
	run_for(50);
	EXPECT_FALSE(trestle::Globals::is_mini_paused());
	EXPECT_NE(field(), nullptr);
	run_for(200); // a new mini pause may open 100 ms after the last
	SDL_JoystickDetachVirtual(index);
	run_for(1000);
	// Losing the controller shows the notice.
	EXPECT_TRUE(dialog_open());
}

TEST_F(Demo, TheTopRightCornerOpensTheQuitQuestion)
{
	pass();
	start_field();
	push_finger(SDL_FINGERDOWN, 5, 236, 4);
	run_for(50);
	EXPECT_TRUE(dialog_open());
	push_finger(SDL_FINGERUP, 5, 236, 4);
	run_for(50);
}

TEST_F(Demo, ClosingTheWindowInTheFieldEndsTheLoopCleanly)
{
	pass();
	start_field();
	push_quit();
	bool going_on = true;
	for (int i = 0; i < 100 && going_on; i++) {
		Fake_Clock::now += 16;
		going_on = pass();
	}
	EXPECT_FALSE(going_on);
	EXPECT_EQ(demo_globals->area_game, nullptr);
	EXPECT_EQ(demo_globals->instance, nullptr);
	EXPECT_TRUE(zin::plinth::guis.empty());
}

} // namespace
