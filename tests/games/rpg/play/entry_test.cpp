// The entry function's reset of a saved window that no display mode can hold.
#include "rpg/play/entry.h"

#include <gtest/gtest.h>

#include <vector>

using bramblet::reset_oversized_window;

TEST(Saved_Window, ResetWhenNoDisplayModeHoldsIt)
{
	const std::vector<zin::util::Size<int>> modes = {{1280, 720}, {1920, 1080}, {1024, 768}};
	// A single mode must hold both sides: 1024x1080 fits inside 1920x1080, while 1920x1200 is too
	// tall for all three. The pair -1, -1 is what a reset writes, so it counts as nothing to
	// reset.
	struct {
		int w, h;
		bool reset;
	} cases[] = {{3840, 2160, true}, {1920, 1080, false}, {1920, 1200, true}, {2000, 800, true},
		{1024, 1080, false}, {-1, -1, false}};
	for (auto c : cases) {
		int w = c.w, h = c.h;
		EXPECT_EQ(reset_oversized_window(w, h, modes), c.reset) << c.w << "x" << c.h;
		EXPECT_EQ(w, c.reset ? -1 : c.w);
		EXPECT_EQ(h, c.reset ? -1 : c.h);
	}
	// With an empty list even a small window has no mode to hold it.
	int w = 800, h = 600;
	EXPECT_TRUE(reset_oversized_window(w, h, {})) << "no modes known";
}
