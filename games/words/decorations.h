// The animated decorations as plain state: blinking smileys (20 drifting, 5 fixed on some
// screens), the heading's sway and pulse, and the timing of the overlays' flash.
#pragma once

#include <array>

namespace lexiflip {

constexpr int smiley_frame_count = 8;
// Frame 0 rests, frames 1 to 6 blink, frame 7 holds; in the units `update_smileys` adds per tick.
extern const std::array<int, smiley_frame_count> smiley_durations;
constexpr int smiley_size_range = 100; // drifting smileys' sizes lie in [50, 100)

struct Smiley {
	int frame = 0;
	int elapsed = 0;
	float x = 0;
	float y = 0;
	float dx = 0;
	float dy = 0;
	float size = 0; // half the drawn width
};

struct Heading {
	float angle = 0;
	float angle_target = 0.2f;
	float scale = 1.0f;
	float scale_target = 1.2f;
};

struct Decorations {
	std::array<Smiley, 20> bouncing;
	std::array<Smiley, 5> fixed;
	Heading heading;
};

// Places the smileys with the C library's `rand`: the drifting ones anywhere, the fixed ones at
// their spots on the title's picture.
void setup_smileys(Decorations &d);
void advance_smiley(Smiley &s);
void update_smileys(Decorations &d);
void update_heading_wobble(Heading &h);

// The brightness of the overlays' flash at `seconds` since start: a triangle of half a second
// every five seconds from ten seconds on; 0 between flashes.
float flash_alpha(double seconds);

} // namespace lexiflip
