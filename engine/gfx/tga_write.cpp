// The TGA writer: 8-bit palette images through the engine palette (optionally run-length encoded)
// or 32-bit true colour. The whole file is built in memory and written safely: it replaces the
// target only when every byte reached the disk.
#include "gfx/tga.h"

#include "core/bytes.h"
#include "core/error.h"
#include "core/log.h"
#include "core/plinth_state.h"
#include "core/safe_write.h"
#include "core/text.h"

#include <vector>

namespace zin::gfx {

namespace {

void put_header(std::vector<unsigned char> &out, util::Size<int> size, bool true_colour, const TGA_Write_Options &options)
{
	out.push_back(0); // no ID field
	out.push_back(true_colour ? 0 : 1);
	out.push_back(true_colour ? 2 : (options.save_rle ? 9 : 1));
	util::put_le16(out, uint16_t(0));
	util::put_le16(out, uint16_t(!true_colour && options.save_palettes ? 256 : 0));
	out.push_back(true_colour ? 0 : 24);
	util::put_le16(out, uint16_t(0));
	util::put_le16(out, uint16_t(0));
	util::put_le16(out, uint16_t(size.w));
	util::put_le16(out, uint16_t(size.h));
	out.push_back(true_colour ? 32 : 8);
	out.push_back(true_colour ? 8 : 0); // alpha bits; bit 5 clear: bottom row first
}

// Pixels that are written as the same index. Every transparent pixel is index 0, whatever its
// colour, so a clear pixel must not join a run of an opaque one of the same colour (clear pixels
// read from files are black, and an opaque black beside them would be lost).
bool same_colour(const unsigned char *a, const unsigned char *b)
{
	if (a[3] == 0 || b[3] == 0) {
		return a[3] == b[3];
	}
	return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// Packets end at the end of each row and hold at most 128 pixels.
void put_run_length_indexes(std::vector<unsigned char> &out, const unsigned char *pixels, util::Size<int> size)
{
	const size_t width = size_t(size.w);
	const size_t total = width * size_t(size.h);
	const size_t last = total - 1;
	auto pixel = [pixels](size_t i) { return pixels + i * 4; };
	auto index = [&](size_t i) { return uint8_t(find_colour_in_palette(pixel(i))); };
	// The last pixel of the stretch from i on (within i's row, at most 128 pixels) for which
	// neighbours compare as `equal` says.
	auto scan = [&](size_t i, bool equal) {
		const size_t row_end = i - i % width + width - 1;
		size_t j = i;
		for (int k = 0; j != last && j < row_end && k < 127; j++, k++) {
			if (same_colour(pixel(j), pixel(j + 1)) != equal) {
				break;
			}
		}
		return j;
	};

	size_t i = 0;
	while (i < total) {
		if (i == last) {
			out.push_back(0);
			out.push_back(index(i));
			i++;
			continue;
		}
		size_t run = scan(i, true) - i + 1;
		if (run >= 2) {
			out.push_back(uint8_t(run - 1 + 128));
			out.push_back(index(i));
			i += run;
			continue;
		}
		size_t d = scan(i, false) - i;
		if (d == 1) {
			out.push_back(0);
			out.push_back(index(i));
			i++;
			continue;
		}
		out.push_back(uint8_t(d));
		for (size_t n = i; n <= i + d; n++) {
			out.push_back(index(n));
		}
		i += d + 1;
	}
}

} // namespace

int find_colour_in_palette(const unsigned char *pixel)
{
	if (pixel[3] == 0) {
		return 0;
	}
	for (int i = 0; i < 256; i++) {
		const SDL_Color &c = plinth::palette[i];
		if (c.r == pixel[0] && c.g == pixel[1] && c.b == pixel[2]) {
			return i;
		}
	}
	util::errormsg("Error: colour %d,%d,%d not found!\n", pixel[0], pixel[1], pixel[2]);
	return 0;
}

void save_tga(const std::string &path, const unsigned char *pixels, util::Size<int> size, bool has_translucency,
	const TGA_Write_Options &options)
{
	if (pixels == nullptr) {
		throw util::Error("No pixel data to save");
	}
	if (size.w <= 0 || size.h <= 0 || size.w > max_tga_side || size.h > max_tga_side) {
		throw util::Error(util::string_format("Can't save an image of %dx%d pixels", size.w, size.h));
	}
	const bool true_colour = has_translucency || options.save_rgba;
	const size_t total = size_t(size.w) * size_t(size.h);

	std::vector<unsigned char> out;
	out.reserve(18 + 768 + total * (true_colour ? 4 : 1));
	put_header(out, size, true_colour, options);
	if (true_colour) {
		for (size_t i = 0; i < total; i++) {
			const unsigned char *p = pixels + i * 4;
			out.insert(out.end(), {p[2], p[1], p[0], p[3]});
		}
	}
	else {
		if (options.save_palettes) {
			for (const SDL_Color &c : plinth::palette) {
				out.insert(out.end(), {c.b, c.g, c.r});
			}
		}
		if (options.save_rle) {
			put_run_length_indexes(out, pixels, size);
		}
		else {
			for (size_t i = 0; i < total; i++) {
				out.push_back(uint8_t(find_colour_in_palette(pixels + i * 4)));
			}
		}
	}
	util::safe_write(path, out);
}

} // namespace zin::gfx
