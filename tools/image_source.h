// Images and GIMP palettes described in text, drawn and written with the engine's own TGA writer.
// The description language (one command a line, y counting from the top, blank lines and lines
// whose first word starts with "#" ignored):
//
//   palette <file.gpl> [name]          begins a palette; it is written when the next block begins
//   colour <r> <g> <b> [name]          adds an entry (inside a palette); a name can then stand for
//                                      the colour anywhere below
//   image <file.tga> <w> <h> [indexed] [rle]
//                                      begins an image, transparent; 32-bit unless "indexed", which
//                                      saves 8-bit through the last palette (entry 0 should be
//                                      magenta, the colour key); "rle" compresses an indexed image
//   fill <colour>                      the whole clip box (see origin)
//   rect <x> <y> <w> <h> <colour>      a filled rectangle
//   frame <x> <y> <w> <h> <colour>     a rectangle's one-pixel outline
//   disc <cx> <cy> <r> <colour>        a filled circle
//   line <x0> <y0> <x1> <y1> <colour>  a one-pixel line
//   key <character> <colour>           what a character stands for in art
//   art <x> <y> [scale]                the lines up to "end" are rows of characters from (x, y),
//                                      each a square of scale x scale pixels (1 by default)
//   origin <x> <y> [<w> <h>]           the positions of the commands below count from (x, y) of
//                                      the image (until the next image or origin); with a size,
//                                      drawing is clipped to that box (fill fills it), else to the
//                                      whole image
//   ellipse <cx> <cy> <rx> <ry> <colour>   a filled ellipse (radius 0 is one pixel wide)
//   circle <cx> <cy> <r> <colour>      a disc's rim, one pixel thick
//   poly <colour> <x0> <y0> <x1> <y1> <x2> <y2> ...
//                                      a filled polygon with its edges
//   dither <x> <y> <w> <h> <c0> <c1> <level>
//                                      a rectangle of c0 with `level` of every 16 pixels c1, in a
//                                      4 x 4 ordered pattern fixed to the image (0..16)
//   gradient <x> <y> <w> <h> <c0> <c1> [down|across]
//                                      a dithered ramp from c0 (top or left) to c1
//   outline <colour> [corners]         clear pixels beside opaque ones (with corners: also
//                                      diagonally) take the colour, within the clip box
//   flip <x> <y> <w> <h>               mirrors a region left to right
//   mirror <x> <y> <w> <h>             copies a region's left half mirrored onto its right half
//   copy <x> <y> <w> <h> <to x> <to y> [flipped]
//                                      copies a region's opaque pixels, optionally mirrored
//   recolour <x> <y> <w> <h> <from> <to>
//                                      one colour becomes another inside a region
//   define <name> ... enddef           the lines between are kept as a macro (art included)
//   draw <name> <dx> <dy>              replays a macro with the origin moved by (dx, dy)
//   use_palette <file.gpl>             reads a GIMP palette (path relative to the source): its
//                                      named entries become colour names, and "@<n>" is entry n
//
// Colours are "#rrggbb", "#rrggbbaa", "clear" (transparent), a palette colour's name or "@<n>",
// entry n of the last palette defined or used. File names are relative to the output folder and
// may hold sub-folders.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tools {

// Whether an output name is relative and has no ".." part, so it stays inside the output folder.
bool stays_inside_output(const std::string &file);

// The white-space separated words of a description line.
std::vector<std::string> split_words(const std::string &line);

// Draws and writes every image and palette of `text` under `out_dir` and answers the files written
// (relative paths, in order). Mistakes throw `zin::util::Error` with "<source_name>:<line>: ...".
std::vector<std::string> build_images(const std::string &text, const std::string &source_name,
	const std::filesystem::path &out_dir);

} // namespace tools
