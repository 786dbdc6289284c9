// `Widget_List`: the scrolling list of text rows behind every menu, choice and item list. It
// keeps a selected row and a first visible row, skips header rows (text beginning "-----"), can
// wrap around, draws highlighted and disabled rows in their own colours, fills every second row,
// blinks scroll arrows, pulses the selected row, slides an over-long selected row sideways and
// shows tips beside rows. Input comes from focus moves, the action key and button, and the mouse
// and its wheel; a row is activated on the release of the input that pressed it, and the screen
// collects it with `pressed()`. Subclasses change how a row is drawn through `draw_row`.
//
// Row indices from callers are stored as given, but the list itself only ever reads, draws and
// activates rows that exist, and `get_item` answers "" for an index outside the rows, so an empty
// list never makes a screen read a row.
#pragma once

#include "core/geometry.h"
#include "widgets/widget.h"

#include <cstdint>
#include <string>
#include <vector>

namespace widgets {

// How far left an over-long selected row is slid, `since_selected` ms after its selection, when
// it reaches `overhang` pixels past its space: it rests 1000 ms, slides a pixel every 50 ms
// until its end is 2 pixels inside, rests 1000 ms and starts again.
int row_slide(int overhang, uint32_t since_selected);

} // namespace widgets

class Widget_List : public Widget {
public:
	// Accepts the focus; no rows, nothing selected, rows one font line high.
	Widget_List(int w, int h);
	Widget_List(float percent_w, float percent_h);
	Widget_List(int w, float percent_h);
	Widget_List(float percent_w, int h);
	~Widget_List() override;

	void draw() override;
	void handle_event(Lattice_Event *event) override;
	// After each layout: the reserved height and keeping the selection in view.
	void resize() override;

	// Draws one row with its text top at `y`; `tip` is shown beside it when not empty.
	virtual void draw_row(int row, SDL_Color colour1, SDL_Color colour2, SDL_Color shadow, int y, std::string tip);
	// New rows. With rows the list takes the focus and a missing selection becomes row 0; without,
	// nothing is selected, the list takes no focus and gives the focus away if it had it.
	virtual void set_items(std::vector<std::string> items);
	// How many rows fit in the laid-out height.
	virtual int visible_rows();
	// Shows the selected row's description; nothing here.
	virtual void show_description();

	// Every field back to its constructed value but the rows, highlights, disabled rows and tips.
	void start();

	std::vector<std::string> get_items() const { return items; }
	// The row's text, or "" for an index outside the rows.
	std::string get_item(int row) const;
	int get_size() const { return int(items.size()); }
	// The row activated since the last call, then -1; -1 when none.
	int pressed();
	int get_selected() const { return selected; }
	void set_selected(int row);
	int get_top() const { return top; }
	void set_top(int row) { top = row; }
	void set_highlight(int row, bool on);
	void set_disabled(int row, bool on);
	bool is_highlighted(int row) const;
	bool is_disabled(int row) const;
	int used_height() const { return get_height() - 1; }
	// The row under a pointer at `y`, counted from the top row of the list.
	int get_click_row(int y) const;
	zin::util::Point<int> top_arrow_pos() const;
	zin::util::Point<int> bottom_arrow_pos() const;

	void set_normal_text_colour1(SDL_Color c) { normal_text_colour1 = c; }
	void set_normal_text_colour2(SDL_Color c) { normal_text_colour2 = c; }
	void set_highlight_text_colour1(SDL_Color c) { highlight_text_colour1 = c; }
	void set_highlight_text_colour2(SDL_Color c) { highlight_text_colour2 = c; }
	void set_disabled_text_colour1(SDL_Color c) { disabled_text_colour1 = c; }
	void set_disabled_text_colour2(SDL_Color c) { disabled_text_colour2 = c; }
	void set_text_shadow_colour(SDL_Color c) { text_shadow_colour = c; }
	void set_disabled_text_shadow_colour(SDL_Color c) { disabled_text_shadow_colour = c; }
	void set_odd_row_colour(SDL_Color c) { odd_row_colour = c; }
	void set_arrow_colour(SDL_Color c) { arrow_colour = c; }
	void set_arrow_shadow_colour(SDL_Color c) { arrow_shadow_colour = c; }
	void set_wrap(bool on) { wrap = on; }
	// Rows are at least one pixel high.
	void set_row_h(int height);
	void set_text_offset(zin::util::Point<float> offset) { text_offset = offset; }
	void set_arrow_offsets(zin::util::Point<float> top, zin::util::Point<float> bottom);
	void set_always_show_arrows(bool on) { always_show_arrows = on; }
	void set_tips(std::vector<std::string> row_tips) { tips = std::move(row_tips); }
	// Fits the list's height to the screen height less `pixels` (negative: off), in whole rows.
	void set_reserved_size(int pixels);

	// Selection moves and scrolling, with the widget sound when they move anything.
	void up();
	void down();
	void change_top(int delta);

	static void static_start();
	static void set_default_normal_text_colour1(SDL_Color c) { default_normal_text_colour1 = c; }
	static void set_default_normal_text_colour2(SDL_Color c) { default_normal_text_colour2 = c; }
	static void set_default_highlight_text_colour1(SDL_Color c) { default_highlight_text_colour1 = c; }
	static void set_default_highlight_text_colour2(SDL_Color c) { default_highlight_text_colour2 = c; }
	static void set_default_disabled_text_colour1(SDL_Color c) { default_disabled_text_colour1 = c; }
	static void set_default_disabled_text_colour2(SDL_Color c) { default_disabled_text_colour2 = c; }
	static void set_default_text_shadow_colour(SDL_Color c) { default_text_shadow_colour = c; }
	static void set_default_disabled_text_shadow_colour(SDL_Color c) { default_disabled_text_shadow_colour = c; }
	static void set_default_odd_row_colour(SDL_Color c) { default_odd_row_colour = c; }
	static SDL_Color default_normal_text_colour1, default_normal_text_colour2;
	static SDL_Color default_highlight_text_colour1, default_highlight_text_colour2;
	static SDL_Color default_disabled_text_colour1, default_disabled_text_colour2;
	static SDL_Color default_text_shadow_colour, default_disabled_text_shadow_colour;
	static SDL_Color default_odd_row_colour;

protected:
	// Fields to their constructed values, the rows and their marks aside.
	void reset_state();
	bool row_exists(int row) const { return row >= 0 && row < int(items.size()); }
	// A row written "-----Caption-----" (dashes round it, at least five in front) is a header.
	bool is_header(int row) const;

public:
	// What a header row shows: its text without the dashes round it ("-----Main:-----" shows
	// "Main:").
	static std::string header_caption(const std::string &row);

protected:
	// The row under a pointer at `py`, or -1 outside the visible rows.
	int row_at(float py);
	bool inside_rows(float px, float py) const;
	bool top_arrow_shown();
	bool bottom_arrow_shown();
	// The row's colour for drawing and its press offset (0 or 1).
	SDL_Color row_colour(int row, SDL_Color colour1, SDL_Color colour2);
	int press_offset(int row) const;
	// A row's text from `x0` in `avail` pixels: slid and clipped when it is wider, else with its
	// tip after it.
	void draw_row_text(int row, SDL_Color colour, int d, int x0, int avail, int ty, SDL_Color shadow,
		const std::string &tip);
	void handle_mouse_down(const Lattice_Event *event);
	void handle_mouse_up(const Lattice_Event *event);
	void handle_mouse_motion(const Lattice_Event *event);
	void handle_wheel(const Lattice_Event *event);
	void draw_arrows();
	// Whether the scroll arrows blink, and only while the list has the focus; a list that answers
	// false shows them steadily whenever rows are hidden, focused or not.
	virtual bool arrows_blink() const { return true; }

	std::vector<std::string> items;
	int top = 0;
	int selected = -1;
	int row_h = 1;
	int pressed_row = -1;
	bool mouse_down = false;
	bool may_activate = false;
	int down_x = 0, down_y = 0;
	int touch_row = -1;
	int down_row = -1;
	std::vector<int> highlighted;
	std::vector<int> disabled;
	SDL_Color normal_text_colour1, normal_text_colour2;
	SDL_Color highlight_text_colour1, highlight_text_colour2;
	SDL_Color disabled_text_colour1, disabled_text_colour2;
	SDL_Color text_shadow_colour, disabled_text_shadow_colour;
	SDL_Color odd_row_colour;
	// No list of the games shows a scrollbar: nothing turns it on, so the lists neither draw one
	// nor take pointer presses for one; its width still narrows over-long quantity rows.
	bool show_scrollbar = false;
	int scrollbar_width = 5;
	int scrollbar_margin = 3;
	SDL_Color arrow_colour;
	SDL_Color arrow_shadow_colour;
	uint32_t key_press_time = 0;
	int held_row = -1;
	int reserved_size = -1;
	uint32_t selection_time = 0;
	bool wrap = false;
	zin::util::Point<float> text_offset;
	zin::util::Point<float> top_arrow_offset;
	zin::util::Point<float> bottom_arrow_offset;
	bool always_show_arrows = false;
	std::vector<std::string> tips;
	// The last pointer position an event told the list of, for the wheel when the game gives none.
	zin::util::Point<float> last_pointer{-1.0f, -1.0f};
};
