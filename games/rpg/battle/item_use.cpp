// What using an item shows (see item_use.h).
#include "rpg/battle/item_use.h"

#include "core/plinth_state.h"
#include "rpg_framework/globals.h"

#include <string>

namespace bramblet {

namespace {

// Turns the result of using an item into floating text. The sign of the amount is tested before
// the item id, and the two message texts are reached only with an amount of 0.
constexpr int text_revived = 155;
constexpr int text_raised = 353;

std::string text_of(int id)
{
	// Without the globals there is no translation to ask for, so the text stays empty.
	return trestle::globals != nullptr ? trestle::globals->translate(id) : std::string();
}

} // namespace

bool for_use_in_battle(int item_id)
{
	return item_id == 5 || item_id == 7 || item_id == 13;
}

void get_use_item_info(int amount, int item_id, SDL_Color &colour, SDL_Color &shadow, std::string &text)
{
	shadow = zin::plinth::black;
	if (amount < 0) {
		colour = zin::plinth::palette[13];
		// Widened before negating because the lowest int has no positive counterpart in int; -25
		// shows as 25.
		text = std::to_string(-static_cast<long long>(amount));
	}
	else if (item_id == 2 || item_id == 6 || item_id == 11) {
		colour = zin::plinth::palette[30];
		text = std::to_string(amount);
	}
	else if (amount != 0) {
		colour = zin::plinth::palette[5];
		text = std::to_string(amount);
	}
	else if (item_id == 3) {
		colour = zin::plinth::palette[5];
		text = text_of(text_revived);
	}
	else if (item_id == 8 || item_id == 10 || item_id == 14) {
		colour = zin::plinth::palette[8];
		text = text_of(text_raised);
	}
	else {
		const SDL_Color white = zin::plinth::white;
		colour = {white.r, white.g, white.b, 0};
		text.clear();
	}
}

} // namespace bramblet
