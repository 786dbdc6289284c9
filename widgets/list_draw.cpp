// Drawing the list: rows with their colours, every second row's fill, the selection cursor, the
// sideways slide of an over-long selected row, tips and the blinking scroll arrows.
#include "widgets/list.h"

#include "content/font.h"
#include "plinth/plinth.h"
#include "gfx/draw_state.h"
#include "gfx/image.h"
#include "gfx/nine_patch.h"
#include "gfx/primitives.h"
#include "gfx/projection.h"
#include "widgets/colours.h"
#include "widgets/drawing.h"
#include "widgets/widget_config.h"

#include <glm/glm.hpp>

#include <cmath>

namespace {

// Alpha counts as a channel here, so an opaque black shadow {0, 0, 0, 255} is still drawn; only a
// colour with all four channels at zero means no shadow.
bool any_channel(SDL_Color c)
{
	return c.r != 0 || c.g != 0 || c.b != 0 || c.a != 0;
}

// The logical x where the current matrices put the point (0, 0): a screen sliding in carries
// its clip rectangles along.
int logical_origin_x()
{
	glm::mat4 modelview, proj;
	zin::gfx::get_matrices(modelview, proj);
	const glm::vec4 p = proj * modelview * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
	const float ndc_x = p.w != 0.0f ? p.x / p.w : p.x;
	// Maps the -1 to 1 range of the projected x onto the window: -1 gives 0 and 0 gives half the
	// width. The screen offset and scale are then taken out, which leaves the logical units that
	// the row positions use.
	const float window_x = float(zin::plinth::real_screen_size.w) * (ndc_x * 0.5f + 0.5f);
	const float scale = zin::plinth::scale != 0.0f ? zin::plinth::scale : 1.0f;
	return int((window_x - float(zin::plinth::screen_offset.x)) / scale);
}

} // namespace

namespace widgets {

int row_slide(int overhang, uint32_t since_selected)
{
	// With an overhang of 10, steps is 12 and the cycle lasts 2600 ms: 0 until 999, then one pixel
	// more every 50 ms (e = 1500 gives -10), and -12 from 1600 to the end. The modulo restarts the
	// cycle.
	const int steps = overhang + 2;
	const uint32_t period = uint32_t(steps) * 50 + 2000;
	const uint32_t e = since_selected % period;
	if (e < 1000) {
		return 0;
	}
	if (e > uint32_t(steps) * 50 + 999) {
		return -(overhang + 2);
	}
	return -int(uint32_t(steps) * (e - 1000) / (uint32_t(steps) * 50));
}

} // namespace widgets

SDL_Color Widget_List::row_colour(int row, SDL_Color colour1, SDL_Color colour2)
{
	// Only the selected row of a list in the top screen uses the second colour; a list under
	// another screen shows its selection in plain `colour1`.
	return row == selected && is_in_top_screen() ? selected_colour(colour1, colour2) : colour1;
}

int Widget_List::press_offset(int row) const
{
	// A pointer press shifts the row only while the pointer is still on it, so dragging off lifts
	// the row again. `held_row` does the same for a press without the pointer.
	return row == selected && ((mouse_down && touch_row == row) || held_row == row) ? 1 : 0;
}

void Widget_List::draw()
{
	const int n = int(items.size());
	const int vr = visible_rows();
	const int fh = widgets::font_height();
	zin::gfx::Font *font = widgets::font();
	const bool focussed = is_focussed();
	const bool cursor_shown = focussed && top_screen_is_settled();
	// `top` is stored unchecked, so the loop clamps it for reading rows, while `k` still counts
	// from the real `top`. With `top` at -2, row 0 is drawn two row heights down.
	for (int r = std::max(top, 0); r < n && r < top + vr; r++) {
		const int k = r - top;
		SDL_Color c1 = normal_text_colour1, c2 = normal_text_colour2, shadow = text_shadow_colour;
		if (is_disabled(r)) {
			c1 = disabled_text_colour1;
			c2 = disabled_text_colour2;
			shadow = disabled_text_shadow_colour;
		}
		else if (is_highlighted(r)) {
			c1 = highlight_text_colour1;
			c2 = highlight_text_colour2;
		}
		// Centres the font line in its row: with `row_h` 12 and a font height of 8, the first text
		// top is y + 2 and the fourth is y + 38.
		const int ty = y + row_h / 2 - fh / 2 + k * row_h;
		// The stripe follows the position on screen and not the row index, so the fills stay put
		// while the rows scroll through them. It is drawn before the text, which would otherwise
		// be covered.
		if (k % 2 == 1 && odd_row_colour.a != 0) {
			zin::gfx::draw_filled_rectangle(odd_row_colour, {float(x), float(ty)}, {float(get_width()), float(row_h)});
		}
		// The shadow is a state of the shared font, so it is set around the virtual `draw_row`
		// call and cleared afterwards; otherwise it would carry over to the next text drawn with
		// that font.
		const bool shadowed = font != nullptr && any_channel(shadow);
		if (shadowed) {
			font->enable_shadow(shadow, zin::gfx::Font::DROP_SHADOW);
		}
		// `tips` may be shorter than the rows; rows past its end get an empty tip, which draws
		// nothing.
		draw_row(r, c1, c2, shadow, ty, r < int(tips.size()) ? tips[r] : std::string());
		if (shadowed) {
			font->disable_shadow();
		}
		if (cursor_shown && r == selected) {
			draw_cursor({x - cursor_size().w + 1 + int(std::trunc(text_offset.x)), int(std::trunc(text_offset.y)) + ty});
		}
	}
	if (!arrows_blink() || (focussed && widgets::ticks() % 500 <= 249)) {
		draw_arrows();
	}
}

void Widget_List::draw_arrows()
{
	const widgets::Config &config = widgets::config();
	if (top_arrow_shown() && config.up_arrow != nullptr) {
		const zin::util::Point<int> a = top_arrow_pos();
		draw_tinted_shadowed_image(arrow_colour, arrow_shadow_colour, config.up_arrow, {float(a.x), float(a.y)},
			zin::gfx::Font::DROP_SHADOW);
	}
	if (bottom_arrow_shown() && config.down_arrow != nullptr) {
		const zin::util::Point<int> a = bottom_arrow_pos();
		draw_tinted_shadowed_image(arrow_colour, arrow_shadow_colour, config.down_arrow, {float(a.x), float(a.y)},
			zin::gfx::Font::DROP_SHADOW);
	}
}

void Widget_List::draw_row(int row, SDL_Color colour1, SDL_Color colour2, SDL_Color shadow, int ty, std::string tip)
{
	if (!row_exists(row)) {
		return;
	}
	// Leaves 5 pixels free on either side, hence the 10 taken off the width.
	draw_row_text(row, row_colour(row, colour1, colour2), press_offset(row), x + 5, get_width() - 10, ty, shadow, tip);
}

void Widget_List::draw_row_text(int row, SDL_Color colour, int d, int x0, int avail, int ty, SDL_Color shadow,
	const std::string &tip)
{
	zin::gfx::Font *font = widgets::font();
	if (font == nullptr || !row_exists(row)) {
		return;
	}
	const std::string &text = items[row];
	const int tw = widgets::text_width(text);
	// Only the selected row slides; other over-long rows are simply cut off at `avail`. This
	// branch returns before the tip code, so an over-long row shows no tip. The unsigned
	// subtraction of times stays right when the tick counter wraps.
	if (tw > avail) {
		const int shift = row == selected ? widgets::row_slide(tw - avail, widgets::ticks() - selection_time) : 0;
		// The clip's left edge needs the screen's current shift added by hand, while the text
		// coordinates go through the matrices. Without it, the text and its clip would separate
		// while a screen slides in.
		zin::gfx::set_scissor(x0 + logical_origin_x(), 0, avail, zin::plinth::screen_size.h - 1);
		font->draw(colour, text, {x0 + shift + text_offset.x + d, text_offset.y + ty + d}, true, false, true, false);
		zin::gfx::unset_scissor();
		return;
	}
	const float tx = float(x0 + int(std::trunc(text_offset.x)) + d);
	font->draw(colour, text, {tx, float(int(std::trunc(text_offset.y)) + ty + d)}, true, false, true, false);
	if (tip.empty()) {
		return;
	}
	const widgets::Config &config = widgets::config();
	const int fh = widgets::font_height();
	// Moves the tip's window, triangle and text together by one pixel every half second.
	const int b = widgets::ticks() % 1000 < 500 ? 1 : 0;
	// With `x0` at 5 and text 40 wide, the window starts at 55 and the tip text at 60, which is 5
	// pixels inside a window 10 wider than its text.
	const int x2 = x0 + tw + 10;
	if (config.tip_window != nullptr) {
		zin::gfx::draw_9patch(config.tip_window, {x2 + b, ty - 2}, {widgets::text_width(tip) + 10, fh + 3});
	}
	if (config.tip_triangle != nullptr) {
		const zin::util::Size<int> s = config.tip_triangle->size;
		config.tip_triangle->draw({float(x2 - s.w + 2 + b), float(ty + fh / 2 - s.h / 2 - 1)}, 0);
	}
	// The tip is drawn without the row's shadow. The shadow is switched back on by the same test
	// as in `draw`, so whatever an override draws after this call still has it.
	font->disable_shadow();
	font->draw(zin::plinth::black, tip, {float(x0 + tw + 15 + b), float(ty)}, true, false, true, false);
	if (any_channel(shadow)) {
		font->enable_shadow(shadow, zin::gfx::Font::DROP_SHADOW);
	}
}
