// Smiley drift and blink, heading wobble, and the flash timing.
#include "words/decorations.h"

#include "words/board.h"

#include <cmath>
#include <cstdlib>

namespace lexiflip {

// Keeps the moving decorations as numbers that the drawing code reads. Setup gives each smiley a
// place, a speed and a random point in its blink cycle, and each later tick moves it and advances
// that cycle. The heading's sway and pulse run on their own targets, and the flash depends on
// nothing but the time passed in.
const std::array<int, smiley_frame_count> smiley_durations = {4000, 50, 50, 50, 50, 50, 50, 1000};

namespace {

// Each tick of 1/30 s counts as 16 units of the frame durations.
constexpr int smiley_step = 16;

struct Fixed_Spot {
	float x, y, size;
};
constexpr Fixed_Spot fixed_spots[5] = {{48, 298, 44}, {112, 260, 25}, {130, 388, 44}, {205, 324, 44}, {280, 250, 44}};

void random_frame(Smiley &s)
{
	s.frame = std::rand() % smiley_frame_count;
	// Staying below the frame's duration keeps the invariant that advance_smiley relies on.
	s.elapsed = std::rand() % smiley_durations[s.frame];
}

} // namespace

void setup_smileys(Decorations &d)
{
	for (auto &s : d.bouncing) {
		s.x = float(std::rand() % screen_width);
		s.y = float(std::rand() % screen_height);
		s.size = float(smiley_size_range / 2 + std::rand() % (smiley_size_range / 2));
		// The speed is -0.2, 0 or 0.2 per axis, so some smileys stand still.
		s.dx = float(std::rand() % 3 - 1) * 0.2f;
		s.dy = float(std::rand() % 3 - 1) * 0.2f;
		random_frame(s);
	}
	for (int i = 0; i < 5; i++) {
		Smiley &s = d.fixed[i];
		s.x = fixed_spots[i].x;
		s.y = fixed_spots[i].y;
		s.size = fixed_spots[i].size;
		s.dx = s.dy = 0;
		random_frame(s);
	}
}

void advance_smiley(Smiley &s)
{
	s.x += s.dx;
	s.y += s.dy;
	if (s.x < 0 || s.x >= screen_width) {
		s.dx = -s.dx;
	}
	if (s.y < 0 || s.y >= screen_height) {
		s.dy = -s.dy;
	}
	s.elapsed += smiley_step;
	if (s.elapsed >= smiley_durations[s.frame]) {
		// The remainder is carried over: a 50-unit frame entered at 0 ends after four ticks at 64
		// and leaves 14, so the next one needs three.
		s.elapsed -= smiley_durations[s.frame];
		s.frame = (s.frame + 1) % smiley_frame_count;
	}
}

void update_smileys(Decorations &d)
{
	for (auto &s : d.bouncing) {
		advance_smiley(s);
	}
	for (auto &s : d.fixed) {
		advance_smiley(s);
	}
}

void update_heading_wobble(Heading &h)
{
	// The target's sign also gives the direction. New targets have a size of 0.1 to 0.19 and the
	// opposite sign, so they are never 0.
	if (h.angle_target >= 0) {
		h.angle += 0.01f;
		if (h.angle >= h.angle_target) {
			h.angle_target = -float((std::rand() % 10) / 100.0 + 0.1);
		}
	} else {
		h.angle -= 0.01f;
		if (h.angle <= h.angle_target) {
			h.angle_target = float((std::rand() % 10) / 100.0 + 0.1);
		}
	}
	if (h.scale_target > h.scale) {
		h.scale += 0.02f;
		if (h.scale >= h.scale_target) {
			// The pulse returns to 1.0 before it picks a new peak between 1.1 and 1.4.
			h.scale_target = 1.0f;
		}
	} else {
		h.scale -= 0.02f;
		if (h.scale <= h.scale_target) {
			h.scale_target = float((std::rand() % 4) / 10.0 + 0.1 + 1.0);
		}
	}
}

float flash_alpha(double seconds)
{
	if (seconds < 10) {
		return 0;
	}
	double m = std::fmod(seconds, 5.0);
	if (m >= 0.5) {
		return 0;
	}
	// Rises to 1 at 0.25 s and falls back: 10.1 s and 10.4 s both give 0.4.
	return float(m < 0.25 ? 4 * m : 2 - 4 * m);
}

} // namespace lexiflip
