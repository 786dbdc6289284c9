// The ".tm3" tile map file: reading (every count checked against the bytes present, so a short
// or corrupt file fails with LoadError before anything large is made), the save clean-up and
// writing.
//
// Layout, little-endian: "TM3!", width (u16), height (u16), layers (u8), one solid byte per cell
// (1 = solid), then per layer, row and column a presence byte (bit 0 set: sheet x, sheet y and a
// sheet number follow, one byte each), then the group count (u16) and per group type (32 bits),
// x, y, w, h (u16 each).
#include "content/tilemap.h"

#include "core/bytes.h"
#include "core/data.h"
#include "core/error.h"
#include "core/plinth_state.h"
#include "core/safe_write.h"

#include <SDL2/SDL.h>

namespace zin::gfx {

namespace {

std::vector<unsigned char> read_stream(SDL_RWops *file)
{
	std::vector<unsigned char> bytes;
	unsigned char buffer[32768];
	size_t got;
	while ((got = SDL_RWread(file, buffer, 1, sizeof buffer)) > 0) {
		bytes.insert(bytes.end(), buffer, buffer + got);
	}
	return bytes;
}

bool has_tile(util::Point<int> p)
{
	return p.x >= 0 && p.y >= 0;
}

} // namespace

Tilemap::Tilemap(const std::string &name, bool from_filesystem)
{
	if (sheets.empty()) {
		reload_sheets(from_filesystem);
	}
	SDL_RWops *file;
	std::string source;
	if (from_filesystem) {
		source = name;
		file = SDL_RWFromFile(name.c_str(), "rb");
		if (file == nullptr) {
			throw util::FileNotFoundError(name);
		}
	}
	else {
		source = "misc/maps/" + name;
		file = util::open_file(source);
	}
	std::vector<unsigned char> bytes = read_stream(file);
	util::close_file(file);
	read(bytes.data(), bytes.size(), source);
}

Tilemap::Tilemap(const unsigned char *bytes, size_t size, const std::string &source)
{
	read(bytes, size, source);
}

void Tilemap::read(const unsigned char *bytes, size_t size, const std::string &source)
{
	util::Byte_Reader in(bytes, size, "Truncated tile map: " + source);
	in.skip(4); // the magic is not checked
	width = int(in.u16());
	height = int(in.u16());
	num_layers = int(in.u8());
	size_t cells = size_t(width) * size_t(height);

	// Every cell takes at least one byte in every layer: check before making anything that large.
	in.need(cells * (1 + size_t(num_layers)) + 2);
	solid.resize(cells);
	for (auto &s : solid) {
		s = in.u8() == 1;
	}
	layers.resize(size_t(num_layers));
	for (auto &layer : layers) {
		layer.tiles.resize(cells);
		for (auto &tile : layer.tiles) {
			if (in.u8() & 1) {
				tile.x = int(in.u8());
				tile.y = int(in.u8());
				in.skip(1); // sheet number: every tile comes from sheet 0
			}
			else {
				tile = {-1, -1};
			}
		}
	}
	unsigned count = in.u16();
	in.need(size_t(count) * 12);
	groups.reserve(count);
	for (unsigned i = 0; i < count; i++) {
		Group g;
		g.type = int(in.u32());
		g.position.x = int(in.u16());
		g.position.y = int(in.u16());
		g.size.w = int(in.u16());
		g.size.h = int(in.u16());
		groups.push_back(g);
	}
}

void Tilemap::clean_up_for_save()
{
	Sheet_Pixels pixels = sheet_pixels();
	if (pixels.rgba == nullptr) {
		return;
	}
	auto alpha = [&](util::Point<int> p) {
		return has_tile(p) ? tile_alpha(pixels, plinth::tile_size, p) : Tile_Alpha::unknown;
	};
	for (auto &layer : layers) {
		for (auto &tile : layer.tiles) {
			if (alpha(tile) == Tile_Alpha::clear) {
				tile = {-1, -1};
			}
		}
	}
	// A fully opaque tile hides every tile below it; layer 0 hides nothing.
	size_t cells = solid.size();
	for (size_t i = 0; i < cells; i++) {
		for (int l = num_layers - 1; l >= 1; l--) {
			if (alpha(layers[size_t(l)].tiles[i]) == Tile_Alpha::opaque) {
				for (int below = 0; below < l; below++) {
					layers[size_t(below)].tiles[i] = {-1, -1};
				}
				break;
			}
		}
	}
}

std::vector<unsigned char> Tilemap::to_bytes() const
{
	util::Byte_Writer out;
	for (char c : std::string("TM3!")) {
		out.u8(unsigned(c));
	}
	out.u16(unsigned(width));
	out.u16(unsigned(height));
	out.u8(unsigned(num_layers));
	for (auto s : solid) {
		out.u8(s ? 1 : 0);
	}
	for (auto &layer : layers) {
		for (auto &tile : layer.tiles) {
			if (has_tile(tile)) {
				out.u8(1);
				out.u8(unsigned(tile.x));
				out.u8(unsigned(tile.y));
				out.u8(0);
			}
			else {
				out.u8(0);
			}
		}
	}
	out.u16(unsigned(groups.size()));
	for (auto &g : groups) {
		out.u32(uint32_t(g.type));
		out.u16(unsigned(g.position.x));
		out.u16(unsigned(g.position.y));
		out.u16(unsigned(g.size.w));
		out.u16(unsigned(g.size.h));
	}
	return out.bytes;
}

void Tilemap::save(const std::string &path)
{
	clean_up_for_save();
	util::safe_write(path, to_bytes());
}

} // namespace zin::gfx
