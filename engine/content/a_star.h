// A* path finder over a tile map's solid flags plus extra solid rectangles (the places of other
// map entities). Moves go one cell up, left, right or down at cost 1 under the Manhattan
// heuristic; among equally good open nodes the one inserted or improved last is expanded first,
// which fixes which of several equally short paths is found. Way points from the front end's
// provider compose a path of several searched legs through prescribed cells.
//
// The search never leaves the map's box grown by one cell and stretched over start and goal: with
// the outside counted as free, every shortest path fits in it, and an unreachable goal ends the
// search once that box is exhausted.
#pragma once

#include "core/geometry.h"
#include "core/way_point.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace zin::gfx {
class Tilemap;
}

namespace zin::util {

class A_Star {
public:
	using Way_Point = util::Way_Point;

	// A search node and path element. `parent` points into the finder's last search and is only
	// valid until the next one.
	struct Node {
		Node *parent = nullptr;
		Point<int> position;
		int g = -1; // steps from the start
		int h = -1; // Manhattan distance to the search goal
		int f = -1; // g + h
	};

	// `tilemap` may be null (a map of no cells); it must outlive the finder.
	A_Star(gfx::Tilemap *tilemap, std::vector<Rectangle<int>> solids);
	A_Star(const A_Star &) = delete;
	A_Star &operator=(const A_Star &) = delete;

	// The steps from start to goal, start excluded; empty when there is no path or start is the
	// goal. `check_solids` false: nothing is blocked. `check_goal` false: the goal itself is never
	// blocked (a path may end on a person); true: a blocked goal gives no path, unless some way
	// point lists it. `allow_outside`: cells outside the map are free instead of solid. Way points
	// come from `zin::plinth::get_way_points` when it is installed.
	std::vector<Node> find_path(Point<int> start, Point<int> goal, bool check_solids, bool check_goal, bool allow_outside);
	// One search with no way-point routing (but way-point goals still relax `check_goal`).
	std::vector<Node> real_find_path(Point<int> start, Point<int> goal, bool check_solids, bool check_goal, bool allow_outside);
	bool checkcoll(Point<int> cell, bool allow_outside) const;
	static int heuristic(Point<int> a, Point<int> b);

	// The way points in use; replaced at each `find_path` while a provider is installed.
	const std::vector<Way_Point> &get_way_points() const { return way_points; }
	void set_way_points(std::vector<Way_Point> list) { way_points = std::move(list); }
	// The goal node of the last successful search, or null.
	const Node *get_final_node() const { return final_node; }

private:
	struct Open_Entry {
		int f;
		uint32_t stamp; // a later stamp wins among equal f
		int node;
	};
	struct Node_State {
		uint32_t stamp = 0; // the stamp of the node's live open entry
		bool closed = false;
	};
	struct Flags {
		bool check_solids, check_goal, allow_outside;
	};

	bool start_search(Point<int> start, Point<int> goal);
	void branch(Node &parent, Point<int> step, Point<int> goal, Flags flags);
	void open_node(int node);
	bool goal_has_way_point(Point<int> goal) const;

	gfx::Tilemap *tilemap;
	std::vector<Rectangle<int>> solids;
	std::vector<Way_Point> way_points;
	Node *final_node = nullptr;

	// The last search: its nodes (room for one per cell of the search box is reserved, so that
	// `parent` pointers stay valid), their state, the open heap and, per cell of the search box,
	// the cell's node or -1.
	std::vector<Node> nodes;
	std::vector<Node_State> states;
	std::vector<Open_Entry> open;
	Rectangle<int> box;
	std::vector<int> node_at;
	uint32_t next_stamp = 0;
};

} // namespace zin::util
