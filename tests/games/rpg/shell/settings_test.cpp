// The settings file in a temporary home: no file gives every key with its default; values read
// are bound and written back; the extra arguments are written as read; keys the program does
// not know are kept; a damaged file never stops the game and is kept aside; the controls, the
// language and the switches bind into the same document.
#include "rpg/shell/language.h"
#include "rpg/shell/settings.h"

#include "core/json.h"
#include "core/platform.h"
#include "plinth/plinth.h"

#include "support/test_env.h"

#include <gtest/gtest.h>

#include <memory>

using namespace bramblet;
using test_support::read_file;
using test_support::write_file;

namespace {

class Settings_File : public testing::Test {
protected:
	void SetUp() override
	{
		zin::plinth::organisation_name = "Corvane";
		zin::plinth::game_name = "Bramblet";
		free_settings();
		windowed = fullscreen = screen_w = screen_h = -1;
		sfx_volume = music_volume = 1.0;
		extra_args.clear();
		extra_args_orig.clear();
	}
	void TearDown() override { free_settings(); }

	std::filesystem::path file() const { return home.path() / "Corvane" / "Bramblet" / "config.json"; }

	// The written file read back as a document.
	std::unique_ptr<zin::util::JSON> written() const
	{
		return std::make_unique<zin::util::JSON>(file().string(), true);
	}

	test_support::Temp_Dir home;
	test_support::Scoped_Env data_home{"XDG_DATA_HOME", home.str()};
};

// The player's variables as the framework's global object starts them.
struct Player {
	int keys[16] = {13, 115, 100, 97, 119, 27, 27, 9, 44, 27, 32, 1073741892, 1073741904, 1073741903, 1073741906,
		1073741905};
	int joys[11] = {0, 0, 1, 2, 3, 1, 6, 4, 10, 9, 2};
	std::string language = "English";
	bool onscreen = true;
	bool rumble = true;

	Player_Settings bind()
	{
		return Player_Settings{&keys[0], &keys[1], &keys[2], &keys[3], &keys[4], &keys[5], &keys[6], &keys[7],
			&keys[8], &keys[9], &keys[10], &keys[11], &keys[12], &keys[13], &keys[14], &keys[15], &joys[0], &joys[1],
			&joys[2], &joys[3], &joys[4], &joys[5], &joys[6], &joys[7], &joys[8], &joys[9], &joys[10], &language,
			&onscreen, &rumble};
	}
};

} // namespace

TEST_F(Settings_File, NoFileGivesEveryKeyWithItsDefault)
{
	EXPECT_FALSE(load_settings());
	Player player;
	read_player_settings(player.bind(), "English", false);
	EXPECT_FALSE(player.onscreen) << "the on-screen controller is off unless in forced tablet mode";
	ASSERT_TRUE(save_settings());

	auto doc = written();
	auto *root = doc->get_root();
	EXPECT_EQ(root->find("gfx>fullscreen")->as_int(), 1);
	EXPECT_EQ(root->find("gfx>windowed")->as_int(), -1);
	EXPECT_EQ(root->find("gfx>screen_w")->as_int(), -1);
	EXPECT_EQ(root->find("gfx>screen_h")->as_int(), -1);
	EXPECT_FALSE(root->find("gfx>tv_safe_mode")->as_bool());
	EXPECT_DOUBLE_EQ(root->find("audio>sfx_volume")->as_double(), 1.0);
	EXPECT_DOUBLE_EQ(root->find("audio>music_volume")->as_double(), 1.0);
	EXPECT_TRUE(root->find("misc>easy_combos")->as_bool());
	EXPECT_FALSE(root->find("misc>simple_turn_display")->as_bool());
	EXPECT_EQ(root->find("misc>extra_args")->as_string(), "");
	EXPECT_EQ(root->find("input>key_action")->as_int(), 13);
	EXPECT_EQ(root->find("input>key_fullscreen")->as_int(), 1073741892);
	EXPECT_EQ(root->find("input>key_d")->as_int(), 1073741905);
	EXPECT_EQ(root->find("input>joy_confirm")->as_int(), 2);
	EXPECT_EQ(root->find("misc>language")->as_string(), "English");
	EXPECT_FALSE(root->find("misc>autosave_help_shown")->as_bool());
	EXPECT_FALSE(root->find("trestle>use_onscreen_controller")->as_bool());
	EXPECT_TRUE(root->find("trestle>rumble_enabled")->as_bool());
	EXPECT_FALSE(std::filesystem::exists(file().string() + ".tmp")) << "no temporary file is left";
}

TEST_F(Settings_File, ValuesReadAreBoundAndWrittenBackWithUnknownKeys)
{
	write_file(file(), "{\"audio\": {\"music_volume\": 0.5}, \"misc\": {\"extra_args\": \"+vsync,-logging\", "
					   "\"mine\": \"kept \\\"as\\\" is\"}, \"input\": {\"key_b1\": 120}, \"future\": [1, 2]}");
	EXPECT_TRUE(load_settings());
	EXPECT_DOUBLE_EQ(zin::plinth::music_volume, 0.25) << "the engine plays music at half the saved volume";
	EXPECT_DOUBLE_EQ(zin::plinth::sfx_volume, 1.0);
	EXPECT_EQ(extra_args, "+vsync,-logging");
	Player player;
	read_player_settings(player.bind(), "English", true);
	EXPECT_EQ(player.keys[1], 120);
	EXPECT_TRUE(player.onscreen) << "kept in forced tablet mode";

	// The run changes some values and empties the extra arguments (they are in the argument list).
	extra_args.clear();
	screen_w = 1280;
	player.keys[0] = 32;
	ASSERT_TRUE(save_settings());
	EXPECT_TRUE(extra_args.empty());

	auto doc = written();
	auto *root = doc->get_root();
	EXPECT_DOUBLE_EQ(root->find("audio>music_volume")->as_double(), 0.5);
	EXPECT_EQ(root->find("misc>extra_args")->as_string(), "+vsync,-logging");
	EXPECT_EQ(root->find("misc>mine")->as_string(), "kept \"as\" is");
	EXPECT_EQ(root->find("future")->children.size(), 2u);
	EXPECT_EQ(root->find("gfx>screen_w")->as_int(), 1280);
	EXPECT_EQ(root->find("input>key_action")->as_int(), 32);
	EXPECT_EQ(root->find("input>key_b1")->as_int(), 120);
	EXPECT_EQ(root->find("gfx>fullscreen")->as_int(), 1) << "missing keys are added with their defaults";
}

TEST_F(Settings_File, DamagedFileGivesTheDefaultsAndIsKeptAside)
{
	for (const std::string damaged : {"{", "", "\x01\x02 not json", "{\"gfx\": {\"screen_w\": [}"}) {
		write_file(file(), damaged);
		EXPECT_FALSE(load_settings()) << damaged;
		EXPECT_EQ(read_file(file().string() + ".bad"), damaged);
		EXPECT_EQ(screen_w, -1);
		ASSERT_TRUE(save_settings());
		auto doc = written();
		EXPECT_EQ(doc->get_root()->find("gfx>fullscreen")->as_int(), 1);
	}
}

TEST_F(Settings_File, AFailedWriteKeepsTheOldFile)
{
	write_file(file(), "{\"gfx\": {\"screen_w\": 800}}");
	ASSERT_TRUE(load_settings());
	screen_w = 1024;
	{
		// A disk that fills up a few bytes into the new file.
		test_support::File_Size_Limit full_disk(16);
		EXPECT_FALSE(save_settings());
	}
	EXPECT_EQ(read_file(file()), "{\"gfx\": {\"screen_w\": 800}}");
	std::vector<std::string> left;
	for (const auto &entry : std::filesystem::directory_iterator(file().parent_path())) {
		left.push_back(entry.path().filename().string());
	}
	EXPECT_EQ(left, std::vector<std::string>{file().filename().string()}) << "no half-written file stays";
	EXPECT_TRUE(save_settings()) << "with room again";
}

TEST_F(Settings_File, ReboundDirectionKeysMoveTheMenusToo)
{
	// The engine starts its focus keys at the arrows; the player's directions replace them.
	const test_support::Scoped_Value<int> l(zin::plinth::key_l, SDLK_LEFT), r(zin::plinth::key_r, SDLK_RIGHT),
		u(zin::plinth::key_u, SDLK_UP), d(zin::plinth::key_d, SDLK_DOWN);
	write_file(file(), "{\"input\": {\"key_l\": 104, \"key_r\": 108, \"key_u\": 107, \"key_d\": 106}}");
	ASSERT_TRUE(load_settings());
	Player player;
	read_player_settings(player.bind(), "English", false);
	apply_direction_keys(player.bind());
	EXPECT_EQ(zin::plinth::key_l, 'h');
	EXPECT_EQ(zin::plinth::key_r, 'l');
	EXPECT_EQ(zin::plinth::key_u, 'k');
	EXPECT_EQ(zin::plinth::key_d, 'j');
}

TEST_F(Settings_File, LanguageIsANameNeverAPath)
{
	struct Case {
		std::string stored;
		std::string used;
	};
	// The game's data has an English and a French table, and no German one.
	const Case cases[] = {{"../../../etc/passwd", "English"}, {"/tmp/x", "English"}, {"Klingon", "English"},
		{"", "English"}, {"German", "English"}, {"French", "French"}};
	for (const Case &c : cases) {
		write_file(file(), "{\"misc\": {\"language\": \"" + c.stored + "\"}}");
		ASSERT_TRUE(load_settings());
		Player player;
		read_player_settings(player.bind(), "English", false);
		EXPECT_EQ(player.language, c.used) << c.stored;
		ASSERT_TRUE(save_settings());
		EXPECT_EQ(written()->get_root()->find("misc>language")->as_string(), c.used);
	}
}

TEST(Language, DefaultFromTheSystemOnlyOnAFirstStart)
{
	EXPECT_EQ(default_language(false, "french"), "French");
	EXPECT_EQ(default_language(true, "french"), "English");
	EXPECT_EQ(default_language(false, "german"), "English");
	EXPECT_EQ(default_language(false, "italian"), "English");
	EXPECT_EQ(default_language(false, "klingon"), "English");
	EXPECT_EQ(translation_name("brazilian"), "Brazilian");
	EXPECT_EQ(translation_name("klingon"), "");
	EXPECT_TRUE(is_language_name("Korean"));
	EXPECT_FALSE(is_language_name("korean"));
	EXPECT_FALSE(is_language_name("text/English"));
}
