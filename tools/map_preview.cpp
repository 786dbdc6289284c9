// Map preview: composes a ".tm3" tile map's layers from its tile sheet into a PNG picture, so that
// a map can be looked at without starting the game. Maps and sheets are read with the engine's
// own readers; the picture is written by the PNG writer of the test screenshots.
//
// Usage: map_preview <sheet.tga> <map.tm3> <out.png> [solid] [x<n>]
//        map_preview <sheet.tga> - <out.png> [x<n>]   the sheet itself, on a grid of its cells
// "solid" tints the map's solid cells red; "x<n>" enlarges the picture n times (1 to 8).
#include "content/tilemap.h"
#include "core/data.h"
#include "core/error.h"
#include "gfx/tga.h"
#include "support/png.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int tile = 16;

struct Picture {
	int w = 0, h = 0;
	std::vector<unsigned char> rgba; // top row first

	unsigned char *at(int x, int y) { return &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4]; }
};

Picture enlarged(const Picture &p, int n)
{
	Picture big;
	big.w = p.w * n;
	big.h = p.h * n;
	big.rgba.resize(size_t(big.w) * size_t(big.h) * 4);
	for (int y = 0; y < big.h; y++) {
		for (int x = 0; x < big.w; x++) {
			std::memcpy(big.at(x, y), &p.rgba[(size_t(y / n) * size_t(p.w) + size_t(x / n)) * 4], 4);
		}
	}
	return big;
}

int save(const std::string &path, const Picture &p)
{
	if (!test_support::write_png(path, p.w, p.h, p.rgba)) {
		std::fprintf(stderr, "cannot write %s\n", path.c_str());
		return 1;
	}
	return 0;
}

// Source-over blending of a straight-alpha pixel onto an opaque one.
void blend(unsigned char *dst, const unsigned char *src, int tint_alpha = -1)
{
	int a = tint_alpha >= 0 ? tint_alpha : src[3];
	for (int c = 0; c < 3; c++) {
		dst[c] = (unsigned char)((src[c] * a + dst[c] * (255 - a)) / 255);
	}
	dst[3] = 255;
}

} // namespace

int main(int argc, char **argv)
{
	bool show_solid = false;
	int scale = 1;
	bool usage_ok = argc >= 4;
	for (int i = 4; i < argc; i++) {
		if (std::strcmp(argv[i], "solid") == 0) {
			show_solid = true;
		}
		else if (argv[i][0] == 'x' && argv[i][1] >= '1' && argv[i][1] <= '8' && argv[i][2] == 0) {
			scale = argv[i][1] - '0';
		}
		else {
			usage_ok = false;
		}
	}
	if (!usage_ok) {
		std::fprintf(stderr, "usage: %s <sheet.tga> <map.tm3>|- <out.png> [solid] [x<n>]\n", argv[0]);
		return 2;
	}
	try {
		zin::util::Size<int> sheet_size;
		zin::gfx::TGA_Read_Options straight;
		straight.premultiply_alpha = false;
		auto sheet = zin::gfx::read_tga(argv[1], sheet_size, nullptr, nullptr, nullptr, nullptr, true, straight);
		if (!sheet) {
			throw zin::util::FileNotFoundError(argv[1]);
		}
		// The reader stores the bottom row first.
		auto sheet_pixel = [&](int x, int y) {
			return &sheet[(size_t(sheet_size.h - 1 - y) * size_t(sheet_size.w) + size_t(x)) * 4];
		};
		Picture out;
		if (std::strcmp(argv[2], "-") == 0) {
			out.w = sheet_size.w;
			out.h = sheet_size.h;
			out.rgba.assign(size_t(out.w) * size_t(out.h) * 4, 0);
			for (int y = 0; y < out.h; y++) {
				for (int x = 0; x < out.w; x++) {
					unsigned char *d = out.at(x, y);
					bool grid = x % tile == 0 || y % tile == 0;
					const unsigned char back[4] = {
						(unsigned char)(grid ? 90 : ((x / 4 + y / 4) % 2 ? 200 : 160)), 0, 0, 255};
					d[0] = d[1] = d[2] = back[0];
					blend(d, sheet_pixel(x, y));
				}
			}
			return save(argv[3], enlarged(out, scale));
		}
		int size = 0;
		std::unique_ptr<unsigned char[]> bytes(zin::util::slurp_file_from_filesystem(argv[2], &size));
		if (!bytes) {
			throw zin::util::FileNotFoundError(argv[2]);
		}
		zin::gfx::Tilemap map(bytes.get(), size_t(size), argv[2]);
		auto map_size = map.get_size();
		out.w = map_size.w * tile;
		out.h = map_size.h * tile;
		out.rgba.assign(size_t(out.w) * size_t(out.h) * 4, 0);
		for (size_t i = 0; i < out.rgba.size(); i += 4) {
			out.rgba[i] = 40;
			out.rgba[i + 1] = 0;
			out.rgba[i + 2] = 40;
			out.rgba[i + 3] = 255;
		}
		for (int layer = 0; layer < map.get_num_layers(); layer++) {
			for (int cy = 0; cy < map_size.h; cy++) {
				for (int cx = 0; cx < map_size.w; cx++) {
					zin::util::Point<int> p;
					bool solid;
					if (!map.get_tile(layer, {cx, cy}, p, solid) || p.x < 0 || p.y < 0) {
						continue;
					}
					if ((p.x + 1) * tile > sheet_size.w || (p.y + 1) * tile > sheet_size.h) {
						continue;
					}
					for (int y = 0; y < tile; y++) {
						for (int x = 0; x < tile; x++) {
							blend(out.at(cx * tile + x, cy * tile + y), sheet_pixel(p.x * tile + x, p.y * tile + y));
						}
					}
				}
			}
		}
		if (show_solid) {
			const unsigned char red[4] = {255, 0, 0, 255};
			for (int cy = 0; cy < map_size.h; cy++) {
				for (int cx = 0; cx < map_size.w; cx++) {
					if (!map.is_solid(0, {cx, cy})) {
						continue;
					}
					for (int y = 0; y < tile; y++) {
						for (int x = 0; x < tile; x++) {
							blend(out.at(cx * tile + x, cy * tile + y), red, (x + y) % 4 == 0 ? 150 : 40);
						}
					}
				}
			}
		}
		return save(argv[3], enlarged(out, scale));
	}
	catch (zin::util::Error &e) {
		std::fprintf(stderr, "%s\n", e.error_message.c_str());
		return 1;
	}
	return 0;
}
