// A routing hint for the path finder: the engine front end holds the provider that hands these
// out, the path finder (`zin::util::A_Star::Way_Point` names this same record) consumes them.
#pragma once

#include "core/geometry.h"

#include <utility>
#include <vector>

namespace zin::util {

struct Way_Point {
	std::vector<Point<int>> goals;   // the goal cells this way point serves
	std::vector<Point<int>> route;   // cells the path must pass through, in order
	std::vector<bool> direct;        // parallel to route; true: append without a search
	bool ends_at_route = false;      // the path ends at the last route cell
	// (to, from): a requested goal equal to `from` is replaced by `to` before anything else.
	std::vector<std::pair<Point<int>, Point<int>>> redirects;
};

} // namespace zin::util
