// Lock step: a test seam that makes a whole play repeatable. With ZIN_LOCKSTEP set to "R,W" (two
// file descriptors the program inherits from the test that started it) the engine's clock no
// longer follows the wall: it starts at 0 and moves on by one tick's length at each logic tick,
// and the main loop runs a tick only when the test allows it. The test writes to R a line
// "run T M" (run ticks until the clock has reached T milliseconds, after taking in every window
// event up to the test's marker M, 0 for none) and reads from W a line "at T" once the ticks have
// run and the last one's frame is on the screen. The test sends its marker after its own input,
// as a client message to the game's window (type INTEGER, format 32, l[0] = M, l[1] =
// `marker_magic`): every key and click it sent before is then in the game's event queue, so each
// press lands on the same tick in every run, and so does everything that follows from it.
// Without the variable nothing changes and every call below answers at once. The player never
// sets it.
#pragma once

#include <cstdint>
#include <functional>

namespace zin::plinth::lockstep {

// The second word of the test's marker messages ("ZINL").
constexpr long marker_magic = 0x5a494e4c;

// Reads ZIN_LOCKSTEP; when it names two descriptors, steps the clock from now on. Call once, at
// start-up, before anything reads the clock. Answers whether lock step is on. A malformed value is
// reported and ignored.
bool start_from_env();
bool active();
// Right after SDL has started (its start turns window-system messages off): the test's markers are
// taken in from then on. Called before the window can show, so that a marker the test sends as
// soon as it has found the window is never lost. `await_tick` calls it too, for a program that
// started SDL otherwise.
void sdl_started();

// Before a main loop pass: when the ticks allowed so far have run, shows the test where the clock
// stands and waits for its next allowance (taking in the window events up to its marker). False
// when the test has gone (its end of the pipe closed): the program should end.
bool await_tick();
// Whether the tick about to run (at `logic_rate` ticks a second) is the last one of the allowance,
// whose frame the test looks at. Always true without lock step.
bool last_tick_of_allowance(int logic_rate);
// After a logic tick: the clock moves on by one tick at `logic_rate` ticks a second.
void tick_ran(int logic_rate);
// After a frame has been presented: waits until the window system has it, so that the test reads
// back the picture of the tick it was told of.
void frame_shown();

// Something a test feeds the game from outside besides window events (a virtual controller's
// presses): called at each allowance, after the marker's events are in, before the tick runs.
void set_outside_input(std::function<void()> take_in);

namespace internal {

// Ends lock step as if it had never started (its descriptors closed, the marker watch removed, the
// clock back on the wall), so that a test program can start it again for its next test.
void end();

} // namespace internal

} // namespace zin::plinth::lockstep
