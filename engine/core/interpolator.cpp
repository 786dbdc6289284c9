// The interpolator curves. Positions and values are worked out in extended precision and stored
// as floats.
#include "core/interpolator.h"

#include <cmath>

namespace zin::math {

namespace {

constexpr long double pi = 3.141592653589793;
constexpr long double half_pi = 1.5707963267948966;

} // namespace

// On false `t` is left unset, so a curve may read it only after a true answer.
bool Interpolator::advance(int step, long double &t)
{
	elapsed += step;
	if (duration <= 0) {
		value = end_value;
		return false;
	}
	// `elapsed` already counts this step, hence the minus 1: a duration of 4 in single steps gives
	// t = 0, 0.25, 0.5, 0.75.
	t = (static_cast<long double>(elapsed) - 1) / duration;
	return true;
}

void Interpolator::begin(float b, float c, int duration)
{
	this->duration = duration;
	elapsed = 0;
	start_value = b;
	end_value = c;
	value = b;
}

bool I_Basic::start(float, float b, float c, float, int duration)
{
	begin(b, c, duration);
	return true;
}

bool I_Linear::interpolate(int step)
{
	long double t;
	if (advance(step, t)) {
		value = float(start_value + t * (static_cast<long double>(end_value) - start_value));
	}
	return running();
}

bool I_Slow::interpolate(int step)
{
	long double t;
	if (advance(step, t)) {
		// At t = 0.5 only a quarter of the distance is covered.
		value = float(start_value + (static_cast<long double>(end_value) - start_value) * t * t);
	}
	return running();
}

bool I_Sin::interpolate(int step)
{
	long double t;
	if (advance(step, t)) {
		long double s = start_value;
		long double f = end_value;
		long double angle = t * pi * 0.5L;
		if (f >= s) {
			value = float(s + std::sin(float(angle)) * (f - s));
		}
		else {
			// Adding `half_pi` turns the sine into a cosine, so a fall retraces the rise
			// backwards: 10 to 0 at t = 0.5 gives 10 - 0.293 * 10, about 7.07.
			value = float(s + (1 - std::sin(float(angle + half_pi))) * (f - s));
		}
	}
	return running();
}

bool I_Pulse::interpolate(int step)
{
	elapsed += step;
	value = elapsed < duration / 2 ? start_value : end_value;
	return running();
}

bool I_One::start(float, float b, float c, float, int duration)
{
	begin(b, c, duration);
	// Must follow `begin`, which puts the value on the start value.
	value = c;
	return true;
}

bool I_One::interpolate(int step)
{
	elapsed += step;
	return running();
}

// The value stays as `begin` left it; only the step count moves, so that the curve still ends.
bool I_Zero::interpolate(int step)
{
	elapsed += step;
	return running();
}

bool I_Hermite::start(float a, float b, float c, float d, int duration)
{
	begin(b, c, duration);
	before = a;
	after = d;
	return true;
}

bool I_Hermite::interpolate(int step)
{
	long double t;
	if (advance(step, t)) {
		long double t2 = t * t;
		long double t3 = t2 * t;
		// The four weights sum to 1. At t = 0 only `start_value` counts; at t = 0.5 both ends
		// weigh 0.5625 and both outer points -0.0625, so the curve can overshoot its ends.
		value = float(start_value * (1.5L * t3 - 2.5L * t2 + 1) +
		              before * (-0.5L * t3 + t2 - 0.5L * t) +
		              end_value * (-1.5L * t3 + 2 * t2 + 0.5L * t) +
		              after * (0.5L * t3 - 0.5L * t2));
	}
	return running();
}

} // namespace zin::math
