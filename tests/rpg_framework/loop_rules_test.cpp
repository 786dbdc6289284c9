// The main loop's plain rules: the numbers of the tick rule and the touch corners' finger table.
#include "rpg_framework/main_loop.h"

#include <gtest/gtest.h>

using trestle::plan_ticks;
using trestle::Touch_Corners;

namespace {

// Each row is one call of `plan_ticks`, with no state carried between rows. The expected ticks fit
// the logic rate minus the average ticks a second so far, rounded down and not below zero. A
// period with no time on it yet has no average and gets one tick.
TEST(Tick_Rule, TicksAreADifferenceOfRatesNotADeficit)
{
	// `ticks_run` and `passes` count what happened before this pass within `elapsed_ms`, so both
	// averages come from the same span.
	struct Case {
		const char *what;
		int64_t elapsed_ms;
		int ticks_run, passes, logic_rate;
		double refresh;
		int want_ticks;
		bool want_skip;
	};
	// Worked example: 1 tick in 33 ms is 30.3 a second, and 60 - 30.3 = 29.7 gives 29. At 59.5 a
	// second the difference is 0.5, which gives none, while exactly 59 still gives one. Drawing is
	// skipped when the passes a second fall below refresh - 2: 30 is under 58, but 58 itself
	// draws.
	const Case cases[] = {
		{"first pass of a period", 0, 0, 0, 60, 60.0, 1, false},
		{"a clock that went back counts as no time", -5, 3, 3, 60, 60.0, 1, false},
		{"33 ms in with 1 tick: a burst of 29", 33, 1, 1, 60, 60.0, 29, true},
		{"after a 200 ms stall at 10 s: one tick a pass", 10200, 600, 600, 60, 60.0, 1, false},
		{"average above 59: none, but it draws", 10000, 595, 600, 60, 60.0, 0, false},
		{"exactly 59 a second: one", 1000, 59, 60, 60, 60.0, 1, false},
		{"caught up: none", 1000, 60, 60, 60, 60.0, 0, false},
		{"slow passes skip drawing", 1000, 50, 30, 60, 60.0, 10, true},
		{"passes at refresh - 2 still draw", 1000, 59, 58, 60, 60.0, 1, false},
		{"a 30 Hz logic rate", 1000, 20, 60, 30, 60.0, 10, false},
	};
	for (const Case &c : cases) {
		const trestle::Tick_Plan plan = plan_ticks(c.elapsed_ms, c.ticks_run, c.passes, c.logic_rate, c.refresh);
		EXPECT_EQ(plan.ticks, c.want_ticks) << c.what;
		EXPECT_EQ(plan.skip_drawing, c.want_skip) << c.what;
	}
}

TEST(Tick_Rule, SteadyStateRunsOneTickLessThanTheLogicRate)
{
	// Passes every 16 ms for ten seconds, ticks as the rule gives them.
	int ticks = 0;
	// Counts the passes already finished, so it goes up after the call and the first call sees
	// zero time, ticks and passes.
	int passes = 0;
	for (int64_t t = 0; t <= 10000; t += 16) {
		ticks += plan_ticks(t, ticks, passes, 60, 60.0).ticks;
		passes++;
	}
	EXPECT_GE(ticks, 585);
	EXPECT_LE(ticks, 600);
	EXPECT_LT(ticks, 600) << "the rule settles at the logic rate minus one";
}

// On a screen 240 wide with 16 pixel tiles the right square starts at 240 - 16 = 224. The near
// edge belongs to a square and the far edge does not, so 0 and 15.9 are inside and 16 is outside.
TEST(Touch_Corners, PlacesAreTileSquaresAtTheTopCorners)
{
	const zin::util::Size<int> screen(240, 135);
	EXPECT_EQ(Touch_Corners::place_of({0, 0}, screen, 16), Touch_Corners::TOP_LEFT);
	EXPECT_EQ(Touch_Corners::place_of({15.9f, 15.9f}, screen, 16), Touch_Corners::TOP_LEFT);
	EXPECT_EQ(Touch_Corners::place_of({16, 0}, screen, 16), Touch_Corners::OUTSIDE);
	EXPECT_EQ(Touch_Corners::place_of({0, 16}, screen, 16), Touch_Corners::OUTSIDE);
	EXPECT_EQ(Touch_Corners::place_of({224, 0}, screen, 16), Touch_Corners::TOP_RIGHT);
	// The fraction counts: rounding 223.9 to 224 would put this touch in the corner.
	EXPECT_EQ(Touch_Corners::place_of({223.9f, 0}, screen, 16), Touch_Corners::OUTSIDE);
	EXPECT_EQ(Touch_Corners::place_of({239, 15}, screen, 16), Touch_Corners::TOP_RIGHT);
	EXPECT_EQ(Touch_Corners::place_of({120, 60}, screen, 16), Touch_Corners::OUTSIDE);
}

TEST(Touch_Corners, FingerTable)
{
	using T = Touch_Corners;
	// `want_corner_event` is what `handle` returns, true in these rows whenever the place is a
	// corner, even if nothing gets pressed. The last two are the state after the event.
	struct Event {
		int64_t finger;
		T::Action action;
		T::Place place;
		bool binding_keys;
		bool want_corner_event, want_left, want_right;
	};
	struct Script {
		const char *what;
		std::vector<Event> events;
	};
	// A corner belongs to the finger that came into it last. When finger 2 takes the left corner
	// from finger 1, lifting finger 1 changes nothing, but lifting finger 2 inside frees it
	// although finger 1 is still down. A finger put down while a binding is awaited stays without
	// effect until it is lifted, even once the flag is false again.
	const Script scripts[] = {
		{"down in the corner holds it, sliding out frees it",
			{{1, T::DOWN, T::TOP_LEFT, false, true, true, false}, {1, T::MOTION, T::TOP_LEFT, false, true, true, false},
				{1, T::MOTION, T::OUTSIDE, false, false, false, false}}},
		{"a second finger lifted inside frees the corner",
			{{1, T::DOWN, T::TOP_LEFT, false, true, true, false}, {2, T::DOWN, T::OUTSIDE, false, false, true, false},
				{2, T::MOTION, T::TOP_LEFT, false, true, true, false}, {2, T::UP, T::TOP_LEFT, false, true, false, false}}},
		{"sliding from one corner to the other",
			{{1, T::DOWN, T::TOP_RIGHT, false, true, false, true}, {1, T::MOTION, T::TOP_LEFT, false, true, true, false}}},
		{"a finger takes a corner from another",
			{{1, T::DOWN, T::TOP_LEFT, false, true, true, false}, {2, T::DOWN, T::TOP_LEFT, false, true, true, false},
				{1, T::UP, T::OUTSIDE, false, false, true, false}}},
		{"while a binding is awaited a touch presses nothing until lifted",
			{{1, T::DOWN, T::TOP_RIGHT, true, true, false, false}, {1, T::MOTION, T::TOP_RIGHT, false, true, false, false},
				{1, T::UP, T::TOP_RIGHT, false, true, false, false}, {1, T::DOWN, T::TOP_RIGHT, false, true, false, true}}},
		{"a finger remembered outside stays out of the corners",
			{{3, T::DOWN, T::OUTSIDE, true, false, false, false}, {3, T::MOTION, T::TOP_LEFT, false, true, false, false},
				{3, T::UP, T::OUTSIDE, false, false, false, false}, {3, T::DOWN, T::TOP_LEFT, false, true, true, false}}},
	};
	for (const Script &script : scripts) {
		// A new table for each script, since the scripts reuse finger numbers and some end with a
		// corner still held.
		Touch_Corners corners;
		int n = 0;
		for (const Event &e : script.events) {
			EXPECT_EQ(corners.handle(e.finger, e.action, e.place, e.binding_keys), e.want_corner_event)
				<< script.what << ", event " << n;
			EXPECT_EQ(corners.top_left_held(), e.want_left) << script.what << ", event " << n;
			EXPECT_EQ(corners.top_right_held(), e.want_right) << script.what << ", event " << n;
			n++;
		}
	}
}

} // namespace
