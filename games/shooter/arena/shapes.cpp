// Ring and diamond pixels, the 5 x 5 touch test and erosion.
#include "arena/shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace glimmerfall {

namespace {

void set_pixel(uint8_t *p, Rgb colour, uint8_t alpha)
{
	p[0] = colour.r;
	p[1] = colour.g;
	p[2] = colour.b;
	p[3] = alpha;
}

float distance(int dx, int dy)
{
	return std::sqrt(static_cast<float>(dx * dx + dy * dy));
}

// All (0, 0, 0, 0): the array is value-initialised.
std::unique_ptr<uint8_t[]> blank(int n)
{
	return std::make_unique<uint8_t[]>(static_cast<size_t>(n) * n * 4);
}

} // namespace

int diamond_size(int type)
{
	// The 0 also tells `create_enemy` to build no pixels and no image.
	return type == 5 ? 72 : type == 6 ? 108 : 0;
}

std::unique_ptr<uint8_t[]> make_ring_pixels()
{
	const zin::util::Size<int> size(ring_size, ring_size);
	const int centre = ring_size / 2;
	auto pixels = blank(ring_size);
	for (int y = 0; y < ring_size; y++) {
		for (int x = 0; x < ring_size; x++) {
			const float d = distance(x - centre, y - centre);
			// The centre is pixel 102 of 0 to 203, so the band reaches column 0 (distance 102) but
			// ends at distance 101 in column 203.
			if (d >= 76.0f && d <= 102.0f) {
				set_pixel(pixel_at(pixels.get(), size, x, y), ring_colour, 255);
			}
		}
	}
	return pixels;
}

std::unique_ptr<uint8_t[]> make_diamond_pixels(int n)
{
	const zin::util::Size<int> size(n, n);
	const int m = n / 2;
	auto pixels = blank(n);
	for (int y = 0; y < n; y++) {
		for (int x = 0; x < n; x++) {
			// For n = 72, m is 36: row 0 holds the single pixel x = 36, row 36 all of 0 to 71.
			if (std::abs(x - m) + std::abs(y - m) <= m) {
				set_pixel(pixel_at(pixels.get(), size, x, y), diamond_colour, 255);
			}
		}
	}
	return pixels;
}

bool touches(const uint8_t *pixels, zin::util::Size<int> size, int px, int py, Rgb colour)
{
	// Clamping lets a centre just outside still touch: px = -2 tests column 0, while px = -3
	// leaves the range empty.
	for (int y = std::max(py - 2, 0); y <= std::min(py + 2, size.h - 1); y++) {
		for (int x = std::max(px - 2, 0); x <= std::min(px + 2, size.w - 1); x++) {
			const uint8_t *p = pixel_at(pixels, size, x, y);
			if (p[0] == colour.r && p[1] == colour.g && p[2] == colour.b) {
				return true;
			}
		}
	}
	return false;
}

void erode(uint8_t *pixels, zin::util::Size<int> size, int px, int py, float r)
{
	const float radius = r * pixels_per_unit;
	// Rounding down loses no pixel: a small bullet's 0.025 gives 12.8, and an offset of 13 would
	// already be too far.
	const int whole = static_cast<int>(radius);
	for (int y = std::max(py - whole, 0); y <= std::min(py + whole, size.h - 1); y++) {
		for (int x = std::max(px - whole, 0); x <= std::min(px + whole, size.w - 1); x++) {
			uint8_t *p = pixel_at(pixels, size, x, y);
			// Red 255 marks an intact pixel in both shape colours; a new shape colour must keep
			// it, or hits would not erode it.
			if (p[0] == 255 && distance(x - px, y - py) <= radius) {
				set_pixel(p, Rgb{24, 24, 24}, 192);
			}
		}
	}
}

bool has_barrier_left(const uint8_t *pixels, zin::util::Size<int> size)
{
	const size_t count = static_cast<size_t>(size.w) * size.h;
	// Row order does not matter here, so the buffer is read straight through; the first intact
	// pixel ends the search.
	for (size_t i = 0; i < count; i++) {
		if (pixels[i * 4] == 255) {
			return true;
		}
	}
	return false;
}

} // namespace glimmerfall
