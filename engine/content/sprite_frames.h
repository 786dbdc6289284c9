// The plain rules of sprite animations that need no images: reading the numbers and both forms of
// a frame list, checking frames against their sheet, and which frame shows at a given time.
#pragma once

#include "core/geometry.h"
#include "core/json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zin::gfx {

// One frame of a frame list: its rectangle on the sheet (y from the top) and its duration.
struct Sprite_Frame {
	uint32_t duration = 0;
	util::Rectangle<int> rect;
};

// A decimal integer as frame lists write them: leading white space and one sign allowed, the
// first other character ends the number, no digits read as 0. Values beyond int saturate.
int read_frame_number(const std::string &text);

// The frames of a JSON frame list document (its root's "frames" hash or array, each child with
// "frame" {"x", "y", "w", "h"} and "duration"). A missing key throws `zin::util::Error` naming it.
std::vector<Sprite_Frame> parse_json_frames(util::JSON::Node *root);

// Whether a frame is not empty and lies inside a sheet of that size.
bool frame_fits(const util::Rectangle<int> &rect, util::Size<int> sheet);

// A CSV frame list: a header line, then "duration,x,y,w,h" lines (fields may be quoted). An empty
// line, or one with any of its first five fields empty, ends the list. Every frame takes the
// width and height of the first data line.
std::vector<Sprite_Frame> parse_csv_frames(const std::string &text);

// The sum of the durations, wrapping at 2^32.
uint32_t sum_frame_times(const std::vector<uint32_t> &frame_times);

// The index of the frame showing `elapsed` milliseconds into an animation of `length`
// (modulo the length); reversed, the last frame shows first. 0 for a length of 0.
int choose_frame(const std::vector<uint32_t> &frame_times, uint32_t length, uint32_t elapsed, bool reverse);

} // namespace zin::gfx
