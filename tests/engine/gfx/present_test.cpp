// The decisions of the real full-screen follow-up: the size to restart at after a desktop
// change, and the argument list the restart reads.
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

TEST(Desktop_Follow_Up, TheRestartArgumentsReplaceTheSizeAndAskForFullScreen)
{
	char a0[] = "game", a1[] = "+width", a2[] = "800", a3[] = "-vsync", a4[] = "+height", a5[] = "600", a6[] = "+width";
	char *argv[] = {a0, a1, a2, a3, a4, a5, a6, nullptr};
	EXPECT_EQ(gfx::internal::fullscreen_arguments(7, argv, {1080, 1920}),
		(std::vector<std::string>{"game", "-vsync", "+width", "1080", "+height", "1920", "+fullscreen"}));
}

} // namespace
