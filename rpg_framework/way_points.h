// The way points the framework hands the engine's path finder, so that paths can take the two kinds
// of move a plain search over the tile map cannot see: the diagonal steps up and down a staircase
// of slope tiles, and the single step between land and water over a slope. Each way point serves
// goal tiles with a route of tiles to pass, some appended to the path as they are ("direct")
// rather than searched for. The base area hooks answer these for the current area (way_points.cpp);
// the game's maps may append their own.
#pragma once

#include "core/geometry.h"
#include "core/way_point.h"
#include "rpg_framework/area_hooks.h"

#include <functional>
#include <vector>

namespace trestle {

// The way points for a path starting at `start` on a map of `map_size` tiles whose solid tiles
// `solid` tells (tiles outside the map count as solid), with `slopes` and `water` (rectangles in
// tiles). Built afresh on each call.
//
// Staircase mode (some group of up tiles on one diagonal holds two or more): every tile that is
// not solid, and every tile of a staircase crossed on the way, gets a way point whose route
// climbs or descends the staircases between the start's column and the tile's. Water mode
// (otherwise): every tile whose water state differs from the start's gets, for each slope in a
// column on the way that leads the right way (down into the water from land, up out of it), a
// route over that slope. Every way point ends at its route; none substitutes its goal.
std::vector<zin::util::Way_Point> slope_way_points(const std::vector<Area_Hooks::Slope> &slopes,
	zin::util::Size<int> map_size, const std::function<bool(zin::util::Point<int>)> &solid,
	const std::vector<zin::util::Rectangle<int>> &water, zin::util::Point<int> start);

} // namespace trestle
