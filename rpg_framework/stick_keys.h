// A controller stick as four direction keys: a stick direction settles into one of four ways and
// each change of it becomes the releases and presses of the bound direction keys, so code that
// reads keys (the leader's walking, the battle's move entry) reads the stick without a case of its
// own. Plain functions: no state.
#pragma once

#include "core/geometry.h"
#include "lattice/lattice_event.h"

#include <vector>

namespace trestle {

// The key codes bound to the four directions.
struct Direction_Keys {
	int left;
	int right;
	int up;
	int down;
};

// Directions have x and y each -1, 0 or 1 (negative is left or up). A diagonal keeps the axis that
// was still at rest in `old` and drops the one that was already pushed, so a horizontal push
// turned diagonal becomes vertical and the other way round; a stick that jumps from the centre
// straight to a diagonal counts as resting. The answer is also the new stick direction to keep.
zin::util::Point<int> settle_stick_direction(zin::util::Point<int> read, zin::util::Point<int> old);

// The key events that take the stick from `old` to `now`: for x, when it changed, the release of
// the old way's key (if it was pushed) then the press of the new one's (if pushed); then the same
// for y. Every event is marked simulated and is not a repeat. Empty when nothing changed.
std::vector<Lattice_Event> stick_key_events(zin::util::Point<int> now, zin::util::Point<int> old, const Direction_Keys &keys);

} // namespace trestle
