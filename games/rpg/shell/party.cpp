// The party growing smaller (see party.h).
#include "rpg/shell/party.h"

#include "rpg/shell/instance.h"

#include "content/sprite.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/globals.h"

#include <algorithm>

namespace bramblet {

namespace {

// Shrinks the party by its last member and keeps worn belts in line with the belts the inventory
// holds. `pop_player` first takes the member off the map party, then passes the running game's
// records to `take_last_member`. That function clears the leaver's belt from the inventory, strips
// belts that the stayers can no longer cover, and drops the record and move list last. Players and
// move lists are matched by index, so both must lose their last entry together.
bool holds_belt(const trestle::Object &object, int belt)
{
	return object.type == trestle::OBJECT_ARMOUR && object.id == belt;
}

void clear_first_belt(trestle::Inventory &inventory, int belt)
{
	for (trestle::Object &object : inventory.get_all()) {
		if (holds_belt(object, belt)) {
			object.type = trestle::OBJECT_NONE;
			object.id = 0;
			object.quantity = 0;
			return;
		}
	}
}

// Counts slots, not quantities: a slot holding a belt counts as one whatever its `quantity` says.
int belts_in(const trestle::Inventory &inventory, int belt)
{
	const auto &slots = inventory.get_all();
	auto is_belt = [belt](const trestle::Object &o) { return holds_belt(o, belt); };
	return int(std::count_if(slots.begin(), slots.end(), is_belt));
}

} // namespace

void take_last_member(std::vector<trestle::Player_Stats> &players, trestle::Inventory &inventory,
	std::vector<std::vector<std::string>> &combos, trestle::Object_Interface &catalogue, const Belt_Moves &belt_moves)
{
	if (players.empty()) {
		return;
	}
	trestle::Player_Stats &leaving = players.back();
	delete leaving.sprite;
	leaving.sprite = nullptr;
	// Only the belt the member wears goes with it; the belts in the bag stay the party's.
	if (leaving.armour.id != 0) {
		clear_first_belt(inventory, leaving.armour.id);
	}
	const int staying = int(players.size()) - 1;
	// Suppose three members wear belt 3 and the inventory holds two. The leaver's is cleared,
	// leaving one for two wearers, so member 1 gives up the belt and member 0 keeps it.
	for (int belt = 1; belt <= highest_belt; belt++) {
		int worn = 0;
		for (int m = 0; m < staying; m++) {
			worn += players[size_t(m)].armour.id == belt ? 1 : 0;
		}
		for (int m = staying - 1; m >= 0 && worn > belts_in(inventory, belt); m--) {
			trestle::Player_Stats &member = players[size_t(m)];
			if (member.armour.id != belt) {
				continue;
			}
			// A member may have no move list at its index, in which case just the armour is reset.
			if (size_t(m) < combos.size()) {
				remove_belt(combos[size_t(m)], belt_moves(member.base.get_name(), belt));
			}
			member.armour = trestle::Armour_Stats(0, catalogue);
			worn--;
		}
	}
	// `leaving` refers into the vector and dangles from here on, so nothing after this line may
	// use it.
	players.pop_back();
	if (!combos.empty()) {
		combos.pop_back();
	}
}

void pop_player()
{
	trestle::Globals *g = trestle::globals;
	if (g && g->area_game) {
		g->area_game->pop_player();
	}
	auto *game = running_game();
	if (game == nullptr) {
		return;
	}
	// Declared at function level because `catalogue` may refer to it until the call below returns.
	trestle::Object_Interface fallback;
	trestle::Object_Interface &catalogue = g->object_interface ? *g->object_interface : fallback;
	take_last_member(game->players, game->inventory, game->combos, catalogue);
}

} // namespace bramblet
