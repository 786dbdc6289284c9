// The pixel shapes that bullets eat away: the crystals' ring barriers and the diamond enemies.
// A shape is an RGBA buffer of width x height x 4 bytes stored bottom row first, the engine's
// image convention: the shape's row y counted down from its top-left corner is memory row
// height - 1 - y. Every access here goes through that mapping, so callers speak in screen rows.
// Plain code over buffers; the images drawn from them are the arena's business.
#pragma once

#include "core/geometry.h"

#include <cstdint>
#include <memory>

namespace glimmerfall {

constexpr int pixels_per_unit = 512;
constexpr int ring_size = 204; // 0.3984 units square; its top-left lies 0.2 units up and left of the crystal

struct Rgb {
	uint8_t r, g, b;
};
constexpr Rgb ring_colour{255, 0, 255};
constexpr Rgb diamond_colour{255, 216, 0};

// The side in pixels of a diamond enemy's shape: 72 for type 5, 108 for type 6, 0 for others.
int diamond_size(int type);

// A new intact ring: pixels whose distance from (102, 102) lies from 76 to 102 inclusive are
// (255, 0, 255, 255), the rest (0, 0, 0, 0).
std::unique_ptr<uint8_t[]> make_ring_pixels();
// A new diamond of side n: pixels with |x - n/2| + |y - n/2| <= n/2 are (255, 216, 0, 255).
std::unique_ptr<uint8_t[]> make_diamond_pixels(int n);

// The four bytes of pixel (x, y), y counted down from the top. No bounds check.
inline uint8_t *pixel_at(uint8_t *pixels, zin::util::Size<int> size, int x, int y)
{
	return pixels + (static_cast<size_t>(size.h - 1 - y) * size.w + x) * 4;
}
inline const uint8_t *pixel_at(const uint8_t *pixels, zin::util::Size<int> size, int x, int y)
{
	return pixels + (static_cast<size_t>(size.h - 1 - y) * size.w + x) * 4;
}

// Whether any pixel of the 5 x 5 block around (px, py) that lies inside the shape has the colour
// (alpha not looked at). The centre may lie outside the shape.
bool touches(const uint8_t *pixels, zin::util::Size<int> size, int px, int py, Rgb colour);

// A hit of radius r (arena units) at (px, py): every pixel within r x 512 of it whose red byte is
// 255 becomes eroded (24, 24, 24, 192); eroded and empty pixels stay.
void erode(uint8_t *pixels, zin::util::Size<int> size, int px, int py, float r);

// Whether any pixel still has a red byte of 255 (a diamond with none left is destroyed).
bool has_barrier_left(const uint8_t *pixels, zin::util::Size<int> size);

} // namespace glimmerfall
