// Fixtures for the tile map tests: a writer of ".tm3" bytes and a sheet of known alpha installed
// as sheet 0's pixels.
#pragma once

#include "content/tilemap.h"
#include "core/plinth_state.h"

#include "support/test_env.h"

#include <cstdint>
#include <string>
#include <vector>

namespace content_test {

struct Bytes {
	std::vector<unsigned char> data;
	Bytes &u8(unsigned v)
	{
		data.push_back(static_cast<unsigned char>(v));
		return *this;
	}
	Bytes &u16(unsigned v) { return u8(v & 0xff).u8(v >> 8); }
	Bytes &u32(uint32_t v) { return u16(v & 0xffff).u16(v >> 16); }
	Bytes &text(const std::string &s)
	{
		for (char c : s) {
			u8(unsigned(static_cast<unsigned char>(c)));
		}
		return *this;
	}
	Bytes &header(unsigned w, unsigned h, unsigned layers) { return text("TM3!").u16(w).u16(h).u8(layers); }
};

// A sheet of 2 x 2 tiles of 2 x 2 pixels (plus a column of spare pixels at the right, which
// holds no tile), with the alpha of each tile known:
//   (0, 0) clear   (1, 0) opaque
//   (0, 1) opaque  (1, 1) translucent (one pixel at 128)
// Installed as sheet 0's pixels, with the tile size to match, while the object lives.
class Fake_Sheet {
public:
	static constexpr int tile = 2;
	static constexpr int w = 5, h = 4;

	Fake_Sheet()
	{
		pixels.assign(size_t(w * h * 4), 255);
		fill({0, 0}, 0);
		set_alpha(3, 2, 128); // inside tile (1, 1)
		set_alpha(4, 0, 0);   // the spare column
		current = this;
	}
	~Fake_Sheet() { current = nullptr; }

	// Alpha at (x, y), y from the top; rows are stored bottom first.
	void set_alpha(int x, int y, unsigned char a) { pixels[size_t(((h - 1 - y) * w + x) * 4 + 3)] = a; }
	void fill(zin::util::Point<int> tile_pos, unsigned char a)
	{
		for (int j = 0; j < tile; j++) {
			for (int i = 0; i < tile; i++) {
				set_alpha(tile_pos.x * tile + i, tile_pos.y * tile + j, a);
			}
		}
	}

	std::vector<unsigned char> pixels;

private:
	static inline Fake_Sheet *current = nullptr;
	test_support::Scoped_Value<zin::gfx::Sheet_Pixels (*)()> hook{
		zin::gfx::Tilemap::sheet_pixels, [] { return zin::gfx::Sheet_Pixels{current->pixels.data(), {w, h}}; }};
	test_support::Scoped_Value<int> tile_size{zin::plinth::tile_size, tile};
};

} // namespace content_test
