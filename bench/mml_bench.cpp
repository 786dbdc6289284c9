// Speed of the synthesiser and the mixer: seconds of a four-track piece with reverb rendered per
// second of one core ("realtime_x"), and the cost of one 512-frame buffer with 16 samples playing.
#include "audio/audio.h"
#include "audio/mixer.h"
#include "audio/mml.h"
#include "audio/sample.h"

#include "core/plinth_state.h"

#include "set_up_check.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A minute at t120: thirty bars per track. With `echo_every_bar` every bar goes through one of
// two reverbs (five echo tracks per track); otherwise every other bar through one (three).
std::string minute_of_music(bool echo_every_bar)
{
	std::string text = "@R0 {3 0 300 255 40}\n@R1 {2 3 150 200 100}\n@VAS0 255 200 160 120\n";
	const char *bars[4][2] = {
		{"c8 e8 g8 >c8< g8 e8 c4", "d8 f8 a8 f8 d4 r4"},
		{"@TYPE4 o3 c2 g2", "a2 f2"},
		{"@TYPE2 o5 l16 e g e g d f d f c e c e d f d f", "e4 d4 c2"},
		{"@TYPE1 o2 c8 r8 c8 r8 c8 r8 c8 c8", "c4 r4 c4 r4"},
	};
	for (int track = 0; track < 4; track++) {
		std::string letter(1, char('A' + track));
		for (int bar = 0; bar < 30; bar++) {
			std::string notes = bars[track][bar % 2];
			text += letter + " t120 ";
			if (bar % 2 == 0) {
				text += "@R0 " + notes + " @R0\n";
			}
			else {
				text += echo_every_bar ? "@R1 @VAS0 " + notes + " @VAS0 @R1\n" : "@VAS0 " + notes + " @VAS0\n";
			}
		}
	}
	return text;
}

void start_audio()
{
	zin::audio::static_start();
	zin::audio::internal::start_without_device(44100, 512, 1, AUDIO_F32SYS);
}

void BM_render_minute_with_reverb(benchmark::State &state)
{
	start_audio();
	std::string text = minute_of_music(state.range(0) == 2);
	std::vector<float> buffer(512);
	{
		// The piece sounds within its first tenth of a second.
		zin::audio::MML piece(SDL_RWFromConstMem(text.data(), int(text.size())), false);
		piece.play(1.0f, false);
		bool sounds = false;
		for (int frames = 0; frames < 4410 && !sounds; frames += 512) {
			std::fill(buffer.begin(), buffer.end(), 0.0f);
			zin::audio::internal::mix_into(buffer.data(), 512);
			sounds = std::any_of(buffer.begin(), buffer.end(), [](float v) { return v != 0.0f; });
		}
		if (!bench::require(state, sounds, "the piece playing")) {
			zin::audio::end();
			return;
		}
	}
	for (auto _ : state) {
		zin::audio::MML piece(SDL_RWFromConstMem(text.data(), int(text.size())), false);
		piece.play(1.0f, false);
		for (int frames = 0; frames < 60 * 44100; frames += 512) {
			zin::audio::internal::mix_into(buffer.data(), 512);
		}
		benchmark::DoNotOptimize(buffer.data());
	}
	state.counters["realtime_x"] = benchmark::Counter(60.0 * double(state.iterations()), benchmark::Counter::kIsRate);
	zin::audio::end();
}
// Argument: reverbs per track (1: three echo tracks each, 2: five).
BENCHMARK(BM_render_minute_with_reverb)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_mix_16_samples(benchmark::State &state)
{
	std::vector<float> data(4410);
	for (size_t i = 0; i < data.size(); i++) {
		data[i] = float(i % 100) / 100.0f - 0.5f;
	}
	std::vector<zin::audio::Sample_Instance> instances(16);
	for (size_t i = 0; i < instances.size(); i++) {
		auto &in = instances[i];
		in.data = reinterpret_cast<const uint8_t *>(data.data());
		in.length = uint32_t(data.size());
		// Half play at their own rate, half stretched (read through the interpolator).
		in.stretched_length = i % 2 ? in.length * 2 : in.length;
		in.position = uint32_t(i * 97);
		in.looping = true;
		in.bits = 32;
		in.bytes = 4;
		in.is_float = true;
		in.min_sample = -1.0f;
		in.max_sample = 1.0f;
	}
	std::vector<float> out(512);
	for (auto _ : state) {
		std::fill(out.begin(), out.end(), 0.0f);
		for (auto &in : instances) {
			zin::audio::internal::mix_instance(in, zin::audio::internal::Mix_Target{out.data(), 512, 1, false, 1.0f});
		}
		benchmark::DoNotOptimize(out.data());
	}
}
BENCHMARK(BM_mix_16_samples)->Unit(benchmark::kMicrosecond);

} // namespace
