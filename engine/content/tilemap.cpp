// Tile map cells at run time: solid flags, tiles, layer swaps, tile animations and the layout of a
// draw call.
#include "content/tilemap.h"

#include "core/error.h"
#include "core/plinth_state.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zin::gfx {

float Tilemap::elapsed = 0.0f;

Tilemap::Tilemap(util::Size<int> size, int num_layers)
{
	// Checked before the conversions to size_t, which would turn a negative size into a huge one.
	// A width or height of 0 passes and gives a map without cells, which collides has to test for.
	if (size.w < 0 || size.h < 0 || size.w > 65535 || size.h > 65535 || num_layers < 0 || num_layers > 255) {
		throw util::Error("Tile map size out of range");
	}
	width = size.w;
	height = size.h;
	this->num_layers = num_layers;
	size_t cells = size_t(width) * size_t(height);
	solid.assign(cells, 0);
	layers.resize(size_t(num_layers));
	for (auto &layer : layers) {
		layer.tiles.assign(cells, util::Point<int>(-1, -1));
	}
}

Cell_Range Tilemap::cells_inside(util::Point<int> top_left, util::Size<int> size) const
{
	// The end is computed in 64 bits so that start + length cannot overflow. With 10 cells and
	// length 5, start -2 gives 0 to 2, while start 12 gives 12 to 9: last is below first, so the
	// callers' loops do not run.
	auto span = [](int start, int length, int cells, int &first, int &last) {
		int64_t end = std::clamp(int64_t(start) + int64_t(length), int64_t(0), int64_t(cells));
		first = std::max(start, 0);
		last = int(end) - 1;
	};
	Cell_Range r;
	span(top_left.x, size.w, width, r.first_x, r.last_x);
	span(top_left.y, size.h, height, r.first_y, r.last_y);
	return r;
}

bool Tilemap::has_alpha(int sheet_x, int sheet_y)
{
	return tile_alpha(sheet_pixels(), plinth::tile_size, {sheet_x, sheet_y}) != Tile_Alpha::opaque;
}

bool Tilemap::all_clear(int sheet_x, int sheet_y)
{
	return tile_alpha(sheet_pixels(), plinth::tile_size, {sheet_x, sheet_y}) == Tile_Alpha::clear;
}

void Tilemap::update_all()
{
	// A rate of 0 or less leaves the clock standing and avoids the division; at a rate of 50 each
	// call adds 20 ms.
	if (plinth::logic_rate > 0) {
		elapsed += float(1000.0 / plinth::logic_rate);
	}
}

void Tilemap::draw(int layer, util::Point<float> offset, bool clip)
{
	draw(layer, layer, offset, clip);
}

std::vector<Tile_Quad> Tilemap::tile_quads(int first_layer, int last_layer, util::Point<float> offset, bool clip,
	int tile_size, util::Size<int> screen) const
{
	std::vector<Tile_Quad> quads;
	first_layer = std::max(first_layer, 0);
	last_layer = std::min(last_layer, num_layers - 1);
	Cell_Range r = visible_cells(get_size(), tile_size, screen, offset);
	if (r.empty()) {
		return quads;
	}
	for (int l = first_layer; l <= last_layer; l++) {
		const Layer &layer = layers[size_t(l)];
		for (int y = r.first_y; y <= r.last_y; y++) {
			for (int x = r.first_x; x <= r.last_x; x++) {
				util::Point<int> p = layer.tiles[index({x, y})];
				if (p.x < 0 || p.y < 0) {
					continue;
				}
				Tile_Quad quad;
				// The animated position is used only for the quad; the cell keeps its stored one.
				// When place_tile answers false, the tile adds no quad.
				if (place_tile({x, y}, get_animated_tile(p), tile_size, get_size(), screen, offset, clip, quad)) {
					quads.push_back(quad);
				}
			}
		}
	}
	return quads;
}

void Tilemap::add_animation_data(const Animation_Data &data)
{
	// A delay of 0 would make the period 0, and get_animated_tile would then divide by zero.
	if (data.delay < 1) {
		throw util::Error("Tile animation delay must be above 0");
	}
	animation_data.push_back(data);
}

const Tilemap::Animation_Data *Tilemap::get_animation_data(util::Point<int> p) const
{
	for (auto &a : animation_data) {
		if (p.x >= a.x && p.x < a.x + a.w && p.y >= a.y && p.y < a.y + a.h) {
			return &a;
		}
	}
	return nullptr;
}

util::Point<int> Tilemap::get_animated_tile(util::Point<int> p) const
{
	const Animation_Data *a = get_animation_data(p);
	if (a == nullptr) {
		return p;
	}
	// The clock is read as whole milliseconds modulo 2^32; the period is computed wide so that a
	// long delay cannot wrap it to 0.
	double clock = elapsed > 0.0f ? std::fmod(double(elapsed), 4294967296.0) : 0.0;
	uint64_t t = uint32_t(clock);
	uint64_t delay = uint64_t(a->delay);
	// Frame 0 is the block itself, hence the + 1. With a delay of 100 and two listed frames the
	// period is 300: at 750 ms the remainder 150 gives k = 1, which is frames[0].
	uint64_t period = delay * (a->frames.size() + 1);
	size_t k = size_t((t % period) / delay);
	if (k == 0) {
		return p;
	}
	util::Point<int> f = a->frames[k - 1];
	// Keeps the tile's place inside the block: for a block at (4, 2) and a frame at (8, 6), tile
	// (5, 3) becomes (9, 7).
	return {p.x + f.x - a->x, p.y + f.y - a->y};
}

void Tilemap::set_solid(int, util::Point<int> top_left, util::Size<int> size, bool value)
{
	Cell_Range r = cells_inside(top_left, size);
	for (int y = r.first_y; y <= r.last_y; y++) {
		for (int x = r.first_x; x <= r.last_x; x++) {
			solid[index({x, y})] = value;
		}
	}
}

bool Tilemap::collides(int, util::Point<int> top_left, util::Point<int> bottom_right) const
{
	int t = plinth::tile_size;
	// The tile size is a divisor below, and std::clamp needs an upper bound not below its lower
	// one, which cells - 1 would break for a map without cells.
	if (t <= 0 || width == 0 || height == 0) {
		return false;
	}
	// With 16 pixel tiles and 10 columns, pixel 200 falls in column 12 and is tested as column 9.
	// The bottom right pixel counts as covered: at x 31 the test ends with column 1, at 32 it
	// takes in column 2.
	auto clamp_cell = [](int pixel, int t, int cells) { return std::clamp(pixel / t, 0, cells - 1); };
	int x0 = clamp_cell(top_left.x, t, width), x1 = clamp_cell(bottom_right.x, t, width);
	int y0 = clamp_cell(top_left.y, t, height), y1 = clamp_cell(bottom_right.y, t, height);
	for (int y = y0; y <= y1; y++) {
		for (int x = x0; x <= x1; x++) {
			if (solid[index({x, y})]) {
				return true;
			}
		}
	}
	return false;
}

bool Tilemap::get_tile(int layer, util::Point<int> cell, util::Point<int> &sheet_position, bool &solid_flag) const
{
	if (layer < 0 || layer >= num_layers || !in_map(cell)) {
		return false;
	}
	sheet_position = layers[size_t(layer)].tiles[index(cell)];
	solid_flag = solid[index(cell)] != 0;
	return true;
}

bool Tilemap::set_tile(int layer, util::Point<int> cell, util::Point<int> sheet_position, bool solid_flag)
{
	if (layer < 0 || layer >= num_layers || !in_map(cell)) {
		return false;
	}
	// The sheet position is stored as given; a negative coordinate makes this a cell that
	// tile_quads skips.
	layers[size_t(layer)].tiles[index(cell)] = sheet_position;
	solid[index(cell)] = solid_flag;
	return true;
}

// Solid flags stay where they are, since they belong to the cell and not to a layer. A layer
// number outside the map leaves everything unchanged.
void Tilemap::swap_tiles(int layer_a, int layer_b, util::Point<int> top_left, util::Size<int> size)
{
	if (layer_a < 0 || layer_b < 0 || layer_a >= num_layers || layer_b >= num_layers) {
		return;
	}
	auto &a = layers[size_t(layer_a)].tiles;
	auto &b = layers[size_t(layer_b)].tiles;
	Cell_Range r = cells_inside(top_left, size);
	for (int y = r.first_y; y <= r.last_y; y++) {
		for (int x = r.first_x; x <= r.last_x; x++) {
			std::swap(a[index({x, y})], b[index({x, y})]);
		}
	}
}

} // namespace zin::gfx
