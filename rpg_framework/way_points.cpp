// Way points over staircases and the water's edge (see way_points.h). The route formulas follow
// the geometry of the game's staircases: two-step flights climbing east or west, whose up tiles
// lie one row below the tiles walked.
#include "rpg_framework/way_points.h"

#include "content/tilemap.h"
#include "rpg_framework/area.h"

#include <algorithm>
#include <cstdlib>

namespace trestle {

namespace {

using Point = zin::util::Point<int>;

// A staircase: its up tiles from the top down, and which way it climbs.
struct Group {
	// Holds at least one tile. `front` is the top and `back` the foot, which the route building
	// relies on.
	std::vector<Point> tiles;
	bool climbs_west;
};

// A route under construction.
struct Route {
	std::vector<Point> tiles;
	// Runs parallel to `tiles`; adding through `add` keeps the two the same length.
	std::vector<bool> direct;

	void add(Point tile, bool is_direct)
	{
		tiles.push_back(tile);
		direct.push_back(is_direct);
	}
	bool ends_with(Point tile) const { return !tiles.empty() && tiles.back() == tile; }
};

bool contains(const std::vector<Point> &tiles, Point tile)
{
	return std::find(tiles.begin(), tiles.end(), tile) != tiles.end();
}

// The up tiles, each once, gathered into groups on a diagonal, each sorted from the top down and
// classified.
std::vector<Group> staircases(const std::vector<Area_Hooks::Slope> &slopes, std::vector<Point> &up_tiles)
{
	for (const Area_Hooks::Slope &slope : slopes) {
		// `up_tiles` is filled for the caller too, which needs it to recognise goals on a
		// staircase.
		if (slope.up && !contains(up_tiles, slope.position)) {
			up_tiles.push_back(slope.position);
		}
	}
	std::vector<std::vector<Point>> groups;
	std::vector<Point> left = up_tiles;
	while (!left.empty()) {
		const Point p = left.back();
		left.pop_back();
		std::vector<Point> group{p};
		for (auto it = left.begin(); it != left.end();) {
			// Tiles are compared with `p` alone, on both of its diagonals: for (5, 5) both (6, 6)
			// and (6, 4) match.
			if (std::abs(p.x - it->x) == std::abs(p.y - it->y)) {
				group.push_back(*it);
				it = left.erase(it);
			}
			else {
				++it;
			}
		}
		std::stable_sort(group.begin(), group.end(), [](Point a, Point b) { return a.y < b.y; });
		groups.push_back(group);
	}
	std::vector<Group> classified;
	for (const std::vector<Point> &group : groups) {
		if (group.size() >= 2) {
			// Up tiles running down to the right: the staircase climbs to the west.
			classified.push_back({group, group[0].x < group[1].x});
			continue;
		}
		// A single tile has no neighbour to show its direction, so the slope's own flag decides.
		for (const Area_Hooks::Slope &slope : slopes) {
			if (slope.position == group[0]) {
				classified.push_back({group, slope.flag2});
			}
		}
	}
	return classified;
}

std::vector<zin::util::Way_Point> staircase_way_points(const std::vector<Group> &groups, const std::vector<Point> &up_tiles,
	zin::util::Size<int> map, const std::function<bool(Point)> &solid, Point s)
{
	std::vector<zin::util::Way_Point> answer;
	const auto under_start = [s](const Group &g) {
		// Up tiles lie one row below the tiles walked, so a match means the start is already on
		// this staircase.
		return std::any_of(g.tiles.begin(), g.tiles.end(), [s](Point p) { return p.x == s.x && p.y - 1 == s.y; });
	};
	for (int y = 0; y < map.h; y++) {
		for (int x = 0; x < map.w; x++) {
			const Point target(x, y);
			std::vector<const Group *> crossed;
			// Stays empty for a goal in the start's own column, whose route is then at most the
			// goal itself.
			if (x != s.x) {
				const int lo = std::min(s.x, x), hi = std::max(s.x, x);
				for (const Group &g : groups) {
					if (std::any_of(g.tiles.begin(), g.tiles.end(), [&](Point p) { return p.x >= lo && p.x <= hi; })) {
						crossed.push_back(&g);
					}
				}
			}
			const bool stair_tile = std::any_of(crossed.begin(), crossed.end(), [&](const Group *g) { return contains(g->tiles, target); });
			// Solid tiles are no goals, except for the tiles of a crossed staircase.
			if (!stair_tile && solid(target)) {
				continue;
			}
			Route route;
			// Onto and up a staircase whose foot is on the start's level (`climb`), or down one whose
			// top is (`descend`); `outward` +1 walking east, -1 west.
			const auto climb = [&](const Group &g, int c, int p, int outward) {
				// `c` is the column being entered and `p` the one before it. For up tiles (3, 4)
				// and (4, 5), start (8, 4) and goal (0, 4), the calls add (4, 4) and (4, 2) to
				// search for, then (3, 2), (2, 3) and (1, 4) as direct steps; the goal is added at
				// the end.
				const Point f = g.tiles.front(), l = g.tiles.back();
				if (f.x + outward == c) {
					route.add(Point(c, f.y - 1), true);
					// When the goal is the tile right below the one just added, another step
					// outward would overshoot it.
					if (!(f.y == y && x == c)) {
						route.add(Point(f.x + 2 * outward, f.y), true);
					}
				}
				if (l.x == c) {
					route.add(Point(c, l.y - 1), false);
				}
				for (size_t i = 0; i + 1 < g.tiles.size(); i++) {
					const Point gt = g.tiles[i];
					if (gt.x != c) {
						continue;
					}
					const int ty = gt.y - 2;
					// The tile before the step is left out when the start is in that column, when
					// the start's distances already fit the diagonal, or when the route ends there
					// anyway.
					if (s.x != p && std::abs(s.x - c) != std::abs(s.y - gt.y) - 1 && !route.ends_with(Point(p, ty))) {
						route.add(Point(p, ty), false);
					}
					route.add(Point(c, ty), true);
				}
			};
			// For up tiles (4, 4) and (3, 5), start (8, 4) and goal (0, 4), this adds (4, 4) to
			// search for and (3, 4) as a direct step.
			const auto descend = [&](const Group &g, int c) {
				const Point f = g.tiles.front(), l = g.tiles.back();
				if (f.x == c) {
					route.add(Point(c, f.y), false);
				}
				for (size_t i = 1; i + 1 < g.tiles.size(); i++) {
					if (g.tiles[i].x == c) {
						route.add(Point(c, g.tiles[i].y), true);
					}
				}
				if (l.x == c) {
					// A goal in the foot's column ends on the foot tile itself; otherwise the
					// route leaves from the row above it.
					if (x == c) {
						route.add(Point(x, l.y), true);
					}
					else if (!route.ends_with(Point(c, l.y - 1))) {
						route.add(Point(c, l.y - 1), true);
					}
				}
			};
			const int outward = x < s.x ? -1 : 1;
			// Columns are visited from the start outwards up to the goal's, so the route's tiles
			// come in walking order.
			for (int c = s.x + outward; x != s.x && c != x + outward; c += outward) {
				const int p = c - outward;
				// West-climbing staircases first, then east-climbing ones. Walking west a west-climbing
				// staircase is climbed and an east-climbing one descended; walking east the other way.
				for (int pass = 0; pass < 2; pass++) {
					const bool west_group = pass == 0;
					for (const Group *g : crossed) {
						if (g->climbs_west != west_group) {
							continue;
						}
						const bool climbing = g->climbs_west == (outward < 0);
						// A staircase counts if the start is on it or its foot is on the start's
						// level; others are passed over.
						if (climbing && (under_start(*g) || g->tiles.back().y == s.y + 1)) {
							climb(*g, c, p, outward);
						}
						else if (!climbing && (under_start(*g) || g->tiles.front().y == s.y)) {
							descend(*g, c);
						}
					}
				}
			}
			// A goal on an up tile gets no closing entry of its own: its route is whatever the
			// staircases added.
			if (!contains(up_tiles, target) && !route.ends_with(target)) {
				route.add(target, false);
			}
			zin::util::Way_Point way;
			way.goals = {target};
			way.route = route.tiles;
			way.direct = route.direct;
			way.ends_at_route = true;
			answer.push_back(way);
		}
	}
	return answer;
}

std::vector<zin::util::Way_Point> water_way_points(const std::vector<Area_Hooks::Slope> &slopes, zin::util::Size<int> map,
	const std::vector<zin::util::Rectangle<int>> &water, Point s)
{
	const auto wet = [&water](Point t) {
		return std::any_of(water.begin(), water.end(), [t](const zin::util::Rectangle<int> &r) { return r.contains(t); });
	};
	const bool start_wet = wet(s);
	std::vector<zin::util::Way_Point> answer;
	for (int y = 0; y < map.h; y++) {
		for (int x = 0; x < map.w; x++) {
			const Point target(x, y);
			// Water routes are needed just where the goal's side of the shoreline differs from the
			// start's.
			if (x == s.x || wet(target) == start_wet) {
				continue;
			}
			const int outward = x < s.x ? -1 : 1;
			// The start's own column is included, since a slope may lie directly above or below
			// the start.
			for (int c = s.x; c != x + outward; c += outward) {
				// A second slope of a column carries the first's tiles before its own.
				zin::util::Way_Point way;
				way.ends_at_route = true;
				for (const Area_Hooks::Slope &slope : slopes) {
					// From land the slopes not marked `up` serve, and from water the ones that
					// are.
					if (slope.position.x != c || slope.up != start_wet) {
						continue;
					}
					const Point sp = slope.position;
					way.goals.push_back(target);
					// The slope is approached from the start's side. From (2, 3) on land over
					// slope (5, 3) to the wet goal (8, 6), the route is (4, 3), (5, 3), (6, 4),
					// (8, 6), the middle two being direct.
					const Point before(sp.x - outward, sp.y);
					if (before.x != s.x) {
						way.route.push_back(before);
						way.direct.push_back(false);
					}
					way.route.push_back(sp);
					way.direct.push_back(true);
					if (!start_wet) {
						// A goal straight below is reached without stepping aside: slope (5, 3)
						// and goal (5, 6) give (5, 5).
						const Point after = sp.x == x && y > sp.y + 1 ? Point(sp.x, sp.y + 2) : Point(sp.x + outward, sp.y + 1);
						way.route.push_back(after);
						way.direct.push_back(true);
					}
					else if ((outward < 0 && x < sp.x) || (outward > 0 && sp.x < x)) {
						way.route.push_back(Point(sp.x + outward, sp.y - 1));
						way.direct.push_back(true);
					}
					way.route.push_back(target);
					way.direct.push_back(false);
					answer.push_back(way);
				}
			}
		}
	}
	return answer;
}

} // namespace

std::vector<zin::util::Way_Point> slope_way_points(const std::vector<Area_Hooks::Slope> &slopes,
	zin::util::Size<int> map_size, const std::function<bool(zin::util::Point<int>)> &solid,
	const std::vector<zin::util::Rectangle<int>> &water, zin::util::Point<int> start)
{
	std::vector<Point> up_tiles;
	const std::vector<Group> groups = staircases(slopes, up_tiles);
	// One group of two or more switches the whole map to staircase routes, and `water` is then not
	// looked at.
	const bool staircase_mode = std::any_of(groups.begin(), groups.end(), [](const Group &g) { return g.tiles.size() >= 2; });
	if (staircase_mode) {
		return staircase_way_points(groups, up_tiles, map_size, solid, start);
	}
	return water_way_points(slopes, map_size, water, start);
}

std::vector<zin::util::Way_Point> Area_Hooks::get_way_points(zin::util::Point<int> start)
{
	zin::gfx::Tilemap *tilemap = area ? area->get_tilemap() : nullptr;
	if (tilemap == nullptr) {
		return {};
	}
	// The lambda holds a bare tilemap pointer, which is enough because it is called during this
	// call and not kept in the way points.
	return slope_way_points(slopes, tilemap->get_size(), [tilemap](Point t) { return tilemap->is_solid(-1, t); },
		area->get_water(), start);
}

} // namespace trestle
