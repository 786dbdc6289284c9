// The millisecond clock behind every engine timing.
#include "core/clock.h"

#include <SDL2/SDL.h>

namespace zin::util {

namespace internal {

uint32_t (*tick_source)() = nullptr;

} // namespace internal

namespace {

bool stepped = false;
uint64_t stepped_us = 0;

} // namespace

uint32_t get_ticks()
{
	// An installed source wins even over the stepped clock, whose count then goes on unseen.
	if (internal::tick_source) {
		return internal::tick_source();
	}
	// Microseconds are summed whole and cut only on reading, so no fraction is lost: three steps
	// of 16667 make 50001 and read 50, where cut steps would make 48.
	return stepped ? uint32_t(stepped_us / 1000) : SDL_GetTicks();
}

void start_stepped_clock()
{
	stepped = true;
	stepped_us = 0;
}

void stop_stepped_clock()
{
	stepped = false;
	stepped_us = 0;
}

bool clock_is_stepped()
{
	return stepped;
}

bool clock_is_wall()
{
	return internal::tick_source == nullptr && !stepped;
}

void step_clock(uint64_t microseconds)
{
	stepped_us += microseconds;
}

uint64_t stepped_microseconds()
{
	return stepped_us;
}

} // namespace zin::util
