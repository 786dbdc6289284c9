// Ring and diamond pixels, their bottom-row-first storage, the touch test and erosion.
#include "arena/shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace glimmerfall;

namespace {

const zin::util::Size<int> ring(ring_size, ring_size);

bool is(const uint8_t *p, Rgb c, uint8_t alpha)
{
	return p[0] == c.r && p[1] == c.g && p[2] == c.b && p[3] == alpha;
}

// Pixel (x, y) of the picture read straight from memory: the first row stored is the bottom row.
const uint8_t *stored(const uint8_t *pixels, int n, int x, int y)
{
	return pixels + ((n - 1 - y) * n + x) * 4;
}

} // namespace

TEST(Glimmerfall_Shapes, RingHoldsThePixelsFrom76To102FromItsCentre)
{
	auto pixels = make_ring_pixels();
	struct Case {
		int x, y;
		bool set;
	} cases[] = {
	    {102, 0, true},   {102, 26, true},  {102, 27, false}, {0, 0, false},    {102, 102, false},
	    {0, 102, true},   {203, 102, true}, {102, 203, true}, {178, 102, true}, {179, 102, true},
	    {177, 102, false}, // 75 from the centre
	};
	for (const auto &c : cases) {
		const uint8_t *p = pixel_at(pixels.get(), ring, c.x, c.y);
		EXPECT_TRUE(c.set ? is(p, ring_colour, 255) : is(p, Rgb{0, 0, 0}, 0)) << c.x << "," << c.y;
	}
}

TEST(Glimmerfall_Shapes, DiamondsFillTheirSquareCornerToCorner)
{
	for (int type : {5, 6}) {
		const int n = diamond_size(type);
		const int m = n / 2;
		const zin::util::Size<int> size(n, n);
		auto pixels = make_diamond_pixels(n);
		for (auto [x, y] : std::vector<std::pair<int, int>>{{m, 0}, {0, m}, {n - 1, m}, {m, m}, {m, n - 1}}) {
			EXPECT_TRUE(is(pixel_at(pixels.get(), size, x, y), diamond_colour, 255)) << type << ": " << x << "," << y;
		}
		for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {n - 1, 0}, {0, n - 1}, {m - 1, 0}}) {
			EXPECT_TRUE(is(pixel_at(pixels.get(), size, x, y), Rgb{0, 0, 0}, 0)) << type << ": " << x << "," << y;
		}
	}
	EXPECT_EQ(diamond_size(5), 72);
	EXPECT_EQ(diamond_size(6), 108);
	EXPECT_EQ(diamond_size(4), 0);
}

TEST(Glimmerfall_Shapes, ErosionChangesOnlyRingPixelsWithinTheRadiusAndOnlyOnce)
{
	struct Case {
		int px, py;
		float r;
		int min_x, max_x; // the columns that may change
	} cases[] = {
	    {102, 13, 0.025f, 90, 114}, // 12.8 pixels: a disc 25 across
	    {102, 13, 0.05f, 77, 127},  // 25.6 pixels: 51 across
	    {-2, 102, 0.025f, 0, 10},   // a bullet just outside the left edge
	};
	for (const auto &c : cases) {
		auto before = make_ring_pixels();
		auto after = make_ring_pixels();
		erode(after.get(), ring, c.px, c.py, c.r);
		const float radius = c.r * 512;
		int changed = 0;
		for (int y = 0; y < ring_size; y++) {
			for (int x = 0; x < ring_size; x++) {
				const uint8_t *was = pixel_at(before.get(), ring, x, y);
				const uint8_t *now = pixel_at(after.get(), ring, x, y);
				const bool near = std::hypot(float(x - c.px), float(y - c.py)) <= radius;
				const bool should = near && is(was, ring_colour, 255);
				EXPECT_EQ(is(now, Rgb{24, 24, 24}, 192), should) << x << "," << y;
				if (!should) {
					EXPECT_TRUE(std::equal(was, was + 4, now)) << x << "," << y;
				}
				if (should) {
					changed++;
					EXPECT_GE(x, c.min_x);
					EXPECT_LE(x, c.max_x);
				}
			}
		}
		EXPECT_GT(changed, 0);
		std::vector<uint8_t> once(after.get(), after.get() + ring_size * ring_size * 4);
		erode(after.get(), ring, c.px, c.py, c.r);
		EXPECT_TRUE(std::equal(once.begin(), once.end(), after.get())) << "a second hit at the same spot changes nothing";
	}
}

TEST(Glimmerfall_Shapes, RowsAreStoredBottomRowFirst)
{
	// A hit near the ring's top changes memory rows near the end of the buffer; the ring's bottom,
	// which the first memory rows hold, stays whole.
	auto pixels = make_ring_pixels();
	erode(pixels.get(), ring, 102, 13, 0.025f);
	EXPECT_TRUE(is(stored(pixels.get(), ring_size, 102, 13), Rgb{24, 24, 24}, 192));
	EXPECT_TRUE(is(pixels.get() + ((13 * ring_size) + 102) * 4, ring_colour, 255));
	EXPECT_TRUE(is(stored(pixels.get(), ring_size, 102, 190), ring_colour, 255));

	// The touch test reads through the same mapping.
	std::vector<uint8_t> blank(8 * 8 * 4, 0);
	uint8_t *top_left = blank.data() + (7 * 8 + 0) * 4; // stored last: the picture's top row
	top_left[0] = 255;
	top_left[2] = 255;
	const zin::util::Size<int> small(8, 8);
	EXPECT_TRUE(touches(blank.data(), small, 1, 1, ring_colour));
	EXPECT_TRUE(touches(blank.data(), small, -2, -2, ring_colour)) << "the block may start outside the shape";
	EXPECT_FALSE(touches(blank.data(), small, 1, 3, ring_colour));
	EXPECT_FALSE(touches(blank.data(), small, 3, 1, ring_colour));
	EXPECT_FALSE(touches(blank.data(), small, 1, 1, diamond_colour));
}

TEST(Glimmerfall_Shapes, ADiamondIsGoneOnceNoFullRedPixelIsLeft)
{
	const zin::util::Size<int> size(72, 72);
	auto pixels = make_diamond_pixels(72);
	EXPECT_TRUE(has_barrier_left(pixels.get(), size));
	erode(pixels.get(), size, 36, 36, 0.05f);
	EXPECT_TRUE(has_barrier_left(pixels.get(), size)) << "the corners stand beyond 25.6 pixels";
	for (auto [x, y] : std::vector<std::pair<int, int>>{{36, 5}, {36, 66}, {5, 36}, {66, 36}}) {
		erode(pixels.get(), size, x, y, 0.05f);
	}
	EXPECT_FALSE(has_barrier_left(pixels.get(), size));
}
