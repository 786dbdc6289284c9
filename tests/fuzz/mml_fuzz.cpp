// Fuzz target for the MML loader and synthesiser: any text gives a piece or an Error, never a
// crash, and a piece plays a few buffers through the mixer (with a small data archive holding one
// sample for its triggers) to finite values only.
#include "audio/audio.h"
#include "audio/mml.h"

#include "core/cpa.h"
#include "core/error.h"
#include "core/plinth_state.h"

#include "cpa_writer.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

namespace {

constexpr int frames = 512;

std::string le32(uint32_t v)
{
	return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

// 8-bit mono at 22050 Hz, so that loading converts it: a short rising ramp.
std::string small_wav()
{
	std::string data;
	for (int i = 0; i < 300; i++) {
		data += char(i % 256);
	}
	std::string fmt = std::string("\x01\x00\x01\x00", 4) + le32(22050) + le32(22050) + std::string("\x01\x00\x08\x00", 4);
	std::string body = "WAVEfmt " + le32(16) + fmt + "data" + le32(uint32_t(data.size())) + data;
	return "RIFF" + le32(uint32_t(body.size())) + body;
}

// Renders `buffers` device buffers; a value that is not a number means the synthesis broke.
void render(int buffers)
{
	float out[frames];
	for (int b = 0; b < buffers; b++) {
		zin::audio::internal::mix_into(out, frames);
		for (float x : out) {
			if (!std::isfinite(x)) {
				__builtin_trap();
			}
		}
	}
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	static std::string archive = zin_tools::build_cpa({{"audio/samples/s.wav", small_wav()}});
	zin::plinth::cpa = new zin::util::CPA(reinterpret_cast<unsigned char *>(archive.data()), int(archive.size()));
	zin::plinth::sfx_volume = 1.0;
	zin::audio::static_start();
	zin::audio::internal::start_without_device(44100, frames, 1, AUDIO_F32SYS);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size == 0 || size > 1 << 16) {
		return 0;
	}
	std::unique_ptr<zin::audio::MML> piece;
	try {
		piece = std::make_unique<zin::audio::MML>(SDL_RWFromConstMem(data, int(size)), false);
	}
	catch (zin::util::Error &) {
		return 0;
	}
	// Looping pieces restart within the buffers; the first byte picks, so the corpus has both.
	piece->play(1.0f, (data[0] & 1) != 0);
	render(24);
	piece->pause();
	piece->play(0.5f, true);
	render(4);
	piece->stop();
	render(1);
	return 0;
}
