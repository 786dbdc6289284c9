// Bramblet's built sounds through the engine's readers and its headless mixer: every effect,
// item sound and tune loads, makes sound and ends in its time; every sample decodes. A failure
// names the file.
#include "bramblet_data.h"

#include "audio/audio.h"
#include "audio/mml.h"
#include "audio/sample.h"
#include "core/error.h"
#include "plinth/plinth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace zin;
using namespace bramblet_data;

namespace {

constexpr int rate = 44100;
constexpr int block = 4096;

class Bramblet_Data_Audio : public testing::Test {
protected:
	void SetUp() override
	{
		plinth::sfx_volume = 1.0;
		plinth::music_volume = 1.0;
		audio::static_start();
		audio::internal::start_without_device(rate, block, 1, AUDIO_F32SYS);
	}
	void TearDown() override { audio::end(); }

	struct Heard {
		double seconds = 0;
		float peak = 0;
		bool finite = true;
		bool ended = false;
	};

	// Plays a piece once and listens until it ends or `limit` seconds have passed.
	Heard listen(const std::string &name, double limit)
	{
		Heard heard;
		std::unique_ptr<audio::MML> piece;
		try {
			piece = std::make_unique<audio::MML>(name);
		}
		catch (const util::Error &e) {
			ADD_FAILURE() << name << ": " << e.error_message;
			return heard;
		}
		EXPECT_FALSE(piece->get_tracks().empty()) << name << " has no track";
		piece->play(1.0f, false);
		std::vector<float> buffer(block);
		int frames = 0;
		while (frames < int(limit * rate)) {
			audio::internal::mix_into(buffer.data(), block);
			frames += block;
			for (float v : buffer) {
				heard.finite = heard.finite && std::isfinite(v);
				heard.peak = std::max(heard.peak, std::abs(v));
			}
			if (piece->is_done()) {
				heard.ended = true;
				break;
			}
		}
		heard.seconds = double(frames) / rate;
		piece->stop();
		return heard;
	}
};

} // namespace

TEST_F(Bramblet_Data_Audio, EffectsAndItemSoundsAreShortAndAudible)
{
	std::vector<std::string> names = effects;
	names.insert(names.end(), item_sounds.begin(), item_sounds.end());
	names.push_back("widget"); // the engine's focus sound, which Bramblet's data supplies
	// The first world's scenes load these two by name.
	names.push_back("drag");
	names.push_back("splash");
	for (const std::string &name : names) {
		const std::string file = "sfx/" + name + ".mml";
		Heard heard = listen(file, 5.0);
		EXPECT_TRUE(heard.ended) << file << " still plays after 5 s";
		EXPECT_GT(heard.peak, 0.02f) << file << " is silent";
		EXPECT_TRUE(heard.finite) << file;
	}
}

TEST_F(Bramblet_Data_Audio, TunesLastLikeTheirScenes)
{
	Heard title = listen("music/title.mml", 120);
	EXPECT_TRUE(title.ended);
	EXPECT_GT(title.seconds, 20);
	EXPECT_LT(title.seconds, 60);
	EXPECT_GT(title.peak, 0.05f);
	// The places' music: the village's, the caves', the master's and the last hall's, each a loop of
	// a few bars.
	for (const char *tune : {"music/town.mml", "music/underground.mml", "music/sensei.mml", "music/cave3.mml",
			 "music/end.mml"}) {
		Heard heard = listen(tune, 120);
		EXPECT_TRUE(heard.ended) << tune;
		EXPECT_GT(heard.seconds, 8) << tune;
		EXPECT_LT(heard.seconds, 90) << tune;
		EXPECT_GT(heard.peak, 0.05f) << tune;
		EXPECT_TRUE(heard.finite) << tune;
	}
	// The credits' song plays once and ends with their pages (32.5 s from its start), not cut off
	// by the title's music.
	Heard credits = listen("music/credits.mml", 150);
	EXPECT_TRUE(credits.ended);
	EXPECT_GT(credits.seconds, 25);
	EXPECT_LT(credits.seconds, 32.5);
	EXPECT_GT(credits.peak, 0.05f);
}

TEST_F(Bramblet_Data_Audio, SamplesDecode)
{
	for (const std::string &name : samples) {
		try {
			audio::Sample sample(name);
			EXPECT_EQ(sample.get_frequency(), rate) << name;
			EXPECT_GT(sample.get_length(), 0u) << name;
		}
		catch (const util::Error &e) {
			ADD_FAILURE() << name << ": " << e.error_message;
		}
	}
}
