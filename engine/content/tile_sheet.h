// The layout of a tile sheet: square tiles of one size packed edge to edge, examined through the
// sheet's kept RGBA pixels, and the padded form kept for drawing, in which every tile has a
// one-pixel frame repeating its own edge so that filtering never picks up a neighbouring tile.
#pragma once

#include "core/geometry.h"

#include <array>

namespace zin::gfx {

// RGBA pixels of a sheet, 4 bytes a pixel, bottom row stored first. Null `rgba` means the sheet
// kept no pixels.
struct Sheet_Pixels {
	const unsigned char *rgba = nullptr;
	util::Size<int> size;
};

enum class Tile_Alpha {
	unknown,     // no pixels, or the position is outside the sheet
	clear,       // every pixel has alpha 0
	opaque,      // every pixel has alpha 255
	translucent, // anything else
};

// Whole tiles only: a remainder of pixels at the right or bottom holds no tile.
util::Size<int> sheet_tiles(util::Size<int> sheet_size, int tile_size);
Tile_Alpha tile_alpha(const Sheet_Pixels &pixels, int tile_size, util::Point<int> sheet_position);

util::Size<int> padded_sheet_size(util::Size<int> sheet_size, int tile_size);
// Where a tile's pixels start on the padded sheet.
util::Point<int> padded_tile_origin(util::Point<int> sheet_position, int tile_size);

// One copy from the plain sheet to the padded one: `source` on the plain sheet lands with its
// top-left pixel at `dest` (same size).
struct Sheet_Copy {
	util::Rectangle<int> source;
	util::Point<int> dest;
};
// The nine copies that place a tile and its frame: the tile, its top row above it, left column
// to the left, bottom row below, right column to the right, then its four corner pixels
// diagonally outwards.
std::array<Sheet_Copy, 9> padded_tile_copies(util::Point<int> sheet_position, int tile_size);

} // namespace zin::gfx
