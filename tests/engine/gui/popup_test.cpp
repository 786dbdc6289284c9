// Message boxes answered headlessly, and the fatal-error path.
#include "gui/popup.h"

#include "core/plinth_state.h"
#include "gui_fixtures.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zin::gui::popup;
using zin::gui::Popup_Type;

TEST(Popup, headless_answers)
{
	struct Case {
		const char *answer;
		// The type is kept as an int so that the table can hold values outside the enumeration,
		// such as 2 and -1; it becomes a Popup_Type only at the call.
		int type;
		int expected;
	} cases[] = {
		{"0", zin::gui::OK, 0},
		{"1", zin::gui::OK, 0}, // an OK box answers 0 whatever closes it
		{"1", zin::gui::YESNO, 1},
		{"0", zin::gui::YESNO, 0},
		{"yes", zin::gui::YESNO, 0},
		{"1", 2, -1}, // an unknown type shows nothing
		{"1", -1, -1},
	};
	for (const Case &c : cases) {
		test_support::Scoped_Env env("ZIN_POPUP_ANSWER", c.answer);
		EXPECT_EQ(popup("Caption", "Text", static_cast<Popup_Type>(c.type)), c.expected) << c.answer << " " << c.type;
	}
}

TEST(Popup, fatal_error_restarts_video_windowed_and_replaces_the_arguments)
{
	test_support::Scoped_Env env("ZIN_POPUP_ANSWER", "1");
	gui_test::Recording_Seam seam;
	char prog[] = "game", flag[] = "+fullscreen";
	char *args[] = {prog, flag, nullptr};
	// The count leaves out the closing null, so these three elements count as 2. The replacement
	// list is checked by the same rule: 3 arguments and a null at index 3.
	zin::plinth::argc = 2;
	zin::plinth::argv = args;
	// With false as the last argument the call returns, here with the box's answer 1. The death
	// test below passes true, and the process exits instead.
	EXPECT_EQ(zin::gui::fatalerror("Fatal Error", "Font not found! Aborting.", zin::gui::YESNO, false), 1);
	EXPECT_EQ(seam.take(), (std::vector<std::string>{"restart 1280x720"}));
	ASSERT_EQ(zin::plinth::argc, 3);
	EXPECT_STREQ(zin::plinth::argv[0], "x");
	EXPECT_STREQ(zin::plinth::argv[1], "+windowed");
	EXPECT_STREQ(zin::plinth::argv[2], "+opengl");
	EXPECT_EQ(zin::plinth::argv[3], nullptr);
	// The game's own list is left alone.
	EXPECT_STREQ(args[1], "+fullscreen");
	// These globals outlive the test, so they are emptied lest a later test start with the
	// replaced arguments.
	zin::plinth::argc = 0;
	zin::plinth::argv = nullptr;
}

TEST(Popup_Death, fatal_error_can_end_the_process)
{
	test_support::Scoped_Env env("ZIN_POPUP_ANSWER", "0");
	EXPECT_EXIT(zin::gui::fatalerror("Fatal Error", "Out of cheese", zin::gui::OK, true), testing::ExitedWithCode(1), "");
}

} // namespace
