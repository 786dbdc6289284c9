// Tile map load time: a 200 x 200 map of 4 layers (most cells holding a tile) read from its bytes
// in memory and from a file.
#include "content/tilemap.h"

#include "set_up_check.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

namespace {

// The generator is seeded with a constant, so within one build each call returns the same bytes
// and both benchmarks load the same map.
std::vector<unsigned char> map_bytes()
{
	zin::gfx::Tilemap map({200, 200}, 4);
	std::mt19937 rng(5);
	for (int l = 0; l < 4; l++) {
		for (int y = 0; y < 200; y++) {
			for (int x = 0; x < 200; x++) {
				// On average one draw in four leaves its cell empty, so about 120,000 of the
				// 160,000 cells hold a tile.
				if (rng() % 4 != 0) {
					map.set_tile(l, {x, y}, {int(rng() % 32), int(rng() % 32)}, rng() % 5 == 0);
				}
			}
		}
	}
	for (int i = 0; i < 50; i++) {
		map.add_group({i, {i, i}, {3, 2}});
	}
	return map.to_bytes();
}

// The map read back is the one written: 200 x 200, four layers.
bool require_whole_map(benchmark::State &state, const zin::gfx::Tilemap &map)
{
	return bench::require(state, map.get_size() == zin::util::Size<int>(200, 200) && map.get_num_layers() == 4,
		"the 200 x 200 map of 4 layers read");
}

void BM_load_from_memory(benchmark::State &state)
{
	std::vector<unsigned char> bytes = map_bytes();
	// This load runs before the timed loop, so a map that does not read back as written ends the
	// benchmark instead of being timed.
	if (!require_whole_map(state, zin::gfx::Tilemap(bytes.data(), bytes.size(), "bench"))) {
		return;
	}
	for (auto _ : state) {
		zin::gfx::Tilemap map(bytes.data(), bytes.size(), "bench");
		// Using the result keeps the compiler from dropping the load as dead work.
		benchmark::DoNotOptimize(map.get_size());
	}
	state.SetBytesProcessed(int64_t(bytes.size()) * state.iterations());
}

void BM_load_from_file(benchmark::State &state)
{
	std::vector<unsigned char> bytes = map_bytes();
	std::filesystem::path path = std::filesystem::temp_directory_path() / "zin_tilemap_bench.tm3";
	// The unnamed stream is destroyed at the end of this statement, which flushes and closes the
	// file before the map is read from it.
	std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
	if (!require_whole_map(state, zin::gfx::Tilemap(path.string(), true))) {
		std::filesystem::remove(path);
		return;
	}
	for (auto _ : state) {
		zin::gfx::Tilemap map(path.string(), true);
		benchmark::DoNotOptimize(map.get_size());
	}
	std::filesystem::remove(path);
}

} // namespace

BENCHMARK(BM_load_from_memory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_load_from_file)->Unit(benchmark::kMillisecond);
