// The mixer's arithmetic, free of the device: sample instances into a float buffer, and the float
// mix into the device's sample format.
#pragma once

#include <SDL2/SDL.h>

#include <cstddef>

namespace zin::audio {

struct Sample_Instance;

namespace internal {

struct Output_Format {
	bool usable = false;
	int bits = 32;
	int bytes = 4;
	bool is_float = true;
	bool is_signed = true;
	bool swap = false;
	// Full scale: -1 and 1 for floats, else -2^(bits-1) and 2^(bits-1) - 1 (unsigned too).
	float min_sample = -1.0f, max_sample = 1.0f;
	int silence = 0;
};

Output_Format output_format_of(SDL_AudioFormat format);

// Writes `values` values of music + effects in the device format.
void write_output(const Output_Format &format, const float *music, const float *sfx, size_t values, Uint8 *stream);

struct Mix_Target {
	float *buffer;
	int frames;
	int channels;
	bool sfx_paused;
	float sfx_volume;
};

// Advances one instance by one device buffer, adding what sounds into the target.
void mix_instance(Sample_Instance &instance, const Mix_Target &target);

// Catmull-Rom through p0..p3 at t (0 at p1, 1 at p2).
inline float catmull_rom(double p0, double p1, double p2, double p3, double t)
{
	double t2 = t * t, t3 = t2 * t;
	return float(p1 * (1.5 * t3 - 2.5 * t2 + 1.0) + p0 * (-0.5 * t3 + t2 - 0.5 * t) + p2 * (-1.5 * t3 + 2.0 * t2 + 0.5 * t) +
		p3 * (0.5 * t3 - 0.5 * t2));
}

} // namespace internal

} // namespace zin::audio
