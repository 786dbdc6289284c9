// Tile sheet layout and the alpha scan of a tile's kept pixels.
#include "content/tile_sheet.h"

#include <cstddef>

namespace zin::gfx {

util::Size<int> sheet_tiles(util::Size<int> sheet_size, int tile_size)
{
	// Guards the divisions below. The 0 by 0 answer also puts every position outside the sheet, so
	// tile_alpha returns unknown for such a tile size.
	if (tile_size <= 0) {
		return {0, 0};
	}
	return {sheet_size.w / tile_size, sheet_size.h / tile_size};
}

Tile_Alpha tile_alpha(const Sheet_Pixels &pixels, int tile_size, util::Point<int> sheet_position)
{
	util::Size<int> tiles = sheet_tiles(pixels.size, tile_size);
	if (pixels.rgba == nullptr || sheet_position.x < 0 || sheet_position.y < 0 || sheet_position.x >= tiles.w ||
		sheet_position.y >= tiles.h) {
		return Tile_Alpha::unknown;
	}
	bool any_clear = false;
	bool any_opaque = false;
	bool any_between = false;
	for (int j = 0; j < tile_size; j++) {
		// Rows are stored bottom first, positions count from the top.
		int stored_row = pixels.size.h - 1 - (sheet_position.y * tile_size + j);
		// In a sheet 64 high with 16 pixel tiles, tile row 1 starts at stored row 47 and ends at
		// 32. Lower rows lie earlier in memory, so the pointer is worked out anew for each row.
		const unsigned char *p = pixels.rgba + (size_t(stored_row) * size_t(pixels.size.w) + size_t(sheet_position.x * tile_size)) * 4;
		for (int i = 0; i < tile_size; i++, p += 4) {
			unsigned char a = p[3];
			any_clear |= a == 0;
			any_opaque |= a == 255;
			any_between |= a != 0 && a != 255;
		}
	}
	if (!any_opaque && !any_between) {
		return Tile_Alpha::clear;
	}
	// A tile that mixes only alpha 0 and 255 passes neither test and ends as translucent.
	if (!any_clear && !any_between) {
		return Tile_Alpha::opaque;
	}
	return Tile_Alpha::translucent;
}

// Each whole tile gains a pixel on every side: a 64x32 sheet of 16 pixel tiles becomes 72x36.
util::Size<int> padded_sheet_size(util::Size<int> sheet_size, int tile_size)
{
	util::Size<int> tiles = sheet_tiles(sheet_size, tile_size);
	return {tiles.w * (tile_size + 2), tiles.h * (tile_size + 2)};
}

util::Point<int> padded_tile_origin(util::Point<int> sheet_position, int tile_size)
{
	return {sheet_position.x * (tile_size + 2) + 1, sheet_position.y * (tile_size + 2) + 1};
}

// Tile (1, 0) of size 16 lands at (19, 1), and its right column, source x 31, is repeated at x 35,
// the last column of its 18 pixel cell. The frame stays inside that cell, so the copies of
// neighbouring tiles do not overlap.
std::array<Sheet_Copy, 9> padded_tile_copies(util::Point<int> sheet_position, int tile_size)
{
	int t = tile_size;
	int sx = sheet_position.x * t;
	int sy = sheet_position.y * t;
	util::Point<int> d = padded_tile_origin(sheet_position, t);
	int last = t - 1;
	return {{
		{{sx, sy, t, t}, {d.x, d.y}},
		{{sx, sy, t, 1}, {d.x, d.y - 1}},
		{{sx, sy, 1, t}, {d.x - 1, d.y}},
		{{sx, sy + last, t, 1}, {d.x, d.y + t}},
		{{sx + last, sy, 1, t}, {d.x + t, d.y}},
		{{sx, sy, 1, 1}, {d.x - 1, d.y - 1}},
		{{sx + last, sy, 1, 1}, {d.x + t, d.y - 1}},
		{{sx, sy + last, 1, 1}, {d.x - 1, d.y + t}},
		{{sx + last, sy + last, 1, 1}, {d.x + t, d.y + t}},
	}};
}

} // namespace zin::gfx
