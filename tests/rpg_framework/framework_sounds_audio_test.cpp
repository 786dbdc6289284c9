// The framework's ten standard sounds, rendered through the engine's headless mix from the data
// folder beside the test: each one sounds and, played once, comes to an end.
#include "audio/audio.h"
#include "audio/mml.h"
#include "plinth/plinth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class Framework_Sounds : public testing::Test {
protected:
	void SetUp() override
	{
		zin::plinth::sfx_volume = 1.0;
		zin::plinth::music_volume = 1.0;
		zin::audio::static_start();
		zin::audio::internal::start_without_device(44100, 512, 1, AUDIO_F32SYS);
	}
	void TearDown() override { zin::audio::end(); }
};

TEST_F(Framework_Sounds, EachSoundsAndEnds)
{
	const char *names[] = {"sfx/chest.mml", "sfx/battle_start.mml", "sfx/hit.mml", "sfx/enemy_die.mml",
		"sfx/boss_die.mml", "sfx/enemy_attack.mml", "sfx/poison.mml", "sfx/levelup.mml", "sfx/button.mml",
		"music/gameover.mml"};
	for (const char *name : names) {
		zin::audio::MML piece(name);
		piece.play(false);
		std::vector<float> buffer(512);
		float peak = 0.0f;
		int buffers = 0;
		// Twenty seconds at the most: the longest, the game-over tune, lasts about thirteen.
		for (; buffers < 44100 * 20 / 512 && !piece.is_done(); buffers++) {
			zin::audio::internal::mix_into(buffer.data(), 512);
			for (float v : buffer) {
				ASSERT_TRUE(std::isfinite(v)) << name;
				peak = std::max(peak, std::fabs(v));
			}
		}
		EXPECT_TRUE(piece.is_done()) << name << " never ends";
		EXPECT_GT(peak, 0.05f) << name << " is silent";
		EXPECT_LE(peak, 1.0f) << name;
		if (std::string(name).rfind("sfx/", 0) == 0) {
			EXPECT_LT(buffers * 512, 44100 * 4) << name << " is an effect: a few seconds at most";
		}
	}
}

} // namespace
