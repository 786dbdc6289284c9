// The fixed-rate main loop. Each pass: SDL's events are polled until none is left, then one queued
// engine event is taken, and so on until both are empty; the logic ticks due are worked out from
// the logic rate (`plan_ticks`) and run (engine ticks, then game ticks: animations, the one active
// game mode, the overlay); the loop ends when nothing runs and the player asked to quit or no
// title screen can be made, or at once when the window is closed while no game runs; then the
// frame is drawn in its fixed order and presented. The pace comes from the buffer flip. When the
// flip does not wait for the display (no vsync) a pass draws only when a tick ran or an event was
// handled since the last frame, or the window needs its picture again ("plinth/pacing.h"), and a
// pass that did nothing yields the processor for a millisecond.
#pragma once

#include "core/geometry.h"
#include "plinth/pacing.h"

#include <SDL2/SDL.h>

#include <cstdint>

namespace trestle {

// How many logic ticks a pass runs and whether it skips drawing.
struct Tick_Plan {
	int ticks = 0;
	bool skip_drawing = false;
};

// The rate rule, measured over the period since the logic rate last changed. No time passed yet:
// one tick, drawn. Otherwise drawing is skipped while passes run slower than the refresh rate
// minus 2 a second, and the ticks due are the logic rate minus the average tick rate (single
// precision, truncated) while that average is at most the logic rate minus 1, else none. So a
// pass 33 ms into a period with 1 tick run catches up with 29 ticks, and steady state runs at
// about the logic rate minus 1.
Tick_Plan plan_ticks(int64_t elapsed_ms, int ticks_run, int passes, int logic_rate, double refresh_rate);

// Who holds the two touch corners (a square of one tile at each top corner of the logical
// screen). The top-left corner backs, the top-right one asks to quit (the overlay mode turns
// presses into keys). A finger that went down while the controls screen waited for a binding is
// remembered and never presses a corner until it is lifted.
class Touch_Corners {
public:
	enum Place { OUTSIDE, TOP_LEFT, TOP_RIGHT };
	enum Action { DOWN, UP, MOTION };
	static constexpr int64_t no_finger = -1000000;

	// Where a point in logical pixels lies.
	static Place place_of(zin::util::Point<float> point, zin::util::Size<int> screen, int tile_size);

	// Applies one finger event at `place`; answers whether it is a corner event (inside a corner).
	// Outside, the finger frees a corner it holds. Inside, down or moving, it frees the other
	// corner and takes this one (even from another finger) unless it is the remembered finger or
	// goes down while `binding_keys` (it is then remembered). Lifted inside, the corner is freed
	// whoever holds it.
	bool handle(int64_t finger, Action action, Place place, bool binding_keys);

	bool top_left_held() const { return top_left != no_finger; }
	bool top_right_held() const { return top_right != no_finger; }

private:
	int64_t top_left = no_finger;
	int64_t top_right = no_finger;
	int64_t remembered = no_finger;
};

// Runs passes until the loop ends. Needs `trestle::globals` and the overlay mode.
void loop();

namespace internal {

// The loop's state from one pass to the next.
struct Loop_State {
	Loop_State();

	double refresh_rate;      // the display's, else 60
	uint32_t period_start = 0;
	int period_rate = -1;     // the logic rate the period is measured for; -1 before the first
	int ticks = 0;            // logic ticks run in the period
	int passes = 0;           // passes made in the period
	bool may_draw = true;     // the last engine update's answer
	Touch_Corners corners;
	zin::plinth::Frame_Pacer pacer;
	// The last pass's plan.
	Tick_Plan plan;
};

// One pass; false when the loop ends.
bool loop_pass(Loop_State &state);
// One frame drawn as a pass draws it (the modes' passes around the screens, the overlay, the
// notifications and the on-screen controller), left in the back buffer unpresented.
void compose_frame();

} // namespace internal

} // namespace trestle
