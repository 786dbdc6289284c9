// Sampled sounds: WAV and FLAC files made by the test, their conversion, refusals of what the
// mixer cannot hold, playing, stretching, and samples triggered from MML.
#include "audio/sample.h"

#include "core/error.h"

#include "support/audio.h"
#include "support/clock.h"
#include "support/plinth_state.h"
#include "support/test_env.h"

#include <FLAC/stream_encoder.h>

#include <cmath>
#include <cstring>

namespace {

using audio_test::last_loud;
using zin::audio::Sample;
using zin::audio::internal::audio_context;

std::string le(uint32_t v, int bytes)
{
	std::string s;
	for (int i = 0; i < bytes; i++) {
		s += char((v >> (8 * i)) & 0xff);
	}
	return s;
}

std::string wav(int rate, int channels, const std::vector<int16_t> &values)
{
	std::string data;
	for (int16_t v : values) {
		data += le(uint16_t(v), 2);
	}
	std::string fmt = le(1, 2) + le(uint32_t(channels), 2) + le(uint32_t(rate), 4) + le(uint32_t(rate * channels * 2), 4) +
		le(uint32_t(channels * 2), 2) + le(16, 2);
	std::string body = "WAVE" + std::string("fmt ") + le(16, 4) + fmt + "data" + le(uint32_t(data.size()), 4) + data;
	return "RIFF" + le(uint32_t(body.size()), 4) + body;
}

// A FLAC file of `frames` frames of a constant value per channel. Without `seekable` the stream
// info keeps an unknown total length and no signature.
std::string flac(int rate, int channels, int bits, int frames, int value, bool seekable = true)
{
	test_support::Temp_Dir dir;
	std::string path = (dir.path() / "x.flac").string();
	std::string bytes;
	FLAC__StreamEncoder *enc = FLAC__stream_encoder_new();
	FLAC__stream_encoder_set_channels(enc, unsigned(channels));
	FLAC__stream_encoder_set_bits_per_sample(enc, unsigned(bits));
	FLAC__stream_encoder_set_sample_rate(enc, unsigned(rate));
	auto write = [](const FLAC__StreamEncoder *, const FLAC__byte buffer[], size_t n, uint32_t, uint32_t, void *client) {
		static_cast<std::string *>(client)->append(reinterpret_cast<const char *>(buffer), n);
		return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
	};
	if (seekable) {
		FLAC__stream_encoder_init_file(enc, path.c_str(), nullptr, nullptr);
	}
	else {
		FLAC__stream_encoder_init_stream(enc, write, nullptr, nullptr, nullptr, &bytes);
	}
	std::vector<FLAC__int32> data(size_t(frames) * size_t(channels), value);
	FLAC__stream_encoder_process_interleaved(enc, data.data(), unsigned(frames));
	FLAC__stream_encoder_finish(enc);
	FLAC__stream_encoder_delete(enc);
	return seekable ? test_support::read_file(path) : bytes;
}

class Samples : public audio_test::Render_Test {
protected:
	std::string file(const std::string &name, const std::string &bytes)
	{
		auto path = dir.path() / name;
		test_support::write_file(path, bytes);
		return path.string();
	}
	test_support::Temp_Dir dir;
};

TEST_F(Samples, WavIsConvertedToStereoFloatAtTheDeviceRate)
{
	std::string path = file("beep.wav", wav(22050, 1, std::vector<int16_t>(2205, 16384)));
	Sample s(path, true);
	ASSERT_NE(s.get_spec(), nullptr);
	EXPECT_EQ(s.get_spec()->channels, 2);
	EXPECT_EQ(s.get_spec()->format, AUDIO_F32SYS);
	EXPECT_EQ(s.get_frequency(), 44100);
	EXPECT_NEAR(double(s.get_length()), 4410.0, 8.0);

	test_support::Scoped_Plinth_Args args({"+16bit-samples"});
	Sample s16(path, true);
	EXPECT_EQ(s16.get_spec()->format, AUDIO_S16SYS);
	EXPECT_NEAR(double(s16.get_length()), 4410.0, 8.0);

	s.play(false);
	auto v = render(5120);
	EXPECT_NEAR(v[1000], 0.5f, 0.01f);
	EXPECT_NEAR(double(last_loud(v, 0.25f)), 4410.0, 16.0);
}

TEST_F(Samples, FloatWavIsClippedToFullScaleAndSilentWhereItIsNoNumber)
{
	// Blocks of 64 frames: not a number, infinities, past full scale, then a quiet value, in a
	// 32-bit float WAV at the device rate; and a steady tone of 0.25 played beside it.
	const float values[] = {std::nanf(""), INFINITY, -INFINITY, 2.0f, -3.0f, 0.25f};
	std::string data;
	for (float v : values) {
		uint32_t bits;
		std::memcpy(&bits, &v, 4);
		for (int i = 0; i < 64; i++) {
			data += le(bits, 4);
		}
	}
	std::string fmt = le(3, 2) + le(1, 2) + le(44100, 4) + le(44100 * 4, 4) + le(4, 2) + le(32, 2);
	std::string body = "WAVE" + std::string("fmt ") + le(16, 4) + fmt + "data" + le(uint32_t(data.size()), 4) + data;
	Sample hostile(file("hostile.wav", "RIFF" + le(uint32_t(body.size()), 4) + body), true);
	Sample tone(file("tone.wav", wav(44100, 1, std::vector<int16_t>(512, 8192))), true);
	hostile.play(false);
	tone.play(false);
	auto v = render(512);
	const float expected[] = {0.25f, 1.0f, -0.75f, 1.0f, -0.75f, 0.5f};
	for (int block = 0; block < 6; block++) {
		SCOPED_TRACE(block);
		EXPECT_NEAR(v[size_t(block * 64 + 32)], expected[block], 0.01f);
	}
}

TEST_F(Samples, AWavDataChunkPlaysTheBytesThatAreThere)
{
	// The data chunk says nearly 4 GiB; 300 frames follow. Nothing of the claimed size is
	// allocated, and the frames that are there play.
	std::string bytes = wav(44100, 1, std::vector<int16_t>(300, 16384));
	ASSERT_EQ(bytes.substr(36, 4), "data");
	bytes.replace(40, 4, le(0xfffffff0u, 4));
	Sample s(file("claims.wav", bytes), true);
	EXPECT_EQ(s.get_length(), 300u);
	s.play(false);
	EXPECT_EQ(last_loud(render(1024), 0.25f), 299);
	s.stop();
	// The same without the RIFF header, which SDL reads too.
	Sample headless(file("headless.wav", bytes.substr(8)), true);
	EXPECT_EQ(headless.get_length(), 300u);

	// A data chunk of no bytes is a sample of no length that plays as silence, once or looping.
	Sample empty(file("empty.wav", wav(22050, 1, {})), true);
	EXPECT_EQ(empty.get_length(), 0u);
	empty.play(false);
	empty.play(1.0f, true);
	EXPECT_EQ(last_loud(render(1024), 1e-6f), -1);
}

TEST_F(Samples, AWavWhoseDataEndsInsideAFrameKeepsItsWholeFramesAndMixesToNumbers)
{
	// 32-bit mono whose header claims blocks of 2 bytes: SDL hands over its data in those blocks,
	// so it may end halfway through a frame. Here 40 frames of a quarter and half a frame more;
	// read 2 bytes out of step, as SDL's conversion to stereo reads such data, those frames are
	// not numbers.
	auto f32_mono = [](const std::string &data) {
		std::string fmt = le(3, 2) + le(1, 2) + le(44100, 4) + le(44100 * 4, 4) + le(2, 2) + le(32, 2);
		std::string body = "WAVE" + std::string("fmt ") + le(16, 4) + fmt + "data" + le(uint32_t(data.size()), 4) + data;
		return "RIFF" + le(uint32_t(body.size()), 4) + body;
	};
	std::string frames;
	for (int i = 0; i < 40; i++) {
		frames += le(0x3e807fc0u, 4);
	}
	Sample ragged(file("ragged.wav", f32_mono(frames + le(0xf3f3u, 2))), true);
	EXPECT_EQ(ragged.get_length(), 40u);
	Sample tone(file("tone.wav", wav(44100, 1, std::vector<int16_t>(2048, -8192))), true);
	tone.play(false);
	ragged.play(false);
	ragged.play_stretched(1.0f, 100, 700, 0);
	auto v = render(2048);
	for (size_t i = 0; i < v.size(); i++) {
		ASSERT_TRUE(std::isfinite(v[i])) << "frame " << i;
	}
	EXPECT_NEAR(v[10], 0.0f, 0.01f) << "the tone and the first play";
	EXPECT_NEAR(v[50], -0.25f, 0.01f) << "the tone alone";
	EXPECT_NEAR(v[400], 0.0f, 0.01f) << "the tone and the stretched play";
	EXPECT_NEAR(v[1000], -0.25f, 0.01f) << "the tone alone again";

	// Half a frame and nothing more: a sample of no frames, which plays as silence and ends,
	// stretched or not.
	Sample none(file("none.wav", f32_mono(le(0xf3f3u, 2))), true);
	EXPECT_EQ(none.get_length(), 0u);
	tone.play(false);
	none.play_stretched(1.0f, 0, 700, 0);
	v = render(1024);
	EXPECT_NEAR(v[600], -0.25f, 0.01f);
	EXPECT_TRUE(none.is_done());
	none.play(false);
	render(512);
	EXPECT_TRUE(none.is_done());
}

TEST_F(Samples, LoadingByNameAndItsFailures)
{
	char *base = SDL_GetBasePath();
	std::filesystem::path samples = std::filesystem::path(base) / "data/audio/samples";
	SDL_free(base);
	test_support::write_file(samples / "sample_test_beep.wav", wav(44100, 1, std::vector<int16_t>(100, 1000)));
	Sample by_name("sample_test_beep.wav");
	EXPECT_GT(by_name.get_length(), 0u);
	EXPECT_THROW(Sample("sample_test_missing.wav"), zin::util::FileNotFoundError);

	try {
		Sample broken(file("broken.wav", "RIFF this is no wave"), true);
		FAIL() << "a broken WAV loaded";
	}
	catch (zin::util::LoadError &e) {
		EXPECT_EQ(e.error_message, "Load error: SDL_LoadWAV_RW failed");
	}
	EXPECT_THROW(Sample(file("nothing.flac", ""), true), zin::util::Error);
	EXPECT_THROW(Sample((dir.path() / "absent.flac").string(), true), zin::util::LoadError);
	// ".flac" anywhere in the name means FLAC, whatever follows.
	EXPECT_THROW(Sample(file("beep.flac.wav", wav(44100, 1, {1, 2, 3})), true), zin::util::Error);
}

TEST_F(Samples, FlacKeepsItsRateAndIsStretchedWhenPlayed)
{
	Sample s(file("tone.flac", flac(22050, 1, 16, 2000, 16384)), true);
	EXPECT_EQ(s.get_frequency(), 22050);
	EXPECT_EQ(s.get_spec()->channels, 1);
	EXPECT_EQ(s.get_spec()->format, AUDIO_S16SYS);
	EXPECT_EQ(s.get_length(), 2000u);

	s.play(false);
	EXPECT_FALSE(s.is_done());
	auto v = render(5120);
	EXPECT_NEAR(v[1000], 16384.0f / 32767.0f, 1e-3);
	EXPECT_EQ(last_loud(v, 0.25f), 3999);
	EXPECT_TRUE(s.is_done());
	// A finished instance stays until it is stopped.
	EXPECT_TRUE(s.is_playing());
	s.stop();
	EXPECT_FALSE(s.is_done());
	EXPECT_FALSE(s.is_playing());

	Sample stereo(file("stereo.flac", flac(44100, 2, 16, 500, -8000)), true);
	EXPECT_EQ(stereo.get_spec()->channels, 2);
	EXPECT_EQ(stereo.get_length(), 500u);
	// A stream that does not know its length (not written back) still loads whole.
	Sample unknown(file("unknown.flac", flac(44100, 1, 16, 3000, 100, false)), true);
	EXPECT_EQ(unknown.get_length(), 3000u);
	// A stream without a single frame is a sample of no length that plays as silence.
	Sample empty(file("empty.flac", flac(44100, 1, 16, 0, 0)), true);
	EXPECT_EQ(empty.get_length(), 0u);
	empty.play(false);
	EXPECT_EQ(last_loud(render(512), 1e-6f), -1);
}

// On a clock of the test's own, as on lock step's, a play ends once that clock has moved on by its
// length, however soon the mixer (whose thread keeps the machine's pace) has played it through;
// on the wall clock the mixer's end is the end.
TEST_F(Samples, APlayEndsOnATestsOwnClockNotInTheMixer)
{
	Sample s(file("half_second.wav", wav(44100, 1, std::vector<int16_t>(22050, 16384))), true);
	{
		const test_support::Test_Clock clock(5000);
		audio_test::ends_on_the_clock(s, 500, [] {
			test_support::Test_Clock::now++;
			return true;
		});
	}
	s.play(false);
	EXPECT_FALSE(s.is_done()) << "on the wall clock, before the mixer played it";
	render(22528);
	EXPECT_TRUE(s.is_done());
}

TEST_F(Samples, FlacTheMixerCannotHoldIsRefused)
{
	EXPECT_THROW(Sample(file("deep.flac", flac(44100, 1, 24, 100, 5)), true), zin::util::LoadError);
	EXPECT_THROW(Sample(file("wide.flac", flac(44100, 3, 16, 100, 5)), true), zin::util::LoadError);
	EXPECT_THROW(Sample(file("junk.flac", "fLaC and then nonsense of every kind"), true), zin::util::LoadError);
	// No sample rate: nothing could say how long it lasts.
	std::string no_rate = flac(44100, 1, 16, 100, 5);
	no_rate[18] = 0;
	no_rate[19] = 0;
	no_rate[20] = char(no_rate[20] & 0x0f);
	EXPECT_THROW(Sample(file("no_rate.flac", no_rate), true), zin::util::LoadError);
	// A damaged signature: the decoded audio is not what was written.
	std::string bytes = flac(44100, 1, 16, 1000, 77);
	bytes[30] = char(bytes[30] ^ 0x5a);
	EXPECT_THROW(Sample(file("damaged.flac", bytes), true), zin::util::LoadError);
}

TEST_F(Samples, PlayRestartsAndPlayStretchedOverlaps)
{
	Sample s(file("tone.flac", flac(44100, 1, 16, 1000, 16384)), true);
	s.play(false);
	s.play(false);
	EXPECT_EQ(audio_context.playing_samples.size(), 1u);
	s.stop();
	auto *a = s.play_stretched(1.0f, 0, 0, 0);
	auto *b = s.play_stretched(1.0f, 100, 0, 0);
	EXPECT_EQ(audio_context.playing_samples.size(), 2u);
	auto v = render(1536);
	EXPECT_NEAR(v[50], 0.5f, 1e-3);
	EXPECT_NEAR(v[500], 1.0f, 1e-3);
	EXPECT_EQ(last_loud(v, 0.25f), 1099);
	Sample::stop_instance(a);
	Sample::stop_instance(a); // already gone: left alone
	EXPECT_EQ(audio_context.playing_samples.size(), 1u);
	Sample::stop_instance(b);

	// Twice the natural length plays an octave lower and twice as long.
	s.play_stretched(1.0f, 0, 2000, 0);
	EXPECT_EQ(last_loud(render(2560), 0.25f), 1999);
}

TEST_F(Samples, MmlTriggersRestartWithEachLoopPass)
{
	std::string sample = file("hit.wav", wav(44100, 1, std::vector<int16_t>(1000, 16384)));
	std::string mml = file("beat.mml", "@S0 {" + sample + "}\nA @S0 c8 @S0 r8\n");
	zin::audio::MML piece(mml, true);
	piece.play(1.0f, true);
	auto v = render(22050 + 2048);
	EXPECT_NEAR(v[500], 0.5f, 0.01f);
	EXPECT_EQ(v[5000], 0.0f);
	EXPECT_EQ(v[22040], 0.0f);
	EXPECT_NEAR(v[22050 + 500], 0.5f, 0.01f);
	piece.stop();
	EXPECT_TRUE(audio_context.playing_samples.empty());
}

} // namespace
