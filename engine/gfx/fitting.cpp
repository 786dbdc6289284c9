// Screen fitting arithmetic (see fitting.h). Every step stays in single precision: the wider
// types give other pixels at the edges of the worked window sizes.
#include "gfx/fitting.h"

#include "core/log.h"
#include "core/text.h"
#include "lattice/lattice_event.h"

#include <algorithm>
#include <cstdlib>

namespace zin::gfx {

namespace {

// Works out how a logical screen sits in a window: the scale, the logical size really used, the
// offset of the game area and its clip rectangle. `fit_screen` does this in one pass, and
// `scale_mouse_position` applies its result backwards to bring mouse events into logical pixels.
// `requested_window_size` picks the window size from the command line. No state is kept between
// calls.
int trunc_to_int(float value)
{
	return static_cast<int>(value);
}

struct Scale_Choice {
	float scale;
	util::Size<int> size; // meaningful only when `whole`
	bool whole;
};

// A whole scale that divides the usable area and keeps the logical screen within a quarter of
// the size asked for; otherwise the largest free scale that fits.
Scale_Choice choose_scale(int usable_w, int usable_h, util::Size<int> logical, bool force_integer)
{
	if (force_integer && logical.w >= 1 && logical.h >= 1) {
		// The largest whole scale at which the logical size fits; if it does not divide the area,
		// only the next lower one is tried. For 1920x1080 and a logical 560x320, k is 3 and the
		// screen becomes 640x360, within a quarter of the request.
		int k = std::min(usable_w / logical.w, usable_h / logical.h);
		auto divides = [&](int n) { return n >= 1 && usable_w % n == 0 && usable_h % n == 0; };
		if (k >= 1 && !divides(k)) {
			k--;
		}
		if (k >= 1 && divides(k)) {
			util::Size<int> size(usable_w / k, usable_h / k);
			float rw = static_cast<float>(size.w) / logical.w;
			float rh = static_cast<float>(size.h) / logical.h;
			if (rw >= 0.75f && rw <= 1.25f && rh >= 0.75f && rh <= 1.25f) {
				return {static_cast<float>(k), size, true};
			}
		}
	}
	// A logical side of 0 divides to infinity, so the other side alone sets the scale. The added
	// pixel makes the scale slightly too large, which the leftover step in `fit_screen` and the
	// limits on its clip allow for.
	float scale = std::min(static_cast<float>(usable_w + 1) / logical.w, static_cast<float>(usable_h + 1) / logical.h);
	return {scale, {}, false};
}

} // namespace

Fit_Result fit_screen(const Fit_Request &request)
{
	Fit_Result fit;
	const int W = request.window.w;
	const int H = request.window.h;
	const util::Size<int> logical = request.logical;

	if (logical.w < 1 && logical.h < 1) {
		fit.scale = 1.0f;
		fit.screen_size = request.window;
	}
	else if (W == logical.w && H == logical.h) {
		fit.scale = 1.0f;
		fit.screen_size = request.window;
	}
	else {
		// A fraction of the window for each of two opposite sides, not a percentage: 0.25 leaves
		// half of the width and height usable.
		const float t = 1.0f - 2.0f * request.black_bar_percent;
		const int usable_w = trunc_to_int(t * W);
		const int usable_h = trunc_to_int(t * H);

		Scale_Choice choice = choose_scale(usable_w, usable_h, logical, request.force_integer_scaling);
		const float scale = choice.scale;
		const float fw = usable_w / scale;
		const float fh = usable_h / scale;
		const float r = fw / fh;
		int w, h;
		// The aspect limits come before the whole-scale size, so a screen outside them keeps its
		// scale but has one side cut. At a maximum of 1.5, 400x200 becomes 300x200.
		if (r > request.max_aspect_ratio) {
			h = trunc_to_int(fh);
			w = trunc_to_int(request.max_aspect_ratio * fh);
		}
		else if (r < request.min_aspect_ratio) {
			w = trunc_to_int(fw);
			h = trunc_to_int(fw / request.min_aspect_ratio);
		}
		else if (choice.whole) {
			w = choice.size.w;
			h = choice.size.h;
		}
		else {
			w = trunc_to_int(fw);
			h = trunc_to_int(fh);
		}
		// Use up a pixel column or row the truncation left over.
		if (usable_w - w * scale >= 1.0f) {
			w++;
		}
		if (usable_h - h * scale >= 1.0f) {
			h++;
		}
		fit.scale = scale;
		fit.screen_size = util::Size<int>(w, h);
	}

	const float scale = fit.scale;
	const int w = fit.screen_size.w;
	const int h = fit.screen_size.h;
	int x = trunc_to_int(W - w * scale) / 2;
	int y;
	// Needs room for half a game height below the picture, and centres both as one block. With H =
	// 1000 and a picture 400 high, y is (1000 - 600) / 2 = 200.
	if (request.allow_dpad_below && H > 1.5f * scale * h) {
		y = trunc_to_int(H - 1.5f * h * scale) / 2;
		fit.dpad_below = true;
	}
	else {
		y = trunc_to_int(H - h * scale) / 2;
		fit.dpad_below = false;
	}
	// A bar thinner than one logical pixel is not worth drawing.
	if (x < scale) {
		x = 0;
	}
	if (y < scale) {
		y = 0;
	}
	fit.offset = util::Point<int>(x, y);
	// The scaled size can pass the window by a pixel, as 320 x 3.003 gives 961 in a window 960
	// wide, hence the limits.
	fit.scissor = util::Rectangle<int>(x, y, std::min(W, trunc_to_int(w * scale)), std::min(H, trunc_to_int(h * scale)));
	return fit;
}

util::Size<int> requested_window_size(int argc, char **argv, util::Size<int> logical, util::Size<int> requested,
	util::Size<int> minimum_window_size)
{
	util::Size<int> size = requested;
	int i = util::check_args(argc, argv, "+scale");
	if (logical.w > 0 && logical.h > 0 && i > 0 && i + 1 < argc) {
		int asked = std::atoi(argv[i + 1]);
		if (asked > 0) {
			int n = asked;
			size = util::Size<int>(logical.w * n, logical.h * n);
			// Ends because both logical sides are positive here. A logical 320x240 with "+scale 1"
			// and a 640x480 minimum ends at n = 2.
			while (size.w < minimum_window_size.w || size.h < minimum_window_size.h) {
				n++;
				size.w += logical.w;
				size.h += logical.h;
			}
			if (n != asked) {
				util::infomsg("Changing scale to %d (%d too small!)\n", n, asked);
			}
		}
	}
	// Read after "+scale", so an explicit width or height replaces that side alone.
	i = util::check_args(argc, argv, "+width");
	if (i > 0 && i + 1 < argc) {
		size.w = std::atoi(argv[i + 1]);
	}
	i = util::check_args(argc, argv, "+height");
	if (i > 0 && i + 1 < argc) {
		size.h = std::atoi(argv[i + 1]);
	}
	return size;
}

bool scale_mouse_position(Lattice_Event *event, util::Size<int> window, const Fit_Result &fit)
{
	if (event->type != EVENT_MOUSE_DOWN && event->type != EVENT_MOUSE_UP && event->type != EVENT_MOUSE_AXIS) {
		return false;
	}
	if (event->mouse.normalised) {
		event->mouse.x *= window.w;
		event->mouse.y *= window.h;
		event->mouse.normalised = false;
	}
	// With offset 40 and scale 2, window x = 240 becomes logical 100.
	event->mouse.x = (event->mouse.x - fit.offset.x) / fit.scale;
	event->mouse.y = (event->mouse.y - fit.offset.y) / fit.scale;
	// True means the mouse is outside the game area, on a bar for instance; the event has been
	// converted all the same.
	return event->mouse.x < 0 || event->mouse.y < 0 || event->mouse.x >= fit.screen_size.w ||
		event->mouse.y >= fit.screen_size.h;
}

} // namespace zin::gfx
