// The readable text form of a tile map, kept in the data folder for review and compiled to
// ".tm3" by the map compiler. Line by line:
//
//   ; a comment
//   tile <c> <column> <row>         legend: the character c stands for that tile of sheet 0
//   layer                           the lines that follow are the next layer's grid
//   solid                           the lines that follow are the solid grid
//   group <type> <x> <y> <w> <h>    a typed rectangle of cells, in file order
//
// A grid ends at a blank line, a comment or a keyword line. In a layer grid '.' is a cell with no
// tile and any other character must be in the legend; in the solid grid '#' is solid and '.'
// free. Every grid has one line per row and one character per cell, all of the same size, which
// is the map's size. Without a solid grid nothing is solid.
#pragma once

#include "content/tilemap.h"

#include <memory>
#include <string>

namespace zin::gfx {

// Throws util::ParseError naming `source` and the line of the first fault.
std::unique_ptr<Tilemap> compile_map_source(const std::string &text, const std::string &source);

} // namespace zin::gfx
