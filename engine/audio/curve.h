// Curves that move one value from a start to an end over a number of frames, as pure functions
// of the frame count so that the audio thread keeps no curve objects (and allocates none).
#pragma once

#include "audio/mixer.h"

#include <cmath>
#include <numbers>

namespace zin::audio::internal {

// The kinds of the "@CV", "@CP" and "@CD" commands; any other number is linear.
enum Curve_Kind { CURVE_LINEAR = 0, CURVE_HERMITE = 1, CURVE_SLOW = 2, CURVE_SINE = 3, CURVE_PULSE = 4 };

// The value on the e-th frame (counted from 1) of a curve from a to b lasting `duration` frames;
// p0 and p3 are the outer control points of the Catmull-Rom kind. The first frame reads a; the
// end value itself is reached only past the end. A curve of no frames reads its end value.
// The linear kind on its own (a flat line when `duration` is 0).
inline float line_value(float a, float b, int e, int duration)
{
	if (duration <= 0) {
		return b;
	}
	double t = double(e - 1) / double(duration);
	return float(a + t * (double(b) - a));
}

inline float curve_value(int kind, float p0, float a, float b, float p3, int e, int duration)
{
	if (duration <= 0) {
		return b;
	}
	if (kind == CURVE_PULSE) {
		return e < duration / 2 ? a : b;
	}
	double t = double(e - 1) / double(duration);
	switch (kind) {
		case CURVE_HERMITE:
			return catmull_rom(p0, a, b, p3, t);
		case CURVE_SLOW:
			return float(a + (double(b) - a) * t * t);
		case CURVE_SINE:
			if (b >= a) {
				return float(a + std::sin(float(t * std::numbers::pi * 0.5)) * (double(b) - a));
			}
			return float(a + (1.0 - std::sin(float(t * std::numbers::pi * 0.5 + std::numbers::pi / 2))) * (double(b) - a));
		default:
			return line_value(a, b, e, duration);
	}
}

} // namespace zin::audio::internal
