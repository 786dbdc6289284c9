// The screen sizes the video options offer: window sizes of the logical screen's 16 : 9 shape
// that fit the desktop comfortably, and the display's full-screen modes of at least 1280 x 720;
// how a size reads as a list row; and which row a list of them shows selected and first.
#pragma once

#include "core/geometry.h"

#include <string>
#include <vector>

namespace bramblet {

// The window sizes, largest first, that a desktop allows when the logical screen fits it
// comfortably at whole scale `comfortable_scale` (the engine's `get_max_comfortable_scale`: at
// most three quarters of the desktop each way): every size of 5120 x 2880, 3840 x 2160,
// 2560 x 1440, 1920 x 1080, 1440 x 810, 1280 x 720 and 960 x 540 that is no larger than the
// logical screen at that scale.
std::vector<zin::util::Size<int>> window_sizes(int comfortable_scale);
// The display's modes, in their order, without those narrower than 1280 or lower than 720.
std::vector<zin::util::Size<int>> fullscreen_sizes(const std::vector<zin::util::Size<int>> &modes);
// "1920x1080".
std::string size_text(zin::util::Size<int> size);
// The first row holding `size`, or -1.
int row_of_size(const std::vector<zin::util::Size<int>> &sizes, zin::util::Size<int> size);

// What a list of `rows` rows showing `visible` at once selects and scrolls to for row `row`: the
// row, as near the middle of the visible rows as the list allows.
struct List_View {
	int selected;
	int top;
};
List_View centred_view(int row, int rows, int visible);

} // namespace bramblet
