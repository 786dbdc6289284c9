// The little rasteriser behind the image description language: a picture held top row first,
// drawn in positions that count from an origin and clipped to a box (the whole picture, or a
// sprite cell). Pixel-art shapes only: no blending, every pixel takes exactly the colour drawn.
#pragma once

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace tools {

using RGBA = std::array<unsigned char, 4>;

struct Canvas {
	int w = 0;
	int h = 0;
	std::vector<unsigned char> pixels; // top row first, RGBA
	int origin_x = 0; // where the positions of the drawing commands count from
	int origin_y = 0;
	// The box drawing is clipped to, in picture coordinates: [clip_x0, clip_x1) x [clip_y0, clip_y1).
	int clip_x0 = 0, clip_y0 = 0, clip_x1 = 0, clip_y1 = 0;

	Canvas(int w, int h);

	// Moves the origin; with a size the clip box becomes that box at the origin (inside the
	// picture), without one the whole picture.
	void set_origin(int x, int y);
	void set_origin(int x, int y, int box_w, int box_h);

	// Positions below are relative to the origin.
	void plot(int x, int y, const RGBA &c);
	// The pixel at a position, clear outside the picture (the clip box is not consulted).
	RGBA get(int x, int y) const;
	void rect(int x, int y, int rw, int rh, const RGBA &c);
	void frame(int x, int y, int rw, int rh, const RGBA &c);
	void line(int x0, int y0, int x1, int y1, const RGBA &c);
	void disc(int cx, int cy, int r, const RGBA &c);
	void circle(int cx, int cy, int r, const RGBA &c);
	void ellipse(int cx, int cy, int rx, int ry, const RGBA &c);
	// A filled polygon: the pixels whose centres lie inside (even-odd rule), and its edges.
	void polygon(const std::vector<std::pair<int, int>> &points, const RGBA &c);
	// Ordered (4 x 4 Bayer) dithering: `level` of 16 pixels take `c1`, the rest `c0`.
	void dither(int x, int y, int rw, int rh, const RGBA &c0, const RGBA &c1, int level);
	// A dithered ramp from `c0` to `c1`, top to bottom (or left to right with `across`).
	void gradient(int x, int y, int rw, int rh, const RGBA &c0, const RGBA &c1, bool across);
	// Every clear pixel of the clip box beside an opaque one (the four neighbours, or eight with
	// `corners`) takes `c`; opaque pixels outside the box don't count.
	void outline(const RGBA &c, bool corners);
	// Mirrors a region left to right in place.
	void flip(int x, int y, int rw, int rh);
	// Copies the left half of a region mirrored onto its right half (symmetric art).
	void mirror(int x, int y, int rw, int rh);
	// Copies the opaque pixels of a region to another position, mirrored left to right with `flipped`.
	void copy(int sx, int sy, int rw, int rh, int dx, int dy, bool flipped);
	// Replaces one colour with another inside a region.
	void recolour(int x, int y, int rw, int rh, const RGBA &from, const RGBA &to);

private:
	bool inside_clip(int px, int py) const { return px >= clip_x0 && py >= clip_y0 && px < clip_x1 && py < clip_y1; }
	unsigned char *at(int px, int py) { return &pixels[(std::size_t(py) * std::size_t(w) + std::size_t(px)) * 4]; }
};

} // namespace tools
