// `Items_Menu_GUI`, the pause-menu page that lists the party's usable objects and uses the chosen
// one on the member shown at the top: one unit goes from the inventory, the catalogue applies the
// item, and what it did floats up beside the portrait for a second. Items that act only in battle
// and keepsakes are listed but greyed. The first visit of a playthrough that lists anything
// explains the page once. With nothing left to list the page says so and stays that way.
#pragma once

#include "rpg/screens/menu_screens.h"

#include "rpg_framework/inventory.h"

#include <string>
#include <vector>

class Widget_Quantity_List;

namespace bramblet {

// The rows the page lists: every slot holding an item or a keepsake, in slot order.
struct Item_Rows {
	std::vector<int> slots;
	std::vector<int> quantities;
	std::vector<std::string> names;
	std::vector<std::string> descriptions;
	std::vector<bool> disabled; // a keepsake, or an item that acts only in battle
};
Item_Rows collect_item_rows(const std::array<trestle::Object, trestle::Inventory::SIZE> &slots);

class Items_Menu_GUI : public Multiplayer_Menu_GUI {
public:
	Items_Menu_GUI();
	~Items_Menu_GUI() override;

	// The one-time explanation, then the row activated since the last tick is used.
	void update() override;
	// The member's hit and magic points beside the portrait.
	void draw() override;
	void resize(zin::util::Size<int> new_size) override;
	// Rebuilds the list from the inventory, or puts the empty notice in its place.
	void set_text() override;

	// Null once the page shows the empty notice.
	Widget_Quantity_List *get_list() const { return list; }
	const std::vector<int> &get_slots() const { return slots; }

protected:
	// Back to the main menu with its items button focused; floating numbers end.
	void back() override;

private:
	// Uses the object of list row `row` on the member shown.
	void use_row(int row);

	Lattice_Widget *container;
	Widget_Quantity_List *list;
	std::vector<int> slots;
};

} // namespace bramblet
