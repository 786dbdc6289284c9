// The message box drawn in the game's own window, for platforms where the system's box can't be
// shown (no window manager, no message system): the same caption, text and buttons on the cleared
// window, answered with the keyboard, the mouse or a game controller.
#pragma once

#include "core/geometry.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace zin::gui {

// Where each part of the box goes on a logical screen, in logical pixels.
struct Window_Box_Layout {
	util::Point<float> panel;
	util::Size<float> panel_size;
	float caption_bar_height = 0; // the caption's band along the panel's top
	util::Point<float> caption;   // the caption's top-left corner
	std::vector<std::string> lines; // the text wrapped to the panel
	std::vector<util::Point<float>> line_positions;
	// Left to right: Yes then No, or OK alone.
	std::vector<std::string> labels;
	std::vector<util::Point<float>> buttons;
	util::Size<float> button_size;
};

// Lays the box out in the middle of `screen` with a font of `line_height` whose line widths
// `width` measures: the text is wrapped at spaces (and broken at new lines) to at most four
// fifths of the screen's width, the panel is as wide as its widest line, caption or button row
// needs, and the buttons sit centred under the text. A word wider than the panel stands alone on
// its line.
Window_Box_Layout lay_out_window_box(util::Size<int> screen, int line_height, const std::function<int(const std::string &)> &width,
	const std::string &caption, const std::string &text, bool yes_no);

// One box's focus and answer. Yes answers 1 and No 0; OK answers 0.
class Window_Box {
public:
	explicit Window_Box(bool yes_no);

	// The answer `event` gives, or -1 while the box stays. A key, pad button or mouse button acts
	// when it is released after the box saw it pressed, so the game never hears half a press:
	// Return, Space and the controller's A press the focused button, Escape and B answer No (or
	// OK), a mouse button presses the button it is released over. Left, Right and Tab (and the
	// pad's left and right) move the focus as they go down. `layout` places the buttons for the
	// mouse, in logical pixels: a window pixel p is logical (p - offset) / scale.
	int answer(const SDL_Event &event, const Window_Box_Layout &layout, util::Point<int> offset, float scale);
	// The button the focus is on, counted from the left.
	int focus() const { return focused; }
	// Draws the box through the GUI module's drawing seam, in the current projection.
	void draw(const Window_Box_Layout &layout, const std::string &caption) const;

private:
	int value_of(int button) const;

	// Keys as their SDL codes; pad and mouse buttons offset past every key code.
	static constexpr int64_t pad_key = int64_t(1) << 32, mouse_key = int64_t(2) << 32;

	bool yes_no;
	int focused = 0;
	// What went down while the box was up and has not come up again.
	std::set<int64_t> held;
};

// Shows the box in the game window, on the logical screen, and waits for its answer; the window's close request answers as Escape does and is passed on to the game
// afterwards, as are window and device events. Answers -1 when there is no window, or no font
// to write the box's words with.
int show_window_box(const std::string &caption, const std::string &text, bool yes_no);

namespace internal {

// Called with every frame of the in-window box once drawn, before it is presented (tests read
// the box back and answer it from here). Empty by default.
extern std::function<void()> window_box_drawn;

} // namespace internal

} // namespace zin::gui
