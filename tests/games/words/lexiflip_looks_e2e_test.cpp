// How the real Lexiflip reads to a player, from screenshots of its window: a refused slot and a
// refused skip leave the picture as it was, the Skip button looks the same once no skip is left,
// the smileys peek from behind the buttons without covering a label, the choice screen's heading
// fits both ways it is opened (to play, for the tables), and the high-score table's frame runs
// between its mode line and its rows. Screenshots are kept under screenshots/.
// gtest before the X headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include "lexiflip_program.h"
#include "support/png.h"
#include "support/screenshot.h"
#include "support/test_env.h"

#include <filesystem>

using namespace lexiflip_test;
using namespace test_support;

namespace {

class Lexiflip_Looks : public testing::Test {
protected:
	void SetUp() override
	{
		dpy = XOpenDisplay(nullptr);
		ASSERT_NE(dpy, nullptr);
		XSetErrorHandler(ignore_x_error);
		std::filesystem::create_directories(home.path() / "Lexiflip");
		game = std::make_unique<Game_Process>(LEXIFLIP_DIR, LEXIFLIP_EXE, (home.path() / "stderr.txt").string());
		window = std::make_unique<Window_Driver>(dpy);
		ASSERT_TRUE(window->find("Lexiflip", *game, 0, 20)) << "the window never appeared";
		pause_ms(1500);
	}
	void TearDown() override
	{
		if (game) {
			window->close();
			EXPECT_EQ(game->wait_for_exit(20), 0);
		}
		game.reset();
		if (dpy) {
			XCloseDisplay(dpy);
		}
	}
	// From the title, the button at (x, y) and then Local on the choice screen, each past its fade.
	void to_local(int x, int y)
	{
		window->click(x, y);
		pause_ms(1400);
		window->click(167, 293);
		pause_ms(1400);
	}
	// The window's picture, kept as `name`.png.
	Screenshot shoot(const std::string &name)
	{
		Screenshot s;
		s.rgba = window->screenshot(s.w, s.h);
		std::filesystem::create_directories(SCREENSHOT_DIR);
		if (!s.empty()) {
			write_png(std::filesystem::path(SCREENSHOT_DIR) / (name + ".png"), s.w, s.h, s.rgba);
		}
		return s;
	}

	Temp_Dir home;
	Scoped_Env config{"XDG_CONFIG_HOME", home.str()};
	Display *dpy = nullptr;
	std::unique_ptr<Game_Process> game;
	std::unique_ptr<Window_Driver> window;
};

// Pixels of a smiley's face (its yellow under the fixed smileys' grey tint) on a button's face:
// its rectangle less the rounded corners, through which the screen behind shows.
int smiley_in(const Screenshot &s, int x, int y, int w, int h)
{
	return s.near(0xc8a51f, x + 6, y + 6, x + w - 6, y + h - 6, 30);
}

// The runs of rows [y0, y1) holding more than `min` pixels near `colour` between x0 and x1.
std::vector<std::pair<int, int>> ink_rows(const Screenshot &s, uint32_t colour, int tolerance, int x0, int x1, int y0, int y1, int min = 2)
{
	std::vector<std::pair<int, int>> runs;
	for (int y = y0; y < y1; y++) {
		if (s.near(colour, x0, y, x1, y + 1, tolerance) <= min) {
			continue;
		}
		if (!runs.empty() && runs.back().second == y) {
			runs.back().second = y + 1;
		}
		else {
			runs.emplace_back(y, y + 1);
		}
	}
	return runs;
}

constexpr uint32_t heading_yellow = 0xffd800;
constexpr uint32_t skip_orange = 0xc87828;
constexpr uint32_t frame_yellow = 0xc1ad0d; // the table's frame over its teal

} // namespace

TEST_F(Lexiflip_Looks, TheSmileysPeekFromBehindTheButtonsAndTheChoiceAsksWhatFitsBothWays)
{
	Window_Driver &w = *window;
	struct Place {
		const char *name;
		int x, y, w, h;
	};
	const Screenshot title = shoot("looks_title");
	for (const Place &b : {Place{"play", 128, 254, 77, 46}, Place{"help", 128, 304, 79, 46}, Place{"options", 124, 362, 84, 48},
			 Place{"scores", 109, 415, 117, 48}}) {
		EXPECT_EQ(smiley_in(title, b.x, b.y, b.w, b.h), 0) << b.name;
	}
	// The smileys are there, beside the buttons.
	EXPECT_GT(smiley_in(title, 0, 240, 320, 480), 3000);

	w.click(166, 440); // scores
	pause_ms(1400);
	const Screenshot for_scores = shoot("looks_choice_for_scores");
	w.click(168, 431); // back
	pause_ms(1400);
	w.click(166, 277); // play
	pause_ms(1400);
	const Screenshot to_play = shoot("looks_choice_to_play");
	for (const Screenshot *s : {&for_scores, &to_play}) {
		for (const Place &b : {Place{"local", 125, 268, 85, 50}, Place{"internet", 103, 330, 127, 54}, Place{"back", 132, 408, 73, 45}}) {
			EXPECT_EQ(smiley_in(*s, b.x, b.y, b.w, b.h), 0) << b.name;
		}
		// Opened to play or for the tables, the heading asks which of the two, on two lines.
		EXPECT_EQ(ink_rows(*s, heading_yellow, 30, 20, 300, 80, 230).size(), 2u);
	}
	w.click(168, 431); // back
	pause_ms(1400);
	w.click(166, 386); // options
	pause_ms(1400);
	const Screenshot options = shoot("looks_options");
	EXPECT_EQ(smiley_in(options, 132, 408, 72, 40), 0) << "back";
	// "Sound" stands clear of the smileys, above its two buttons.
	EXPECT_EQ(smiley_in(options, 120, 255, 80, 35), 0);
	EXPECT_GT(options.near(0xffffff, 120, 255, 200, 290, 20), 100);
	w.click(168, 428); // back
	pause_ms(1400);
}

TEST_F(Lexiflip_Looks, ARefusedSlotOrSkipLeavesThePictureAsItWasAndSkipLooksTheSameToTheLast)
{
	Window_Driver &w = *window;
	to_local(166, 277); // play
	// The Skip button, and the skips-left counter on it.
	constexpr int skip_x0 = 116, skip_y0 = 388, skip_x1 = 205, skip_y1 = 444;
	constexpr int count_x0 = 173, count_y0 = 403, count_x1 = 200, count_y1 = 425;
	auto skip_but_count = [&](const Screenshot &a, const Screenshot &b) {
		return a.differing(b, skip_x0, skip_y0, skip_x1, skip_y1) - a.differing(b, count_x0, count_y0, count_x1, count_y1);
	};
	// The picture once the last click is taken in and drawn.
	auto shoot_settled = [&](const std::string &name) {
		pause_ms(300);
		return shoot(name);
	};
	const Screenshot fresh = shoot("looks_game");
	ASSERT_FALSE(fresh.empty());
	EXPECT_GT(fresh.near(skip_orange, skip_x0, skip_y0, skip_x1, skip_y1, 20), 1500);

	// The left column fills top down: slot 2 before slot 0 is refused, and only the error sound
	// says so.
	click_slot(w, 2);
	const Screenshot refused = shoot_settled("looks_refused_slot");
	EXPECT_EQ(refused.differing(fresh, 0, 0, fresh.w, fresh.h), 0);

	// Four skips before any letter is placed: the counter goes down and the button stays as it
	// was; a fifth is refused, the picture unchanged.
	for (int i = 0; i < 4; i++) {
		w.click(160, 416);
	}
	const Screenshot spent = shoot_settled("looks_no_skip_left");
	EXPECT_GT(spent.differing(fresh, count_x0, count_y0, count_x1, count_y1), 0) << "the counter went down";
	EXPECT_EQ(skip_but_count(spent, fresh), 0);
	w.click(160, 416);
	EXPECT_EQ(shoot_settled("looks_refused_skip").differing(spent, 0, 0, spent.w, spent.h), 0);
	// A placed letter earns a skip back; the button still looks the same.
	click_slot(w, 0);
	EXPECT_EQ(skip_but_count(shoot_settled("looks_skip_earned"), fresh), 0);
	for (int slot : {2, 4, 5, 6, 1, 3}) {
		click_slot(w, slot);
	}
	pause_ms(1600);
	shoot("looks_your_score");
}

TEST_F(Lexiflip_Looks, TheTablesModeLineStandsAboveItsFrameAndTheRowsBelowIt)
{
	Window_Driver &w = *window;
	to_local(166, 440); // scores
	const Screenshot table = shoot("looks_local_scores");
	// Across the middle, above the first row: the mode line's orange, the frame's yellow, the
	// first row's white, in that order from the top, none touching.
	const auto orange = ink_rows(table, 0xffa500, 25, 100, 220, 100, 170);
	const auto frame = ink_rows(table, frame_yellow, 30, 60, 260, 100, 170, 100);
	// (Below the swaying heading's reach there.)
	const auto white = ink_rows(table, 0xffffff, 10, 60, 200, 135, 170);
	ASSERT_FALSE(orange.empty());
	ASSERT_EQ(frame.size(), 1u);
	ASSERT_FALSE(white.empty());
	EXPECT_LT(orange.back().second, frame.front().first);
	EXPECT_LT(frame.front().second, white.front().first);
	w.click(168, 431); // back
	pause_ms(1400);
}
