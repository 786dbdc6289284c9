// The sample description reader: layers land at their times with their pitch and level, FLAC
// files decode back through the engine's reader to the same frames, and mistakes name their line.
#include "sample_source.h"

#include "audio/sample.h"
#include "core/error.h"

#include "support/test_env.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace zin;

namespace {

// Only synthesises and writes no file, so the mistakes in the table need no output folder.
// "(built)" means that nothing was refused.
std::string error_of(const std::string &text)
{
	try {
		tools::synthesise_samples(text, "src.txt");
	}
	catch (const util::Error &e) {
		return e.error_message;
	}
	return "(built)";
}

// Sign changes from negative to non-negative.
int upward_crossings(const std::vector<int16_t> &frames, size_t from, size_t to)
{
	int n = 0;
	for (size_t i = from + 1; i < to; i++) {
		// The comparison adds 0 or 1. A steady tone rises through zero once a cycle, so the count
		// is its number of cycles, give or take one at the ends. `to` is exclusive and must not
		// pass the end of the frames.
		n += frames[i - 1] < 0 && frames[i] >= 0;
	}
	return n;
}

} // namespace

TEST(Sample_Source, LayersSoundWhereAndHowTheySay)
{
	auto samples = tools::synthesise_samples("# a beep after a gap\n"
											 "sample a.flac 0.5 0.5\n"
											 "tone sine 0.25 0.25 440 440 1 attack=0 release=0\n"
											 "sample b.flac 0.1\n"
											 "noise 0 0.1 0.5 2000 2000 seed=3\n",
		"src.txt");
	ASSERT_EQ(samples.size(), 2u);
	const std::vector<int16_t> &a = samples[0].frames;
	// Half a second at 44100 frames a second is 22050; the tone's start at 0.25 seconds is
	// therefore frame 11025.
	ASSERT_EQ(a.size(), 22050u);
	EXPECT_TRUE(std::all_of(a.begin(), a.begin() + 11025, [](int16_t v) { return v == 0; }));
	// 440 cycles a second for 0.25 seconds make 110.
	EXPECT_NEAR(upward_crossings(a, 11025, a.size()), 110, 1);
	// Scaled to the peak asked for.
	EXPECT_NEAR(*std::max_element(a.begin(), a.end()), 16384, 1);
	// Noise is the same on every run, and different for another seed.
	EXPECT_EQ(tools::synthesise_samples("sample b.flac 0.1\nnoise 0 0.1 0.5 2000 2000 seed=3\n", "x")[0].frames,
		samples[1].frames);
	// The comparison before this one built b.flac on its own and under another source name, and
	// still got the same frames: the noise follows its seed, not the samples made before it.
	EXPECT_NE(tools::synthesise_samples("sample b.flac 0.1\nnoise 0 0.1 0.5 2000 2000 seed=4\n", "x")[0].frames,
		samples[1].frames);
}

TEST(Sample_Source, FilesDecodeThroughTheEngineToTheSameFrames)
{
	test_support::Temp_Dir dir;
	const std::string text = "sample sfx/voice.flac 0.3 0.9\nvoice 0 0.3 200 150 1 700 1200 vibrato=5:0.02\n";
	EXPECT_EQ(tools::build_samples(text, "src.txt", dir.path()), std::vector<std::string>{"sfx/voice.flac"});
	// The same text is synthesised a second time to get the frames the file should hold, which
	// relies on equal text giving equal samples.
	const std::vector<int16_t> frames = tools::synthesise_samples(text, "src.txt")[0].frames;

	SDL_RWops *file = SDL_RWFromFile((dir.path() / "sfx/voice.flac").c_str(), "rb");
	ASSERT_TRUE(file);
	std::string error;
	SDL_AudioSpec spec{};
	std::unique_ptr<uint8_t[]> data(audio::decode_flac(file, error, &spec));
	SDL_RWclose(file);
	ASSERT_TRUE(data) << error;
	EXPECT_EQ(spec.freq, 44100);
	EXPECT_EQ(spec.channels, 1);
	// The size is in bytes, two for each 16-bit mono frame: 0.3 seconds are 13230 frames, or 26460
	// bytes. A mismatch has to stop the test, because memcmp reads that many bytes from both
	// buffers.
	ASSERT_EQ(spec.size, frames.size() * 2);
	// FLAC is lossless, so the bytes can be asked to match exactly.
	EXPECT_EQ(std::memcmp(data.get(), frames.data(), spec.size), 0);
}

TEST(Sample_Source, MistakesNameTheirLine)
{
	struct Case {
		std::string text, message;
	} cases[] = {
		{"tone sine 0 1 440 440 1\n", "src.txt:1: tone outside a sample"},
		{"sample a.flac\n", "src.txt:1: sample takes a file, a length and a peak"},
		{"sample a.flac 0\n", "src.txt:1: not a number from 0.001 to 60: 0"},
		{"sample a.flac 1\n\ntone buzz 0 1 440 440 1\n", "src.txt:3: unknown wave buzz"},
		{"sample a.flac 1\ntone sine 0 1 440 440 2\n", "src.txt:2: not a number from 0 to 1: 2"},
		{"sample a.flac 1\nnoise 0 1 1 100 100 colour=pink\n", "src.txt:2: unknown option colour"},
		{"sample a.flac 1\nvoice 0 1 100 100 1 700 1200 vibrato=5\n",
			"src.txt:2: vibrato takes a rate and a depth: vibrato=5"},
		{"sample a.flac 1\nnoise 0 1 1 100 100 loud\n", "src.txt:2: not an option: loud"},
		{"sample a.flac 1\nhum\n", "src.txt:2: unknown command hum"},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(error_of(c.text), c.message) << c.text;
	}
	test_support::Temp_Dir dir;
	// This one can't join the table: it is checked with build_samples, which takes an output
	// folder for the name to lead out of.
	EXPECT_THROW(tools::build_samples("sample ../a.flac 0.1\n", "src.txt", dir.path()), util::Error);
}
