// The title and the save-slot screen in the real program, played with the keyboard and the mouse
// as a player would: the title's picture (walls, logo, buttons with the focus arrow, notice line)
// checked pixel by pixel; the focus moving through the button column; a new game chosen through
// the save-slot screen's difficulty and battle-mode questions, beginning in the yard, where the
// lead walks two tiles; the back key on the title ending the program. Screenshots are kept under screenshots/.
// gtest before the X headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include "games/rpg/bramblet_program.h"

#include <X11/keysym.h>

using namespace test_support;
using namespace bramblet_test;

namespace {

constexpr uint32_t forest = 0x25603e; // palette 7, the walls' thicket
constexpr uint32_t silver = 0xb0b0c8; // palette 37, the notice line

class Title_Program : public bramblet_test::Bramblet_Program_Test {
protected:
	// In lock step, as the menus' tests are (menu_program.h).
	Title_Program() { lockstep = true; }
	// Transitions ignore input: let the one that brought the picture end.
	void settle() { pause_ms(600); }

	// The middle rows of the button column's captions: start, options, quit (window pixels).
	static constexpr int row_y[3] = {300, 332, 364};
	// Pixels of the focus arrow beside a caption.
	static int arrow_in_row(const Screenshot &s, int row)
	{
		return s.other_than(night, 372, row_y[row] - 8, 414, row_y[row] + 8);
	}
};

} // namespace

TEST_F(Title_Program, TheTitleShowsWallsLogoButtonsAndNoticeWithAVisibleFocus)
{
	launch(1);
	const Screenshot title = wait_for_picture("title", title_shown);
	ASSERT_EQ(title.w, 240 * scale);
	ASSERT_EQ(title.h, 135 * scale);

	// The night sky between the walls.
	EXPECT_GT(title.near(night, 200, 200, 760, 280), (560 * 80) * 9 / 10);
	// A bramble wall down each edge, as tall as the screen.
	for (int x0 : {0, 960 - 32 * scale}) {
		EXPECT_GT(title.near(forest, x0, 0, x0 + 32 * scale, 540, 16), 2000) << "wall at x " << x0;
		EXPECT_GT(title.other_than(night, x0, 500, x0 + 32 * scale, 540), 1000) << "wall reaches the bottom at x " << x0;
	}
	// The logo in the upper middle, with its dark drop shadow beside it.
	EXPECT_GT(title.near(logo_gold, 240, 40, 720, 200, 30), 3000);
	// The three captions in the column below it; the notice line at the bottom.
	EXPECT_GT(title.near(cream, 420, 280, 560, 390, 20), 300);
	EXPECT_GT(title.near(silver, 150, 490, 810, 532, 20), 500);
	EXPECT_EQ(title.near(silver, 150, 440, 810, 480, 20), 0) << "nothing between the buttons and the notice";

	// The arrow marks the focused button; Down moves it to the options, then to quit, and the
	// column wraps back to start.
	EXPECT_GT(arrow_in_row(title, 0), 20);
	EXPECT_EQ(arrow_in_row(title, 2), 0);
	settle();
	window.key(XK_Down);
	const Screenshot options_focused = wait_for_picture("title_options_focused", [](const Screenshot &s) {
		return arrow_in_row(s, 1) > 20;
	});
	EXPECT_EQ(arrow_in_row(options_focused, 0), 0);
	window.key(XK_Down);
	const Screenshot quit_focused = wait_for_picture("title_quit_focused", [](const Screenshot &s) {
		return arrow_in_row(s, 2) > 20;
	});
	EXPECT_EQ(arrow_in_row(quit_focused, 0), 0);
	EXPECT_EQ(arrow_in_row(quit_focused, 1), 0);
	window.key(XK_Down);
	wait_for_picture("title_wrapped", [](const Screenshot &s) { return arrow_in_row(s, 0) > 20; });

	// The back key on the title ends the game.
	window.key(XK_Escape);
	EXPECT_EQ(exit_status(), 0) << errors();
	EXPECT_EQ(errors().find("(ERROR)"), std::string::npos) << errors();
}

TEST_F(Title_Program, ANewGameIsChosenThroughTheSaveSlotsAndBeginsInTheYardWhereTheLeadWalks)
{
	launch(1);
	const Screenshot title = wait_for_picture("new_game_title", title_shown);
	settle();

	// A click on "Start" opens the save slots: the framed night screen with its heading and three
	// empty slots, the first one focused.
	window.click(440, row_y[0]);
	const Screenshot slots = wait_for_picture("save_slots", [](const Screenshot &s) {
		return s.near(logo_gold, 240, 40, 720, 200, 30) == 0 && s.near(night, 300, 0, 660, 540) > 50000;
	});
	settle();
	const Screenshot steady = wait_for_picture("save_slots", [](const Screenshot &) { return true; });
	EXPECT_GT(steady.other_than(night, 300, 16, 660, 52), 400) << "the heading";
	EXPECT_GT(steady.other_than(night, 120, 120, 840, 480), 20000) << "the three slot rows";
	EXPECT_GT(steady.other_than(night, 0, 400, 120, 540), 2000) << "the gem corners";
	EXPECT_GT(steady.other_than(night, 840, 400, 960, 540), 2000) << "the gem corners";

	// The empty first slot asks the difficulty over the dimmed screen; "Normal", then strict
	// button timing.
	window.key(XK_Return);
	const Screenshot difficulty = wait_for_picture("difficulty_question", [&](const Screenshot &s) {
		return s.near(dimmed_night, 0, 0, 960, 540, 2) > 200000;
	});
	EXPECT_GT(difficulty.other_than(dimmed_night, 300, 150, 660, 390), 50000) << "the question's window";
	settle();
	window.key(XK_Down);
	window.key(XK_Return);
	pause_ms(300);
	wait_for_picture("battle_mode_question", [](const Screenshot &) { return true; });
	settle();
	window.key(XK_Down);
	window.key(XK_Return);

	// The new game begins in the yard: the screens close and the map shows around the lead, who
	// throws Jellybean's stick in the opening scene; read to its end, Pleasant stands by the well.
	const Screenshot opening = wait_for_picture("new_game_yard", [](const Screenshot &s) {
		return !title_shown(s) && s.near(night, 0, 0, 960, 540, 8) < 5000 &&
			s.near(dimmed_night, 0, 0, 960, 540, 2) < 5000;
	});
	EXPECT_LT(opening.dominant().second, 0.8) << "the yard is more than one colour";
	read_the_opening([&] { window.key(XK_Return); });
	settle();
	const Screenshot yard = wait_for_picture("new_game_after_opening", [](const Screenshot &) { return true; });
	const Box start_tile = yard_start;
	const Box two_east = yard_two_east;

	// Two steps east: the lead leaves its tile and stands two tiles on.
	window.key(XK_Right);
	pause_ms(500);
	window.key(XK_Right);
	pause_ms(500);
	const Screenshot walked = wait_for_picture("new_game_walked", [&](const Screenshot &s) {
		return differing(s, yard, two_east) > 100 && differing(s, yard, start_tile) > 100;
	});
	EXPECT_LT(differing(walked, yard, tile_box(4 * 16, 2 * 16)), 10) << "the map stays where it was";

	window.close();
	EXPECT_EQ(exit_status(), 0) << errors();
	EXPECT_EQ(errors().find("(ERROR)"), std::string::npos) << errors();
	const std::string settings = read_file(user_folder() / "config.json");
	EXPECT_NE(settings.find("\"easy_combos\": false"), std::string::npos) << settings;
}
