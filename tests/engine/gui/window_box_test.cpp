// The in-window message box without a window: where its parts go, and what each event answers.
#include "gui/window_box.h"

#include "gui_fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zin::gui::lay_out_window_box;
using zin::gui::Window_Box;
using zin::gui::Window_Box_Layout;
using zin::util::Point;
using zin::util::Size;

// Every byte 6 pixels wide, as the recording seam's font.
int width_of(const std::string &s)
{
	return int(s.size()) * 6;
}

// Tests the whole rectangle and not just its corner; one that touches the panel's edge still
// counts as inside.
bool within(Point<float> p, Size<float> s, const Window_Box_Layout &l)
{
	return p.x >= l.panel.x && p.y >= l.panel.y && p.x + s.w <= l.panel.x + l.panel_size.w && p.y + s.h <= l.panel.y + l.panel_size.h;
}

TEST(Window_Box, LaysTheTextOutInsideACentredPanelWithTheButtonsUnderIt)
{
	// A line may take four fifths of the screen's width less 5 pixels on either side. On 240
	// pixels "This game requires a dual" takes 25 * 6 = 150, but with " analog" it would be 192,
	// over the 182 allowed, so it breaks there. On 1280 the whole text needs 282 and stays on one
	// line.
	struct Case {
		Size<int> screen;
		std::string text;
		bool yes_no;
		std::vector<std::string> lines;
	} cases[] = {
		{{240, 135}, "Short.", false, {"Short."}},
		// 192 - 2 x 5 = 182 pixels a line: 30 characters.
		{{240, 135}, "This game requires a dual analog stick gamepad.", false, {"This game requires a dual", "analog stick gamepad."}},
		{{240, 135}, "One\nTwo words", true, {"One", "Two words"}},
		{{1280, 720}, "This game requires a dual analog stick gamepad.", true, {"This game requires a dual analog stick gamepad."}},
		// A word longer than a line stands alone.
		{{100, 100}, "a verylongwordthatcannotfit b", false, {"a", "verylongwordthatcannotfit", "b"}},
	};
	for (const Case &c : cases) {
		const Window_Box_Layout l = lay_out_window_box(c.screen, 10, width_of, "Caption", c.text, c.yes_no);
		const std::string what = c.text;
		EXPECT_EQ(l.lines, c.lines) << what;
		// The loop below indexes the positions by the expected lines, so a differing count has to
		// end the test here.
		ASSERT_EQ(l.line_positions.size(), c.lines.size()) << what;
		// Centred to the pixel.
		EXPECT_NEAR(l.panel.x * 2 + l.panel_size.w, c.screen.w, 1.0f) << what;
		// Twice the left or top edge plus the size equals the screen when the margins match. An
		// odd remainder cannot be split into whole pixels, which accounts for the tolerance of 1.
		EXPECT_NEAR(l.panel.y * 2 + l.panel_size.h, c.screen.h, 1.0f) << what;
		EXPECT_TRUE(within(l.caption, Size<float>(width_of("Caption"), 10), l)) << what;
		EXPECT_LE(l.caption.y + 10, l.panel.y + l.caption_bar_height) << what;
		// Holds the bottom of whatever was checked last: first the caption bar, then each line in
		// turn. After the loop it is the bottom of the last line, which the buttons must not rise
		// above.
		float below = l.panel.y + l.caption_bar_height;
		for (size_t i = 0; i < c.lines.size(); i++) {
			// A single word wider than the panel cannot lie inside it: the 25 letters of the long
			// word take 150 pixels, while four fifths of 100 is 80. Such a line is checked only
			// for its height on the screen.
			if (c.lines[i].size() * 6 <= size_t(c.screen.w * 4 / 5)) {
				EXPECT_TRUE(within(l.line_positions[i], Size<float>(width_of(c.lines[i]), 10), l)) << what << " " << i;
			}
			EXPECT_GE(l.line_positions[i].y, below) << what << " " << i;
			below = l.line_positions[i].y + 10;
		}
		EXPECT_EQ(l.labels, c.yes_no ? std::vector<std::string>({"Yes", "No"}) : std::vector<std::string>({"OK"})) << what;
		ASSERT_EQ(l.buttons.size(), l.labels.size()) << what;
		for (const Point<float> &b : l.buttons) {
			EXPECT_GE(b.y, below) << what;
			EXPECT_TRUE(within(b, l.button_size, l)) << what;
		}
		if (l.buttons.size() == 2) {
			// Strictly greater, so the two buttons may not even touch; the next check asks for
			// equal margins left of Yes and right of No.
			EXPECT_GT(l.buttons[1].x, l.buttons[0].x + l.button_size.w) << what;
			EXPECT_NEAR(l.buttons[0].x - l.panel.x, l.panel.x + l.panel_size.w - (l.buttons[1].x + l.button_size.w), 1.0f) << what;
		}
		else {
			EXPECT_NEAR(l.buttons[0].x - l.panel.x, l.panel.x + l.panel_size.w - (l.buttons[0].x + l.button_size.w), 1.0f) << what;
		}
	}
}

using Events = std::vector<SDL_Event>;

SDL_Event key_event(Uint32 type, SDL_Keycode k)
{
	SDL_Event e{};
	e.type = type;
	e.key.keysym.sym = k;
	return e;
}

// A key pressed and released.
Events key(SDL_Keycode k)
{
	return {key_event(SDL_KEYDOWN, k), key_event(SDL_KEYUP, k)};
}

// Builds the press and the release together, as the box answers on the release of a button it has
// seen pressed.
Events pad(Uint8 button)
{
	Events events(2);
	events[0].type = SDL_CONTROLLERBUTTONDOWN;
	events[1].type = SDL_CONTROLLERBUTTONUP;
	for (SDL_Event &e : events) {
		e.cbutton.button = button;
	}
	return events;
}

// The left mouse button pressed and released at a window pixel.
Events click_at(int x, int y)
{
	Events events(2);
	events[0].type = SDL_MOUSEBUTTONDOWN;
	events[1].type = SDL_MOUSEBUTTONUP;
	for (SDL_Event &e : events) {
		e.button.button = SDL_BUTTON_LEFT;
		e.button.x = x;
		e.button.y = y;
	}
	return events;
}

// Joins the parts in order into one sequence, so that a case can move the focus first and answer
// afterwards.
Events then(std::initializer_list<Events> parts)
{
	Events all;
	for (const Events &part : parts) {
		all.insert(all.end(), part.begin(), part.end());
	}
	return all;
}

TEST(Window_Box, AnswersTheKeyboardTheControllerAndTheMouse)
{
	const Window_Box_Layout yes_no = lay_out_window_box({240, 135}, 10, width_of, "Quit?", "Really?", true);
	const Window_Box_Layout ok = lay_out_window_box({240, 135}, 10, width_of, "Note", "Done.", false);
	// Window pixels of a button's middle at scale 4 with the picture 8 pixels down.
	auto middle = [](const Window_Box_Layout &l, int i) {
		// Turns the logical middle into window pixels: times 4, then 8 down. The offset {0, 8} and
		// scale 4 passed to answer() below have to match, or the clicks would land beside the
		// buttons.
		return click_at(int((l.buttons[i].x + l.button_size.w / 2) * 4), int((l.buttons[i].y + l.button_size.h / 2) * 4 + 8));
	};
	// Doubled keys tell stopping from wrapping. Two presses of Right must stay on No and answer 0,
	// where wrapping would return to Yes and answer 1; two of Tab must come back to Yes. An OK box
	// has the single answer 0, whichever way it is closed.
	struct Case {
		const char *what;
		bool yes_no;
		Events events;
		int answer; // of the last event; the earlier ones answer -1
	} cases[] = {
		{"Return on Yes", true, key(SDLK_RETURN), 1},
		{"Space on Yes", true, key(SDLK_SPACE), 1},
		{"Escape", true, key(SDLK_ESCAPE), 0},
		{"Right then Return", true, then({key(SDLK_RIGHT), key(SDLK_RETURN)}), 0},
		{"Right, Left, Return", true, then({key(SDLK_RIGHT), key(SDLK_LEFT), key(SDLK_RETURN)}), 1},
		{"Right stops at No", true, then({key(SDLK_RIGHT), key(SDLK_RIGHT), key(SDLK_KP_ENTER)}), 0},
		{"Tab goes round", true, then({key(SDLK_TAB), key(SDLK_TAB), key(SDLK_RETURN)}), 1},
		{"other keys wait", true, then({key(SDLK_a), key(SDLK_RETURN)}), 1},
		// A key pressed before the box came up does nothing when it is let go.
		{"a release alone", true, then({{key_event(SDL_KEYUP, SDLK_RETURN)}, key(SDLK_ESCAPE)}), 0},
		{"pad A", true, pad(SDL_CONTROLLER_BUTTON_A), 1},
		{"pad B", true, pad(SDL_CONTROLLER_BUTTON_B), 0},
		{"pad right then A", true, then({pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), pad(SDL_CONTROLLER_BUTTON_A)}), 0},
		{"mouse on Yes", true, middle(yes_no, 0), 1},
		{"mouse on No", true, middle(yes_no, 1), 0},
		{"mouse beside the buttons", true, then({click_at(2, 2), key(SDLK_RETURN)}), 1},
		{"OK by Return", false, key(SDLK_RETURN), 0},
		{"OK by Escape", false, key(SDLK_ESCAPE), 0},
		{"OK by mouse", false, middle(ok, 0), 0},
		{"OK waits for a press", false, then({key(SDLK_RIGHT), click_at(1, 1), key(SDLK_RETURN)}), 0},
	};
	for (const Case &c : cases) {
		// A new box for each case, since the focus and the keys held down are remembered from one
		// event to the next.
		Window_Box box(c.yes_no);
		const Window_Box_Layout &l = c.yes_no ? yes_no : ok;
		for (size_t i = 0; i < c.events.size(); i++) {
			// Only the last event may answer. For a plain Return the press must give -1 and the
			// release the answer, so a box that closed on the press would fail at event 0.
			const int expected = i + 1 == c.events.size() ? c.answer : -1;
			EXPECT_EQ(box.answer(c.events[i], l, {0, 8}, 4.0f), expected) << c.what << " event " << i;
		}
	}
}

TEST(Window_Box, DrawsThePanelTheCaptionTheTextAndTheButtons)
{
	gui_test::Recording_Seam seam;
	// The seam must measure text as width_of does, and the layout is given a font height of 8 to
	// suit the seam; otherwise the centred labels would be expected in other places than they are
	// drawn.
	seam.char_width = 6;
	const Window_Box_Layout l = lay_out_window_box({240, 135}, 8, width_of, "Note", "Done.", true);
	Window_Box box(true);
	box.draw(l, "Note");
	const std::vector<std::string> calls = seam.take();
	// Looks for a call anywhere in the record, so the order of drawing is left open.
	auto has = [&](const std::string &call) { return std::find(calls.begin(), calls.end(), call) != calls.end(); };
	auto at = [](const std::string &text, Point<float> p) { return "text " + text + " @" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); };
	EXPECT_TRUE(has(at("Note", l.caption)));
	EXPECT_TRUE(has(at("Done.", l.line_positions[0])));
	// The recorded fill names only the red part of the colour, 28 for the panel, followed by
	// position and size.
	EXPECT_TRUE(has("fill 28 " + std::to_string(int(l.panel.x)) + "," + std::to_string(int(l.panel.y)) + " " +
		std::to_string(int(l.panel_size.w)) + "x" + std::to_string(int(l.panel_size.h))));
	// The labels are centred in their buttons.
	for (size_t i = 0; i < 2; i++) {
		// Rounding down keeps the text on whole pixels: 17 spare pixels around a label, for
		// instance, put it 8 from the button's edge and not 8.5.
		const float x = l.buttons[i].x + std::floor((l.button_size.w - width_of(l.labels[i])) / 2);
		const float y = l.buttons[i].y + std::floor((l.button_size.h - 8) / 2);
		EXPECT_TRUE(has(at(l.labels[i], {x, y}))) << l.labels[i];
	}
}

// A seam with a window but no font: the box would have no words to show.
class Fontless_Window : public gui_test::Recording_Seam {
public:
	int font_height() override { return 0; }
	// Not a real window, only a pointer that is not null, so that the missing font is the one
	// reason left to show nothing. It must never reach SDL, so the font has to be checked before
	// the window is used.
	SDL_Window *window() override { return reinterpret_cast<SDL_Window *>(this); }
};

TEST(Window_Box, WithoutAFontNothingIsShownAndTheBoxAnswersAsUnshown)
{
	Fontless_Window seam;
	// The -1 tells the caller that no box was shown, which sets it apart from the answers 0 and 1;
	// the empty record confirms that nothing was drawn before giving up.
	EXPECT_EQ(zin::gui::show_window_box("Fatal Error", "Font not found! Aborting.", false), -1);
	EXPECT_EQ(seam.take(), std::vector<std::string>{});
}

} // namespace
