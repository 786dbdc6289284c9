// The data the first cave's enemy kinds and the last boss need, checked in the built data folder:
// each kind's sprite with "idle" first and every animation its turns play, with the frame counts
// and timings the code reads (the wrath's four-frame "cast" with timed frames); the fire frames;
// the rainbow and the backdrops; the sounds, samples and music; and the names, calls and the
// master's lessons in the English table, the filled-in ones with exactly the conversions the
// game gives them. A failure names what is missing.
#include "bramblet_data.h"

#include "content/sprite.h"
#include "core/error.h"
#include "core/translation.h"
#include "gfx/tga.h"
#include "support/gl.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <numeric>

using namespace zin;
using namespace bramblet_data;

namespace {

using Enemy_Data = gl_test::Video_Suite;

struct Animation_Need {
	std::string name;
	size_t min_frames;
	// The first this many frames must not all be untimed (0: no rule).
	size_t timed_frames;
};
struct Kind_Need {
	std::string sprite;
	std::vector<Animation_Need> animations;
};

const std::vector<Kind_Need> kinds = {
	// The coin enemy lands on the last frame of its "attack": it needs a jump before it.
	{"coinman", {{"idle", 1, 0}, {"hit", 1, 0}, {"attack", 2, 0}}},
	// Frames 0 to 2 of "cast" time the darkening, frame 3 gives the silhouette's goal.
	{"wrath", {{"idle", 1, 0}, {"hit", 1, 0}, {"attack", 1, 0}, {"cast", 4, 3}}},
	{"unicorn", {{"idle", 1, 0}, {"hit", 1, 0}, {"attack", 1, 0}}},
	{"bigtuna",
		{{"idle", 1, 0}, {"bang_staff", 1, 0}, {"blink", 1, 0}, {"attack", 1, 0}, {"attack2", 1, 0},
			{"fireball", 1, 0}, {"hit", 1, 0}}},
	{"sensei", {{"idle", 1, 0}, {"hit", 1, 0}, {"punch", 1, 0}, {"kick", 1, 0}, {"hadouken", 1, 0}}},
	{"fire/big", {{"only", 1, 0}}},
	{"fire/medium", {{"only", 1, 0}}},
	{"fire/small", {{"only", 1, 0}}},
	{"coin", {{"only", 1, 0}}},
};

} // namespace

TEST_F(Enemy_Data, EachKindsSpriteHasIdleFirstAndEveryAnimationItsTurnsPlay)
{
	for (const Kind_Need &kind : kinds) {
		std::unique_ptr<gfx::Sprite> sprite;
		try {
			sprite = std::make_unique<gfx::Sprite>(kind.sprite);
		}
		catch (const util::Error &e) {
			ADD_FAILURE() << "sprite " << kind.sprite << ": " << e.error_message;
			continue;
		}
		if (kind.animations.front().name == "idle") {
			EXPECT_EQ(sprite->get_animation(), "idle") << "sprite " << kind.sprite << " lists \"idle\" first";
		}
		for (const Animation_Need &need : kind.animations) {
			gfx::Sprite::Animation *a = sprite->get_animation(need.name);
			if (a == nullptr) {
				ADD_FAILURE() << "sprite " << kind.sprite << " has no animation " << need.name;
				continue;
			}
			EXPECT_GE(a->frames.size(), need.min_frames)
				<< "sprite " << kind.sprite << " animation " << need.name << " needs " << need.min_frames << " frames";
			if (need.timed_frames > 0 && a->frame_times.size() >= need.timed_frames) {
				EXPECT_GT(std::accumulate(a->frame_times.begin(), a->frame_times.begin() + long(need.timed_frames), 0u), 0u)
					<< "sprite " << kind.sprite << " animation " << need.name << ": its first " << need.timed_frames
					<< " frames are untimed";
			}
		}
	}
}

TEST(Enemy_Data_Files, ImagesSoundsAndMusicArePresent)
{
	struct Image_Need {
		std::string name;
		int w, h; // 0: any; a backdrop is three rows taller than the screen, its last rows drawn below it
	};
	for (const Image_Need &need : {Image_Need{"misc/rainbow.tga", 0, 0}, Image_Need{"battle_bgs/cave1-1.tga", 240, 138},
			 Image_Need{"battle_bgs/boss1-1.tga", 240, 138}, Image_Need{"battle_bgs/endboss-1.tga", 240, 138},
			 Image_Need{"battle_bgs/endboss-2.tga", 240, 138}}) {
		util::Size<int> size{0, 0};
		const std::string path = data_path("gfx/images/" + need.name).string();
		auto pixels = gfx::read_tga(path, size, nullptr, nullptr, nullptr, nullptr, true, {});
		EXPECT_TRUE(pixels) << "image " << need.name << " is missing";
		if (pixels && need.w > 0) {
			EXPECT_EQ(size.w, need.w) << need.name;
			EXPECT_EQ(size.h, need.h) << need.name;
		}
	}
	for (const char *file : {"audio/mml/sfx/bigtuna_attack.mml", "audio/mml/sfx/bigtuna_attack2.mml",
			 "audio/mml/sfx/rainbow.mml", "audio/mml/sfx/hadouken.mml", "audio/mml/sfx/melee.mml",
			 "audio/mml/sfx/enemy_attack.mml", "audio/mml/music/sensei.mml", "audio/mml/music/boss.mml",
			 "audio/mml/music/victory.mml", "audio/samples/coin_thud.flac", "audio/samples/coin_jump.flac",
			 "audio/samples/evil_laugh.flac", "audio/samples/laugh.flac", "audio/samples/grunt.flac",
			 "audio/samples/thud.flac"}) {
		EXPECT_TRUE(std::filesystem::is_regular_file(data_path(file))) << file << " is missing";
	}
}

TEST(Enemy_Data_Files, EnglishTableHoldsTheKindsTextsWithTheirConversions)
{
	const std::string text = test_support::read_file(data_path("text/English.utf8"));
	ASSERT_FALSE(text.empty()) << "text/English.utf8";
	util::Translation english(text);
	// (406 is said in both battle styles, so it names no button although it is given two)
	for (int id : {250, 249, 247, 248, 251, 252, 193, 112, 110, 562, 572, 571, 226, 213, 405, 406, 218, 442, 228, 229,
			 215, 217, 216, 441, 402, 403, 368, 518, 519, 521}) {
		EXPECT_NE(english.translate(id), "X") << "text " << id << " is missing";
		EXPECT_TRUE(util::format_text(english.translate(id), {})) << "text " << id << " must hold no conversion";
	}
	// The filled-in texts take exactly the button names the master gives them.
	for (int id : {214, 227}) {
		EXPECT_TRUE(util::format_text(english.translate(id), {"X"})) << "text " << id << " takes one name";
		EXPECT_FALSE(util::format_text(english.translate(id), {})) << "text " << id << " takes one name";
	}
	for (int id : {219, 404}) {
		EXPECT_TRUE(util::format_text(english.translate(id), {"A", "B"})) << "text " << id << " takes two names";
		EXPECT_FALSE(util::format_text(english.translate(id), {"A"})) << "text " << id << " takes two names";
	}
}
