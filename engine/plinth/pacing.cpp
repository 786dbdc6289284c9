// The main loops' pace (see pacing.h).
#include "plinth/pacing.h"

#include <algorithm>

namespace zin::plinth {

namespace {

// Set at start-up: the first pass of a loop draws whatever the window showed before.
bool frame_asked_for = true;

// The longest rest: a tick of a 60-a-second game.
constexpr int longest_rest_ms = 16;

} // namespace

void request_frame()
{
	frame_asked_for = true;
}

bool swap_waits()
{
	return SDL_GL_GetCurrentContext() != nullptr && SDL_GL_GetSwapInterval() != 0;
}

bool Frame_Pacer::frame_due() const
{
	return unshown_changes > 0 || frame_asked_for || swap_waits();
}

void Frame_Pacer::frame_drawn()
{
	unshown_changes = 0;
	frame_asked_for = false;
}

void Frame_Pacer::rest_after(bool worked, int ms_to_next_tick) const
{
	if (worked || swap_waits()) {
		return;
	}
	SDL_Delay(Uint32(std::clamp(ms_to_next_tick, 1, longest_rest_ms)));
}

} // namespace zin::plinth
