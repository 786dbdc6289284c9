// The A* path finder: the exact path among equals, the goal rules, extra solid rectangles, the
// outside, way points, termination, and shortest lengths against a breadth-first search.
#include "content/a_star.h"
#include "content/tilemap.h"
#include "core/plinth_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <random>

using namespace zin;
using util::A_Star;
using util::Point;
using util::Rectangle;
using Path = std::vector<Point<int>>;

namespace {

// A map from rows of text, '#' solid.
std::unique_ptr<gfx::Tilemap> make_map(const std::vector<std::string> &rows)
{
	// The first row sets the width, so there must be at least one row and all rows should be
	// equally long. The map has a single layer, 0.
	auto map = std::make_unique<gfx::Tilemap>(util::Size<int>(int(rows[0].size()), int(rows.size())), 1);
	for (int y = 0; y < int(rows.size()); y++) {
		for (int x = 0; x < int(rows[size_t(y)].size()); x++) {
			map->set_solid(0, {x, y}, {1, 1}, rows[size_t(y)][size_t(x)] == '#');
		}
	}
	return map;
}

// A map with about 30% of its cells solid.
std::unique_ptr<gfx::Tilemap> random_map(std::mt19937 &rng, int w, int h)
{
	auto map = std::make_unique<gfx::Tilemap>(util::Size<int>(w, h), 1);
	for (int y = 0; y < h; y++) {
		for (int x = 0; x < w; x++) {
			// One number is drawn per cell, row by row, so a given seed and size give the same map
			// on each run.
			map->set_solid(0, {x, y}, {1, 1}, rng() % 10 < 3);
		}
	}
	return map;
}

// Drops the costs and parents, so that a result can be compared with a plain list of cells.
Path positions(const std::vector<A_Star::Node> &nodes)
{
	Path p;
	for (auto &n : nodes) {
		p.push_back(n.position);
	}
	return p;
}

// By default solid cells block, a solid goal fails at once, and everything outside the map counts
// as solid.
struct Flags {
	bool check_solids = true, check_goal = true, allow_outside = false;
};

// Each call builds a new finder, so no state passes from one case to the next. Way points must be
// set before find_path, which consults them.
Path find(gfx::Tilemap *map, Point<int> start, Point<int> goal, Flags f = {}, std::vector<Rectangle<int>> solids = {},
	std::vector<A_Star::Way_Point> way_points = {})
{
	A_Star finder(map, std::move(solids));
	finder.set_way_points(std::move(way_points));
	return positions(finder.find_path(start, goal, f.check_solids, f.check_goal, f.allow_outside));
}

// The search as first described, with plain lists: the open list kept in order of f, a node going
// in front of the first whose f is not below its own, nodes found by scanning. The finder must
// expand in exactly this order, so it must return exactly these paths. With the outside free an
// unreachable goal never ends this search: it gives up (nullopt) after `budget` nodes.
std::optional<Path> list_search(A_Star &finder, Point<int> start, Point<int> goal, Flags flags)
{
	struct N {
		int parent;
		Point<int> p;
		int g, f;
		bool closed;
	};
	// A parent of -1 marks the start and later stops the walk back from the goal. Parents and the
	// open list are indexes, not pointers, because push_back may move the nodes.
	std::vector<N> nodes{{-1, start, 0, A_Star::heuristic(start, goal), false}};
	std::vector<int> open{0};
	auto insert = [&](int i) {
		// The >= puts a new node in front of those with an equal f, so among equals the latest is
		// expanded first. With > the oldest would win and other, equally short paths would come
		// out.
		auto at = std::find_if(open.begin(), open.end(), [&](int o) { return nodes[size_t(o)].f >= nodes[size_t(i)].f; });
		open.insert(at, i);
	};
	if (flags.check_goal && flags.check_solids && finder.checkcoll(goal, flags.allow_outside)) {
		// For an optional, {} means no value, not an empty path. The caller then only expects the
		// finder's path to be empty, and does not count the pair as compared.
		return {};
	}
	const size_t budget = 4000;
	while (!open.empty()) {
		if (nodes.size() > budget) {
			return std::nullopt;
		}
		int i = open.front();
		open.erase(open.begin());
		if (nodes[size_t(i)].p == goal) {
			Path path;
			// The start has no parent and is left out of the path, so a search whose start is its
			// goal returns an empty path.
			for (int k = i; nodes[size_t(k)].parent >= 0; k = nodes[size_t(k)].parent) {
				path.insert(path.begin(), nodes[size_t(k)].p);
			}
			return path;
		}
		// The order up, left, right, down decides ties together with the insertion rule: down goes
		// in last and is tried first. On an open 3x3 map from (0,0) to (2,2), (1,0) and (0,1) both
		// have f = 4, and the path begins with (0,1).
		for (Point<int> d : {Point<int>(0, -1), {-1, 0}, {1, 0}, {0, 1}}) {
			Point<int> q(nodes[size_t(i)].p.x + d.x, nodes[size_t(i)].p.y + d.y);
			// With the goal check off only the goal itself is exempt, so a path may end on a solid
			// cell but not cross one.
			if (flags.check_solids && (flags.check_goal || !(q == goal)) && finder.checkcoll(q, flags.allow_outside)) {
				continue;
			}
			int g = nodes[size_t(i)].g + 1;
			auto found = std::find_if(nodes.begin(), nodes.end(), [&](const N &n) { return n.p == q; });
			if (found == nodes.end()) {
				nodes.push_back({i, q, g, g + A_Star::heuristic(q, goal), false});
				insert(int(nodes.size()) - 1);
			}
			else if (!found->closed && found->g > g) {
				// A cheaper way to an open node was found. Its f has changed, so it is taken out
				// and inserted afresh, which also puts it ahead of its equals.
				int k = int(found - nodes.begin());
				*found = {i, q, g, g + A_Star::heuristic(q, goal), false};
				open.erase(std::find(open.begin(), open.end(), k));
				insert(k);
			}
		}
		// Indexed again rather than through a reference, since the loop above may have reallocated
		// the nodes.
		nodes[size_t(i)].closed = true;
	}
	// The open list ran dry: an optional holding an empty path, which the caller compares exactly,
	// unlike nullopt.
	return Path();
}

// Installs a way-point provider for the length of a scope.
class Scoped_Provider {
public:
	// Scopes must not overlap: they share one list, and the destructor sets the hook to null
	// instead of restoring an earlier one.
	explicit Scoped_Provider(std::vector<A_Star::Way_Point> list)
	{
		points = std::move(list);
		plinth::get_way_points = [](Point<int>) { return points; };
	}
	~Scoped_Provider() { plinth::get_way_points = nullptr; }

private:
	// Static because the lambda captures nothing and so cannot reach a member of the object.
	static inline std::vector<A_Star::Way_Point> points;
};

} // namespace

TEST(AStar, PathTable)
{
	// These maps own the memory behind the raw pointers in the table and must outlive it.
	auto open3 = make_map({"...", "...", "..."});
	auto goal_solid = make_map({"...", "...", "..#"});
	// Going left or right around the middle costs the same four steps. Right is inserted after
	// left, so the expected path runs through (2,0).
	auto wall = make_map({"...", ".#.", "..."});
	auto middle = make_map({".#."});
	struct Case {
		const char *what;
		gfx::Tilemap *map;
		Point<int> start, goal;
		Flags flags;
		std::vector<Rectangle<int>> solids;
		// Leaves out the start. An empty path stands both for no way and for a start that is
		// already the goal.
		Path expected;
	} cases[] = {
		{"the later of equals wins", open3.get(), {0, 0}, {2, 2}, {}, {}, {{0, 1}, {0, 2}, {1, 2}, {2, 2}}},
		{"start is the goal", open3.get(), {1, 1}, {1, 1}, {}, {}, {}},
		{"solid goal, checked", goal_solid.get(), {0, 0}, {2, 2}, {}, {}, {}},
		{"solid goal, not checked", goal_solid.get(), {0, 0}, {2, 2}, {true, false, false}, {},
			{{0, 1}, {0, 2}, {1, 2}, {2, 2}}},
		{"solid map cell avoided", wall.get(), {1, 0}, {1, 2}, {}, {}, {{2, 0}, {2, 1}, {2, 2}, {1, 2}}},
		{"solid rectangle avoided the same way", open3.get(), {1, 0}, {1, 2}, {}, {{1, 1, 1, 1}},
			{{2, 0}, {2, 1}, {2, 2}, {1, 2}}},
		{"rectangle walls off the goal", open3.get(), {0, 0}, {2, 2}, {}, {{0, 1, 3, 1}}, {}},
		{"solids not checked", wall.get(), {1, 0}, {1, 2}, {false, true, false}, {}, {{1, 1}, {1, 2}}},
		{"outside is solid", middle.get(), {0, 0}, {2, 0}, {}, {}, {}},
		{"outside is free", middle.get(), {0, 0}, {2, 0}, {true, true, true}, {}, {{0, 1}, {1, 1}, {2, 1}, {2, 0}}},
		{"outside stays free under a rectangle", middle.get(), {0, 0}, {2, 0}, {true, true, true}, {{-5, -5, 20, 5}, {-5, 1, 20, 5}},
			{{0, 1}, {1, 1}, {2, 1}, {2, 0}}},
		{"goal outside the map", middle.get(), {0, 0}, {0, 3}, {true, true, true}, {}, {{0, 1}, {0, 2}, {0, 3}}},
		{"no map at all", nullptr, {0, 0}, {1, 0}, {true, true, true}, {}, {{1, 0}}},
	};
	for (auto &c : cases) {
		EXPECT_EQ(find(c.map, c.start, c.goal, c.flags, c.solids), c.expected) << c.what;
	}
}

TEST(AStar, CheckcollRules)
{
	auto map = make_map({"..", ".#"});
	// The second rectangle covers x from -3 to -2, wholly outside the map. It blocks nothing once
	// the outside is free, while the first, inside the map, still does.
	A_Star finder(map.get(), {{0, 0, 1, 1}, {-3, 0, 2, 2}});
	EXPECT_TRUE(finder.checkcoll({1, 1}, false));
	EXPECT_TRUE(finder.checkcoll({0, 0}, false));
	EXPECT_FALSE(finder.checkcoll({1, 0}, false));
	EXPECT_TRUE(finder.checkcoll({-2, 0}, false));
	EXPECT_FALSE(finder.checkcoll({-2, 0}, true));
	EXPECT_TRUE(finder.checkcoll({0, 0}, true));
	// The distance is counted in steps along the axes: 6 across and 4 down make 10.
	EXPECT_EQ(A_Star::heuristic({-2, 3}, {4, -1}), 10);
}

TEST(AStar, EnclosedGoalsEndTheSearch)
{
	// The only free cell inside the ring is (3,3). With the outside free there are endless cells
	// to try, so the search needs an end other than running out of them.
	auto ring = make_map({".......", ".......", "..###..", "..#.#..", "..###..", ".......", "......."});
	EXPECT_TRUE(find(ring.get(), {0, 0}, {3, 3}, {true, true, true}).empty());
	EXPECT_TRUE(find(ring.get(), {0, 0}, {3, 3}, {true, false, true}).empty());
	EXPECT_TRUE(find(ring.get(), {0, 0}, {3, 3}, {true, true, false}).empty());
	// Far outside the map, with the outside free: answered rather than searched forever.
	EXPECT_TRUE(find(ring.get(), {3, 3}, {-100000, 5000000}, {true, true, true}).empty());
	// Reaching the ring's inside from outside the map still works.
	Path from_outside = find(ring.get(), {-3, 3}, {1, 3}, {true, true, true});
	// A straight walk from x = -3 to x = 1, the last free cell before the ring's wall at x = 2.
	EXPECT_EQ(from_outside.size(), 4u);
}

TEST(AStar, WayPoints)
{
	auto open5 = make_map({".....", ".....", "....."});
	A_Star::Way_Point redirect;
	// Each pair holds the new goal first and the goal it replaces second. Both pairs match (0,2),
	// and the first one, leading to (4,2), is taken.
	redirect.redirects = {{{4, 2}, {0, 2}}, {{1, 0}, {0, 2}}};
	// A goal redirected once is not redirected again, by its own way point or a later one.
	A_Star::Way_Point chained;
	// After (0,2) has become (4,2), the second pair would match as well, but must not be applied.
	chained.redirects = {{{4, 2}, {0, 2}}, {{1, 0}, {4, 2}}};
	A_Star::Way_Point later;
	later.redirects = {{{1, 0}, {4, 2}}};
	A_Star::Way_Point route;
	route.goals = {{4, 0}};
	route.route = {{1, 0}, {3, 0}};
	// One entry per route cell: (1,0) is reached by a search, (3,0) is appended without one. That
	// is why (2,0) is missing from the expected path.
	route.direct = {false, true};
	A_Star::Way_Point ends = route;
	// Leaves out the last leg, from the end of the route to the goal.
	ends.ends_at_route = true;
	A_Star::Way_Point short_direct = route;
	// Missing entries count as false, so the leg to (3,0) is searched and (2,0) appears.
	short_direct.direct = {};
	A_Star::Way_Point from_start = route;
	// The first leg leads from the start to itself. Its search returns an empty path, which is
	// taken as a failure of the whole route.
	from_start.route = {{0, 0}, {3, 0}};
	A_Star::Way_Point no_route;
	no_route.goals = {{4, 0}};

	struct Case {
		const char *what;
		std::vector<A_Star::Way_Point> way_points;
		Point<int> goal;
		Path expected;
	} cases[] = {
		{"first redirect wins", {redirect}, {0, 2}, {{0, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}}},
		{"one redirect only", {chained}, {0, 2}, {{0, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}}},
		{"one redirect only, over way points", {redirect, later}, {0, 2}, {{0, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}}},
		{"route with a direct cell", {route}, {4, 0}, {{1, 0}, {3, 0}, {4, 0}}},
		{"route ends there", {ends}, {4, 0}, {{1, 0}, {3, 0}}},
		{"missing direct entries search", {short_direct}, {4, 0}, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}},
		{"a leg with equal ends fails", {from_start}, {4, 0}, {}},
		{"an empty route is no route", {no_route, route}, {4, 0}, {{1, 0}, {3, 0}, {4, 0}}},
		{"other goals are searched plainly", {route}, {2, 2}, {{0, 1}, {0, 2}, {1, 2}, {2, 2}}},
	};
	for (auto &c : cases) {
		EXPECT_EQ(find(open5.get(), {0, 0}, c.goal, {}, {}, c.way_points), c.expected) << c.what;
	}

	// A direct step carries no search costs.
	A_Star finder(open5.get(), {});
	finder.set_way_points({route});
	auto nodes = finder.find_path({0, 0}, {4, 0}, true, true, false);
	ASSERT_EQ(nodes.size(), 3u);
	// Node 1 is the direct cell (3,0). Node 2 has g = 1, not 3 or 4, because each searched leg
	// counts its costs from zero.
	EXPECT_EQ(nodes[1].g, -1);
	EXPECT_EQ(nodes[2].g, 1);
	ASSERT_NE(finder.get_final_node(), nullptr);
	EXPECT_EQ(finder.get_final_node()->position, Point<int>(4, 0));
}

TEST(AStar, WayPointGoalsMayBeSolid)
{
	auto map = make_map({"...", "..#"});
	A_Star::Way_Point wp;
	wp.route = {{2, 1}};
	wp.direct = {true};
	EXPECT_TRUE(find(map.get(), {0, 0}, {2, 1}).empty());
	// The solid goal becomes reachable with this way point in the list. The path still goes cell
	// by cell, so the direct route was not followed.
	EXPECT_EQ(find(map.get(), {0, 0}, {2, 1}, {}, {}, {wp}), (Path{{0, 1}, {1, 1}, {2, 1}}));
}

TEST(AStar, ProviderReplacesTheWayPoints)
{
	auto open5 = make_map({"....."});
	A_Star::Way_Point wp;
	wp.goals = {{4, 0}};
	wp.route = {{2, 0}};
	wp.ends_at_route = true;
	A_Star finder(open5.get(), {});
	{
		Scoped_Provider provider({wp});
		EXPECT_EQ(positions(finder.find_path({0, 0}, {4, 0}, true, true, false)), (Path{{1, 0}, {2, 0}}));
		// The provider's list is stored in the finder, which had none before, and so outlives the
		// provider.
		EXPECT_EQ(finder.get_way_points().size(), 1u);
	}
	// Without a provider the last list stays in use.
	EXPECT_EQ(positions(finder.find_path({0, 0}, {4, 0}, true, true, false)), (Path{{1, 0}, {2, 0}}));
	{
		// An empty list from a provider also replaces the stored one, so the goal is searched
		// plainly again, in 4 steps.
		Scoped_Provider provider({});
		EXPECT_EQ(positions(finder.find_path({0, 0}, {4, 0}, true, true, false)).size(), 4u);
	}
}

TEST(AStar, PathsAreShortestOnRandomMaps)
{
	std::mt19937 rng(7);
	for (int round = 0; round < 20; round++) {
		const int w = 24, h = 18;
		auto map = random_map(rng, w, h);
		std::uniform_int_distribution<int> coin(0, 9), cx(0, w - 1), cy(0, h - 1);
		for (int pair = 0; pair < 10; pair++) {
			Point<int> s(cx(rng), cy(rng)), g(cx(rng), cy(rng));
			// Both ends are cleared, so neither can be the reason for a missing path. The cells
			// stay clear for the later pairs of the round.
			map->set_solid(0, s, {1, 1}, false);
			map->set_solid(0, g, {1, 1}, false);
			// Breadth-first distances from the start.
			std::vector<int> dist(size_t(w * h), -1);
			std::deque<Point<int>> queue{s};
			dist[size_t(s.y * w + s.x)] = 0;
			while (!queue.empty()) {
				Point<int> p = queue.front();
				queue.pop_front();
				for (Point<int> d : {Point<int>(0, -1), {-1, 0}, {1, 0}, {0, 1}}) {
					Point<int> q(p.x + d.x, p.y + d.y);
					// The solid test has to come first: cells beyond the edge must count as solid
					// there, or q would index outside `dist`.
					if (!map->is_solid(0, q) && dist[size_t(q.y * w + q.x)] < 0) {
						dist[size_t(q.y * w + q.x)] = dist[size_t(p.y * w + p.x)] + 1;
						queue.push_back(q);
					}
				}
			}
			Path path = find(map.get(), s, g);
			int expected = dist[size_t(g.y * w + g.x)];
			// A distance of -1 means never reached, for which the finder returns an empty path;
			// equal ends give 0 steps as well.
			ASSERT_EQ(int(path.size()), expected < 0 ? 0 : expected) << round << " " << pair;
			Point<int> prev = s;
			for (auto p : path) {
				// A distance of 1 means the cells share a side. The first step is measured from
				// the start, which the path leaves out.
				ASSERT_EQ(A_Star::heuristic(prev, p), 1);
				ASSERT_FALSE(map->is_solid(0, p));
				prev = p;
			}
		}
	}
}

TEST(AStar, ExpansionOrderMatchesThePlainListSearch)
{
	std::mt19937 rng(3);
	int compared = 0;
	for (int round = 0; round < 40; round++) {
		const int w = 12, h = 9;
		auto map = random_map(rng, w, h);
		std::uniform_int_distribution<int> coin(0, 9), cx(0, w - 1), cy(0, h - 1);
		std::vector<Rectangle<int>> rects = {{cx(rng), cy(rng), 2, 1}, {cx(rng), cy(rng), 1, 3}};
		// One finder serves all ten pairs, so anything left over from an earlier search would show
		// up as a different path.
		A_Star finder(map.get(), rects);
		for (int pair = 0; pair < 10; pair++) {
			Point<int> s(cx(rng), cy(rng)), g(cx(rng), cy(rng));
			// About 80% of the pairs check solids, 50% check the goal and 30% free the outside.
			// Unlike in the test above, start and goal may be solid.
			Flags flags{coin(rng) < 8, coin(rng) < 5, coin(rng) < 3};
			std::optional<Path> expected = list_search(finder, s, g, flags);
			Path found = positions(finder.real_find_path(s, g, flags.check_solids, flags.check_goal, flags.allow_outside));
			if (expected) {
				EXPECT_EQ(found, *expected) << round << " " << pair;
				compared++;
			}
			else {
				// No value means a solid goal or a spent budget; in both cases the finder has to
				// return an empty path.
				EXPECT_TRUE(found.empty()) << round << " " << pair;
			}
		}
	}
	// Of 400 pairs, more than 300 must have been compared exactly, or the test could pass while
	// proving little.
	EXPECT_GT(compared, 300);
}
