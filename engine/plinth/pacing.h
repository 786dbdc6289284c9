// The pace of the engine games' main loops. A frame shows the game as its last logic tick and the
// events handled since left it, so a pass draws only when a tick ran or an event was handled since
// the last frame, or the window needs its picture again (its device resources were built again,
// or something that reads the picture back asks for one). While the buffer swap waits for the
// display every pass draws, as it always did: the swap sets the pace. A pass that did nothing
// while the swap does not wait gives the processor back until its next tick is due, so that a game
// standing still does not spin.
#pragma once

#include <SDL2/SDL.h>

namespace zin::plinth {

// Asks for a frame at the next pass of the main loop, whether or not anything runs in it: the
// device cycle asks once the device resources are back; whatever reads the picture back (a
// screenshot) may ask too.
void request_frame();

// Whether the buffer swap waits for the display (a swap interval other than 0).
bool swap_waits();

// One main loop's count of what its next frame must show. Main thread only.
class Frame_Pacer {
public:
	// The loop ran `n` logic ticks, or handled `n` events (window-system or queued ones, the
	// window's own among them: exposed, resized, restored), each of which may change the picture.
	void changed(int n) { unshown_changes += n; }
	// Whether this pass draws, where the loop's own rules let it draw at all: something changed
	// since the last frame, a frame was asked for, or the swap waits for the display.
	bool frame_due() const;
	// A frame was drawn and presented: it shows every change so far and meets any request.
	void frame_drawn();
	// When the pass did nothing (`worked` false: it ran no tick and drew no frame) and the swap
	// does not wait: rests until the next tick, which is due in `ms_to_next_tick` (at least 1 ms,
	// at most 16).
	void rest_after(bool worked, int ms_to_next_tick) const;

private:
	int unshown_changes = 0;
};

} // namespace zin::plinth
