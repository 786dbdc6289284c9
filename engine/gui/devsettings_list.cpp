// The developer settings list: construction, drawing and the edit window.
//
// Positions in the edit text count bytes, so a caret step can split a UTF-8 character; the
// configuration's texts are ASCII.
#include "gui/devsettings_list.h"

#include "core/plinth_state.h"
#include "core/text.h"
#include "core/clock.h"
#include "gui/gfx_seam.h"

#include <algorithm>

namespace zin::gui {

namespace {

const std::string ellipsis = "...";

int width_of(const std::string &text)
{
	return gfx_seam().text_width(text);
}

void draw_at(SDL_Color colour, const std::string &text, int x, int y)
{
	gfx_seam().draw_text(colour, text, util::Point<float>(x, y));
}

// Draws a text that needs no cutting; answers whether there was nothing more to do.
bool drawn_whole(SDL_Color colour, const std::string &text, util::Point<int> p, int max_width)
{
	// Taking empty text here as finished lets the callers count on at least one character when
	// they cut.
	if (text.empty()) {
		return true;
	}
	if (width_of(text) <= max_width) {
		draw_at(colour, text, p.x, p.y);
		return true;
	}
	return false;
}

} // namespace

DevSettings_List::DevSettings_List() : Widget(0, 0)
{
	// The root provider may be unset. With a null node there are no rows, and drawing and browsing
	// return at once.
	node = get_settings_root ? get_settings_root() : nullptr;
	set_nr();
	row_height = gfx_seam().font_height() + 1;
	set_width(plinth::devsettings_max_width);
	// Needs the row count from set_nr and the row height. With 10 configured rows and 3 children
	// the height is three rows, and entering another level does not change it.
	set_height(row_height * rows);
	scroll_start = util::get_ticks();
	value_width = plinth::devsettings_max_width / 4;
}

void DevSettings_List::set_nr()
{
	rows = node ? std::min(plinth::devsettings_num_rows, node->get_num_children()) : 0;
}

Settings_Node *DevSettings_List::selected_child()
{
	// Also covers an empty level, where selected is 0 but there is no child to return.
	if (node == nullptr || selected < 0 || selected >= node->get_num_children()) {
		return nullptr;
	}
	return node->get_child(selected);
}

void DevSettings_List::draw()
{
	if (node == nullptr) {
		return;
	}
	Gfx_Seam &g = gfx_seam();
	const int W = plinth::devsettings_max_width;
	const int H = row_height;
	const int V = value_width;
	g.primitives_start();
	g.fill_rectangle(plinth::interface_bg, util::Point<float>(x, y), util::Size<float>(W, H * rows));
	// The highlight sits at the selection's place within the visible part: with top 5 and selected
	// 7 it covers the third row. It is drawn before the texts, which would otherwise be hidden.
	g.fill_rectangle(plinth::interface_highlight, util::Point<float>(x, y + (selected - top) * H), util::Size<float>(W, H));
	g.primitives_end();
	for (int r = 0; r < rows && top + r < node->get_num_children(); r++) {
		Settings_Node *child = node->get_child(top + r);
		const int ry = y + r * H;
		const bool is_selected = top + r == selected;
		const std::string key = util::remove_quotes(child->get_key());
		const std::string value = util::remove_quotes(child->get_value());
		const util::Point<int> key_at(x + 1, ry);
		const util::Point<int> value_at(x + W - (V + 2), ry);
		if (is_selected) {
			// With a list 200 wide and a value column of 50, the key gets 142 pixels from x + 1
			// and the value starts at x + 148, so a gap of 5 remains between them.
			draw_text_scroll(plinth::interface_text, key, key_at, W - (V + 8));
			if (editing) {
				draw_edit(edit_text, value_at, V);
			}
			else {
				draw_text_scroll(plinth::interface_text, value, value_at, V + 2);
			}
		}
		else {
			draw_text_clamped(plinth::interface_text, key, key_at, W - (V + 8));
			draw_text_clamped(plinth::interface_text, value, value_at, V);
		}
	}
}

void DevSettings_List::draw_text_clamped(SDL_Color colour, const std::string &text, util::Point<int> p, int max_width)
{
	if (drawn_whole(colour, text, p, max_width)) {
		return;
	}
	// Tries the longest prefix first. Stopping at 1 keeps the unsigned counter from wrapping below
	// zero; if no prefix fits, the dots are drawn alone.
	for (size_t n = text.size() - 1; n >= 1; n--) {
		std::string cut = text.substr(0, n) + ellipsis;
		if (width_of(cut) <= max_width) {
			draw_at(colour, cut, p.x, p.y);
			return;
		}
	}
	draw_at(colour, ellipsis, p.x, p.y);
}

void DevSettings_List::draw_text_scroll(SDL_Color colour, const std::string &text, util::Point<int> p, int max_width)
{
	if (drawn_whole(colour, text, p, max_width)) {
		return;
	}
	const int len = static_cast<int>(text.size());
	// S becomes the first start from which the rest of the text fits between two ellipses, or the
	// text's length if none does. It is the last scroll position, where the end of the text is
	// shown.
	int S = len;
	for (int k = 0; k <= len; k++) {
		if (width_of(ellipsis + text.substr(k) + ellipsis) <= max_width) {
			S = k;
			break;
		}
	}
	// The unsigned difference stays right when the tick counter wraps. With S = 10 a cycle lasts
	// 4000 ms: the end is shown from 3000 on, and before that the offset grows from 0 to 9, as
	// 2999 / 200 - 5 is 9. The added 2000 keeps the divisor above zero.
	const uint32_t t = (util::get_ticks() - scroll_start) % static_cast<uint32_t>(S * 200 + 2000);
	if (t > static_cast<uint32_t>(S * 200 + 999)) {
		draw_at(colour, ellipsis + text.substr(S), p.x, p.y);
		return;
	}
	const int offset = t < 1000 ? 0 : static_cast<int>(t / 200) - 5;
	const int left = len - offset;
	// Counts the bytes to show from the offset, at most all but the last. The loop stops at the
	// first count whose width reaches the limit and keeps one less. As the offset stays below the
	// text's length, n is not negative.
	int n = left - 1;
	for (int c = 1; c <= left - 1; c++) {
		if (width_of(ellipsis + text.substr(offset, c) + ellipsis) >= max_width) {
			n = c - 1;
			break;
		}
	}
	if (offset == 0) {
		// About where the text stands in the frames that begin with "...".
		draw_at(colour, text.substr(0, n) + ellipsis, p.x + width_of(ellipsis) + 1, p.y);
	}
	else {
		draw_at(colour, ellipsis + text.substr(offset, n) + ellipsis, p.x, p.y);
	}
}

void DevSettings_List::draw_edit(const std::string &text, util::Point<int> p, int width)
{
	Gfx_Seam &g = gfx_seam();
	g.fill_rectangle(plinth::interface_edit_bg, util::Point<float>(p.x, p.y + 1), util::Size<float>(width, row_height - 2));
	// The text is drawn from the edit offset to its very end, so the scissor has to cut what runs
	// past the field. It is lifted at the end so that later drawing is not cut too.
	g.set_scissor(p.x, p.y + 1, width, row_height - 2);
	// Keeps substr within the text. It also gives the clamp below a lower bound no greater than
	// its upper one, so the caret's distance cannot turn negative.
	const size_t from = std::min<size_t>(edit_offset, text.size());
	draw_at(plinth::interface_edit_fg, text.substr(from), p.x + 1, p.y);
	// The caret shows during the first half of each second.
	if (util::get_ticks() % 1000 <= 499) {
		const size_t to = std::clamp<size_t>(cursor, from, text.size());
		const int w = width_of(text.substr(from, to - from));
		g.draw_line(plinth::interface_bg, util::Point<float>(p.x + w + 2, p.y + 2), util::Point<float>(p.x + w + 2, p.y + row_height - 4), 1.0f);
	}
	g.unset_scissor();
}

void DevSettings_List::set_edit_offset()
{
	// The subtraction relies on the caret not standing before the edit offset, which caret_left
	// maintains.
	if (width_of(edit_text.substr(edit_offset, cursor - edit_offset)) < value_width || cursor <= 1) {
		return;
	}
	int offset = 1;
	// Walks back from the caret until the text in between is too wide, then starts one byte later.
	// With 6 pixels per character, a width of 50 and the caret at 12, eight characters reach 48 at
	// i = 4, so the offset becomes 5 and seven characters stand before the caret.
	for (int i = cursor - 1; i >= 1; i--) {
		if (width_of(edit_text.substr(i, cursor - i)) >= value_width - 2) {
			offset = i + 1;
			break;
		}
	}
	edit_offset = std::max(edit_offset, offset);
}

void DevSettings_List::insert_text(const char *text)
{
	const std::string inserted = text;
	edit_text.insert(cursor, inserted);
	// The caret moves behind the insertion first, because set_edit_offset measures up to it.
	cursor += static_cast<int>(inserted.size());
	set_edit_offset();
}

void DevSettings_List::set_value(const std::string &text)
{
	Settings_Node *child = selected_child();
	if (child == nullptr) {
		return;
	}
	// Text that does not start with a number gives 0. The byte mask keeps the low 8 bits, so "300"
	// is stored as 44 and "-1" as 255.
	switch (child->get_type()) {
		case Settings_Node::TYPE_DOUBLE:
			child->set_double(static_cast<float>(std::atof(text.c_str())));
			break;
		case Settings_Node::TYPE_BYTE:
			child->set_byte(static_cast<unsigned char>(std::atoi(text.c_str()) & 0xff));
			break;
		default:
			child->set_int(std::atoi(text.c_str()));
			break;
	}
}

} // namespace zin::gui
