// The list's state, selection moves, scrolling and input.
#include "widgets/list.h"

#include "plinth/plinth.h"
#include "gfx/image.h"
#include "lattice/lattice.h"
#include "widgets/widget_config.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

SDL_Color Widget_List::default_normal_text_colour1 = {192, 192, 192, 255};
SDL_Color Widget_List::default_normal_text_colour2 = {192, 192, 192, 255};
SDL_Color Widget_List::default_highlight_text_colour1 = {115, 216, 245, 255};
SDL_Color Widget_List::default_highlight_text_colour2 = {162, 229, 248, 255};
SDL_Color Widget_List::default_disabled_text_colour1 = {0, 0, 0, 255};
SDL_Color Widget_List::default_disabled_text_colour2 = {0, 0, 0, 255};
SDL_Color Widget_List::default_text_shadow_colour = {0, 0, 0, 0};
SDL_Color Widget_List::default_disabled_text_shadow_colour = {0, 0, 0, 0};
SDL_Color Widget_List::default_odd_row_colour = {0, 0, 0, 0};

// The defaults are copied by `reset_state`, so a list that already exists picks these values up
// only through `start()`.
void Widget_List::static_start()
{
	default_normal_text_colour1 = {192, 192, 192, 255};
	default_normal_text_colour2 = {192, 192, 192, 255};
	default_highlight_text_colour1 = {115, 216, 245, 255};
	default_highlight_text_colour2 = {162, 229, 248, 255};
	default_disabled_text_colour1 = {0, 0, 0, 255};
	default_disabled_text_colour2 = {0, 0, 0, 255};
	default_text_shadow_colour = {0, 0, 0, 0};
	default_disabled_text_shadow_colour = {0, 0, 0, 0};
	default_odd_row_colour = {0, 0, 0, 0};
}

Widget_List::Widget_List(int w, int h) : Widget(w, h)
{
	reset_state();
}

Widget_List::Widget_List(float percent_w, float percent_h) : Widget(percent_w, percent_h)
{
	reset_state();
}

Widget_List::Widget_List(int w, float percent_h) : Widget(w, percent_h)
{
	reset_state();
}

Widget_List::Widget_List(float percent_w, int h) : Widget(percent_w, h)
{
	reset_state();
}

Widget_List::~Widget_List() = default;

// Shared by the four constructors and `start()`. It leaves the items and the highlighted and
// disabled marks alone, so a restarted list keeps its rows but has none selected.
void Widget_List::reset_state()
{
	accepts_focus = true;
	top = 0;
	selected = -1;
	// Kept at 1 or more, here and in `set_row_h`, because the row height is a divisor throughout
	// the list.
	row_h = std::max(1, widgets::font_height());
	pressed_row = -1;
	mouse_down = false;
	may_activate = false;
	down_x = down_y = 0;
	touch_row = -1;
	down_row = -1;
	normal_text_colour1 = default_normal_text_colour1;
	normal_text_colour2 = default_normal_text_colour2;
	highlight_text_colour1 = default_highlight_text_colour1;
	highlight_text_colour2 = default_highlight_text_colour2;
	disabled_text_colour1 = default_disabled_text_colour1;
	disabled_text_colour2 = default_disabled_text_colour2;
	text_shadow_colour = default_text_shadow_colour;
	disabled_text_shadow_colour = default_disabled_text_shadow_colour;
	odd_row_colour = default_odd_row_colour;
	scrollbar_width = 5;
	scrollbar_margin = 3;
	arrow_colour = zin::plinth::white;
	arrow_shadow_colour = zin::plinth::palette[22];
	show_scrollbar = false;
	key_press_time = 0;
	held_row = -1;
	reserved_size = -1;
	selection_time = widgets::ticks();
	wrap = false;
	text_offset = {0.0f, 0.0f};
	top_arrow_offset = {0.0f, 0.0f};
	bottom_arrow_offset = {0.0f, 0.0f};
	always_show_arrows = false;
}

void Widget_List::start()
{
	reset_state();
}

// Selection, scroll position and marks are row numbers and carry over to the new items. Only a
// list with nothing selected moves to row 0, and an empty one drops its selection and stops
// accepting the focus.
void Widget_List::set_items(std::vector<std::string> new_items)
{
	items = std::move(new_items);
	if (!items.empty()) {
		accepts_focus = true;
		if (selected < 0) {
			selected = 0;
			selection_time = widgets::ticks();
		}
	}
	else {
		selected = -1;
		// Gives the focus on when this list had it.
		set_accepts_focus(false);
	}
}

std::string Widget_List::get_item(int row) const
{
	return row_exists(row) ? items[row] : std::string();
}

int Widget_List::pressed()
{
	// Reading clears the press, so each one is reported once. -1 means none; 0 is a real row.
	const int row = pressed_row;
	pressed_row = -1;
	return row;
}

void Widget_List::set_selected(int row)
{
	// The row is stored unchecked and the view does not scroll to it. `get_item` and `is_header`
	// check the row themselves.
	selected = row;
	selection_time = widgets::ticks();
}

namespace {

void set_mark(std::vector<int> &marks, int row, bool on)
{
	// Removing the row before adding it keeps it in the vector at most once, however often it is
	// marked.
	marks.erase(std::remove(marks.begin(), marks.end(), row), marks.end());
	if (on) {
		marks.push_back(row);
	}
}

bool has_mark(const std::vector<int> &marks, int row)
{
	return std::find(marks.begin(), marks.end(), row) != marks.end();
}

} // namespace

void Widget_List::set_highlight(int row, bool on)
{
	set_mark(highlighted, row, on);
}

void Widget_List::set_disabled(int row, bool on)
{
	set_mark(disabled, row, on);
}

bool Widget_List::is_highlighted(int row) const
{
	return has_mark(highlighted, row);
}

bool Widget_List::is_disabled(int row) const
{
	return has_mark(disabled, row);
}

bool Widget_List::is_header(int row) const
{
	// A header is a row starting with five dashes. The existence check comes first because
	// `selected` can be -1, which must not index the items.
	return row_exists(row) && items[row].compare(0, 5, "-----") == 0;
}

std::string Widget_List::header_caption(const std::string &row)
{
	// Strips the dashes at both ends and keeps those inside: "-----A-B-----" gives "A-B". A row of
	// dashes alone has an empty caption.
	const size_t first = row.find_first_not_of('-');
	if (first == std::string::npos) {
		return "";
	}
	return row.substr(first, row.find_last_not_of('-') - first + 1);
}

void Widget_List::set_row_h(int height)
{
	row_h = std::max(1, height);
}

void Widget_List::set_arrow_offsets(zin::util::Point<float> top_offset, zin::util::Point<float> bottom_offset)
{
	top_arrow_offset = top_offset;
	bottom_arrow_offset = bottom_offset;
}

void Widget_List::set_reserved_size(int pixels)
{
	// The size is recalculated at once; a negative value leaves the height as it is from then on.
	reserved_size = pixels;
	resize();
}

int Widget_List::visible_rows()
{
	// Whole rows only; a partial row at the bottom does not count.
	return get_height() / row_h;
}

void Widget_List::show_description()
{
}

int Widget_List::get_click_row(int py) const
{
	// Unlike `row_at`, the result is not checked against the view or the items, so the caller has
	// to do that.
	return top + (int(std::trunc(float(py) - text_offset.y)) - y) / row_h;
}

void Widget_List::resize()
{
	if (reserved_size >= 0) {
		const int a = zin::plinth::screen_size.h - reserved_size - 4;
		// Rounds the height down to whole rows plus 4 pixels: a screen 180 high with 40 reserved
		// and rows of 10 gives 136, then 130 + 4 = 134.
		calculated_h = a - a % row_h + 4;
	}
	if (items.empty()) {
		top = 0;
		selected = 0;
		selection_time = widgets::ticks();
		return;
	}
	if (reserved_size >= 0) {
		const int n = int(items.size());
		const int vr = visible_rows();
		// Scrolls just far enough to make the selection the last visible row: with 5 rows visible,
		// `top` 3 and row 12 selected, `top` becomes 8.
		if (top + vr <= selected) {
			top = selected - (vr - 1);
		}
		if (n < top + vr) {
			top = n - vr;
		}
		// Has to come after the limit at the end of the list, which goes negative when the items
		// do not fill the view: 3 items in 5 rows give -2.
		if (top < 0) {
			top = 0;
		}
	}
}

void Widget_List::up()
{
	const int n = int(items.size());
	// The view follows by one row only when the selection leaves it. At row 0, or with nothing
	// selected, the move does nothing unless `wrap` is on.
	if (selected >= 1) {
		widgets::play_widget_sound();
		selected--;
		if (selected < top) {
			top--;
		}
		selection_time = widgets::ticks();
	}
	else if (wrap && n > 0) {
		widgets::play_widget_sound();
		selected = n - 1;
		// Puts the last row at the bottom of the view: 20 items with 5 visible give 15. The
		// maximum keeps a short list at 0.
		top = std::max(0, n - visible_rows());
	}
}

void Widget_List::down()
{
	const int n = int(items.size());
	// Also takes a list with nothing selected from -1 to row 0.
	if (selected < n - 1) {
		widgets::play_widget_sound();
		selected++;
		if (selected >= top + visible_rows()) {
			top++;
		}
		selection_time = widgets::ticks();
	}
	else if (wrap && n > 0) {
		widgets::play_widget_sound();
		selected = 0;
		// Wrapping to the start passes over leading headers. The bound stops the loop on the last
		// row when there is nothing but headers.
		while (is_header(selected) && selected + 1 < n) {
			selected++;
		}
		top = 0;
	}
}

// Scrolls the view by `delta` rows, negative towards the start, and then pulls the selection along
// so that it stays visible. Dragging and the wheel both end up here.
void Widget_List::change_top(int delta)
{
	const int n = int(items.size());
	const int vr = visible_rows();
	const int old = top;
	top += delta;
	// A list that fits the view entirely stays at 0. Otherwise `top` stops where the last item
	// sits on the last visible row.
	if (top < 0 || n <= vr) {
		top = 0;
	}
	else if (top > n - vr) {
		top = n - vr;
	}
	if (n > 0) {
		if (selected < top) {
			selected = top;
			selection_time = widgets::ticks();
		}
		else if (selected >= top + vr) {
			// The last row in view, or the last item when the items end sooner.
			selected = std::min(top + vr, n) - 1;
			selection_time = widgets::ticks();
		}
	}
	// Compared after clamping, so scrolling against either end is silent.
	if (top != old) {
		widgets::play_widget_sound();
	}
	if (!is_header(selected)) {
		return;
	}
	// The nearest row of the view that is not a header, searched first against the scroll.
	const int last = std::min(top + vr, n) - 1;
	auto search_up = [&] {
		while (is_header(selected) && selected > top) {
			selected--;
		}
	};
	auto search_down = [&] {
		while (is_header(selected) && selected < last) {
			selected++;
		}
	};
	// A scroll towards the start or by a single row looks upwards first; two rows or more look
	// downwards first. The second search matters only if the first ended on a header at the edge
	// of the view. When the view shows nothing but headers, one stays selected.
	if (delta < 2) {
		search_up();
		search_down();
	}
	else {
		search_down();
		search_up();
	}
}

bool Widget_List::inside_rows(float px, float py) const
{
	// Only the horizontal test follows the text offset; the vertical one uses the widget's own
	// bounds, and `row_at` applies the vertical offset. The right and bottom edges are exclusive.
	const float lx = px - text_offset.x;
	return lx >= x && lx < x + get_width() && py >= y && py < y + get_height();
}

int Widget_List::row_at(float py)
{
	// With `y` 20, no offset, rows of 10 and `top` 4, a pointer at 47 gives `r` = 2 and thus row
	// 6. The callers check `inside_rows` first, because the division rounds a point just above the
	// first row to 0 as well.
	const int r = (int(std::trunc(py - text_offset.y)) - y) / row_h;
	// Also turns away the partial row under the last full one and the blank space after the last
	// item.
	if (r < 0 || r >= visible_rows() || top + r >= int(items.size()) || top + r < 0) {
		return -1;
	}
	return top + r;
}

bool Widget_List::top_arrow_shown()
{
	// With `always_show_arrows` the arrow depends on whether the selection can still move, even if
	// the view cannot scroll.
	return top > 0 || (always_show_arrows && selected > 0);
}

bool Widget_List::bottom_arrow_shown()
{
	const int n = int(items.size());
	return (always_show_arrows && selected < n - 1) || top + visible_rows() < n;
}

zin::util::Point<int> Widget_List::top_arrow_pos() const
{
	const zin::gfx::Image *arrow = widgets::config().up_arrow;
	// A missing arrow image counts as zero-sized here, and the press handler does not let it be
	// hit.
	const int aw = arrow != nullptr ? arrow->size.w : 0;
	return {x + get_width() / 2 - aw / 2 + int(std::trunc(top_arrow_offset.x)), y + int(std::trunc(top_arrow_offset.y))};
}

zin::util::Point<int> Widget_List::bottom_arrow_pos() const
{
	const zin::gfx::Image *arrow = widgets::config().down_arrow;
	const int aw = arrow != nullptr ? arrow->size.w : 0;
	const int ah = arrow != nullptr ? arrow->size.h : 0;
	return {x + get_width() / 2 - aw / 2 + int(std::trunc(bottom_arrow_offset.x)),
		y + get_height() - ah + int(std::trunc(bottom_arrow_offset.y))};
}

void Widget_List::handle_event(Lattice_Event *e)
{
	// Remembered before dispatch for `handle_wheel`, whose event carries the scroll amount in
	// `mouse.y` and not a pointer position.
	if (e->type == EVENT_MOUSE_DOWN || e->type == EVENT_MOUSE_UP || e->type == EVENT_MOUSE_AXIS) {
		last_pointer = {e->mouse.x, e->mouse.y};
	}
	switch (e->type) {
		case EVENT_MOUSE_DOWN:
			handle_mouse_down(e);
			return;
		case EVENT_MOUSE_UP:
			handle_mouse_up(e);
			return;
		case EVENT_MOUSE_AXIS:
			handle_mouse_motion(e);
			return;
		case EVENT_MOUSE_WHEEL:
			handle_wheel(e);
			return;
		default:
			break;
	}
	// Pointer events were dealt with above whether or not the list has the focus; keys, controller
	// buttons and focus moves count only when it does.
	if (!is_focussed()) {
		return;
	}
	switch (e->type) {
		case EVENT_FOCUS:
			if (e->focus.direction == FOCUS_UP) {
				up();
				// A second step passes over a header, which is enough as long as no two headers
				// are adjacent.
				if (is_header(selected)) {
					if (selected == 0) {
						// A header on top: back to the row below it (when there is one).
						if (row_exists(1)) {
							selected = 1;
						}
					}
					else {
						up();
					}
				}
			}
			else if (e->focus.direction == FOCUS_DOWN) {
				down();
				if (is_header(selected)) {
					down();
				}
			}
			break;
		case EVENT_KEY_DOWN:
		case EVENT_JOY_DOWN:
			// Only remembers the row; the press completes on release. A disabled row starts no
			// hold.
			if (widgets::is_action_down(e) && row_exists(selected) && !is_disabled(selected)) {
				held_row = selected;
				key_press_time = widgets::ticks();
			}
			break;
		case EVENT_KEY_UP:
		case EVENT_JOY_UP:
			if (!widgets::is_action_up(e)) {
				break;
			}
			// A controller release over a disabled row is ignored; a key release ends the hold.
			if (is_disabled(selected)) {
				if (e->type == EVENT_KEY_UP) {
					held_row = -1;
				}
				break;
			}
			// Moving the selection between press and release cancels the press, because the rows
			// no longer match.
			if (held_row >= 0 && selected == held_row) {
				pressed_row = selected;
				widgets::play_button_sound();
			}
			held_row = -1;
			break;
		default:
			break;
	}
}

void Widget_List::handle_mouse_down(const Lattice_Event *e)
{
	const int px = int(e->mouse.x), py = int(e->mouse.y);
	auto hit = [px, py](zin::util::Point<int> a, const zin::gfx::Image *image) {
		// The area reaches one pixel beyond the image on each side, making a small arrow easier to
		// hit.
		return image != nullptr && px >= a.x - 1 && px <= a.x + image->size.w && py >= a.y - 1 && py <= a.y + image->size.h;
	};
	// Arrows take auto-repeated presses too, so holding the button on one keeps scrolling.
	const widgets::Config &config = widgets::config();
	// Tested before the rows because the arrows lie over them, and only while shown, so a hidden
	// arrow does not swallow a click. A hit moves the selection; the view follows when needed.
	if (top_arrow_shown() && hit(top_arrow_pos(), config.up_arrow)) {
		up();
		return;
	}
	if (bottom_arrow_shown() && hit(bottom_arrow_pos(), config.down_arrow)) {
		down();
		return;
	}
	if (e->mouse.is_repeat || !inside_rows(e->mouse.x, e->mouse.y)) {
		return;
	}
	const int row = row_at(e->mouse.y);
	if (row < 0) {
		return;
	}
	int mark = -1;
	// A press on a header leaves the selection alone, and one on a disabled row selects it without
	// arming it. In both cases `mark` stays -1, so the release activates nothing, yet a drag can
	// still scroll.
	if (!is_header(row)) {
		selected = row;
		selection_time = widgets::ticks();
		if (is_disabled(row)) {
			show_description();
		}
		else {
			mark = row;
		}
	}
	touch_row = down_row = mark;
	down_x = px;
	down_y = py;
	mouse_down = true;
	may_activate = true;
}

void Widget_List::handle_mouse_up(const Lattice_Event *e)
{
	if (e->mouse.is_repeat) {
		return;
	}
	// Activation needs the release on the row where the press began, with no drag in between. A
	// header or disabled row left `down_row` at -1, which no valid row equals.
	if (mouse_down && may_activate && inside_rows(e->mouse.x, e->mouse.y)) {
		const int row = row_at(e->mouse.y);
		if (row >= 0 && row == down_row && !is_disabled(selected)) {
			pressed_row = selected;
			widgets::play_button_sound();
		}
	}
	// Ends the drag wherever the release happens, also outside the list.
	mouse_down = false;
}

void Widget_List::handle_mouse_motion(const Lattice_Event *e)
{
	if (!mouse_down) {
		touch_row = -1;
		return;
	}
	const int py = int(e->mouse.y);
	if (may_activate) {
		const int row = inside_rows(e->mouse.x, e->mouse.y) ? row_at(e->mouse.y) : -1;
		// `touch_row` marks the armed row only while the pointer is on it; sliding off clears it
		// and sliding back sets it again.
		touch_row = row >= 0 && row == down_row && !is_disabled(selected) ? row : -1;
		// Less than one row height of vertical movement still counts as a click. Beyond that the
		// gesture becomes a scroll, and `may_activate` stays false until the next press.
		if (std::abs(py - down_y) < row_h) {
			return;
		}
		may_activate = false;
	}
	else {
		touch_row = -1;
	}
	// Dragging up by a row height shows the next row.
	const int k = (down_y - py) / row_h;
	if (k != 0) {
		change_top(k);
		// Moves the origin by the rows consumed so that the remainder counts towards the next
		// event: with rows of 10, going from 100 to 75 scrolls 2 rows and leaves the origin at 80.
		down_y -= k * row_h;
	}
}

void Widget_List::handle_wheel(const Lattice_Event *e)
{
	const widgets::Config &config = widgets::config();
	// The configured position source wins; otherwise the position from the last button or motion
	// event is used.
	const zin::util::Point<float> p = config.mouse_position ? config.mouse_position() : last_pointer;
	if (p.x >= x && p.x < x + get_width() && p.y >= y && p.y < y + get_height() - 1) {
		// A positive wheel amount scrolls towards the first rows. Fractions are cut off, so 0.5
		// moves the view by 0 rows.
		change_top(int(std::trunc(-e->mouse.y)));
	}
}
