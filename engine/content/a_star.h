// A* path finder over a tile map's solid flags plus extra solid rectangles (the places of other
// map entities). Moves go one cell up, left, right or down at cost 1 under the Manhattan
// heuristic; among equally good open nodes the one inserted or improved last is expanded first,
// which fixes which of several equally short paths is found. Way points from the front end's
// provider compose a path of several searched legs through prescribed cells.
//
// The search never leaves the map's box grown by one cell and stretched over start and goal: with
// the outside counted as free, every shortest path fits in it, and an unreachable goal ends the
// search once that box is exhausted. A start or goal so far outside the map that the box would
// exceed four times the map's own (and 65,536 cells) gives no path.
#pragma once

#include "core/geometry.h"
#include "core/way_point.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace zin::gfx {
class Tilemap;
}

namespace zin::util {

class A_Star {
public:
	using Way_Point = util::Way_Point;

	// A path element. `parent` is not used in paths handed out (it stays null).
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
	const Node *get_final_node() const { return final_node.get(); }

private:
	struct Open_Entry {
		uint32_t stamp;
		int cell;
		Point<int> position;
		int below; // the next entry down the same stack, or -1
	};
	struct Flags {
		bool check_solids, check_goal, allow_outside;
	};

	bool start_search(Point<int> start, Point<int> goal);
	void branch(int from, Point<int> position, Point<int> step, Point<int> goal, Flags flags);
	void open_cell(int cell, Point<int> position, int f);
	Open_Entry take_first_open();
	bool goal_has_way_point(Point<int> goal) const;
	bool blocked(Point<int> cell, bool allow_outside) const;

	gfx::Tilemap *tilemap;
	std::vector<Rectangle<int>> solids;
	std::vector<Way_Point> way_points;
	std::unique_ptr<Node> final_node;

	// The last search, over the cells of `box` (row by row): per cell its steps from the start (-1
	// before it has a node), and for a cell with a node its parent cell (-1 for the start) and the
	// stamp of its live open entry (0 once expanded). The open list is kept as one stack per f:
	// f never falls below that of the node being expanded, so the lowest non-empty stack is found
	// by walking upwards, and the top of a stack is the entry pushed last. An entry whose stamp is
	// no longer its cell's is stale and skipped.
	Rectangle<int> box;
	std::vector<int> g_at;
	std::unique_ptr<int[]> parent_at;      // left unset until a cell gets its node
	std::unique_ptr<uint32_t[]> stamp_at;
	size_t link_cells = 0;                 // the length of the two arrays above
	std::vector<Open_Entry> open_entries;
	std::vector<int> open_top; // per f, the top entry of its stack or -1
	size_t open_count = 0;
	size_t open_min = 0; // no non-empty stack lies below this f
	uint32_t next_stamp = 0;
};

} // namespace zin::util
