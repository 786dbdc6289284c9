// Truevision TGA reading and writing on plain pixel buffers in the engine's pixel convention:
// R, G, B, A bytes, the bottom row first, width x height x 4 bytes without gaps. Every image file
// of the engine goes through here; the image class keeps the class-wide settings and hands them
// in as the option records below.
#pragma once

#include "core/geometry.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <string>

namespace zin::gfx {

// The reader's record of a file: the 18 header bytes as fields, then the file's colour map
// (red, green, blue, and a fourth byte that stays 0). Entries the file does not define are 0.
struct TGA_Header {
	uint8_t id_length = 0;
	uint8_t colour_map_type = 0;
	uint8_t image_type = 0;
	uint16_t colour_map_first_entry = 0;
	uint16_t colour_map_length = 0;
	uint8_t colour_map_entry_size = 0;
	uint16_t x_origin = 0;
	uint16_t y_origin = 0;
	int16_t width = 0;
	int16_t height = 0;
	uint8_t pixel_depth = 0;
	uint8_t image_descriptor = 0;
	uint8_t palette[256][4] = {};
};

struct TGA_Read_Options {
	// 32-bit pixels are stored with red, green and blue multiplied by alpha.
	bool premultiply_alpha = true;
	// Colour-mapped files are read through the engine palette instead of their own.
	bool ignore_palette = false;
};

struct TGA_Write_Options {
	// Palette images are run-length encoded.
	bool save_rle = false;
	// Always write 32-bit true colour.
	bool save_rgba = false;
	// Palette images carry the engine palette.
	bool save_palettes = true;
};

// Larger widths or heights are refused: no engine image comes near it, and it keeps a hostile
// header from asking for gigabytes.
constexpr int max_tga_side = 16384;

// Converts one stored pixel of `bytes_per_pixel` bytes into RGBA at `dest`. Answers true when the
// pixel is fully transparent; sets `*partly_transparent` for an alpha of 1 to 254 and clears it
// for an opaque pixel (a fully transparent one leaves it).
bool merge_bytes(unsigned char *dest, const unsigned char *src, int bytes_per_pixel, const TGA_Header &header,
	bool *partly_transparent, const TGA_Read_Options &options);

// Reads a TGA image from `file` (the stream stays open; its position ends after the pixels).
// `size` receives the width and height. Optional outputs: `palette` gets the file's 256 colour-map
// entries (alpha 255); `top_left` and `bottom_right`, both given and preset to -1 by the caller,
// grow to the opaque pixels, with y counted in the file's stored row order; `partly_transparent`
// tells whether some pixel has an alpha of 1 to 254. Throws `zin::util::LoadError` for a file it
// cannot read (nothing is returned or leaked then).
std::unique_ptr<unsigned char[]> read_tga(SDL_RWops *file, util::Size<int> &size, SDL_Color *palette,
	util::Point<int> *top_left, util::Point<int> *bottom_right, bool *partly_transparent,
	const TGA_Read_Options &options);

// The same from a data file (`zin::util::open_file`; a missing file throws
// `FileNotFoundError`), or with `from_filesystem` from a path on the file system, where a file
// that cannot be opened gives null.
std::unique_ptr<unsigned char[]> read_tga(const std::string &filename, util::Size<int> &size, SDL_Color *palette,
	util::Point<int> *top_left, util::Point<int> *bottom_right, bool *partly_transparent, bool from_filesystem,
	const TGA_Read_Options &options);

// The engine palette index of an RGBA pixel: 0 for alpha 0, else the first entry with the same red,
// green and blue; a colour missing from the palette is logged and gives 0.
int find_colour_in_palette(const unsigned char *pixel);

// Writes `pixels` (engine convention) to the file-system `path` as a TGA file: 32-bit true colour
// when `has_translucency` or `save_rgba`, else 8-bit through the engine palette. The file is
// written beside the path and renamed over it once complete, so a failed save leaves any earlier
// file as it was. Throws `zin::util::Error` when there are no pixels, the file cannot be opened or
// a write fails.
void save_tga(const std::string &path, const unsigned char *pixels, util::Size<int> size, bool has_translucency,
	const TGA_Write_Options &options);

} // namespace zin::gfx
