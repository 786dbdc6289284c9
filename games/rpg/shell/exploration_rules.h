// The arithmetic of Bramblet's exploration mode as plain functions: the magic points a tick of
// exploring gathers, the colour of the fade between areas and of the game-over cover at a moment
// of the game clock, how far the map has folded away while a pause fades in, where the two areas
// and the party stand during a scroll.
#pragma once

#include "core/geometry.h"
#include "rpg_framework/stats.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace bramblet {

// Regeneration points one exploring tick adds: 138 for each point of the largest maximum magic
// points in the party; nothing for an empty party or one whose maxima are all 0 or below.
int exploration_mp_gain(const std::vector<trestle::Player_Stats> &party);

// The fade between areas at `now`: linearly from clear to `colour` over the first half of
// `fade_time` ms after `start`, and back over the second. The alpha follows the fade, the
// colour's own alpha is not used. Products truncated.
SDL_Color area_fade_colour(SDL_Color colour, uint32_t now, uint32_t start, int fade_time);

// The game-over cover at `now` for a game over at `gameover_time`: nothing while more than
// `fade_time` ms remain before `gameover_time` + `timeout`; then `colour` scaled in all four
// channels by the square of the fade's progress, full from the time-out on. A game over at time 0
// (a scene ending the game) is covered with `instant_colour` at once.
std::optional<SDL_Color> gameover_colour(SDL_Color colour, SDL_Color instant_colour, uint32_t now,
	uint32_t gameover_time, int timeout, int fade_time);

// How far the map has folded away at `now`, from 0 when the pause began at `start` to 1
// `pause_fade_time` ms later.
float pause_fold_progress(uint32_t now, uint32_t start, int pause_fade_time);
// The tint of the folding picture: `white` scaled by 1 - p in all four channels.
SDL_Color fold_tint(SDL_Color white, float p);

// Where a scroll between areas draws. `current` and `next` are the offsets that centre the lead
// in its old area and at its destination tile in the new one (clamped); `current_map` the old map
// in pixels; `fraction` how far the scroll has gone (tiles, negative leftwards or upwards) and
// `increment` its step.
struct Scroll_Places {
	zin::util::Point<float> current; // the old area
	zin::util::Point<float> next;    // the new area, entering from the side the party walks to
	zin::util::Point<float> party;   // the party, one tile on over the whole scroll
};
Scroll_Places scroll_places(zin::util::Point<float> current, zin::util::Point<float> next,
	zin::util::Size<int> current_map, zin::util::Size<int> screen, zin::util::Point<float> fraction,
	zin::util::Point<float> increment, int tile_size);

} // namespace bramblet
