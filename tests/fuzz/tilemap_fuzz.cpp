// Fuzz target for the ".tm3" map reader: any bytes give a map or an Error. A map read answers
// cell, solid and collision queries on and off the map, animates its tiles, lays out a draw, and
// saves (with the clean-up against a small sheet of known alpha) to a file that reloads to the
// same bytes.
#include "content/tilemap.h"
#include "core/error.h"
#include "core/plinth_state.h"
#include "support/fuzz_files.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using zin::util::Point;
using zin::util::Size;

constexpr int tile = 2;
constexpr int sheet_w = 8, sheet_h = 6; // 4 x 3 tiles

// Tiles of every kind by their position: clear, opaque and translucent in turn.
std::vector<unsigned char> make_sheet()
{
	std::vector<unsigned char> pixels(size_t(sheet_w * sheet_h * 4), 255);
	for (int y = 0; y < sheet_h; y++) {
		for (int x = 0; x < sheet_w; x++) {
			int kind = (x / tile + y / tile) % 3;
			pixels[size_t((y * sheet_w + x) * 4 + 3)] = kind == 0 ? 0 : kind == 1 ? 255 : (x % 2 ? 255 : 128);
		}
	}
	return pixels;
}

zin::gfx::Sheet_Pixels sheet()
{
	static const std::vector<unsigned char> pixels = make_sheet();
	return {pixels.data(), {sheet_w, sheet_h}};
}

void query(zin::gfx::Tilemap &map)
{
	const Size<int> size = map.get_size();
	const int layers = map.get_num_layers();
	const Point<int> cells[] = {{0, 0}, {size.w - 1, size.h - 1}, {size.w / 2, size.h / 3}, {-1, 0}, {0, size.h},
		{size.w, -5}};
	for (Point<int> cell : cells) {
		for (int layer = -1; layer <= layers; layer++) {
			Point<int> position(-7, -7);
			bool solid = false;
			bool inside = map.get_tile(layer, cell, position, solid);
			if (inside != (layer >= 0 && layer < layers && cell.x >= 0 && cell.y >= 0 && cell.x < size.w &&
							  cell.y < size.h)) {
				std::abort();
			}
			if (inside && solid != map.is_solid(layer, cell)) {
				std::abort();
			}
			map.get_animated_tile(position);
		}
		map.collides(0, {cell.x * tile - 3, cell.y * tile - 3}, {cell.x * tile + 5, cell.y * tile + 1});
	}
	map.set_tile(layers - 1, {size.w / 2, size.h / 2}, {1, 1}, true);
	map.set_solid(0, {-2, -2}, {3, 4}, true);
	map.swap_tiles(0, layers - 1, {-1, 1}, {size.w, 2});
	map.tile_quads(0, layers - 1, {-3.5f, 7.0f}, true, tile, {40, 30});
	map.tile_quads(-2, layers + 2, {1.0f, -1.0f}, false, tile, {41, 29});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	zin::plinth::tile_size = tile;
	zin::gfx::Tilemap::sheet_pixels = sheet;
	try {
		zin::gfx::Tilemap map(data, size, "fuzz.tm3");
		zin::gfx::Tilemap::Animation_Data animation;
		animation.x = 1;
		animation.y = 0;
		animation.w = 2;
		animation.h = 2;
		animation.delay = 1 + (size % 250);
		animation.frames = {{3, 1}, {0, 250}};
		map.add_animation_data(animation);
		zin::gfx::Tilemap::elapsed = float(size * 37);
		query(map);

		const std::string path = fuzz::temp_path("map.tm3");
		map.save(path);
		zin::gfx::Tilemap back(path, true);
		if (back.to_bytes() != map.to_bytes()) {
			std::abort();
		}
	}
	catch (zin::util::Error &) {
	}
	return 0;
}
