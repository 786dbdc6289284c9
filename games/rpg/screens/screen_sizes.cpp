// The screen sizes the video options offer (see screen_sizes.h).
#include "rpg/screens/screen_sizes.h"

#include <algorithm>

namespace bramblet {

namespace {

// Builds, filters and formats the size lists without keeping any state; this constant is the unit
// that a window scale multiplies. Both list functions keep the order of their source, so a row
// from `row_of_size` indexes the same list the caller shows, and `centred_view` can turn it into a
// scroll position.
const zin::util::Size<int> logical(240, 135);

} // namespace

std::vector<zin::util::Size<int>> window_sizes(int s)
{
	std::vector<zin::util::Size<int>> sizes{{5120, 2880}, {3840, 2160}, {2560, 1440}, {1920, 1080}, {1440, 810},
		{1280, 720}, {960, 540}};
	// Largest first: the oversized ones lead the list.
	while (!sizes.empty() && (sizes.front().w > logical.w * s || sizes.front().h > logical.h * s)) {
		// At `s` = 8 the limit is 1920 x 1080, so three entries go; at `s` = 3 the list ends up
		// empty.
		sizes.erase(sizes.begin());
	}
	return sizes;
}

std::vector<zin::util::Size<int>> fullscreen_sizes(const std::vector<zin::util::Size<int>> &modes)
{
	std::vector<zin::util::Size<int>> sizes;
	std::copy_if(modes.begin(), modes.end(), std::back_inserter(sizes),
		[](zin::util::Size<int> m) { return m.w >= 1280 && m.h >= 720; });
	return sizes;
}

std::string size_text(zin::util::Size<int> size)
{
	return std::to_string(size.w) + "x" + std::to_string(size.h);
}

int row_of_size(const std::vector<zin::util::Size<int>> &sizes, zin::util::Size<int> size)
{
	const auto found = std::find(sizes.begin(), sizes.end(), size);
	return found == sizes.end() ? -1 : int(found - sizes.begin());
}

List_View centred_view(int row, int rows, int visible)
{
	if (visible >= rows) {
		return {row, 0};
	}
	// With 10 rows and 4 visible, row 5 gives top 3, while row 9 is held to 6.
	return {row, std::min(rows - visible, std::max(0, row - visible / 2))};
}

} // namespace bramblet
