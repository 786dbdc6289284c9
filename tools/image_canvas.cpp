// Pixel-art shapes on a picture held top row first. Every shape goes through `plot`, which
// applies the origin and the clip box, so no shape can write outside its cell.
#include "image_canvas.h"

#include <algorithm>
#include <cstdlib>

namespace tools {

namespace {

// The 4 x 4 ordered-dither thresholds: a pixel takes the second colour when its threshold is
// below the level (0..16).
constexpr int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Shapes are drawn into one RGBA buffer, in coordinates relative to an origin that stays in force
// until set_origin is called again. Pixels are replaced, not blended; an alpha of 0 marks an empty
// pixel, which copy leaves out and outline may fill. Reading reaches further than writing: get
// stops only at the picture's edge, so copy, flip and mirror can read beyond the clip box but not
// write there. outline alone works on the whole clip box in picture coordinates.
bool is_clear(const RGBA &c)
{
	return c[3] == 0;
}

} // namespace

Canvas::Canvas(int w, int h) : w(w), h(h), pixels(size_t(w) * size_t(h) * 4, 0), clip_x1(w), clip_y1(h) {}

void Canvas::set_origin(int x, int y)
{
	origin_x = x;
	origin_y = y;
	// Without a box the clip from an earlier cell is dropped and the whole picture is open again.
	clip_x0 = clip_y0 = 0;
	clip_x1 = w;
	clip_y1 = h;
}

void Canvas::set_origin(int x, int y, int box_w, int box_h)
{
	origin_x = x;
	origin_y = y;
	clip_x0 = std::clamp(x, 0, w);
	clip_y0 = std::clamp(y, 0, h);
	// The lower bound is the clamped start, so a box off the picture or of negative size becomes
	// empty. With w = 64, x = 60 and box_w = 16 the clip runs from 60 to 64; the origin itself is
	// not clamped.
	clip_x1 = std::clamp(x + box_w, clip_x0, w);
	clip_y1 = std::clamp(y + box_h, clip_y0, h);
}

void Canvas::plot(int x, int y, const RGBA &c)
{
	x += origin_x;
	y += origin_y;
	if (inside_clip(x, y)) {
		std::copy(c.begin(), c.end(), at(x, y));
	}
}

RGBA Canvas::get(int x, int y) const
{
	x += origin_x;
	y += origin_y;
	if (x < 0 || y < 0 || x >= w || y >= h) {
		return {0, 0, 0, 0};
	}
	const unsigned char *p = &pixels[(size_t(y) * size_t(w) + size_t(x)) * 4];
	return {p[0], p[1], p[2], p[3]};
}

void Canvas::rect(int x, int y, int rw, int rh, const RGBA &c)
{
	// The clip box is moved into origin-relative coordinates to cut the loops, so an oversized
	// rectangle costs only its visible part.
	for (int j = std::max(y, clip_y0 - origin_y); j < std::min(y + rh, clip_y1 - origin_y); j++) {
		for (int i = std::max(x, clip_x0 - origin_x); i < std::min(x + rw, clip_x1 - origin_x); i++) {
			plot(i, j, c);
		}
	}
}

void Canvas::frame(int x, int y, int rw, int rh, const RGBA &c)
{
	// A width of 0 would otherwise draw from x to x - 1, which is two pixels.
	if (rw > 0 && rh > 0) {
		line(x, y, x + rw - 1, y, c);
		line(x, y + rh - 1, x + rw - 1, y + rh - 1, c);
		line(x, y, x, y + rh - 1, c);
		line(x + rw - 1, y, x + rw - 1, y + rh - 1, c);
	}
}

void Canvas::line(int x0, int y0, int x1, int y1, const RGBA &c)
{
	const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
	const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
	// Bresenham's error term, with dy held negative. From (0,0) to (4,2) it starts at 2 and plots
	// (0,0), (1,1), (2,1), (3,2), (4,2).
	int err = dx + dy;
	for (;;) {
		plot(x0, y0, c);
		if (x0 == x1 && y0 == y1) {
			return;
		}
		// Taken once, so both tests see the same error; when both pass, the step is diagonal.
		const int e2 = 2 * err;
		if (e2 >= dy) {
			err += dy;
			x0 += sx;
		}
		if (e2 <= dx) {
			err += dx;
			y0 += sy;
		}
	}
}

void Canvas::disc(int cx, int cy, int r, const RGBA &c)
{
	for (int y = cy - r; y <= cy + r; y++) {
		for (int x = cx - r; x <= cx + r; x++) {
			// A radius of 0 gives one pixel, 1 a plus of five, and a negative one nothing.
			if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) {
				plot(x, y, c);
			}
		}
	}
}

void Canvas::circle(int cx, int cy, int r, const RGBA &c)
{
	// The disc's rim: its pixels with a neighbour outside the disc.
	auto in = [&](int x, int y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
	for (int y = cy - r; y <= cy + r; y++) {
		for (int x = cx - r; x <= cx + r; x++) {
			if (in(x, y) && (!in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1))) {
				plot(x, y, c);
			}
		}
	}
}

void Canvas::ellipse(int cx, int cy, int rx, int ry, const RGBA &c)
{
	if (rx < 0 || ry < 0) {
		return;
	}
	// Measured from pixel centres with a half-pixel allowance, so that r = 0 gives one pixel.
	const double ax = rx + 0.5, ay = ry + 0.5;
	for (int y = cy - ry; y <= cy + ry; y++) {
		for (int x = cx - rx; x <= cx + rx; x++) {
			const double u = (x - cx) / ax, v = (y - cy) / ay;
			// Rounder than disc at small sizes: radii of 1 fill the whole 3 x 3 block, as a corner
			// gives 0.89.
			if (u * u + v * v <= 1.0) {
				plot(x, y, c);
			}
		}
	}
}

void Canvas::polygon(const std::vector<std::pair<int, int>> &points, const RGBA &c)
{
	if (points.empty()) {
		return;
	}
	int y_min = points[0].second, y_max = y_min;
	for (const auto &p : points) {
		y_min = std::min(y_min, p.second);
		y_max = std::max(y_max, p.second);
	}
	for (int y = y_min; y <= y_max; y++) {
		const double py = y + 0.5;
		std::vector<double> crossings;
		for (size_t i = 0; i < points.size(); i++) {
			const auto &a = points[i];
			const auto &b = points[(i + 1) % points.size()];
			const double ay = a.second + 0.5, by = b.second + 0.5;
			// Each edge includes its upper end and not its lower one, so a vertex where the
			// outline runs on downwards counts once and crossings come in pairs. Horizontal edges
			// never count.
			if ((ay <= py && by > py) || (by <= py && ay > py)) {
				crossings.push_back(a.first + 0.5 + (py - ay) / (by - ay) * (b.first - a.first));
			}
		}
		std::sort(crossings.begin(), crossings.end());
		for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
			// Fills the pixels whose centres lie between the two crossings: 2.5 and 5.7 give x
			// from 2 to 5.
			for (int x = int(crossings[i] - 0.5 + 0.999999); x + 0.5 <= crossings[i + 1]; x++) {
				plot(x, y, c);
			}
		}
	}
	// The scan finds no crossings on the lowest row, so the edges are drawn as well. This also
	// makes one point a pixel and two points a line.
	for (size_t i = 0; i < points.size(); i++) {
		const auto &a = points[i];
		const auto &b = points[(i + 1) % points.size()];
		line(a.first, a.second, b.first, b.second, c);
	}
}

void Canvas::dither(int x, int y, int rw, int rh, const RGBA &c0, const RGBA &c1, int level)
{
	for (int j = y; j < y + rh; j++) {
		for (int i = x; i < x + rw; i++) {
			// The pattern is fixed to the picture, so neighbouring regions join without seams.
			const int px = i + origin_x, py = j + origin_y;
			// The double modulo keeps negative coordinates in 0..3, so -1 becomes 3. Level 0 gives
			// all c0, 8 half of each and 16 all c1, as the thresholds end at 15.
			plot(i, j, bayer[((py % 4) + 4) % 4][((px % 4) + 4) % 4] < level ? c1 : c0);
		}
	}
}

void Canvas::gradient(int x, int y, int rw, int rh, const RGBA &c0, const RGBA &c1, bool across)
{
	// Levels are rounded to the nearest: 4 steps give 0, 5, 11, 16. A single step stays at c0,
	// which also avoids dividing by zero.
	const int steps = across ? rw : rh;
	for (int k = 0; k < steps; k++) {
		// From all c0 on the first row to all c1 on the last.
		const int level = steps == 1 ? 0 : (k * 16 + (steps - 1) / 2) / (steps - 1);
		if (across) {
			dither(x + k, y, 1, rh, c0, c1, level);
		}
		else {
			dither(x, y + k, rw, 1, c0, c1, level);
		}
	}
}

void Canvas::outline(const RGBA &c, bool corners)
{
	// Neighbours are tested on this snapshot; otherwise fresh outline pixels would count as opaque
	// and the outline would spread.
	const std::vector<unsigned char> before = pixels;
	auto opaque = [&](int px, int py) {
		// The clip test keeps the index in range and stops art in a neighbouring cell from causing
		// an outline here.
		return inside_clip(px, py) && before[(size_t(py) * size_t(w) + size_t(px)) * 4 + 3] != 0;
	};
	for (int py = clip_y0; py < clip_y1; py++) {
		for (int px = clip_x0; px < clip_x1; px++) {
			if (opaque(px, py)) {
				continue;
			}
			bool beside = opaque(px - 1, py) || opaque(px + 1, py) || opaque(px, py - 1) || opaque(px, py + 1);
			if (corners) {
				beside = beside || opaque(px - 1, py - 1) || opaque(px + 1, py - 1) || opaque(px - 1, py + 1) ||
					opaque(px + 1, py + 1);
			}
			if (beside) {
				// Written directly because px and py are picture coordinates already; plot would
				// add the origin again.
				std::copy(c.begin(), c.end(), at(px, py));
			}
		}
	}
}

void Canvas::flip(int x, int y, int rw, int rh)
{
	// The row is buffered because the first half of the writes overwrites pixels the second half
	// needs.
	std::vector<RGBA> row(size_t(std::max(rw, 0)));
	for (int j = y; j < y + rh; j++) {
		for (int i = 0; i < rw; i++) {
			row[size_t(i)] = get(x + i, j);
		}
		for (int i = 0; i < rw; i++) {
			plot(x + i, j, row[size_t(rw - 1 - i)]);
		}
	}
}

void Canvas::mirror(int x, int y, int rw, int rh)
{
	for (int j = y; j < y + rh; j++) {
		// The left half goes onto the right. With an odd width the middle column stays: for 5,
		// columns 0 and 1 go to 4 and 3.
		for (int i = 0; i < rw / 2; i++) {
			plot(x + rw - 1 - i, j, get(x + i, j));
		}
	}
}

void Canvas::copy(int sx, int sy, int rw, int rh, int dx, int dy, bool flipped)
{
	// The whole source is read before anything is written, so source and target may overlap.
	std::vector<RGBA> source;
	source.reserve(size_t(std::max(rw, 0)) * size_t(std::max(rh, 0)));
	for (int j = 0; j < rh; j++) {
		for (int i = 0; i < rw; i++) {
			source.push_back(get(sx + i, sy + j));
		}
	}
	for (int j = 0; j < rh; j++) {
		for (int i = 0; i < rw; i++) {
			const RGBA &p = source[size_t(j) * size_t(rw) + size_t(flipped ? rw - 1 - i : i)];
			if (!is_clear(p)) {
				plot(dx + i, dy + j, p);
			}
		}
	}
}

void Canvas::recolour(int x, int y, int rw, int rh, const RGBA &from, const RGBA &to)
{
	for (int j = y; j < y + rh; j++) {
		for (int i = x; i < x + rw; i++) {
			// All four channels must match, alpha included.
			if (get(i, j) == from) {
				plot(i, j, to);
			}
		}
	}
}

} // namespace tools
