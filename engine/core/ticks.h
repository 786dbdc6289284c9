// The engine's millisecond clock. Every timed behaviour reads time here instead of calling
// `SDL_GetTicks` itself, so that tests can drive time by hand.
#pragma once

#include <cstdint>

namespace zin::util {

// Milliseconds since SDL started (wrapping after about 49 days, like SDL's own count).
uint32_t ticks();

namespace internal {

// Replaces the clock; null puts SDL's clock back.
void set_ticks_source(uint32_t (*source)());

} // namespace internal

} // namespace zin::util
