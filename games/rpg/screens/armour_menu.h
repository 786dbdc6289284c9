// `Armour_Menu_GUI`, the pause-menu page on which the party wears its belts. It lists each belt
// kind the party owns once, in rank order (white to black), for the member shown. Choosing a belt
// puts it on that member, taking off the one worn before; choosing the worn (highlighted) belt
// takes it off. A worn belt is the member's armour and teaches the moves of that belt's line for
// that member; taking it off forgets them again. A belt every unit of which is already worn by
// somebody is greyed. Beside the portrait, the member's attack and defence, with an arrow up or
// down for what the selected belt would change. Once the party owns no belt the page says so and
// stays that way.
#pragma once

#include "rpg/screens/menu_screens.h"

#include "rpg/shell/party.h"
#include "rpg_framework/inventory.h"
#include "rpg_framework/stats.h"

#include <functional>
#include <string>
#include <vector>

class Widget_Quantity_List;

namespace bramblet {

// The English names of the belts in rank order; only belts named one of these are listed.
extern const char *const belt_rank_names[highest_belt];

// Rows of the belt list: for each row the first inventory slot of that belt kind, its quantity and
// its name as the inventory holds it.
struct Belt_Rows {
	std::vector<int> slots;
	std::vector<int> quantities;
	std::vector<std::string> names;
};

// Appends to `out` every row of `in` whose name is `shown_name`, in `in`'s order.
void push_belt(const std::string &shown_name, Belt_Rows &out, const Belt_Rows &in);
// Each armour kind once, by name, pointing at its first slot, then ordered by rank through
// `push_belt` with `shown_name` of each rank name (the name in the player's language); armour
// named none of them is dropped.
Belt_Rows collect_belt_rows(const std::array<trestle::Object, trestle::Inventory::SIZE> &inventory,
	const std::function<std::string(const std::string &english)> &shown_name);

// How a row is marked for member `member` of `party`.
struct Belt_Mark {
	bool worn = false;     // the member wears this belt: highlighted
	bool disabled = false; // not worn by the member and every slot of it worn by somebody
};
// Slots holding armour of that id are counted (not units) against the party members wearing it.
Belt_Mark mark_belt(int belt_id, int member, const std::vector<trestle::Player_Stats> &party,
	const std::array<trestle::Object, trestle::Inventory::SIZE> &inventory);

// Choosing the belt `belt_id` for `member` (its learned moves in `learned`): the belt worn is
// taken off with its moves; then, unless it was that same belt, `belt_id` is put on (its stats from
// `catalogue`) and its moves are appended to the learned list.
void choose_belt(trestle::Player_Stats &member, std::vector<std::string> &learned, int belt_id,
	trestle::Object_Interface &catalogue, const Belt_Moves &belt_moves);

// The suffix after a stat that would become `after`: an up arrow in palette colour 05, a down
// arrow in colour 0D, nothing when equal; either arrow ends in colour 21.
std::string stat_change_suffix(int now, int after);

class Armour_Menu_GUI : public Multiplayer_Menu_GUI {
public:
	Armour_Menu_GUI();
	~Armour_Menu_GUI() override;

	// Puts on or takes off the belt of the row activated since the last tick.
	void update() override;
	// The member's attack and defence beside the portrait.
	void draw() override;
	void resize(zin::util::Size<int> new_size) override;
	// Rebuilds the list and its marks, or puts the notice in its place.
	void set_text() override;


	// The text beside the portrait.
	std::string stat_line() const;
	// Null once the page shows the notice.
	Widget_Quantity_List *get_list() const { return list; }
	const std::vector<int> &get_slots() const { return slots; }

protected:
	// Back to the main menu with its belts button focused.
	void back() override;

private:
	Lattice_Widget *container;
	Widget_Quantity_List *list;
	std::vector<int> slots;
};

// The name a belt of that English name has in the player's language.
std::string shown_belt_name(const std::string &english_name);

} // namespace bramblet
