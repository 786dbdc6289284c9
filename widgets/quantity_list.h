// Lists with a right-aligned number column: `Widget_Quantity_List` (items, armour, shop) shows a
// quantity and keeps a description per row, shown on a long press or on the action press of a
// disabled row; `Widget_Combo_List` (the battle's move choice) shows each combo's magic-point
// cost and disables, every frame, the combos the fighter choosing cannot pay for.
#pragma once

#include "widgets/list.h"
#include "widgets/widget_config.h"

#include <cstdint>
#include <string>
#include <vector>

class Widget_Quantity_List : public Widget_List {
public:
	using Widget_List::Widget_List;

	// A press held 500 ms (by the mouse without moving 5 pixels, or by the action input) shows
	// the row's description and activates nothing.
	void handle_event(Lattice_Event *event) override;
	void draw_row(int row, SDL_Color colour1, SDL_Color colour2, SDL_Color shadow, int y, std::string tip) override;
	// The selected row's description in the game's message box, with the button sound.
	void show_description() override;

	void set_hide_quantities(bool hide) { hide_quantities = hide; }
	// One quantity (-1: none shown), name and description per row; the rows become the names as
	// `set_items` takes them.
	void set_items_extra(std::vector<int> quantities, std::vector<std::string> names,
		std::vector<std::string> descriptions);

protected:
	bool hide_quantities = false;
	std::vector<int> quantities;
	std::vector<std::string> descriptions;
	int quantity_width = 0;
	uint32_t hold_start = 0; // when a press that may become a long press began; 0: none
	int hold_x = 0, hold_y = 0;
};

class Widget_Combo_List : public Widget_Quantity_List {
public:
	using Widget_Quantity_List::Widget_Quantity_List;

	// Brings the disabled rows up to date with the active fighter's magic points, then draws.
	void draw() override;

	// Rows whose cost is above the active fighter's magic points disabled, the others enabled;
	// nothing changes when no fighter is active (an index outside the party).
	void update_affordable(const widgets::Party_Magic &party);
};
