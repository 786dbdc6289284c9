// The developer settings list: one level of the configuration tree, a key and a value per row,
// with a marquee for the selected row's long texts and an in-place text editor for values.
#pragma once

#include "core/geometry.h"
#include "gui/settings_node.h"
#include "gui/widget.h"

#include <cstdint>
#include <string>

namespace zin::gui {

class DevSettings_List : public Widget {
public:
	// Shows the top level of the engine configuration (`get_settings_root`). Its size is fixed
	// here: the configured width by the configured number of rows.
	DevSettings_List();

	void draw() override;
	// Browsing and editing with the keyboard or a controller.
	void handle_event(Lattice_Event *event) override;

	// Rows shown for the current level.
	void set_nr();
	// Writes the edit text back to the selected node, by the node's type.
	void save_edit();
	// Writes a number text to the selected node: doubles rounded to float, bytes masked to 8 bits.
	void set_value(const std::string &text);
	bool is_editing() const { return editing; }
	bool is_done() const { return done; }
	Settings_Node *get_node() const { return node; }
	int get_selected() const { return selected; }
	int get_top() const { return top; }
	int get_rows() const { return rows; }
	const std::string &get_edit_text() const { return edit_text; }
	int get_cursor() const { return cursor; }
	int get_edit_offset() const { return edit_offset; }

	// Text drawn whole when it fits, else its longest prefix that fits followed by "...".
	void draw_text_clamped(SDL_Color colour, const std::string &text, util::Point<int> position, int max_width);
	// A marquee: the beginning for 1200 ms, then one byte further every 200 ms, the end for
	// 1000 ms, and again.
	void draw_text_scroll(SDL_Color colour, const std::string &text, util::Point<int> position, int max_width);
	// The edit field with its blinking caret.
	void draw_edit(const std::string &text, util::Point<int> position, int width);
	// Moves the edit window forward until the caret fits in it; it never moves back here.
	void set_edit_offset();
	void insert_text(const char *text);

private:
	Settings_Node *selected_child();
	void enter(Settings_Node *level);
	void activate(bool from_controller);
	void start_editing(Settings_Node *child);
	void browse_key(int code, bool from_controller);
	void edit_key(int code);
	void caret_left();
	void edit_text_event(const char *text);

	int top = 0;
	int selected = 0;
	bool editing = false;
	Settings_Node *node = nullptr;
	std::string edit_text;
	int rows = 0;
	int row_height = 0;
	uint32_t scroll_start = 0;
	int edit_offset = 0;
	int cursor = 0;
	int value_width = 0;
	bool done = false;
};

} // namespace zin::gui
