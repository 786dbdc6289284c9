// Fuzz target for WAV and FLAC samples, built twice: as wav_fuzz with SAMPLE_EXTENSION ".wav"
// and as flac_fuzz with ".flac". The bytes are saved as a sample file of that kind and loaded;
// a sample that loads plays through the engine's headless mix (once, looping, and stretched) to
// finite values only. Any bytes give a sample or an Error, never a crash.
#include "audio/audio.h"
#include "audio/sample.h"
#include "core/error.h"
#include "core/plinth_state.h"
#include "support/fuzz_files.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

constexpr int mix_frames = 512;

void start_headless_audio()
{
	zin::plinth::sfx_volume = 1.0;
	zin::audio::static_start();
	zin::audio::internal::start_without_device(44100, mix_frames, 2, AUDIO_F32SYS);
}

void mix_buffers(int buffers)
{
	float out[mix_frames * 2];
	for (int b = 0; b < buffers; b++) {
		zin::audio::internal::mix_into(out, mix_frames);
		for (float x : out) {
			if (!std::isfinite(x)) {
				__builtin_trap();
			}
		}
	}
}

// Loads `data` saved under a name ending in `extension` (".wav" or ".flac") and plays it.
void fuzz_sample(const uint8_t *data, size_t size, const char *extension)
{
	const std::string path = fuzz::temp_path(std::string("sample") + extension);
	FILE *file = std::fopen(path.c_str(), "wb");
	if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
		__builtin_trap();
	}
	try {
		zin::audio::Sample sample(path, true);
		sample.play(1.0f, false);
		mix_buffers(3);
		sample.play(0.5f, true);
		sample.play_stretched(1.0f, 100, 700, 0);
		mix_buffers(3);
		sample.stop_all();
		mix_buffers(1);
	}
	catch (zin::util::Error &) {
	}
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	start_headless_audio();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size > 1 << 20) {
		return 0;
	}
	fuzz_sample(data, size, SAMPLE_EXTENSION);
	return 0;
}
