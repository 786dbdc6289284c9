// Fitting the game's logical screen into the window: the uniform scale (whole-numbered when
// asked and possible), the aspect-ratio limits that widen or heighten the logical screen, the
// black bars with an optional safe border and room for an on-screen pad below, and the mapping of
// pointer positions back to logical pixels. Plain arithmetic in single precision with truncation
// toward zero, so that the same window always gives the same pixels.
#pragma once

#include "core/geometry.h"

#include <string>

class Lattice_Event;

namespace zin::gfx {

struct Fit_Request {
	util::Size<int> window;         // window size in pixels
	util::Size<int> logical;        // logical size asked for; below 1 = none
	bool force_integer_scaling = false;
	float black_bar_percent = 0.0f; // fraction of the window kept free on every side
	float min_aspect_ratio = 4.0f / 3.0f;
	float max_aspect_ratio = 16.0f / 9.0f;
	bool allow_dpad_below = false;
};

struct Fit_Result {
	util::Size<int> screen_size;    // the logical screen
	float scale = 1.0f;             // window pixels per logical pixel
	util::Point<int> offset;        // window pixel where logical (0, 0) lands
	bool dpad_below = false;        // the game area was raised to leave room below
	util::Rectangle<int> scissor;   // the game area in window pixels, origin top left
};

Fit_Result fit_screen(const Fit_Request &request);

// The window size asked for by "+scale", "+width" and "+height" for a logical size (sw, sh),
// starting from `requested` (which stands when none of them is given). "+scale" grows until the
// window reaches `minimum_window_size`, logging the change.
util::Size<int> requested_window_size(int argc, char **argv, util::Size<int> logical, util::Size<int> requested,
	util::Size<int> minimum_window_size);

// Converts a mouse or touch position to logical pixels given the fit. Other events are left
// alone and answer false; true when the position falls outside the logical screen.
bool scale_mouse_position(Lattice_Event *event, util::Size<int> window, const Fit_Result &fit);

} // namespace zin::gfx
