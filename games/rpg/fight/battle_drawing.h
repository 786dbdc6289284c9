// The battle screen's layout as plain functions: which backdrop frame shows, where the battle
// window and its rows go, how long a stats gauge is, how the enemies are counted by name, which
// numbers each fighter gets in the turn-order display, where the frames of the simple turn strip
// stand and in which order they are drawn, and where a notification box goes. `Battle_Game::draw`
// (battle_drawing.cpp) draws what these answer; they read no state of their own.
//
// Positions are logical pixels of the screen, y pointing down; integer halves truncate.
#pragma once

#include "core/geometry.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace bramblet {

// The backdrop frame to show at game clock `now`: with `frames` frames of `frame_ms` each, frame
// (now mod (frames x frame_ms)) / frame_ms, worked out wide enough for any count; the first when
// there is one frame or no frame time.
size_t backdrop_frame(uint32_t now, size_t frames, int frame_ms);
// The backdrop's top-left for a first frame `first` big: centred across, its bottom 3 pixels below
// the screen's.
zin::util::Point<int> backdrop_at(zin::util::Size<int> screen, zin::util::Size<int> first);

// The battle window for a screen and a standard font `font_h` high: 5 % in from the sides and the
// bottom (12 and 6 pixels on 240 x 135), three rows tall plus 6, its width even; `middle` is the x
// of the divider and `row_y` the top of the first row (rows are `font_h` apart).
struct Battle_Window_Layout {
	zin::util::Point<int> at;
	zin::util::Size<int> size;
	int margin = 0; // the side margin
	int middle = 0;
	int row_y = 0;
	int top() const { return at.y; }
	int bottom() const { return at.y + size.h; }
};
Battle_Window_Layout battle_window_layout(zin::util::Size<int> screen, int font_h);
// The standard font draws a row's letters from a pixel above the row's top to `font_h` - 3 below
// it, their shadow a row lower. A stats gauge runs along that shadow row, under the letters, so it
// crosses none.
int gauge_row(int row_y, int font_h);

// A stats gauge for `value` of `max` over `full` pixels: (int)(full x value / max), at least 1
// while `value` is above 0; 0 at or below 0. A maximum of 0 or less gives an empty gauge (there is
// nothing to be a part of), and a value above the maximum fills the gauge and no more.
int gauge_length(int value, int max, int full);
// How full that gauge is, 0 to 1 (0 for a maximum of 0 or less), for its colour.
float gauge_fill(int value, int max);

// The enemies' names counted, one entry per distinct name in ascending byte order.
std::vector<std::pair<std::string, int>> count_by_name(const std::vector<std::string> &names);

// The turn-order numbers: `actors` is the turn list (running turns first, then the queue) as one
// key per turn; positions count from 1 and only the first `shown` turns are numbered. Answers each
// actor with numbers once, in the order of its first turn, with its numbers joined by commas
// ("1,4").
std::vector<std::pair<int, std::string>> turn_numbers(const std::vector<int> &actors, int shown);

// The simple turn strip: `turns` frames `frame_w` wide (the plain frame's width) across a screen
// `screen_w` wide. Each entry is one turn's frame, in drawing order: past the third, bare frames
// peek out 2 pixels apart at the right end (the last turn furthest right, drawn first), then turns
// 2, 1 and 0 overlapping by 2 pixels, the earlier on top. `right_aligned` frames give the x of
// their right end (their left edge is that minus their own frame's width); the others their left
// edge. `inside` marks the first three, which show who acts.
struct Strip_Frame {
	int turn = 0;
	int x = 0;
	bool right_aligned = false;
	bool inside = false;
};
std::vector<Strip_Frame> simple_strip(int turns, int frame_w, int screen_w);

// The x of a notification box `box_w` wide: 3 % in from the left for the enemies' side (0), its
// right end 3 % in from the right for the party's side (1).
int notification_box_x(int position, int box_w, int screen_w);

// `x` of something `width` wide mirrored across a screen `screen_w` wide in a sneak attack.
inline float mirrored_x(float x, float width, bool sneak, int screen_w)
{
	return sneak ? float(screen_w) - x - width : x;
}

} // namespace bramblet
