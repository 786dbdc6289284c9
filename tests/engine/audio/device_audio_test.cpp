// The audio module with real SDL drivers: the dummy driver's thread, the start switches, a driver
// that cannot open, and a whole run captured through the disk driver.
#include "audio/sample.h"

#include "support/audio.h"
#include "support/plinth_state.h"
#include "support/test_env.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using zin::audio::internal::audio_context;

class Device : public testing::Test {
protected:
	void SetUp() override { zin::audio::static_start(); }
	void TearDown() override
	{
		zin::audio::end();
		SDL_QuitSubSystem(SDL_INIT_AUDIO);
	}
	static std::unique_ptr<zin::audio::MML> piece(const char *text)
	{
		return std::make_unique<zin::audio::MML>(SDL_RWFromConstMem(text, int(std::strlen(text))), false);
	}
};

TEST_F(Device, MixesOnTheAudioThread)
{
	test_support::Scoped_Env driver("SDL_AUDIODRIVER", "dummy");
	ASSERT_TRUE(zin::audio::start());
	EXPECT_FALSE(audio_context.mute);
	EXPECT_EQ(zin::plinth::samplerate, 44100);
	EXPECT_EQ(audio_context.device_spec.channels, 1);
	EXPECT_EQ(audio_context.device_spec.samples, 512);
	EXPECT_EQ(zin::audio::millis_to_samples(250), 11025);
	EXPECT_EQ(zin::audio::samples_to_millis(11025), 250);
	EXPECT_EQ(zin::audio::samples_to_millis(11025, 22050), 500);

	auto p = piece("A l64 c\n"); // about 31 ms
	p->play(1.0f, false);
	for (int i = 0; i < 200 && !p->is_done(); i++) {
		SDL_Delay(10);
	}
	EXPECT_TRUE(p->is_done());
}

// Told at exit, after the engine's own exit handler, whether the device was still open then.
void report_device_at_exit()
{
	std::fprintf(stderr, "device at exit: %s\n", zin::audio::internal::device_open() ? "open" : "closed");
}

TEST_F(Device, AProgramLeavingWithoutEndClosesTheDeviceBeforeItsStaticsGo)
{
	// Leaving by `exit` with a piece sounding: the device must be closed before the module's
	// statics are destroyed, or the audio thread mixes from freed lists.
	EXPECT_EXIT(
		{
			std::atexit(report_device_at_exit);
			test_support::Scoped_Env driver("SDL_AUDIODRIVER", "dummy");
			if (!zin::audio::start()) {
				std::exit(3);
			}
			auto p = piece("A l1 c c c c\n");
			p->play(1.0f, true);
			SDL_Delay(50);
			std::exit(0);
		},
		testing::ExitedWithCode(0), "device at exit: closed");
}

TEST_F(Device, SwitchesShapeTheDevice)
{
	test_support::Scoped_Env driver("SDL_AUDIODRIVER", "dummy");
	test_support::Scoped_Plinth_Args args({"+freq", "22050", "+samples", "1024", "-float-samples"});
	ASSERT_TRUE(zin::audio::start());
	EXPECT_EQ(audio_context.device_spec.freq, 22050);
	EXPECT_EQ(audio_context.device_spec.samples, 1024);
	EXPECT_EQ(audio_context.device_spec.format, AUDIO_S16SYS);
	EXPECT_EQ(zin::plinth::samplerate, 22050);
}

TEST_F(Device, DeviceThatCannotOpenLeavesTheGameSilent)
{
	test_support::Scoped_Env driver("SDL_AUDIODRIVER", "no_such_driver");
	EXPECT_FALSE(zin::audio::start());
	EXPECT_TRUE(audio_context.mute);
	auto p = piece("A c\n");
	p->play(false);
	EXPECT_TRUE(p->is_done());
}

TEST_F(Device, DiskDriverCapturesTheMusic)
{
	test_support::Temp_Dir dir;
	std::string out = (dir.path() / "out.raw").string();
	test_support::Scoped_Env driver("SDL_AUDIODRIVER", "disk");
	test_support::Scoped_Env file("SDL_DISKAUDIOFILE", out);
	ASSERT_TRUE(zin::audio::start());
	ASSERT_EQ(audio_context.device_spec.format, AUDIO_F32SYS);
	auto p = piece("A @TYPE3 t240 a1\n");
	p->play(1.0f, true);
	SDL_Delay(300);
	p.reset();
	zin::audio::end();
	std::string bytes = test_support::read_file(out);
	ASSERT_GE(bytes.size(), 4u * 512u); // at least one device buffer, however busy the machine
	float loudest = 0.0f;
	for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
		float v;
		std::memcpy(&v, bytes.data() + i, 4);
		loudest = std::max(loudest, std::fabs(v));
	}
	EXPECT_GT(loudest, 0.9f);
}

} // namespace
