// Path finder speed: 1,000 start/goal pairs on a 256 x 256 map with 30% random walls and on a
// maze, through `zin::util::A_Star` (a finder per request, as callers use it) beside a plain
// reference A* (4-neighbour moves, Manhattan heuristic, binary heap) on the same pairs. Both must
// give equal path lengths; the time per path is reported as "per_path".
#include "content/a_star.h"
#include "content/tilemap.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <queue>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using zin::util::Point;

namespace {

const int side = 256;
const int pairs = 1000;

struct Scene {
	std::unique_ptr<zin::gfx::Tilemap> map;
	std::vector<uint8_t> walls;
	std::vector<std::pair<Point<int>, Point<int>>> requests;
};

void set_wall(Scene &s, int x, int y, bool wall)
{
	s.walls[size_t(y * side + x)] = wall;
	s.map->set_solid(0, {x, y}, {1, 1}, wall);
}

void pick_pairs(Scene &s, std::mt19937 &rng)
{
	std::uniform_int_distribution<int> c(0, side - 1);
	auto free_cell = [&] {
		for (;;) {
			Point<int> p(c(rng), c(rng));
			if (!s.walls[size_t(p.y * side + p.x)]) {
				return p;
			}
		}
	};
	for (int i = 0; i < pairs; i++) {
		Point<int> a = free_cell();
		s.requests.push_back({a, free_cell()});
	}
}

Scene random_scene()
{
	Scene s;
	s.map = std::make_unique<zin::gfx::Tilemap>(zin::util::Size<int>(side, side), 1);
	s.walls.assign(size_t(side * side), 0);
	std::mt19937 rng(1234);
	std::uniform_int_distribution<int> pct(0, 99);
	for (int y = 0; y < side; y++) {
		for (int x = 0; x < side; x++) {
			set_wall(s, x, y, pct(rng) < 30);
		}
	}
	pick_pairs(s, rng);
	return s;
}

// A perfect maze carved by a depth-first walk over the odd cells.
Scene maze_scene()
{
	Scene s;
	s.map = std::make_unique<zin::gfx::Tilemap>(zin::util::Size<int>(side, side), 1);
	s.walls.assign(size_t(side * side), 1);
	for (int y = 0; y < side; y++) {
		for (int x = 0; x < side; x++) {
			s.map->set_solid(0, {x, y}, {1, 1}, true);
		}
	}
	std::mt19937 rng(99);
	std::vector<Point<int>> stack{{1, 1}};
	set_wall(s, 1, 1, false);
	while (!stack.empty()) {
		Point<int> p = stack.back();
		std::vector<Point<int>> next;
		for (Point<int> d : {Point<int>(0, -2), {-2, 0}, {2, 0}, {0, 2}}) {
			Point<int> q(p.x + d.x, p.y + d.y);
			if (q.x > 0 && q.y > 0 && q.x < side - 1 && q.y < side - 1 && s.walls[size_t(q.y * side + q.x)]) {
				next.push_back(q);
			}
		}
		if (next.empty()) {
			stack.pop_back();
			continue;
		}
		Point<int> q = next[rng() % next.size()];
		set_wall(s, (p.x + q.x) / 2, (p.y + q.y) / 2, false);
		set_wall(s, q.x, q.y, false);
		stack.push_back(q);
	}
	pick_pairs(s, rng);
	return s;
}

// The reference: the textbook A* with a binary heap and lazy deletion; the length of the path, or
// 0 when there is none.
int reference_length(const Scene &s, Point<int> start, Point<int> goal)
{
	if (start == goal) {
		return 0;
	}
	struct Entry {
		int f, g, cell;
		bool operator<(const Entry &o) const { return f > o.f; }
	};
	std::vector<int> g(size_t(side * side), -1);
	std::vector<uint8_t> closed(size_t(side * side), 0);
	std::priority_queue<Entry> open;
	auto h = [&](int x, int y) { return std::abs(x - goal.x) + std::abs(y - goal.y); };
	int start_cell = start.y * side + start.x, goal_cell = goal.y * side + goal.x;
	g[size_t(start_cell)] = 0;
	open.push({h(start.x, start.y), 0, start_cell});
	while (!open.empty()) {
		Entry e = open.top();
		open.pop();
		if (closed[size_t(e.cell)]) {
			continue;
		}
		if (e.cell == goal_cell) {
			return e.g;
		}
		closed[size_t(e.cell)] = 1;
		int x = e.cell % side, y = e.cell / side;
		const int dx[] = {0, -1, 1, 0}, dy[] = {-1, 0, 0, 1};
		for (int k = 0; k < 4; k++) {
			int nx = x + dx[k], ny = y + dy[k];
			if (nx < 0 || ny < 0 || nx >= side || ny >= side) {
				continue;
			}
			int n = ny * side + nx;
			if (s.walls[size_t(n)] || closed[size_t(n)] || (g[size_t(n)] >= 0 && g[size_t(n)] <= e.g + 1)) {
				continue;
			}
			g[size_t(n)] = e.g + 1;
			open.push({e.g + 1 + h(nx, ny), e.g + 1, n});
		}
	}
	return 0;
}

int engine_length(const Scene &s, Point<int> start, Point<int> goal)
{
	zin::util::A_Star finder(s.map.get(), {});
	return int(finder.find_path(start, goal, true, true, false).size());
}

const Scene &scene(int which)
{
	static Scene random = random_scene();
	static Scene maze = maze_scene();
	static bool checked = false;
	if (!checked) {
		checked = true;
		for (const Scene *sc : {&random, &maze}) {
			int found = 0;
			for (auto &[a, b] : sc->requests) {
				const int length = reference_length(*sc, a, b);
				if (engine_length(*sc, a, b) != length) {
					throw std::runtime_error("path lengths differ");
				}
				found += length > 0;
			}
			// A map whose pairs mostly have no path would time the giving up.
			if (found < pairs * 9 / 10) {
				throw std::runtime_error("fewer than nine pairs in ten have a path: " + std::to_string(found));
			}
		}
	}
	return which == 0 ? random : maze;
}

template <int (*find)(const Scene &, Point<int>, Point<int>)>
void run(benchmark::State &state)
{
	const Scene &s = scene(int(state.range(0)));
	for (auto _ : state) {
		long total = 0;
		for (auto &[a, b] : s.requests) {
			total += find(s, a, b);
		}
		benchmark::DoNotOptimize(total);
	}
	// Seconds per path, printed with an SI prefix ("u" for microseconds).
	state.counters["per_path"] =
		benchmark::Counter(double(pairs) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
	state.SetLabel(state.range(0) == 0 ? "30% walls" : "maze");
}

void BM_engine_a_star(benchmark::State &state)
{
	run<engine_length>(state);
}
void BM_reference_a_star(benchmark::State &state)
{
	run<reference_length>(state);
}

} // namespace

BENCHMARK(BM_engine_a_star)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_reference_a_star)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
