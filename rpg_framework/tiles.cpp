// Map positions and directions (see tiles.h).
#include "rpg_framework/tiles.h"

#include "plinth/plinth.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace trestle {

namespace {

// One axis of `add_tiles`.
void add_axis(int &tile, float &offset, float amount)
{
	// An offset of 0.75 plus 0.5 gives 1.25: one tile on, offset 0.25. An offset of -0.25 minus 1
	// gives -1.25: one tile back, offset -0.25. The remainder stays below one tile either way.
	const float sum = offset + amount;
	const int whole = int(sum);
	tile += whole;
	offset = sum - float(whole);
}

void to_tile_axis(float pixels, int &tile, float &offset)
{
	const int size = zin::plinth::tile_size;
	// Also keeps the divisions below from dividing by zero.
	if (size <= 0) {
		// A configuration without a tile size: everything is tile 0.
		tile = 0;
		offset = 0.0f;
		return;
	}
	// With 16-pixel tiles, 40 pixels is 2.5, so tile 2, and the 8 pixels left over give offset
	// 0.5.
	tile = int(float(pixels / float(size)));
	offset = (pixels - float(tile * size)) / float(size);
}

// One axis of `clip_rect_to_rect`.
void clip_axis(float clip_start, float clip_length, float &start, float &length)
{
	// A span from 10 of length 20, clipped to 12.5 with length 10, loses 2 at the front (start 12,
	// length 18) and then 7 of its 7.5 overhang, leaving length 11. Up to a pixel can stay outside
	// at each end.
	if (clip_start > start) {
		const int cut = int(clip_start - start);
		start += float(cut);
		length -= float(cut);
	}
	// The front cut moved start and length by equal amounts, so the far end is still where it was.
	const float overhang = (start + length) - (clip_start + clip_length);
	if (overhang > 0.0f) {
		length -= float(int(overhang));
	}
}

} // namespace

zin::util::Point<int> add_direction(zin::util::Point<int> point, Direction direction, int tiles)
{
	switch (direction) {
	case DIR_N:
		point.y -= tiles;
		break;
	case DIR_E:
		point.x += tiles;
		break;
	case DIR_S:
		point.y += tiles;
		break;
	case DIR_W:
		point.x -= tiles;
		break;
	default:
		break;
	}
	return point;
}

zin::util::Point<int> step_of(Direction direction)
{
	return add_direction({0, 0}, direction, 1);
}

Direction direction_from_offset(zin::util::Point<int> offset)
{
	if (offset.x != 0) {
		return offset.x < 0 ? DIR_W : DIR_E;
	}
	if (offset.y != 0) {
		return offset.y < 0 ? DIR_N : DIR_S;
	}
	return DIR_NONE;
}

std::string direction_to_string(Direction direction)
{
	// These letters complete the "walk_" animation names that `Tile_Movement_Step::go` compares,
	// so they must match the sprites' names.
	switch (direction) {
	case DIR_N:
		return "n";
	case DIR_E:
		return "e";
	case DIR_S:
		return "s";
	case DIR_W:
		return "w";
	default:
		return "";
	}
}

void add_tiles(zin::util::Point<int> &tile, zin::util::Point<float> &offset, zin::util::Point<float> amount)
{
	add_axis(tile.x, offset.x, amount.x);
	add_axis(tile.y, offset.y, amount.y);
}

void abs_to_tile(zin::util::Point<float> pixels, zin::util::Point<int> &tile, zin::util::Point<float> &offset)
{
	to_tile_axis(pixels.x, tile.x, offset.x);
	to_tile_axis(pixels.y, tile.y, offset.y);
}

void tile_to_abs(zin::util::Point<int> tile, zin::util::Point<float> offset, zin::util::Point<float> &pixels)
{
	const int size = zin::plinth::tile_size;
	// The inverse of `abs_to_tile`: tile 2 with offset 0.5 and 16-pixel tiles is 32 + 8 = 40.
	pixels.x = float(size * tile.x) + float(size) * offset.x;
	pixels.y = float(size * tile.y) + float(size) * offset.y;
}

void clip_rect_to_rect(zin::util::Point<float> clip_position, zin::util::Size<float> clip_size,
	zin::util::Point<float> &position, zin::util::Size<float> &size)
{
	clip_axis(clip_position.x, clip_size.w, position.x, size.w);
	clip_axis(clip_position.y, clip_size.h, position.y, size.h);
}

int joystick_direction(float value, float previous, float activate, float deactivate)
{
	// With thresholds 0.5 and 0.3, a value of 0.4 gives 0 from rest but stays 1 after a 1. A flick
	// from 1 to -0.9 gives 0 first and -1 on the next call.
	if (previous == 0.0f) {
		if (value < -activate) {
			return -1;
		}
		return value > activate ? 1 : 0;
	}
	if (previous < 0.0f) {
		return value <= -deactivate ? -1 : 0;
	}
	return value >= deactivate ? 1 : 0;
}

int JOYF_TO_I(float value, float previous)
{
	return joystick_direction(value, previous, zin::plinth::joystick_activate_threshold,
		zin::plinth::joystick_deactivate_threshold);
}

std::optional<zin::util::Point<int>> nearest_free_tile(zin::util::Point<int> from, zin::util::Size<int> size,
	const std::function<bool(zin::util::Point<int>)> &is_free)
{
	// `std::clamp` needs its upper bound to be no less than its lower one, which an empty map
	// would break.
	if (size.w <= 0 || size.h <= 0) {
		return std::nullopt;
	}
	const zin::util::Point<int> start(std::clamp(from.x, 0, size.w - 1), std::clamp(from.y, 0, size.h - 1));
	std::vector<bool> seen(size_t(size.w) * size_t(size.h), false);
	auto index = [&](zin::util::Point<int> p) { return size_t(p.y) * size_t(size.w) + size_t(p.x); };
	std::deque<zin::util::Point<int>> frontier{start};
	// Tiles are marked when queued, not when taken out, so each enters the queue at most once and
	// the search ends after at most w * h tiles.
	seen[index(start)] = true;
	const zin::util::Point<int> steps[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
	while (!frontier.empty()) {
		const zin::util::Point<int> tile = frontier.front();
		frontier.pop_front();
		// The queue is first in, first out, so tiles come up in order of distance and the first
		// free one is a nearest one. Occupied tiles are still searched through, so they do not
		// wall off what lies behind.
		if (is_free(tile)) {
			return tile;
		}
		for (const zin::util::Point<int> &step : steps) {
			const zin::util::Point<int> next(tile.x + step.x, tile.y + step.y);
			if (next.x >= 0 && next.y >= 0 && next.x < size.w && next.y < size.h && !seen[index(next)]) {
				seen[index(next)] = true;
				frontier.push_back(next);
			}
		}
	}
	return std::nullopt;
}

} // namespace trestle
