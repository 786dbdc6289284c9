// The colour helpers: per-channel arithmetic in single precision, and the two time-driven pulses.
#include "widgets/colours.h"

#include "core/interpolator.h"
#include "plinth/plinth.h"
#include "widgets/widget_config.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

// Truncated toward zero, low 8 bits kept; a value no integer holds counts as 0.
uint8_t low_byte(float v)
{
	// Written as a negated range test so that NaN, which fails both comparisons, is turned away
	// too; converting such a value to an integer would be undefined.
	if (!(v > -2147483648.0f && v < 2147483648.0f)) {
		return 0;
	}
	// Out-of-range values wrap instead of saturating: 300 gives 44 and -1 gives 255. A caller that
	// needs saturation clamps first, as `brighten` does.
	return static_cast<uint8_t>(static_cast<int64_t>(v) & 0xff);
}

// The same range guard as `low_byte`, but the whole integer is kept so that `blend_colours` can
// add two of them before masking.
int truncated(float v)
{
	if (!(v > -2147483648.0f && v < 2147483648.0f)) {
		return 0;
	}
	return static_cast<int>(v);
}

// Rises from 0 to 1 over the first half of `period` ms and falls back over the second.
float triangle(uint32_t now, uint32_t period)
{
	const uint32_t half = period / 2;
	const uint32_t t = now % period;
	// With a period of 1000, `t` = 499 gives 0.998, 500 gives 1 and 750 gives 0.5. `period` must
	// be at least 2, or `half` is 0 and divides.
	if (t <= half - 1) {
		return float(t) / float(half);
	}
	return 1.0f - float(t - half) / float(half);
}

} // namespace

SDL_Color make_translucent(SDL_Color c, float f)
{
	return {low_byte(c.r * f), low_byte(c.g * f), low_byte(c.b * f), low_byte(c.a * f)};
}

SDL_Color brighten(SDL_Color c, float f)
{
	auto channel = [f](uint8_t v) {
		const float b = v * (1.0f + f);
		// Clamped before `low_byte`, which would wrap: 200 brightened by 0.5 is 300 and would come
		// out as 44.
		return b > 255.0f ? uint8_t(255) : low_byte(b);
	};
	return {channel(c.r), channel(c.g), channel(c.b), c.a};
}

SDL_Color blend_colours(SDL_Color a, SDL_Color b, float f)
{
	auto channel = [f](uint8_t x, uint8_t y) {
		// Truncating each product can lose a step even between equal colours: 255 and 255 at 0.5
		// give 127 + 127 = 254.
		return uint8_t((truncated(x * f) + truncated(y * (1.0f - f))) & 0xff);
	};
	return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

SDL_Color selected_colour(SDL_Color a, SDL_Color b)
{
	return selected_colour(a, b, widgets::ticks());
}

SDL_Color selected_colour(SDL_Color a, SDL_Color b, uint32_t now)
{
	const float p = triangle(now, 1000);
	// A quarter sine over the linear ramp: at 250 ms `p` is 0.5 and `s` about 0.71, so the colour
	// is already past the middle on its way to `b`.
	const float s = float(std::sin(double(p) * std::numbers::pi * 0.5));
	auto channel = [s](uint8_t x, uint8_t y) { return low_byte(x + (float(y) - float(x)) * s); };
	return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

void get_gauge_colour(float fill, SDL_Color &first, SDL_Color &second)
{
	using zin::plinth::palette;
	if (fill >= 0.5f) {
		first = palette[31];
		second = palette[28];
	}
	else if (fill >= 0.25f) {
		first = palette[8];
		second = palette[10];
	}
	else {
		first = palette[13];
		second = palette[15];
	}
}

namespace widgets {

SDL_Color caption_pulse(SDL_Color target)
{
	return selected_colour(zin::plinth::white, target);
}

SDL_Color highlight_glow(zin::math::I_Sin &interpolator, SDL_Color base, uint32_t now)
{
	const float p = triangle(now, 2000);
	// Restarted on each call, so the glow follows from `now` alone and no progress has to be kept
	// between frames.
	interpolator.start(0.0f, 0.0f, 0.5f, 0.0f, 1000);
	// The ramp is scaled to the 1000 ms given to `start`: at `now` = 500, `p` is 0.5 and the
	// interpolator is asked for its value at 500.
	interpolator.interpolate(int(p * 1000.0f));
	return brighten(base, interpolator.get_value());
}

SDL_Color highlight_glow(zin::math::I_Sin &interpolator, SDL_Color base)
{
	return highlight_glow(interpolator, base, ticks());
}

} // namespace widgets
