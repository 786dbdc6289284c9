// The main thread's sound operations against a mixer running on another thread: every list the
// mixer walks (pieces, echo tracks, sample instances) changes only under the audio lock. The
// test script runs it under ThreadSanitizer (the build-tsan configuration), where any race
// report fails it; in the other builds it still catches use after free.
#include "audio/audio.h"
#include "audio/sample.h"
#include "core/plinth_state.h"

#include "support/audio.h"
#include "support/test_env.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

namespace {

class Mml_Threads : public audio_test::Render_Test {};

std::string wav_of_silence_and_click()
{
	// A tiny 8-bit WAV, made by hand: 64 frames at 44100 Hz.
	std::string data(64, char(200));
	auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
	std::string fmt = std::string("\x01\x00\x01\x00", 4) + le32(44100) + le32(44100) + std::string("\x01\x00\x08\x00", 4);
	std::string body = "WAVEfmt " + le32(16) + fmt + "data" + le32(uint32_t(data.size())) + data;
	return "RIFF" + le32(uint32_t(body.size())) + body;
}

TEST_F(Mml_Threads, OperationsRaceTheMixerSafely)
{
	std::atomic<bool> running{true};
	std::thread mixer([&] {
		std::vector<float> buffer(512);
		while (running) {
			zin::audio::internal::mix_into(buffer.data(), 512);
			// As a device would, leave the lock free between buffers.
			std::this_thread::sleep_for(std::chrono::microseconds(50));
		}
	});
	test_support::Temp_Dir dir;
	test_support::write_file(dir.path() / "click.wav", wav_of_silence_and_click());
	zin::audio::Sample click((dir.path() / "click.wav").string(), true);
	const char *text = "@R0 {4 0 40 255 10}\n@R1 {2 3 20 200 100}\nA t480 @R0 l32 c d @R0 e @R1 f @R1\nB @TYPE2 l64 c r c\n";
	for (int round = 0; round < 80; round++) {
		auto p = piece(text);
		p->play(0.8f, round % 2 == 0);
		p->set_master_volume(0.5f);
		p->set_pause_with_sfx(round % 3 == 0);
		zin::audio::pause_sfx(round % 5 == 0);
		SDL_Delay(1);
		p->play(1.0f, true); // restart while playing: fresh echoes
		// Back to back, so that nothing else orders these writes against the mixer's reads.
		for (int k = 0; k < 200; k++) {
			p->set_master_volume(k % 2 ? 0.5f : 1.0f);
			// The effect volume setting belongs to the main thread; the mixer sees published copies.
			zin::plinth::sfx_volume = k % 2 ? 0.5 : 1.0;
			zin::audio::publish_volumes();
		}
		p->get_master_volume();
		p->is_playing();
		p->is_done();
		if (round % 4 == 0) {
			p->pause();
		}
		if (round % 4 == 1) {
			p->stop();
		}
		click.play(round % 2 == 0);
		auto *later = click.play_stretched(0.5f, 300, 128, 0);
		click.is_playing();
		if (round % 3 == 0) {
			zin::audio::Sample::stop_instance(later);
		}
		if (round % 7 == 0) {
			click.stop();
		}
	}
	running = false;
	mixer.join();
	zin::audio::pause_sfx(false);
	zin::plinth::sfx_volume = 1.0;
	zin::audio::publish_volumes();
	SUCCEED();
}

TEST_F(Mml_Threads, TheMixerUsesTheLastPublishedEffectVolume)
{
	test_support::Temp_Dir dir;
	test_support::write_file(dir.path() / "click.wav", wav_of_silence_and_click());
	zin::audio::Sample click((dir.path() / "click.wav").string(), true);
	auto peak_of_one_play = [&] {
		std::vector<float> buffer(512);
		click.play(false);
		zin::audio::internal::mix_into(buffer.data(), 512);
		float peak = 0.0f;
		for (float v : buffer) {
			peak = std::max(peak, std::abs(v));
		}
		return peak;
	};
	zin::plinth::sfx_volume = 1.0;
	zin::audio::publish_volumes();
	float full = peak_of_one_play();
	ASSERT_GT(full, 0.1f);
	zin::plinth::sfx_volume = 0.5;
	EXPECT_FLOAT_EQ(peak_of_one_play(), full); // not yet published
	zin::audio::publish_volumes();
	EXPECT_NEAR(peak_of_one_play(), full * 0.5f, 1e-4f);
	zin::plinth::sfx_volume = 1.0;
	zin::audio::publish_volumes();
}

} // namespace

namespace {

// A real device this time: SDL's audio thread holds its own device lock around the mixing
// callback, which then takes the audio lock.
class Device_Threads : public testing::Test {
protected:
	void SetUp() override { zin::audio::static_start(); }
	void TearDown() override
	{
		zin::audio::end();
		SDL_QuitSubSystem(SDL_INIT_AUDIO);
	}
};

TEST_F(Device_Threads, EndStopsTheDeviceWhileItMixes)
{
	test_support::Scoped_Env driver("SDL_AUDIODRIVER", "dummy");
	const char *text = "@R0 {3 0 40 255 10}\nA @R0 l16 c e g @R0\n";
	for (int round = 0; round < 5; round++) {
		ASSERT_TRUE(zin::audio::start());
		auto p = std::make_unique<zin::audio::MML>(SDL_RWFromConstMem(text, int(std::strlen(text))), false);
		p->play(1.0f, true);
		SDL_Delay(30);
		p.reset();
		zin::audio::end();
	}
	SUCCEED();
}

} // namespace
