// Mixing sample instances (delayed, looped, stretched by Catmull-Rom reads) and writing the final
// mix in the device's format. Runs on the audio thread with the audio lock held; allocates nothing.
#include "audio/mixer.h"
#include "audio/sample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace zin::audio::internal {

namespace {

// Copies the bytes because p need not be aligned for T, which a cast pointer would require.
template <typename T> T load(const uint8_t *p)
{
	T v;
	std::memcpy(&v, p, sizeof v);
	return v;
}

// The value at index k of the instance's interleaved data, on a -1..1 scale.
float read_value(const Sample_Instance &in, uint32_t k)
{
	// k counts values, not frames: in stereo data the second channel of frame 3 is at k = 7.
	const uint8_t *p = in.data + size_t(k) * in.bytes;
	if (in.is_float) {
		float v = load<float>(p);
		return in.is_big_endian ? SDL_SwapFloatBE(v) : v;
	}
	switch (in.bits) {
		case 8:
			return in.is_signed ? float(int8_t(p[0])) / in.max_sample : (float(p[0]) - in.max_sample) / in.max_sample;
		case 16: {
			uint16_t raw = load<uint16_t>(p);
			raw = in.is_big_endian ? SDL_SwapBE16(raw) : SDL_SwapLE16(raw);
			return in.is_signed ? float(int16_t(raw)) / in.max_sample : (float(raw) - in.max_sample) / in.max_sample;
		}
		case 32: {
			uint32_t raw = load<uint32_t>(p);
			raw = in.is_big_endian ? SDL_SwapBE32(raw) : SDL_SwapLE32(raw);
			return float(int32_t(raw)) / in.max_sample;
		}
	}
	return 0.0f;
}

// The two forms every converted sample has get their own readers; the rest go the general way.
float read_float(const Sample_Instance &in, uint32_t k)
{
	return load<float>(in.data + size_t(k) * 4);
}

float read_s16(const Sample_Instance &in, uint32_t k)
{
	return float(load<int16_t>(in.data + size_t(k) * 2)) / 32767.0f;
}

using Reader = float (*)(const Sample_Instance &, uint32_t);

// Chosen once per mix_instance call, so the common forms skip the format tests on each value. The
// max_sample test matters because read_s16 has 32767 built in as its divisor.
Reader reader_for(const Sample_Instance &in)
{
	bool native = in.is_big_endian == (SDL_BYTEORDER == SDL_BIG_ENDIAN);
	if (in.is_float && in.bits == 32 && native) {
		return read_float;
	}
	if (!in.is_float && in.bits == 16 && in.is_signed && native && in.max_sample == 32767.0f) {
		return read_s16;
	}
	return read_value;
}

// Reads the same channel in four neighbouring frames, ch values apart. Clamping keeps the indices
// inside the data where the curve reaches past its ends.
float read_interpolated(const Sample_Instance &in, Reader read, uint32_t k, float p)
{
	int64_t last = int64_t(in.length) * in.channels - 1;
	auto at = [&](int64_t i) { return read(in, uint32_t(std::clamp<int64_t>(i, 0, last))); };
	int ch = in.channels;
	// The fractional part of the source position (exact: p is never negative).
	float frac = p - std::trunc(p);
	// The fraction is cut to six decimals, less one millionth: 0.25 becomes 0.249999.
	double t = (std::trunc(double(frac) * 1000000.0) - 1.0) / 1000000.0;
	return catmull_rom(at(int64_t(k) - ch), at(k), at(int64_t(k) + ch), at(int64_t(k) + 2 * ch), t);
}

void mark_done(Sample_Instance &in)
{
	if (in.sample) {
		in.sample->set_done(true);
	}
}

} // namespace

Output_Format output_format_of(SDL_AudioFormat format)
{
	Output_Format f;
	f.bits = SDL_AUDIO_BITSIZE(format);
	f.bytes = f.bits / 8;
	f.is_float = SDL_AUDIO_ISFLOAT(format);
	f.is_signed = SDL_AUDIO_ISSIGNED(format);
	f.swap = SDL_AUDIO_ISBIGENDIAN(format) != (SDL_BYTEORDER == SDL_BIG_ENDIAN);
	if (f.is_float) {
		f.usable = f.bits == 32;
		f.min_sample = -1.0f;
		f.max_sample = 1.0f;
	}
	else {
		f.usable = (f.bits == 8 || f.bits == 16 || (f.bits == 32 && f.is_signed));
		f.min_sample = -std::ldexp(1.0f, f.bits - 1);
		f.max_sample = std::ldexp(1.0f, f.bits - 1) - 1.0f;
		f.silence = f.is_signed ? 0 : 0x80;
	}
	if (!f.usable) {
		// The audio callback divides by bytes, so even a refused format must not leave it at 0.
		f.bytes = std::max(f.bytes, 1);
	}
	return f;
}

void write_output(const Output_Format &f, const float *music, const float *sfx, size_t values, Uint8 *stream)
{
	if (!f.usable) {
		std::memset(stream, f.silence, values * size_t(f.bytes));
		return;
	}
	// Music and effects can add up to more than full scale: 0.8 + 0.5 is written as 1.0.
	if (f.is_float && !f.swap) {
		float *out = reinterpret_cast<float *>(stream);
		for (size_t i = 0; i < values; i++) {
			out[i] = std::clamp(music[i] + sfx[i], -1.0f, 1.0f);
		}
		return;
	}
	// Clamping comes before the conversion, since a float outside the range of int16_t has no
	// defined result.
	if (f.bits == 16 && f.is_signed && !f.swap) {
		int16_t *out = reinterpret_cast<int16_t *>(stream);
		for (size_t i = 0; i < values; i++) {
			out[i] = int16_t(std::clamp((music[i] + sfx[i]) * 32767.0f, -32768.0f, 32767.0f));
		}
		return;
	}
	for (size_t i = 0; i < values; i++) {
		float v = (music[i] + sfx[i]) * f.max_sample;
		Uint8 *p = stream + i * size_t(f.bytes);
		if (f.is_float) {
			float x = std::clamp(v, -1.0f, 1.0f);
			x = f.swap ? SDL_SwapFloat(x) : x;
			std::memcpy(p, &x, 4);
			continue;
		}
		if (!f.is_signed) {
			// Unsigned formats are shifted up by half their range. With 8 bits min_sample is -128,
			// so a mix of 0 is written as 128, the same as the silence value.
			v = std::clamp(v - f.min_sample, 0.0f, f.max_sample - f.min_sample);
		}
		else {
			v = std::clamp(v, f.min_sample, f.max_sample);
		}
		if (f.bits == 8) {
			p[0] = f.is_signed ? Uint8(int8_t(v)) : Uint8(v);
		}
		else if (f.bits == 16) {
			uint16_t x = f.is_signed ? uint16_t(int16_t(v)) : uint16_t(v);
			x = f.swap ? SDL_Swap16(x) : x;
			std::memcpy(p, &x, 2);
		}
		else {
			uint32_t x = uint32_t(int32_t(double(v)));
			x = f.swap ? SDL_Swap32(x) : x;
			std::memcpy(p, &x, 4);
		}
	}
}

void mix_instance(Sample_Instance &in, const Mix_Target &t)
{
	// Returning before anything changes keeps both delay and position, so the effect resumes
	// exactly where it stood.
	if (t.sfx_paused && in.is_music == 0) {
		return;
	}
	// The delay outlasts this buffer. With 512 frames per buffer, a delay of 1300 falls to 788,
	// then 276, and the sound starts at frame 276 of the third buffer.
	if (in.delay >= t.frames) {
		in.delay -= t.frames;
		if (!in.looping && in.position >= in.stretched_length) {
			mark_done(in);
		}
		return;
	}
	int out = std::max(in.delay, 0);
	in.delay = 0;
	if (in.length == 0 || in.data == nullptr) {
		if (!in.looping) {
			mark_done(in);
		}
		return;
	}
	// Only an is_music of 1 escapes the effect volume, while the pause above spares every value
	// but 0.
	float gain = in.volume * in.master_volume * (in.is_music == 1 ? 1.0f : t.sfx_volume);
	// Two channels are mixed only from stereo to stereo. Otherwise the first source channel alone
	// is read, and spread copies a mono source to both outputs.
	int mixed = (in.channels == 2 && t.channels == 2) ? 2 : 1;
	bool spread = (t.channels == 2 && in.channels == 1);
	uint32_t limit = in.length * uint32_t(in.channels);
	Reader read = reader_for(in);
	for (;;) {
		bool interpolate = in.stretched_length != in.length;
		// The ratio maps output frames back to source frames: a length of 1000 stretched to 2000
		// gives 2, so output frame 500 reads source frame 250.
		float ratio = interpolate ? float(in.stretched_length) / float(in.length) : 1.0f;
		// The inner minimum keeps the unsigned subtraction from wrapping when position is already
		// past the stretched end.
		uint32_t count = std::min(uint32_t(t.frames - out), in.stretched_length - std::min(in.position, in.stretched_length));
		for (uint32_t i = 0; i < count; i++) {
			float p = float(in.position + i) / ratio;
			uint32_t b = uint32_t(in.channels) * uint32_t(p);
			if (b <= 1 || b >= limit) {
				interpolate = false;
			}
			float *dst = t.buffer + size_t(t.channels) * (size_t(out) + i);
			for (int c = 0; c < mixed; c++) {
				uint32_t k = b + uint32_t(c);
				float v = interpolate ? read_interpolated(in, read, k, p) : read(in, std::min(k, limit - 1));
				v *= gain;
				dst[c] += v;
				if (spread) {
					dst[1] += v;
				}
			}
		}
		in.position += count;
		if (!in.looping) {
			if (in.position >= in.stretched_length) {
				mark_done(in);
			}
			return;
		}
		// A loop restarts within the same buffer: with 100 frames left and 512 wanted, the next
		// pass fills the other 412 from the start of the sample.
		if (in.position >= in.stretched_length) {
			in.position = 0;
		}
		out += int(count);
		// A count of 0 must end the loop, or a looping instance with a stretched length of 0 would
		// never leave it.
		if (count == 0 || out >= t.frames) {
			return;
		}
	}
}

} // namespace zin::audio::internal
