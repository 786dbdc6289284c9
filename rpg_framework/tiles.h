// Map positions and directions as plain arithmetic. A position on a map is a whole tile plus an
// offset in tiles strictly between -1 and 1; drawing works in logical pixels, a tile being
// `zin::plinth::tile_size` pixels. Also: clipping one rectangle to another, and an analog stick
// value turned into a digital direction with hysteresis.
#pragma once

#include "core/geometry.h"

#include <functional>
#include <optional>
#include <string>

namespace trestle {

enum Direction {
	DIR_NONE = 0,
	DIR_N = 1, // y - 1
	DIR_E = 2, // x + 1
	DIR_S = 3, // y + 1
	DIR_W = 4, // x - 1
};

// `point` moved `tiles` tiles in `direction`; any other direction leaves it unchanged.
zin::util::Point<int> add_direction(zin::util::Point<int> point, Direction direction, int tiles);
// The tile change of one move in `direction` ((0, 0) for any other direction).
zin::util::Point<int> step_of(Direction direction);
// A non-zero x decides first (negative west, positive east); otherwise negative y is north and
// positive y south; (0, 0) is DIR_NONE.
Direction direction_from_offset(zin::util::Point<int> offset);
// "n", "e", "s" or "w"; empty for anything else.
std::string direction_to_string(Direction direction);

// Adds `amount` tiles to a tile and offset: per axis the sum of offset and amount, taken in single
// precision, moves its whole part (truncated toward zero) into the tile and keeps the rest, which
// so has the sum's sign.
void add_tiles(zin::util::Point<int> &tile, zin::util::Point<float> &offset, zin::util::Point<float> amount);
// Pixel position to tile and offset: tiles truncate toward zero, so -8 px with 16-pixel tiles is
// tile 0 with offset -0.5.
void abs_to_tile(zin::util::Point<float> pixels, zin::util::Point<int> &tile, zin::util::Point<float> &offset);
void tile_to_abs(zin::util::Point<int> tile, zin::util::Point<float> offset, zin::util::Point<float> &pixels);

// The free tile of a map of `size` tiles nearest to `from` by steps between neighbours (ties go to
// the tile found first, searching west, east, north, south), `from` itself when it is free; a
// tile outside the map starts the search from the nearest edge tile. Nothing when no tile is free.
std::optional<zin::util::Point<int>> nearest_free_tile(zin::util::Point<int> from, zin::util::Size<int> size,
	const std::function<bool(zin::util::Point<int>)> &is_free);

// Clips the rectangle (`position`, `size`) to the clip rectangle, per axis: a clip edge inside the
// rectangle moves the rectangle's edge by the overlap truncated to whole pixels. A rectangle
// wholly outside ends with a size of 0 or less.
void clip_rect_to_rect(zin::util::Point<float> clip_position, zin::util::Size<float> clip_size,
	zin::util::Point<float> &position, zin::util::Size<float> &size);

// A stick value to -1, 0 or 1 given the previous answer for the axis: from rest it takes the
// engine's activate threshold to push, and once pushed it holds down to the deactivate threshold.
// It never jumps from -1 to 1 in one call.
int JOYF_TO_I(float value, float previous);
// The same with the thresholds given.
int joystick_direction(float value, float previous, float activate, float deactivate);

} // namespace trestle
