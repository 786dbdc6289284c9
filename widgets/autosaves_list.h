// `Widget_Autosaves_List`: the save-slot screen's list of autosaves, each row's text
// right-aligned in a column as wide as the widest, with a second text at the right edge.
#pragma once

#include "widgets/list.h"

#include <string>
#include <vector>

class Widget_Autosaves_List : public Widget_List {
public:
	using Widget_List::Widget_List;

	void draw_row(int row, SDL_Color colour1, SDL_Color colour2, SDL_Color shadow, int y, std::string tip) override;

	// Both columns as given, row 0 selected (even with no rows; the list reads only rows that
	// exist).
	void set_items_extra(std::vector<std::string> rows, std::vector<std::string> second_column);

protected:
	std::vector<std::string> second_column;
};
