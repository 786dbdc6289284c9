// The pausable game clock over the engine's (test-injectable) millisecond clock.
#include "arena/game_clock.h"

#include "core/clock.h"

namespace glimmerfall {

uint32_t Game_Clock::get_ticks() const
{
	return (paused ? pause_start : zin::util::get_ticks()) - paused_time;
}

void Game_Clock::pause_timers()
{
	paused = true;
	pause_start = zin::util::get_ticks();
}

void Game_Clock::unpause_timers()
{
	paused = false;
	paused_time += zin::util::get_ticks() - pause_start;
}

void Game_Clock::reset()
{
	paused = false;
	paused_time = 0;
}

} // namespace glimmerfall
