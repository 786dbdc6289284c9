// The engine's millisecond clock. Every engine use of SDL's tick count goes through `get_ticks`,
// so that tests can install a clock of their own and step time exactly.
#pragma once

#include <cstdint>

namespace zin::util {

// Milliseconds since SDL's clock started, or the installed test clock's reading.
uint32_t get_ticks();

// The stepped clock of lock step (plinth/lockstep.h): from `start_stepped_clock` on, the clock
// stands still except when `step_clock` moves it on, so the game's time is a count of its ticks.
void start_stepped_clock();
// Back on the wall (SDL's clock).
void stop_stepped_clock();
bool clock_is_stepped();
void step_clock(uint64_t microseconds);
// The stepped clock's reading in microseconds.
uint64_t stepped_microseconds();

// Whether the clock is the wall's (SDL's tick count): not stepped, and no test's clock installed.
// The mixer plays on the wall clock whatever this clock reads: while it reads another, what waits
// for a sound waits for its length on this clock, so that the wait ends at the same game moment
// however fast the mixer's thread runs.
bool clock_is_wall();

namespace internal {

// Null (the default) means SDL_GetTicks.
extern uint32_t (*tick_source)();

} // namespace internal

} // namespace zin::util
