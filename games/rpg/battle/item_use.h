// What using an item shows, in battle and in the pause menu: which items act only in battle, and
// the floating text (with its colours) that tells what an item did. Plain functions over the
// engine palette; main thread only.
#pragma once

#include <SDL2/SDL.h>

#include <string>

namespace bramblet {

// Items 5, 7 and 13 act only in battle; every other id is usable anywhere.
bool for_use_in_battle(int item_id);

// The floating text of item `item_id` whose use answered `amount`, with its colour and shadow
// colour (the shadow is always the engine's black):
//   - a negative amount: its absolute value in palette colour 13;
//   - items 2, 6 and 11, three of the magic-point items: the amount in palette colour 30 (also 0);
//     item 15 restores magic points too, but is shown as the items below are;
//   - any other amount but 0: the amount in palette colour 5;
//   - 0: item 3 (the revival) text 155 in colour 5; items 8, 10 and 14 (lasting boosts) text 353
//     in colour 8; anything else nothing (an empty text in white of alpha 0).
void get_use_item_info(int amount, int item_id, SDL_Color &colour, SDL_Color &shadow, std::string &text);

} // namespace bramblet
