// What the benchmarks that draw a game's frames share: the engine's clock held by the benchmark,
// and the GL draw calls counted as they pass to the driver.
#pragma once

#include "core/clock.h"
#include "gfx/gl_entry_points.h"

#include <cstdint>

namespace bench {

// The engine's milliseconds while `hold_engine_clock` is in force; the benchmark moves it on.
inline uint32_t engine_now = 0;
inline uint32_t read_engine_now()
{
	return engine_now;
}
inline void hold_engine_clock(uint32_t start)
{
	engine_now = start;
	zin::util::internal::tick_source = read_engine_now;
}

// Draw calls made since `count_draw_calls`; the benchmark resets it as it likes.
inline int draw_calls = 0;
inline decltype(glDrawArrays_ptr) real_draw = nullptr;
inline void APIENTRY counted_draw(GLenum mode, GLint first, GLsizei count)
{
	draw_calls++;
	real_draw(mode, first, count);
}
// Counts from here on; call once the GL entry points are loaded.
inline void count_draw_calls()
{
	real_draw = glDrawArrays_ptr;
	glDrawArrays_ptr = counted_draw;
}

} // namespace bench
