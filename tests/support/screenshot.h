// A window's picture as the end-to-end tests read it back (RGBA rows, top row first), with the
// few questions they ask of it: one pixel's colour, the most common colour, how many pixels of a
// rectangle are, or are not, a given colour (or black), and how many differ from another picture's.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

namespace test_support {

struct Screenshot {
	int w = 0, h = 0;
	std::vector<uint8_t> rgba;

	bool empty() const { return rgba.empty(); }
	// 0xRRGGBB.
	uint32_t at(int x, int y) const
	{
		const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
		return uint32_t(rgba[i]) << 16 | uint32_t(rgba[i + 1]) << 8 | rgba[i + 2];
	}
	// The most common colour and the share of the picture it covers.
	std::pair<uint32_t, double> dominant() const
	{
		std::map<uint32_t, int> counts;
		for (int y = 0; y < h; y++) {
			for (int x = 0; x < w; x++) {
				counts[at(x, y)]++;
			}
		}
		auto best = counts.begin();
		for (auto it = counts.begin(); it != counts.end(); ++it) {
			if (it->second > best->second) {
				best = it;
			}
		}
		return {best->first, double(best->second) / double(w * h)};
	}
	// Pixels of the rectangle [x0, x1) x [y0, y1) that differ from `colour`.
	int other_than(uint32_t colour, int x0, int y0, int x1, int y1) const
	{
		int n = 0;
		for (int y = y0; y < y1; y++) {
			for (int x = x0; x < x1; x++) {
				n += at(x, y) != colour;
			}
		}
		return n;
	}
	// Pixels of the rectangle [x0, x1) x [y0, y1) that differ between this picture and `other`
	// (of the same size).
	int differing(const Screenshot &other, int x0, int y0, int x1, int y1) const
	{
		int n = 0;
		for (int y = y0; y < y1; y++) {
			for (int x = x0; x < x1; x++) {
				n += at(x, y) != other.at(x, y);
			}
		}
		return n;
	}
	// Pixels of the rectangle within `tolerance` of `colour` on every channel; the part of the
	// rectangle outside the picture counts none.
	int near(uint32_t colour, int x0, int y0, int x1, int y1, int tolerance = 12) const
	{
		int n = 0;
		for (int y = std::max(y0, 0); y < std::min(y1, h); y++) {
			for (int x = std::max(x0, 0); x < std::min(x1, w); x++) {
				const uint32_t c = at(x, y);
				bool close = true;
				for (int shift : {16, 8, 0}) {
					close = close && std::abs(int((c >> shift) & 0xff) - int((colour >> shift) & 0xff)) <= tolerance;
				}
				n += close;
			}
		}
		return n;
	}
	// Pixels of the rectangle that are not black (the three channels together above 24); the part
	// outside the picture counts none.
	int lit(int x0, int y0, int x1, int y1) const
	{
		int n = 0;
		for (int y = std::max(y0, 0); y < std::min(y1, h); y++) {
			for (int x = std::max(x0, 0); x < std::min(x1, w); x++) {
				const uint32_t c = at(x, y);
				n += (c >> 16 & 0xff) + (c >> 8 & 0xff) + (c & 0xff) > 24;
			}
		}
		return n;
	}
};

} // namespace test_support
