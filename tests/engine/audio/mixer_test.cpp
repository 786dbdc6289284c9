// The mixer's arithmetic: delayed, looped, paused and stretched sample instances, and the final
// mix written in each device format.
#include "audio/mixer.h"
#include "audio/sample.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using zin::audio::Sample_Instance;
using zin::audio::internal::Mix_Target;
using zin::audio::internal::mix_instance;

// A mono 32-bit float instance over `data`.
Sample_Instance float_instance(const std::vector<float> &data, uint32_t stretched = 0)
{
	Sample_Instance in;
	// The instance only points into the vector, so the vector has to outlive it and must not
	// reallocate while it is mixed.
	in.data = reinterpret_cast<const uint8_t *>(data.data());
	in.length = uint32_t(data.size());
	// Zero stands for no stretching: both lengths are then equal and each output frame takes one
	// source frame.
	in.stretched_length = stretched ? stretched : in.length;
	in.bits = 32;
	in.bytes = 4;
	in.is_float = true;
	in.min_sample = -1.0f;
	in.max_sample = 1.0f;
	return in;
}

std::vector<float> ramp(int n)
{
	std::vector<float> v;
	for (int i = 0; i < n; i++) {
		// Starting at 0.001 rather than 0 keeps the first frame distinct from silence, and as no
		// two frames are equal, a read from the wrong position shows up.
		v.push_back(float(i + 1) / 1000.0f);
	}
	return v;
}

std::vector<float> mix(Sample_Instance &in, int frames = 512, bool paused = false, float sfx_volume = 1.0f, int channels = 1)
{
	// Frames the instance doesn't reach stay at this zero, which is what the tests compare with as
	// silence. The instance comes in by reference, so its delay and position carry over from one
	// call to the next.
	std::vector<float> out(size_t(frames) * size_t(channels), 0.0f);
	mix_instance(in, Mix_Target{out.data(), frames, channels, paused, sfx_volume});
	return out;
}

TEST(Mixer, DelayLongerThanABufferCountsDownThenStartsMidBuffer)
{
	auto data = ramp(2000);
	auto in = float_instance(data);
	in.delay = 1000;
	EXPECT_EQ(mix(in), std::vector<float>(512, 0.0f));
	// The first buffer uses up 512 of the 1000 frames of delay. The remaining 488 silence the
	// start of the second, which leaves 512 - 488 = 24 frames of sound and position 24.
	EXPECT_EQ(in.delay, 488);
	auto second = mix(in);
	EXPECT_EQ(second[487], 0.0f);
	EXPECT_FLOAT_EQ(second[488], data[0]);
	EXPECT_FLOAT_EQ(second[511], data[23]);
	EXPECT_EQ(in.position, 24u);
}

TEST(Mixer, ShortLoopRepeatsWithinOneBuffer)
{
	auto data = ramp(100);
	auto in = float_instance(data);
	in.looping = true;
	auto out = mix(in);
	for (size_t i = 0; i < 512; i++) {
		ASSERT_FLOAT_EQ(out[i], data[i % 100]) << i;
	}
	// 512 frames are five passes of 100 and 12 frames of a sixth.
	EXPECT_EQ(in.position, 12u);
}

TEST(Mixer, EffectsPauseHoldsEffectsAndMusicIgnoresEffectsVolume)
{
	std::vector<float> data(1000, 0.5f);
	auto effect = float_instance(data);
	effect.delay = 10;
	EXPECT_EQ(mix(effect, 512, true), std::vector<float>(512, 0.0f));
	// A paused effect keeps its remaining delay as well as its position, so it resumes where it
	// was held.
	EXPECT_EQ(effect.delay, 10);
	EXPECT_EQ(effect.position, 0u);
	EXPECT_FLOAT_EQ(mix(effect, 512, false, 0.5f)[100], 0.25f);

	auto music = float_instance(data);
	music.is_music = 1;
	music.volume = 0.5f;
	music.master_volume = 0.5f;
	// Neither the pause nor the zero effects volume applies to music; its own two volumes do: 0.5
	// * 0.5 * 0.5 = 0.125.
	EXPECT_FLOAT_EQ(mix(music, 512, true, 0.0f)[0], 0.125f);
}

TEST(Mixer, ChannelCountsMeet)
{
	// Stereo on a mono device sounds through its first channel only.
	std::vector<float> stereo{0.25f, -0.75f, 0.5f, -0.5f};
	auto in = float_instance(stereo);
	in.channels = 2;
	// Lengths count frames, not values: the helper counted four floats, which are two stereo
	// frames.
	in.length = 2;
	in.stretched_length = 2;
	auto out = mix(in, 4);
	EXPECT_EQ(out, (std::vector<float>{0.25f, 0.5f, 0.0f, 0.0f}));
	// Mono on a stereo device sounds on both.
	std::vector<float> mono{0.25f, 0.5f};
	auto m = float_instance(mono);
	EXPECT_EQ(mix(m, 2, false, 1.0f, 2), (std::vector<float>{0.25f, 0.25f, 0.5f, 0.5f}));
}

TEST(Mixer, IntegerSampleFormatsReadOnAUnitScale)
{
	std::vector<uint8_t> u8{127, 255, 0};
	Sample_Instance in;
	in.data = u8.data();
	in.length = in.stretched_length = 3;
	in.bits = 8;
	in.bytes = 1;
	in.is_signed = false;
	in.min_sample = -128.0f;
	in.max_sample = 127.0f;
	auto out = mix(in, 3);
	// Unsigned bytes are centred on 127 and divided by 127, so 255 comes out slightly above 1.
	// Mixing doesn't clamp it.
	EXPECT_FLOAT_EQ(out[0], 0.0f);
	EXPECT_FLOAT_EQ(out[1], 128.0f / 127.0f);
	EXPECT_FLOAT_EQ(out[2], -1.0f);

	std::vector<int16_t> s16{32767, -32767};
	Sample_Instance s;
	s.data = reinterpret_cast<const uint8_t *>(s16.data());
	s.length = s.stretched_length = 2;
	auto out16 = mix(s, 2);
	EXPECT_FLOAT_EQ(out16[0], 1.0f);
	EXPECT_FLOAT_EQ(out16[1], -1.0f);
}

TEST(Mixer, StretchedInstanceInterpolatesAfterItsFirstBuffer)
{
	auto data = ramp(1000);
	auto in = float_instance(data, 2000);
	// From source frame 0 the whole first buffer is read without interpolation.
	auto first = mix(in);
	for (size_t i = 0; i < 512; i++) {
		// At twice the length the source advances half a frame per output frame, so each source
		// frame is heard twice.
		ASSERT_FLOAT_EQ(first[i], data[i / 2]) << i;
	}
	// Later buffers interpolate between source frames (a ramp stays a ramp).
	auto second = mix(in);
	// Output frame 512 falls on source frame 256, and the next one halfway to 257.
	EXPECT_NEAR(second[1], (data[256] + data[257]) / 2, 1e-5);
	EXPECT_NEAR(second[0], data[256], 1e-5);
}

TEST(Mixer, FinishedInstanceStaysSilentAndOver)
{
	auto data = ramp(100);
	auto in = float_instance(data);
	mix(in);
	EXPECT_EQ(in.position, 100u);
	EXPECT_EQ(mix(in), std::vector<float>(512, 0.0f));
	// The position rests at the length, so another mix neither restarts the sound nor moves past
	// its end.
	EXPECT_EQ(in.position, 100u);
}

TEST(Mixer, OutputFormatsClampAndConvert)
{
	using zin::audio::internal::output_format_of;
	using zin::audio::internal::write_output;
	const float music[] = {0.8f, -1.5f, 0.5f, 0.0f};
	const float sfx[] = {0.5f, 0.0f, 0.0f, 0.0f};

	float f32[4];
	write_output(output_format_of(AUDIO_F32SYS), music, sfx, 4, reinterpret_cast<Uint8 *>(f32));
	EXPECT_EQ(std::vector<float>(f32, f32 + 4), (std::vector<float>{1.0f, -1.0f, 0.5f, 0.0f}));

	int16_t s16[4];
	write_output(output_format_of(AUDIO_S16SYS), music, sfx, 4, reinterpret_cast<Uint8 *>(s16));
	// Music and effects are summed before clamping: 0.8 + 0.5 gives full scale. Half scale is
	// 16383.5, which loses its fraction.
	EXPECT_EQ(std::vector<int16_t>(s16, s16 + 4), (std::vector<int16_t>{32767, -32768, 16383, 0}));

	uint8_t u8[4];
	write_output(output_format_of(AUDIO_U8), music, sfx, 4, u8);
	// Silence is 128 in this format, and 0.5 gives 128 + 63.5, cut to 191.
	EXPECT_EQ(std::vector<uint8_t>(u8, u8 + 4), (std::vector<uint8_t>{255, 0, 191, 128}));

	uint8_t s16_swapped[8];
	auto other_order = SDL_BYTEORDER == SDL_LIL_ENDIAN ? AUDIO_S16MSB : AUDIO_S16LSB;
	write_output(output_format_of(other_order), music, sfx, 4, s16_swapped);
	// The third sample, 16383 or 0x3fff, fills bytes 4 and 5, with the high byte first in
	// big-endian order.
	EXPECT_EQ(s16_swapped[4], 0x3f);
	EXPECT_EQ(s16_swapped[5], 0xff);

	EXPECT_FALSE(output_format_of(SDL_AudioFormat(0x0020)).usable); // unsigned 32-bit
	EXPECT_FALSE(output_format_of(SDL_AudioFormat(0x8140)).usable); // 64-bit float
}

} // namespace
