// The walker's route (see trace_route.h).
#include "games/rpg/e2e/trace_route.h"

#include <algorithm>
#include <deque>
#include <map>

namespace bramblet_test {

// `came` maps each reached tile to the one before it and doubles as the visited set, so the first,
// shortest way to a tile stands.
std::vector<Tile> route(const Trace &trace, Tile goal, const std::set<Tile> &avoid)
{
	if (!trace.lead) {
		return {};
	}
	const Tile start = *trace.lead;
	std::map<Tile, Tile> came;
	std::deque<Tile> open{start};
	came[start] = start;
	while (!open.empty()) {
		const Tile t = open.front();
		open.pop_front();
		if (t == goal) {
			break;
		}
		for (const Tile d : {Tile{1, 0}, Tile{-1, 0}, Tile{0, 1}, Tile{0, -1}}) {
			const Tile n{t.x + d.x, t.y + d.y};
			// The goal is excused only from entities: unwalkable or in `avoid`, it is never
			// reached.
			if (came.count(n) || avoid.count(n) || !trace.walkable(n) || (trace.entity_blocks(n) && !(n == goal))) {
				continue;
			}
			came[n] = t;
			open.push_back(n);
		}
	}
	if (!came.count(goal)) {
		return {};
	}
	std::vector<Tile> path;
	// With the lead already on `goal` this adds nothing, so the result is empty, as for no way.
	for (Tile t = goal; !(t == start); t = came[t]) {
		path.push_back(t);
	}
	std::reverse(path.begin(), path.end());
	return path;
}

} // namespace bramblet_test
