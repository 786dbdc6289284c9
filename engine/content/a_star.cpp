// A* searches and their composition through way points.
#include "content/a_star.h"

#include "content/tilemap.h"
#include "core/plinth_state.h"

#include <algorithm>
#include <cstdlib>

namespace zin::util {

namespace {

bool contains(const std::vector<Point<int>> &list, Point<int> p)
{
	return std::find(list.begin(), list.end(), p) != list.end();
}

// Far-away start or goal cells could stretch the search box without limit; beyond this many
// cells (or four times the map's own box) a request simply finds no path.
const int64_t min_box_cells = 1 << 16;

} // namespace

A_Star::A_Star(gfx::Tilemap *tilemap, std::vector<Rectangle<int>> solids) :
	tilemap(tilemap), solids(std::move(solids))
{
}

int A_Star::heuristic(Point<int> a, Point<int> b)
{
	return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

bool A_Star::checkcoll(Point<int> p, bool allow_outside) const
{
	return blocked(p, allow_outside);
}

// A null map counts as zero cells wide and high, so each cell is outside and the map is never
// dereferenced. Solid rectangles are consulted just for cells inside the map; outside it,
// allow_outside alone decides.
inline bool A_Star::blocked(Point<int> p, bool allow_outside) const
{
	Size<int> size = tilemap ? tilemap->get_size() : Size<int>();
	bool outside = p.x < 0 || p.y < 0 || p.x >= size.w || p.y >= size.h;
	if (outside) {
		return !allow_outside;
	}
	if (tilemap->is_solid(0, p)) {
		return true;
	}
	for (auto &r : solids) {
		if (r.contains(p)) {
			return true;
		}
	}
	return false;
}

// Route cells count as well as goals, so a leg of a composed path may end on a blocked route cell
// even when check_goal was asked for.
bool A_Star::goal_has_way_point(Point<int> goal) const
{
	for (auto &wp : way_points) {
		if (contains(wp.goals, goal) || contains(wp.route, goal)) {
			return true;
		}
	}
	return false;
}

// Clears what the last search left and lays out the box; false means the box is too large, and
// then final_node stays null and no cell may be indexed.
bool A_Star::start_search(Point<int> start, Point<int> goal)
{
	final_node.reset();
	open_entries.clear();
	open_top.clear();
	open_count = 0;
	open_min = 0;
	next_stamp = 0;

	Size<int> size = tilemap ? tilemap->get_size() : Size<int>();
	// The box reaches one cell past the map on each side: a 10 by 8 map with both ends inside
	// spans -1 to 10 and -1 to 8, so 12 by 10, or 120 cells.
	int64_t x0 = std::min<int64_t>({-1, start.x, goal.x}), y0 = std::min<int64_t>({-1, start.y, goal.y});
	int64_t x1 = std::max<int64_t>({size.w, start.x, goal.x}), y1 = std::max<int64_t>({size.h, start.y, goal.y});
	int64_t w = x1 - x0 + 1, h = y1 - y0 + 1;
	int64_t map_box = (int64_t(size.w) + 2) * (int64_t(size.h) + 2);
	if (w * h > std::max(min_box_cells, 4 * map_box)) {
		g_at.clear();
		return false;
	}
	box = {int(x0), int(y0), int(w), int(h)};
	size_t cells = size_t(w * h);
	g_at.assign(cells, -1);
	// These arrays grow but are not cleared, so they may hold values from an earlier search. That
	// does no harm as long as a cell's g_at is checked for -1 before its parent or stamp is read.
	if (link_cells < cells) {
		parent_at = std::make_unique_for_overwrite<int[]>(cells);
		stamp_at = std::make_unique_for_overwrite<uint32_t[]>(cells);
		link_cells = cells;
	}
	return true;
}

[[gnu::always_inline]] inline void A_Star::open_cell(int cell, Point<int> position, int f)
{
	// The increment comes first, so live stamps start at 1 and 0 stays free to mark an expanded
	// cell.
	stamp_at[size_t(cell)] = ++next_stamp;
	if (size_t(f) >= open_top.size()) {
		open_top.resize(size_t(f) + 1, -1);
	}
	open_entries.push_back({next_stamp, cell, position, open_top[size_t(f)]});
	open_top[size_t(f)] = int(open_entries.size()) - 1;
	open_count++;
	open_min = std::min(open_min, size_t(f));
}

A_Star::Open_Entry A_Star::take_first_open()
{
	// The caller must have checked open_count: with no entry left, this walk would run off the end
	// of open_top.
	while (open_top[open_min] < 0) {
		open_min++;
	}
	Open_Entry e = open_entries[size_t(open_top[open_min])];
	open_top[open_min] = e.below;
	open_count--;
	return e;
}

// Inlined: it runs four times for every expanded node.
[[gnu::always_inline]] inline void A_Star::branch(int from, Point<int> position, Point<int> step, Point<int> goal, Flags flags)
{
	Point<int> q(position.x + step.x, position.y + step.y);
	if (q.x < box.x || q.y < box.y || q.x >= box.x + box.w || q.y >= box.y + box.h) {
		return;
	}
	int cell = from + step.y * box.w + step.x;
	int g = g_at[size_t(from)] + 1;
	int &known = g_at[size_t(cell)];
	if (known < 0) {
		// A blocked cell keeps its -1 and is tested again from each neighbour that reaches it.
		// With check_goal off the goal skips the test.
		if (flags.check_solids && (flags.check_goal || !(q == goal)) && blocked(q, flags.allow_outside)) {
			return;
		}
		known = g;
		parent_at[size_t(cell)] = from;
		open_cell(cell, q, g + heuristic(q, goal));
		return;
	}
	// A cell with a node passed the collision test already. An expanded cell is final: with unit
	// steps and this heuristic its cost cannot improve.
	if (stamp_at[size_t(cell)] == 0 || known <= g) {
		return;
	}
	known = g;
	parent_at[size_t(cell)] = from;
	open_cell(cell, q, g + heuristic(q, goal)); // the older entry goes stale
}

std::vector<A_Star::Node> A_Star::real_find_path(Point<int> start, Point<int> goal, bool check_solids, bool check_goal,
	bool allow_outside)
{
	std::vector<Node> path;
	if (!start_search(start, goal)) {
		return path;
	}
	if (check_goal && goal_has_way_point(goal)) {
		check_goal = false;
	}
	else if (check_goal && check_solids && checkcoll(goal, allow_outside)) {
		return path;
	}
	Flags flags{check_solids, check_goal, allow_outside};
	auto position_of = [&](int cell) { return Point<int>(box.x + cell % box.w, box.y + cell / box.w); };

	int start_cell = (start.y - box.y) * box.w + (start.x - box.x);
	int goal_cell = (goal.y - box.y) * box.w + (goal.x - box.x);
	// The start is entered without a collision test, so a search may begin on a solid cell.
	g_at[size_t(start_cell)] = 0;
	parent_at[size_t(start_cell)] = -1;
	open_cell(start_cell, start, heuristic(start, goal));

	while (open_count > 0) {
		Open_Entry e = take_first_open();
		if (stamp_at[size_t(e.cell)] != e.stamp) {
			continue;
		}
		if (e.cell == goal_cell) {
			path.reserve(size_t(g_at[size_t(e.cell)]));
			// The start's parent is -1, so the walk ends before adding it; a start equal to the
			// goal gives an empty path but still sets final_node.
			for (int c = e.cell; parent_at[size_t(c)] >= 0; c = parent_at[size_t(c)]) {
				Node n;
				n.position = position_of(c);
				n.g = g_at[size_t(c)];
				n.h = heuristic(n.position, goal);
				n.f = n.g + n.h;
				path.push_back(n);
			}
			std::reverse(path.begin(), path.end());
			final_node = std::make_unique<Node>(path.empty() ? Node{nullptr, start, 0, 0, 0} : path.back());
			return path;
		}
		// Up, left, right, down.
		branch(e.cell, e.position, {0, -1}, goal, flags);
		branch(e.cell, e.position, {-1, 0}, goal, flags);
		branch(e.cell, e.position, {1, 0}, goal, flags);
		branch(e.cell, e.position, {0, 1}, goal, flags);
		stamp_at[size_t(e.cell)] = 0;
	}
	return path;
}

std::vector<A_Star::Node> A_Star::find_path(Point<int> start, Point<int> goal, bool check_solids, bool check_goal,
	bool allow_outside)
{
	if (plinth::get_way_points) {
		way_points = plinth::get_way_points(start);
	}
	// A lambda, so that one return leaves both loops: just the first matching redirect applies,
	// and the new goal is not looked up again.
	[&] {
		for (auto &wp : way_points) {
			for (auto &[to, from] : wp.redirects) {
				if (from == goal) {
					goal = to;
					return;
				}
			}
		}
	}();

	auto chosen = std::find_if(way_points.begin(), way_points.end(),
		[&](const Way_Point &wp) { return !wp.route.empty() && contains(wp.goals, goal); });
	if (chosen == way_points.end()) {
		return real_find_path(start, goal, check_solids, check_goal, allow_outside);
	}
	// The chosen way point is copied: the searches below must not depend on the list staying put.
	Way_Point wp = *chosen;
	std::vector<Node> path;
	auto append_leg = [&](Point<int> from, Point<int> to) {
		std::vector<Node> leg = real_find_path(from, to, check_solids, check_goal, allow_outside);
		// Each leg numbers its nodes afresh: g counts from the leg's start and h measures to the
		// leg's end, not over the joined path.
		path.insert(path.end(), leg.begin(), leg.end());
		return !leg.empty();
	};
	Point<int> prev = start;
	for (size_t i = 0; i < wp.route.size(); i++) {
		Point<int> c = wp.route[i];
		// A direct step is added without search or collision test, and its g, h and f stay at -1.
		// Route cells past the end of the direct list are searched.
		if (i < wp.direct.size() && wp.direct[i]) {
			Node step;
			step.position = c;
			path.push_back(step);
		}
		else if (!append_leg(prev, c)) {
			return {};
		}
		prev = c;
	}
	if (!wp.ends_at_route && !append_leg(prev, goal)) {
		return {};
	}
	return path;
}

} // namespace zin::util
