// The engine's millisecond clock and its test override.
#include "core/ticks.h"

#include <SDL2/SDL.h>

namespace zin::util {

namespace {

uint32_t (*ticks_source)() = nullptr;

} // namespace

uint32_t ticks()
{
	if (ticks_source != nullptr) {
		return ticks_source();
	}
	return SDL_GetTicks();
}

namespace internal {

void set_ticks_source(uint32_t (*source)())
{
	ticks_source = source;
}

} // namespace internal

} // namespace zin::util
