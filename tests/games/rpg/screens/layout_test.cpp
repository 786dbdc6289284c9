// The arithmetic of the screens, as tables: the widths of the question and the notice windows, the
// widths a choice dialog takes while it is built and when it is placed, the title's button
// column, and the framed screens' glow (its pulse and its number of blur passes).
#include "rpg/screens/choice_dialogs.h"
#include "rpg/screens/gems.h"
#include "rpg/screens/message_dialogs.h"
#include "rpg/screens/title.h"

#include <gtest/gtest.h>

using namespace bramblet;

TEST(Screen_Layout, TheQuestionWindowNarrowsToItsButtonsOrItsText)
{
	struct Case {
		int buttons, widest;
		bool shrink;
		int want;
	};
	const Case cases[] = {
		{30, 10, false, 180}, // no shrinking: three quarters of 240
		{30, 10, true, 52},   // buttons wider than the text: the buttons and their 22 pixels of space
		{30, 31, true, 52},   // up to one pixel wider than the buttons, the text fits beside them
		{30, 32, true, 52},   // ... widest + 20 takes over only once the text is wider still
		{30, 33, true, 53},
		{30, 100, true, 120}, // the text's width and 20
		{30, 170, true, 180}, // never past three quarters of the screen
		{200, 10, true, 180},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(yes_no_window_width(240, c.buttons, c.widest, c.shrink), c.want) << c.buttons << ", " << c.widest;
	}
}

TEST(Screen_Layout, TheNoticeNarrowsToItsTextOrButtonWithin200Pixels)
{
	struct Case {
		int widest, button;
		bool shrink;
		int label, window;
	};
	const Case cases[] = {
		{8, 12, true, 12, 32},     // a word narrower than the OK button: the button and 20
		{60, 12, true, 60, 80},
		{180, 12, true, 180, 200}, // a text that fills its wrapping width
		{181, 12, true, 180, 200}, // a word too long to wrap keeps the full window
		{8, 12, false, 180, 200},  // no shrinking
	};
	for (const Case &c : cases) {
		const Notice_Width w = notice_width(c.widest, c.button, c.shrink);
		EXPECT_EQ(w.label, c.label) << c.widest;
		EXPECT_EQ(w.window, c.window) << c.widest;
	}
}

TEST(Screen_Layout, AFittedChoiceDialogGrowsAPixelWithEveryChoice)
{
	// Choices 40, 60 and 50 pixels wide after a caption of 30: 41, 61, 62, then the padding.
	EXPECT_EQ(fitted_choice_width(30, {40, 60, 50}, 5), 62 + 10);
	EXPECT_EQ(fitted_choice_width(100, {40, 60, 50}, 5), 103 + 10) << "a wide caption still gains the pixels";
	EXPECT_EQ(fitted_choice_width(30, {}, 0), 30);
	// Placed, each row counts with 11 pixels beside it, without the extra pixel per choice.
	EXPECT_EQ(placed_choice_width(30, {40, 60, 50}, 5), 71 + 10);
	EXPECT_EQ(placed_choice_width(100, {40, 60, 50}, 5), 100 + 10);
}

TEST(Screen_Layout, TheTitleColumnSitsBelowTheLogosBand)
{
	// ((H - L) / 2 + L) - 3F / 2 - 5, each division truncating.
	EXPECT_EQ(title_column_top(135, 44, 8), 72);
	EXPECT_EQ(title_column_top(135, 45, 9), 90 - 13 - 5);
	EXPECT_EQ(title_column_top(136, 44, 7), 90 - 10 - 5);
}

TEST(Screen_Layout, TheGlowRisesAndFallsOverItsPeriod)
{
	struct Case {
		uint32_t elapsed;
		float want;
	};
	const Case cases[] = {{0, 0.0f}, {375, 0.5f}, {749, 749.0f / 750.0f}, {750, 1.0f}, {1125, 0.5f}, {1500, 0.0f},
		{4000, 0.0f}};
	for (const Case &c : cases) {
		EXPECT_FLOAT_EQ(glow_brightness(c.elapsed, 1500), c.want) << c.elapsed;
	}
}

TEST(Screen_Layout, TheGlowTakesMoreBlurPassesOnBiggerWindows)
{
	struct Case {
		float scale;
		int passes;
	};
	const Case cases[] = {{1.0f, 4}, {2.0f, 4}, {4.004f, 4}, {6.0f, 6}, {8.9f, 8}, {12.0f, 8}, {27.0f, 9}, {30.0f, 10}};
	for (const Case &c : cases) {
		EXPECT_EQ(glow_passes(c.scale), c.passes) << c.scale;
	}
}
