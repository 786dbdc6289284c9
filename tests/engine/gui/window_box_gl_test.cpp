// System message boxes on a screen without a window manager (the tests' plain X server has no
// message system): the box comes up in the game's own window, is read back there and answered.
#include "gui/popup.h"
#include "gui/window_box.h"

#include "core/plinth_state.h"
#include "gui/gfx_seam.h"

#include "support/gl.h"
#include "support/image.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

using namespace zin;

namespace {

constexpr uint32_t panel = 0x1c1e30, caption_bar = 0x3a4078, focused = 0x606cc4, button = 0x30344e;

class Window_Box_GL : public testing::Test {
protected:
	static void SetUpTestSuite()
	{
		image_test::write_engine_font();
		// A 240 x 135 logical screen at scale 4 in a 960 x 540 window.
		ASSERT_TRUE(gl_test::start_video(240, 135, false, 960, 540));
	}
	static void TearDownTestSuite() { gl_test::stop_video(); }

	// The box's frames as drawn, each answered by `respond` (which pushes the player's events).
	struct Watcher {
		std::vector<test_support::Screenshot> frames;
		std::function<void(int frame)> respond;
		test_support::Scoped_Value<std::function<void()>> hook{gui::internal::window_box_drawn, [this] {
			frames.push_back(gl_test::read_window());
			respond(int(frames.size()) - 1);
		}};
	};

	// No answer from the environment: the box must really be shown.
	test_support::Scoped_Env no_answer{"ZIN_POPUP_ANSWER", std::nullopt};

	static gui::Window_Box_Layout layout(const std::string &caption, const std::string &text, bool yes_no)
	{
		gui::Gfx_Seam &g = gui::gfx_seam();
		return gui::lay_out_window_box(plinth::screen_size, g.font_height(), [&g](const std::string &s) { return g.text_width(s); }, caption, text, yes_no);
	}
	// A logical point in window pixels.
	static util::Point<int> on_window(util::Point<float> p)
	{
		return {int(p.x * plinth::scale) + plinth::screen_offset.x, int(p.y * plinth::scale) + plinth::screen_offset.y};
	}
};

// A key pressed and released, as SDL delivers it.
void push_key(SDL_Keycode k)
{
	for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
		SDL_Event e{};
		e.type = type;
		e.key.keysym.sym = k;
		e.key.windowID = SDL_GetWindowID(gui::gfx_seam().window());
		SDL_PushEvent(&e);
	}
}

// The left mouse button pressed and released at a window pixel.
void push_click(util::Point<int> p)
{
	for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
		SDL_Event e{};
		e.type = type;
		e.button.button = SDL_BUTTON_LEFT;
		e.button.x = p.x;
		e.button.y = p.y;
		SDL_PushEvent(&e);
	}
}

TEST_F(Window_Box_GL, TheGamepadNoticeIsShownInTheWindowUntilOKIsPressed)
{
	const std::string caption = "Gamepad Required", text = "This game requires a dual analog stick gamepad.";
	Watcher watcher;
	watcher.respond = [](int frame) {
		if (frame == 2) {
			push_key(SDLK_RETURN);
		}
	};
	EXPECT_EQ(gui::popup(caption, text, gui::OK), 0);
	ASSERT_EQ(watcher.frames.size(), 3u);
	const test_support::Screenshot &shot = watcher.frames.back();
	if (const char *dir = std::getenv("ZIN_TEST_SHOTS")) {
		test_support::write_png(std::filesystem::path(dir) / "window_box_gamepad.png", shot.w, shot.h, shot.rgba);
	}
	ASSERT_EQ(shot.w, 960);
	ASSERT_EQ(shot.h, 540);

	const gui::Window_Box_Layout l = layout(caption, text, false);
	ASSERT_EQ(l.lines.size(), 2u) << "the text is wrapped to the panel";
	const util::Point<int> p0 = on_window(l.panel);
	const util::Point<int> p1 = on_window({l.panel.x + l.panel_size.w, l.panel.y + l.panel_size.h});
	// The window is black around the panel, the panel's body and its caption band are there.
	EXPECT_EQ(shot.other_than(0x000000, 0, 0, shot.w, p0.y - 2), 0);
	EXPECT_EQ(shot.other_than(0x000000, 0, 0, p0.x - 2, shot.h), 0);
	EXPECT_GT(shot.near(panel, p0.x, p0.y, p1.x, p1.y, 2), (p1.x - p0.x) * (p1.y - p0.y) / 3);
	const int band = int(l.caption_bar_height * plinth::scale);
	EXPECT_GT(shot.near(caption_bar, p0.x, p0.y, p1.x, p0.y + band, 2), (p1.x - p0.x) * band / 3);
	// White writing in the caption band, on each text line and in the focused OK button.
	const int line = gui::gfx_seam().font_height() * int(plinth::scale);
	EXPECT_GT(shot.near(0xffffff, p0.x, p0.y, p1.x, p0.y + band, 40), 200);
	for (const util::Point<float> &at : l.line_positions) {
		const util::Point<int> q = on_window(at);
		EXPECT_GT(shot.near(0xffffff, q.x, q.y, p1.x, q.y + line, 40), 200);
	}
	const util::Point<int> b0 = on_window(l.buttons[0]);
	const util::Point<int> b1 = on_window({l.buttons[0].x + l.button_size.w, l.buttons[0].y + l.button_size.h});
	EXPECT_GT(shot.near(focused, b0.x, b0.y, b1.x, b1.y, 2), (b1.x - b0.x) * (b1.y - b0.y) / 3);
	EXPECT_GT(shot.near(0xffffff, b0.x + 8, b0.y + 8, b1.x - 8, b1.y - 8, 40), 50) << "the OK label";
	// The panel stands in the middle of the window.
	EXPECT_NEAR(p0.x, shot.w - p1.x, plinth::scale + 1);
	EXPECT_NEAR(p0.y, shot.h - p1.y, plinth::scale + 1);
}

TEST_F(Window_Box_GL, AQuestionIsAnsweredByItsButtonsKeysAndMouse)
{
	const gui::Window_Box_Layout l = layout("Quit", "Leave the game?", true);
	struct Case {
		const char *what;
		std::function<void()> press;
		int answer;
	} cases[] = {
		{"Return", [] { push_key(SDLK_RETURN); }, 1},
		{"Escape", [] { push_key(SDLK_ESCAPE); }, 0},
		{"Right, Return", [] { push_key(SDLK_RIGHT); push_key(SDLK_RETURN); }, 0},
		{"a click on No", [&] { push_click(on_window({l.buttons[1].x + 4, l.buttons[1].y + 4})); }, 0},
		{"a click on Yes", [&] { push_click(on_window({l.buttons[0].x + 4, l.buttons[0].y + 4})); }, 1},
	};
	for (const Case &c : cases) {
		Watcher watcher;
		watcher.respond = [&](int frame) {
			if (frame == 0) {
				c.press();
			}
		};
		EXPECT_EQ(gui::popup("Quit", "Leave the game?", gui::YESNO), c.answer) << c.what;
		ASSERT_FALSE(watcher.frames.empty()) << c.what;
		const test_support::Screenshot &shot = watcher.frames.front();
		// Yes is focused first, No beside it.
		const util::Point<int> yes = on_window({l.buttons[0].x + 2, l.buttons[0].y + 2});
		const util::Point<int> no = on_window({l.buttons[1].x + 2, l.buttons[1].y + 2});
		EXPECT_EQ(shot.at(yes.x, yes.y), focused) << c.what;
		EXPECT_EQ(shot.at(no.x, no.y), button) << c.what;
	}
}

TEST_F(Window_Box_GL, ClosingTheWindowAnswersNoAndReachesTheGame)
{
	Watcher watcher;
	watcher.respond = [](int) {
		SDL_Event e{};
		e.type = SDL_QUIT;
		SDL_PushEvent(&e);
	};
	EXPECT_EQ(gui::popup("Quit", "Leave the game?", gui::YESNO), 0);
	SDL_Event e{};
	bool quit = false;
	// The game's next pass: SDL ends one pass of polling at the mark it left in the queue when the
	// box stopped polling, before the events pushed after it.
	for (int pass = 0; pass < 2; pass++) {
		while (SDL_PollEvent(&e)) {
			quit = quit || e.type == SDL_QUIT;
		}
	}
	EXPECT_TRUE(quit);
}

TEST_F(Window_Box_GL, TheAnswerVariableStillAnswersWithoutShowingAnything)
{
	test_support::Scoped_Env answer{"ZIN_POPUP_ANSWER", "1"};
	Watcher watcher;
	watcher.respond = [](int) { push_key(SDLK_ESCAPE); };
	EXPECT_EQ(gui::popup("Quit", "Leave the game?", gui::YESNO), 1);
	EXPECT_TRUE(watcher.frames.empty());
}

} // namespace
