// `Main_Menu_GUI`, the first screen of the pause menu and the one every page returns to: the party
// (each member's name, portrait, hit points and magic points) in a large window on the left, a
// column of seven buttons on the right (items, belts, statistics, move practice, options, save,
// quit) and the party's gold below them. The back binding, like the menu binding, closes the
// pause menu here. Practice is greyed with easy combos on (there is nothing to practise), and
// saving while the party is split up on the map.
#pragma once

#include "rpg/screens/menu_screens.h"

class Widget_Text_Button;

namespace bramblet {

// The focus indexes callers give: each page passes its own when it returns here.
enum Main_Menu_Focus {
	FOCUS_ITEMS = 0,
	FOCUS_ARMOUR = 1,
	FOCUS_STATS = 2,
	FOCUS_PRACTICE = 3,
	FOCUS_MAP = 4, // no button: the layout's first button keeps the focus
	FOCUS_SETTINGS = 5,
	FOCUS_SAVE = 6,
	FOCUS_QUIT = 7,
};

// Whether the practice button may be used: not with easy combos.
bool practice_allowed(bool easy_combos);
// Whether saving is allowed: a party of one always, a larger one only while it follows the leader.
bool saving_allowed(int party_size, bool party_following);

class Main_Menu_GUI : public Menu_GUI {
public:
	// The button of `selected` (a `Main_Menu_Focus`) focused, when it takes the focus.
	explicit Main_Menu_GUI(int selected);
	~Main_Menu_GUI() override;

	// Opens the page of the pressed button (at most one a tick) in this screen's place; quit asks
	// the quit question and leaves the menu as it is.
	void update() override;
	// The black background, the party, button and gold windows, the coin and the gold.
	void draw_back() override;
	// Buttons and caption, then each member's row.
	void draw() override;

	// The button of a focus index; null for the map's index (there is no map button) and for any
	// index outside 0 to 7.
	Widget_Text_Button *get_button(int focus_index) const;
	Lattice_Widget *get_column() const { return column; }

	// The width of the right-hand column's windows: the buttons, the selection cursor left of them
	// and a margin, or the caption when that is wider.
	int column_width() const;

protected:
	// The back binding closes the pause menu.
	void back() override;

private:
	Lattice_Widget *column;
	Widget_Text_Button *items_button;
	Widget_Text_Button *armour_button;
	Widget_Text_Button *stats_button;
	Widget_Text_Button *practice_button;
	Widget_Text_Button *map_button = nullptr;
	Widget_Text_Button *settings_button;
	Widget_Text_Button *save_button;
	Widget_Text_Button *quit_button;
};

} // namespace bramblet
