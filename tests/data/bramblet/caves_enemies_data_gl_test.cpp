// The data of the later caves' enemies, checked against what their code relies on: each sprite with
// every animation the kinds play, in enough frames and long enough (Chilly's blow on frame 3,
// Bumper's on frame 1, the snapper's chomp and splash on frames 5 and 13, the goblin's bomb leaving
// on frame 6 and its throw outlasting the longest flight and explosion, the frog's fire on frame 4,
// Chilly's spit outlasting the flying goblin); "idle" first for every enemy; the effect pictures,
// palettes, backdrops, sounds, samples and texts. A failure names what is missing.
#include "bramblet_data.h"

#include "content/sprite.h"
#include "core/error.h"
#include "core/translation.h"
#include "gfx/image.h"
#include "gfx/palette.h"
#include "support/gl.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

using namespace zin;
using namespace bramblet_data;

namespace {

using Cave_Enemies_Data = gl_test::Video_Suite;

struct Animation_Need {
	std::string name;
	int min_frames = 1;
	uint32_t min_length = 0; // ms
};
struct Kind_Sprite {
	std::string sprite;
	bool enemy; // "idle" first
	std::vector<Animation_Need> animations;
};

const std::vector<Kind_Sprite> kind_sprites = {
	{"chilly", true,
		{{"idle"}, {"hit"}, {"attack", 4}, {"turn_e"}, {"spit"}, {"turn_e_s"}, {"rage"}, {"dead_anim"}, {"dead"}}},
	{"bumper", true, {{"idle"}, {"hit"}, {"attack", 2}, {"eat"}, {"sit_s"}, {"dead"}}},
	{"flame_frog", true, {{"idle"}, {"hit"}, {"croak", 4}, {"hop"}}},
	{"snapper", true, {{"idle"}, {"hit"}, {"attack", 14}}},
	{"thirsty", true, {{"idle"}, {"hit"}, {"tsunami"}}},
	{"aura", true, {{"idle"}, {"hit"}, {"spawn"}}},
	// 500 ms before the bomb leaves, the longest flight (1250 ms), then the explosion's second.
	{"goblin", true, {{"idle"}, {"hit"}, {"attack"}, {"throw", 7, 500 + 1250 + 1000}}},
	{"cutie_pie", true, {{"idle"}, {"hit"}, {"attack"}, {"heart"}}},
	{"icicle", false, {{"falling"}, {"impact"}}},
	{"tsunami", false, {{"only"}}},
	{"auraball", false, {{"normal"}, {"die"}}},
	{"bomb", false, {{"only"}}},
	{"heart", false, {{"normal"}, {"pop"}}},
	{"flame_frog_particle", false, {{"only"}}},
	{"water_ripple2", false, {{"only"}}},
};

const std::vector<std::string> effect_images = {"misc/goblin.tga", "misc/explosion1.tga", "misc/explosion2.tga",
	"misc/explosion3.tga"};
const std::vector<std::string> backdrops = {"cave2-1", "lavabridge-1", "lavaboss-1", "lavaboss-2", "cave3-1",
	"cave3water-1"};
const std::vector<std::string> palettes = {"flame.gpl", "explosion.gpl"};
const std::vector<std::string> kind_effects = {"icicle_impact", "jump", "fall", "melee2", "throw", "explosion",
	"heart_loop", "flame_frog_croak", "flame_frog_hop", "splash_short", "splash", "tsunami", "aura", "auraball_hit",
	"apple"};
const std::vector<std::string> kind_samples = {"chilly_thud", "chilly_spit", "chilly_groan", "thud", "nomnom",
	"bumper_growl", "hoohoo", "raspberry", "awww", "pop", "chomp", "auraball_appear"};
// Names and attack calls (text 249, the jump attack's call that Chilly shares, comes with the coin
// enemy's texts).
const std::vector<int> texts = {419, 420, 421, 534, 537, 538, 354, 355, 356, 508, 510, 525, 526, 13, 513, 359, 360,
	361, 522, 523, 524};

std::string data_file(const std::string &relative)
{
	return game_folder() + "/data/" + relative;
}

} // namespace

TEST_F(Cave_Enemies_Data, KindSpritesHaveTheirAnimationsFramesAndLengths)
{
	for (const Kind_Sprite &need : kind_sprites) {
		std::unique_ptr<gfx::Sprite> sprite;
		try {
			sprite = std::make_unique<gfx::Sprite>(need.sprite);
		}
		catch (const util::Error &e) {
			ADD_FAILURE() << "sprite " << need.sprite << ": " << e.error_message;
			continue;
		}
		if (need.enemy) {
			EXPECT_EQ(sprite->get_animation(), "idle") << "sprite " << need.sprite << " must list idle first";
		}
		for (const Animation_Need &a : need.animations) {
			gfx::Sprite::Animation *record = sprite->get_animation(a.name);
			if (record == nullptr) {
				ADD_FAILURE() << "sprite " << need.sprite << " has no animation " << a.name;
				continue;
			}
			EXPECT_GE(int(record->frames.size()), a.min_frames)
				<< "sprite " << need.sprite << " animation " << a.name << " needs " << a.min_frames << " frames";
			EXPECT_GE(record->length, std::max<uint32_t>(a.min_length, 1))
				<< "sprite " << need.sprite << " animation " << a.name << " is too short";
		}
	}
	gfx::Sprite chilly("chilly");
	uint32_t spit = 0;
	for (const char *name : {"turn_e", "spit", "turn_e_s"}) {
		if (gfx::Sprite::Animation *a = chilly.get_animation(name)) {
			spit += a->length;
		}
	}
	EXPECT_GE(spit, 1375u) << "chilly's spit must outlast the flying goblin";
}

TEST_F(Cave_Enemies_Data, EffectPicturesBackdropsAndPalettesLoad)
{
	for (const std::string &name : effect_images) {
		try {
			gfx::Image image(name);
			EXPECT_GT(image.size.w, 0) << name;
		}
		catch (const util::Error &e) {
			ADD_FAILURE() << "image " << name << ": " << e.error_message;
		}
	}
	for (const std::string &name : backdrops) {
		const std::string file = "battle_bgs/" + name + ".tga";
		try {
			gfx::Image image(file);
			EXPECT_EQ(image.size.w, 240) << file;
			EXPECT_EQ(image.size.h, 138) << file << ": three rows taller than the screen, drawn below it";
		}
		catch (const util::Error &e) {
			ADD_FAILURE() << "backdrop " << file << ": " << e.error_message;
		}
	}
	for (const std::string &name : palettes) {
		SDL_Color colours[256];
		int n = 0;
		try {
			n = gfx::load_palette(name, colours, 256);
		}
		catch (const util::Error &e) {
			ADD_FAILURE() << "palette " << name << ": " << e.error_message;
		}
		EXPECT_GT(n, 1) << "palette " << name;
	}
}

TEST_F(Cave_Enemies_Data, SoundsSamplesAndTextsArePresent)
{
	for (const std::string &name : kind_effects) {
		EXPECT_TRUE(std::filesystem::is_regular_file(data_file("audio/mml/sfx/" + name + ".mml")))
			<< "sound sfx/" << name << ".mml is missing";
	}
	for (const std::string &name : kind_samples) {
		EXPECT_TRUE(std::filesystem::is_regular_file(data_file("audio/samples/" + name + ".flac")))
			<< "sample " << name << ".flac is missing";
	}
	std::ifstream in(data_file("text/English.utf8"), std::ios::binary);
	std::stringstream all;
	all << in.rdbuf();
	util::Translation english(all.str());
	for (int id : texts) {
		const std::string text = english.translate(id);
		EXPECT_NE(text, "X") << "text " << id << " is missing";
		EXPECT_EQ(text.find('%'), std::string::npos) << "text " << id << " is shown as it stands";
	}
}
