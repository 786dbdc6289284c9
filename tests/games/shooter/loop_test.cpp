// The main loop's rules without a window: how many ticks are due, what the event rule makes of
// each event, and when the settings are written after a full-screen switch.
#include "shooter/loop.h"

#include "core/clock.h"
#include "lattice/lattice_event.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace glimmerfall;

namespace {

// Checks the main loop's arithmetic and decisions by calling them directly with made-up times and
// events. The tick and event cases pass their whole input as arguments. The settings case goes
// through the game's own clock instead, whose tick source is swapped for fake_clock, so a test
// moves time by assigning fake_now before the call that has to see it.
uint32_t fake_now = 0;
uint32_t fake_clock()
{
	return fake_now;
}

// The real tick source is put back after each test, so later tests do not run on fake time.
// fake_now itself is not reset and keeps its last value.
class Fake_Clock : public testing::Test {
protected:
	void SetUp() override
	{
		saved = zin::util::internal::tick_source;
		zin::util::internal::tick_source = fake_clock;
	}
	void TearDown() override { zin::util::internal::tick_source = saved; }
	uint32_t (*saved)() = nullptr;
};

// Sets just the type and the code; a test that wants a repeat or a release changes the returned
// copy.
Lattice_Event key_down(int code)
{
	Lattice_Event e;
	e.type = EVENT_KEY_DOWN;
	e.keyboard.code = code;
	return e;
}

Lattice_Event joy_down(int button)
{
	Lattice_Event e;
	e.type = EVENT_JOY_DOWN;
	e.joystick.button = button;
	return e;
}

} // namespace

TEST(Glimmerfall_Loop, TicksAreDueEverySixteenMillisecondsAndTheRestCarriesOver)
{
	EXPECT_EQ(ticks_due(15), 0);
	EXPECT_EQ(ticks_due(16), 1);
	EXPECT_EQ(ticks_due(47), 2); // 15 ms carried over
	// 2000 / 16 is exactly 125, so a stall of two seconds is caught up in full, not capped.
	EXPECT_EQ(ticks_due(2000), 125);
	EXPECT_EQ(ticks_due(0), 0);
	EXPECT_EQ(ticks_due(-40), 0); // a clock read out of order runs nothing
}

TEST(Glimmerfall_Loop, TheBackInputPausesOnlyAGameThatRunsAndWasNotPaused)
{
	Event_Rule_State running;
	running.game_running = true;
	running.key_back = SDLK_ESCAPE;
	running.joy_back = 1;
	// Each variant copies running and changes one field, so a failing row points at that field.
	Event_Rule_State paused = running;
	paused.paused = true;
	Event_Rule_State resumed_by_this_event = running;
	resumed_by_this_event.was_paused = true;
	Event_Rule_State lost_or_none = running;
	lost_or_none.game_running = false;

	Lattice_Event quit;
	quit.type = EVENT_QUIT;
	Lattice_Event none;
	none.type = EVENT_NONE;
	Lattice_Event repeat = key_down(SDLK_ESCAPE);
	repeat.keyboard.is_repeat = true;
	// Same key code as the press that pauses, so the event's type alone must make the difference.
	Lattice_Event key_up = key_down(SDLK_ESCAPE);
	key_up.type = EVENT_KEY_UP;

	struct Case {
		Lattice_Event event;
		Event_Rule_State state;
		Event_Action action;
	};
	const Case cases[] = {
		{key_down(SDLK_ESCAPE), running, Event_Action::PAUSE},
		{joy_down(1), running, Event_Action::PAUSE},
		{repeat, running, Event_Action::PAUSE},
		{key_up, running, Event_Action::NONE},
		{joy_down(0), running, Event_Action::NONE},
		{key_down(SDLK_RETURN), running, Event_Action::NONE},
		{key_down(SDLK_ESCAPE), paused, Event_Action::NONE},
		{key_down(SDLK_ESCAPE), resumed_by_this_event, Event_Action::NONE},
		{joy_down(1), lost_or_none, Event_Action::NONE},
		{quit, lost_or_none, Event_Action::QUIT},
		{quit, paused, Event_Action::QUIT},
		{none, running, Event_Action::NONE},
	};
	for (size_t i = 0; i < std::size(cases); i++) {
		EXPECT_EQ(event_rule(cases[i].event, cases[i].state), cases[i].action) << "case " << i;
	}
}

TEST_F(Fake_Clock, TheSettingsAreWrittenTenSecondsOfGameTimeAfterTheLastFullScreenSwitch)
{
	test_support::Temp_Dir dir;
	Shooter shooter;
	shooter.user_folder = dir.str();
	const auto file = dir.path() / "config.txt";

	fake_now = 1000;
	schedule_settings_write(shooter, shooter.clock.get_ticks());
	fake_now = 5000;
	// The first call set the write for 1000 + 10000 = 11000; this one moves it to 15000, which is
	// why nothing is written at 11000.
	schedule_settings_write(shooter, shooter.clock.get_ticks()); // a second press moves the time
	fake_now = 11000;
	maybe_write_settings(shooter);
	EXPECT_FALSE(std::filesystem::exists(file));

	// Frozen game time holds the write back.
	shooter.clock.pause_timers();
	fake_now = 40000;
	maybe_write_settings(shooter);
	EXPECT_FALSE(std::filesystem::exists(file));
	shooter.clock.unpause_timers();
	// Game time stood at 11000 during the pause, so 4000 ms remain after resuming at 40000: 3999
	// is one too few.
	fake_now = 40000 + 3999;
	maybe_write_settings(shooter);
	EXPECT_FALSE(std::filesystem::exists(file));
	fake_now = 40000 + 4000;
	maybe_write_settings(shooter);
	EXPECT_TRUE(std::filesystem::exists(file));
	EXPECT_FALSE(shooter.save_the_settings);

	// Past a wrap of the clock the write still waits its ten seconds.
	std::filesystem::remove(file);
	shooter.clock.reset();
	// 4096 ms before the wrap, so the due time wraps to 0x1710. Comparing plain values would write
	// at 0xFFFFFFFF, after only 4095 ms; at 0x1800, 10240 ms have passed.
	fake_now = 0xFFFFF000u;
	schedule_settings_write(shooter, shooter.clock.get_ticks());
	fake_now = 0xFFFFFFFFu;
	maybe_write_settings(shooter);
	EXPECT_FALSE(std::filesystem::exists(file));
	fake_now = 0x00001800u;
	maybe_write_settings(shooter);
	EXPECT_TRUE(std::filesystem::exists(file));
}
