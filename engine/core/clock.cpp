// The millisecond clock behind every engine timing.
#include "core/clock.h"

#include <SDL2/SDL.h>

namespace zin::util {

namespace internal {

uint32_t (*tick_source)() = nullptr;

} // namespace internal

uint32_t get_ticks()
{
	return internal::tick_source ? internal::tick_source() : SDL_GetTicks();
}

} // namespace zin::util
