// The sizes the video options offer without a display: the window sizes each desktop has room for
// (by the comfortable scale the engine works out for it), the full-screen modes kept, how a size
// reads, and where the list of sizes stands for the current one.
#include "rpg/screens/screen_sizes.h"

#include <gtest/gtest.h>

#include <vector>

using namespace bramblet;
using Sizes = std::vector<zin::util::Size<int>>;

TEST(Screen_Sizes, TheWindowSizesFitThreeQuartersOfTheDesktop)
{
	struct Case {
		const char *desktop;
		int comfortable_scale; // min(0.75 x width / 240, 0.75 x height / 135)
		Sizes sizes;
	};
	const Case cases[] = {
		{"1920x1080", 6, {{1440, 810}, {1280, 720}, {960, 540}}},
		{"1280x720", 4, {{960, 540}}},
		{"2560x1440", 8, {{1920, 1080}, {1440, 810}, {1280, 720}, {960, 540}}},
		{"3840x2160", 12, {{2560, 1440}, {1920, 1080}, {1440, 810}, {1280, 720}, {960, 540}}},
		{"7680x4320", 24, {{5120, 2880}, {3840, 2160}, {2560, 1440}, {1920, 1080}, {1440, 810}, {1280, 720}, {960, 540}}},
		// Below the framework's smallest desktop nothing fits.
		{"1024x768", 3, {}},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(window_sizes(c.comfortable_scale), c.sizes) << c.desktop;
	}
}

TEST(Screen_Sizes, FullScreenModesBelow1280x720AreDropped)
{
	const Sizes modes{{1920, 1080}, {1280, 720}, {1280, 700}, {1024, 768}, {1280, 800}, {1366, 768}, {640, 480}};
	EXPECT_EQ(fullscreen_sizes(modes), (Sizes{{1920, 1080}, {1280, 720}, {1280, 800}, {1366, 768}}));
	EXPECT_TRUE(fullscreen_sizes({}).empty());
}

TEST(Screen_Sizes, ASizeReadsAsItsRowAndIsFoundInTheList)
{
	EXPECT_EQ(size_text({1920, 1080}), "1920x1080");
	EXPECT_EQ(size_text({960, 540}), "960x540");
	const Sizes sizes = window_sizes(6);
	EXPECT_EQ(row_of_size(sizes, {960, 540}), 2);
	EXPECT_EQ(row_of_size(sizes, {1000, 600}), -1);
}

TEST(Screen_Sizes, TheCurrentRowSitsAsNearTheMiddleAsTheListAllows)
{
	struct Case {
		int row, rows, top;
	};
	// Four rows show at once.
	for (const Case &c : {Case{0, 3, 0}, Case{2, 3, 0}, Case{0, 7, 0}, Case{1, 7, 0}, Case{3, 7, 1}, Case{5, 7, 3},
			 Case{6, 7, 3}, Case{4, 5, 1}, Case{3, 4, 0}}) {
		const List_View view = centred_view(c.row, c.rows, 4);
		EXPECT_EQ(view.selected, c.row);
		EXPECT_EQ(view.top, c.top) << "row " << c.row << " of " << c.rows;
	}
}
