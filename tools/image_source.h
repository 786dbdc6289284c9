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
//   fill <colour>                      the whole image
//   rect <x> <y> <w> <h> <colour>      a filled rectangle
//   frame <x> <y> <w> <h> <colour>     a rectangle's one-pixel outline
//   disc <cx> <cy> <r> <colour>        a filled circle
//   line <x0> <y0> <x1> <y1> <colour>  a one-pixel line
//   key <character> <colour>           what a character stands for in art
//   art <x> <y>                        the lines up to "end" are rows of characters from (x, y)
//   origin <x> <y>                     the positions of the commands below count from (x, y) of
//                                      the image (until the next image); fill still fills it all
//
// Colours are "#rrggbb", "#rrggbbaa", "clear" (transparent) or a palette colour's name. Drawing is
// clipped to the image; file names are relative to the output folder and may hold sub-folders.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tools {

// The white-space separated words of a description line.
std::vector<std::string> split_words(const std::string &line);

// Draws and writes every image and palette of `text` under `out_dir` and answers the files written
// (relative paths, in order). Mistakes throw `zin::util::Error` with "<source_name>:<line>: ...".
std::vector<std::string> build_images(const std::string &text, const std::string &source_name,
	const std::filesystem::path &out_dir);

} // namespace tools
