// The pace of the engine games' main loops. A frame shows the game as its last logic tick left it,
// so a pass draws only when a tick has run since the last frame or the window needs its picture
// again: it was exposed, shown, restored or resized, or the device resources were built again.
// While the buffer swap waits for the display every pass draws, as it always did: the swap sets the
// pace. A pass that drew nothing while the swap does not wait gives the processor back until its
// next tick is due, so that a game standing still does not spin.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>

namespace zin::plinth {

// Whether a window-system event tells that the window's picture is gone or out of date (its window
// was exposed, shown, restored, maximised or changed its size). The event router asks for a
// frame on such an event.
bool needs_new_picture(const SDL_Event &event);

// Asks for a frame at the next pass of the main loop, whether or not a tick runs in it. Besides
// the router, the device cycle asks once the device resources are back; whatever reads the
// picture back (a screenshot) may ask too.
void request_frame();
bool frame_requested();

// Whether the buffer swap waits for the display (a swap interval other than 0).
bool swap_waits();

// One main loop's count of what its next frame must show. Main thread only.
class Frame_Pacer {
public:
	// The loop ran `n` logic ticks in this pass.
	void ticks_ran(int n) { unshown_ticks += n; }
	// Whether this pass draws, where the loop's own rules let it draw at all: a tick ran since
	// the last frame, a frame was asked for, or the swap waits for the display.
	bool frame_due() const;
	// A frame was drawn and presented: it shows every tick so far and meets any request.
	void frame_drawn();
	// When the pass did nothing (`worked` false: it ran no tick and drew no frame) and the swap
	// does not wait: rests until the next tick, which is due in `ms_to_next_tick` (at least 1 ms,
	// at most 16).
	void rest_after(bool worked, int ms_to_next_tick) const;

private:
	int unshown_ticks = 0;
};

} // namespace zin::plinth
