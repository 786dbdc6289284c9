// The decision of the real full-screen follow-up: the size to restart at after a desktop change.
#include "gfx/present.h"

#include <gtest/gtest.h>

using namespace zin;

namespace {

std::vector<util::Size<int>> landscape_modes()
{
	return {{1920, 1080}, {1280, 720}};
}

std::vector<util::Size<int>> no_modes()
{
	return {};
}

TEST(Desktop_Follow_Up, ATurnedDesktopKeepsTheWindowsModeTurned)
{
	const util::Size<int> window(1920, 1080);
	EXPECT_EQ(gfx::internal::size_after_desktop_change({1080, 1920}, window, landscape_modes), util::Size<int>(1080, 1920));
	EXPECT_EQ(gfx::internal::size_after_desktop_change({1200, 1600}, window, landscape_modes), util::Size<int>(1080, 1920));
	EXPECT_EQ(gfx::internal::size_after_desktop_change({1200, 1600}, window, no_modes), util::Size<int>(1200, 1600));
	// The same orientation restarts at the desktop size.
	EXPECT_EQ(gfx::internal::size_after_desktop_change({1280, 720}, window, landscape_modes), util::Size<int>(1280, 720));
}

} // namespace
