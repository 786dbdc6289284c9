// A* searches and their composition through way points.
#include "content/a_star.h"

#include "content/tilemap.h"
#include "core/plinth.h"

#include <algorithm>
#include <cstdlib>

namespace zin::util {

namespace {

// Open entries ordered for a max-heap: the lowest f, then the latest stamp, comes out first.
struct Later_In_Open {
	bool operator()(const auto &a, const auto &b) const { return a.f != b.f ? a.f > b.f : a.stamp < b.stamp; }
};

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
	Size<int> size = tilemap ? tilemap->get_size() : Size<int>();
	bool outside = p.x < 0 || p.y < 0 || p.x >= size.w || p.y >= size.h;
	if (outside) {
		return !allow_outside;
	}
	if (tilemap->is_solid(0, p)) {
		return true;
	}
	for (auto &r : solids) {
		if (p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h) {
			return true;
		}
	}
	return false;
}

bool A_Star::goal_has_way_point(Point<int> goal) const
{
	for (auto &wp : way_points) {
		if (contains(wp.goals, goal) || contains(wp.route, goal)) {
			return true;
		}
	}
	return false;
}

bool A_Star::start_search(Point<int> start, Point<int> goal)
{
	final_node = nullptr;
	nodes.clear();
	states.clear();
	open.clear();
	next_stamp = 0;

	Size<int> size = tilemap ? tilemap->get_size() : Size<int>();
	int64_t x0 = std::min<int64_t>({-1, start.x, goal.x}), y0 = std::min<int64_t>({-1, start.y, goal.y});
	int64_t x1 = std::max<int64_t>({size.w, start.x, goal.x}), y1 = std::max<int64_t>({size.h, start.y, goal.y});
	int64_t w = x1 - x0 + 1, h = y1 - y0 + 1;
	int64_t map_box = (int64_t(size.w) + 2) * (int64_t(size.h) + 2);
	if (w * h > std::max(min_box_cells, 4 * map_box)) {
		node_at.clear();
		return false;
	}
	box = {int(x0), int(y0), int(w), int(h)};
	node_at.assign(size_t(w * h), -1);
	nodes.reserve(size_t(w * h));
	states.reserve(size_t(w * h));
	return true;
}

void A_Star::open_node(int node)
{
	states[size_t(node)].stamp = ++next_stamp;
	open.push_back({nodes[size_t(node)].f, next_stamp, node});
	std::push_heap(open.begin(), open.end(), Later_In_Open());
}

void A_Star::branch(Node &from, Point<int> step, Point<int> goal, Flags flags)
{
	Point<int> q(from.position.x + step.x, from.position.y + step.y);
	if (q.x < box.x || q.y < box.y || q.x >= box.x + box.w || q.y >= box.y + box.h) {
		return;
	}
	int g = from.g + 1;
	int &slot = node_at[size_t(q.y - box.y) * size_t(box.w) + size_t(q.x - box.x)];
	if (slot < 0) {
		if (flags.check_solids && (flags.check_goal || !(q == goal)) && checkcoll(q, flags.allow_outside)) {
			return;
		}
		int h = heuristic(q, goal);
		slot = int(nodes.size());
		nodes.push_back({&from, q, g, h, g + h});
		states.emplace_back();
		open_node(slot);
		return;
	}
	// A cell with a node passed the collision test already. An expanded cell is final: with unit
	// steps and this heuristic its cost cannot improve.
	Node &n = nodes[size_t(slot)];
	if (states[size_t(slot)].closed || n.g <= g) {
		return;
	}
	n.parent = &from;
	n.g = g;
	n.f = g + n.h;
	open_node(slot); // the older entry goes stale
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

	int h = heuristic(start, goal);
	nodes.push_back({nullptr, start, 0, h, h});
	states.emplace_back();
	node_at[size_t(start.y - box.y) * size_t(box.w) + size_t(start.x - box.x)] = 0;
	open_node(0);

	while (!open.empty()) {
		std::pop_heap(open.begin(), open.end(), Later_In_Open());
		Open_Entry e = open.back();
		open.pop_back();
		if (states[size_t(e.node)].stamp != e.stamp) {
			continue;
		}
		Node &n = nodes[size_t(e.node)];
		if (n.position == goal) {
			final_node = &n;
			for (const Node *p = &n; p->parent != nullptr; p = p->parent) {
				path.push_back(*p);
			}
			std::reverse(path.begin(), path.end());
			return path;
		}
		// Up, left, right, down.
		branch(n, {0, -1}, goal, flags);
		branch(n, {-1, 0}, goal, flags);
		branch(n, {1, 0}, goal, flags);
		branch(n, {0, 1}, goal, flags);
		states[size_t(e.node)].closed = true;
	}
	return path;
}

std::vector<A_Star::Node> A_Star::find_path(Point<int> start, Point<int> goal, bool check_solids, bool check_goal,
	bool allow_outside)
{
	if (plinth::get_way_points) {
		way_points = plinth::get_way_points(start);
	}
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
		path.insert(path.end(), leg.begin(), leg.end());
		return !leg.empty();
	};
	Point<int> prev = start;
	for (size_t i = 0; i < wp.route.size(); i++) {
		Point<int> c = wp.route[i];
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
