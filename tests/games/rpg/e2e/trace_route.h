// The walker's route over an area as the play trace tells it: breadth first over the walkable tiles
// of the area's grid, around the solid entities on it.
#pragma once

#include "games/rpg/support/trace_reader.h"

#include <set>
#include <vector>

namespace bramblet_test {

// The tiles from the lead to `goal` (goal last, the lead's own tile not included); empty when
// there is no way or no lead. `avoid`: tiles found blocked on the way. A solid entity on `goal`
// itself doesn't bar it.
std::vector<Tile> route(const Trace &trace, Tile goal, const std::set<Tile> &avoid);

} // namespace bramblet_test
