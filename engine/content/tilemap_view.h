// Which cells of a tile map reach the screen at a pixel offset, and where each tile's region of
// the padded sheet lands, trimmed to the map's centred area when clipping is on. Plain
// arithmetic, so that the drawing rules can be checked without a window.
#pragma once

#include "core/geometry.h"

namespace zin::gfx {

// Inclusive cell ranges; empty when a last is below its first.
struct Cell_Range {
	int first_x = 0, last_x = -1;
	int first_y = 0, last_y = -1;
	bool empty() const { return last_x < first_x || last_y < first_y; }
};

// The cells of a `map`-sized grid of `tile_size` tiles drawn at `offset` that may reach a
// `screen`-sized screen.
Cell_Range visible_cells(util::Size<int> map, int tile_size, util::Size<int> screen, util::Point<float> offset);

// A tile to draw: `source` on the padded sheet (its size is the drawn size), drawn at `dest`.
struct Tile_Quad {
	util::Rectangle<int> source;
	util::Point<float> dest;
	bool operator==(const Tile_Quad &) const = default;
};

// Places the tile at `sheet_position` for the cell. With `clip`, the region is trimmed to the
// band [half margin, half margin + map size) of each direction in which the map is smaller
// than the screen by more than a pixel; false when nothing of the tile is left.
bool place_tile(util::Point<int> cell, util::Point<int> sheet_position, int tile_size, util::Size<int> map,
	util::Size<int> screen, util::Point<float> offset, bool clip, Tile_Quad &quad);

} // namespace zin::gfx
