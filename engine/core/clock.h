// The engine's millisecond clock. Every engine use of SDL's tick count goes through `get_ticks`,
// so that tests can install a clock of their own and step time exactly.
#pragma once

#include <cstdint>

namespace zin::util {

// Milliseconds since SDL's clock started, or the installed test clock's reading.
uint32_t get_ticks();

namespace internal {

// Null (the default) means SDL_GetTicks.
extern uint32_t (*tick_source)();

} // namespace internal

} // namespace zin::util
