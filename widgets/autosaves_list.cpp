// The autosaves list.
#include "widgets/autosaves_list.h"

#include "content/font.h"
#include "widgets/widget_config.h"

#include <algorithm>
#include <cmath>

// Keeps two parallel columns of text, matched by row index, and draws them a row at a time;
// replacing them also restarts the selection and its clock.
void Widget_Autosaves_List::set_items_extra(std::vector<std::string> rows, std::vector<std::string> column)
{
	items = std::move(rows);
	second_column = std::move(column);
	selected = 0;
	selection_time = widgets::ticks();
}

void Widget_Autosaves_List::draw_row(int row, SDL_Color colour1, SDL_Color colour2, SDL_Color, int ty, std::string)
{
	zin::gfx::Font *font = widgets::font();
	if (font == nullptr || !row_exists(row)) {
		return;
	}
	// Measured over all items, so each row finds the same right edge: at x 10 with a widest text
	// of 60, a text 40 wide starts at 35 and ends at 75.
	int widest = 0;
	for (const std::string &item : items) {
		widest = std::max(widest, widgets::text_width(item));
	}
	const SDL_Color colour = row_colour(row, colour1, colour2);
	const int d = press_offset(row);
	const int ox = int(std::trunc(text_offset.x)) + d;
	const float text_y = float(int(std::trunc(text_offset.y)) + ty + d);
	font->draw(colour, items[row], {float(x + 5 + widest - widgets::text_width(items[row]) + ox), text_y}, true, false,
		true, false);
	// The second column may be shorter than the first.
	const std::string second = row < int(second_column.size()) ? second_column[row] : std::string();
	font->draw(colour, second, {float(x + get_width() - widgets::text_width(second) - 4 + ox), text_y}, true, false,
		true, false);
}
