// Culling and clipping arithmetic of tile map drawing. Each rule is written once for one axis and
// used for both.
#include "content/tilemap_view.h"

#include "content/tile_sheet.h"

#include <algorithm>
#include <cmath>

namespace zin::gfx {

namespace {

// The first and last cell of one axis. Cells left of (above) the screen are skipped; on the far
// side the range is cut only where the map runs past the screen.
void visible_span(int cells, int t, int screen, float offset, int &first, int &last)
{
	float skipped = std::fabs(offset);
	first = 0;
	if (offset < 0) {
		int q = int(skipped / float(t));
		// Not below cell 0 for an axis without cells: that range stays empty.
		first = q > cells - 1 ? std::max(cells - 1, 0) : q;
	}
	last = cells - 1;
	if (offset + float(cells * t) > float(screen)) {
		int v = int((skipped + float(screen)) / float(t));
		if (v <= cells - 1) {
			last = v;
		}
	}
}

// Trims one axis of a tile to the band [h, h + cells * t), h being half the margin, when the map
// is smaller than the screen by more than a pixel. False when the tile is wholly outside.
bool trim_axis(int cells, int t, int screen, float &dest, int &source, int &length)
{
	int margin = screen - cells * t;
	if (margin <= 1) {
		return true;
	}
	int h = margin / 2;
	if (dest < float(h)) {
		int cut = int(float(h) - dest);
		if (cut >= t) {
			return false;
		}
		dest += float(cut);
		source += cut;
		length = t - cut;
	}
	float end = float(h + cells * t);
	if (dest + float(length) > end) {
		int over = int(dest + float(length) - end);
		if (over >= t) {
			return false;
		}
		length -= over;
	}
	return true;
}

} // namespace

Cell_Range visible_cells(util::Size<int> map, int tile_size, util::Size<int> screen, util::Point<float> offset)
{
	Cell_Range r;
	if (tile_size <= 0) {
		return r;
	}
	visible_span(map.w, tile_size, screen.w, offset.x, r.first_x, r.last_x);
	visible_span(map.h, tile_size, screen.h, offset.y, r.first_y, r.last_y);
	return r;
}

bool place_tile(util::Point<int> cell, util::Point<int> sheet_position, int tile_size, util::Size<int> map,
	util::Size<int> screen, util::Point<float> offset, bool clip, Tile_Quad &quad)
{
	int t = tile_size;
	util::Point<int> origin = padded_tile_origin(sheet_position, t);
	quad.source = {origin.x, origin.y, t, t};
	quad.dest = {float(cell.x * t) + offset.x, float(cell.y * t) + offset.y};
	if (!clip) {
		return true;
	}
	return trim_axis(map.w, t, screen.w, quad.dest.x, quad.source.x, quad.source.w) &&
		trim_axis(map.h, t, screen.h, quad.dest.y, quad.source.y, quad.source.h);
}

} // namespace zin::gfx
