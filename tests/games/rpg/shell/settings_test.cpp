// The settings file in a temporary home: no file gives every key with its default; values read
// are bound and written back; the extra arguments are written as read; keys the program does
// not know are kept; a damaged file (or one with an array where an object belongs) never stops
// the game and is kept aside beside earlier ones; a wrong-typed value takes its default; volumes
// reach the engine clamped; a failed write keeps the old file and says why; the controls, the
// language and the switches bind into the same document.
#include "rpg/shell/language.h"
#include "rpg/shell/settings.h"

#include "core/json.h"
#include "core/platform.h"
#include "plinth/plinth.h"

#include "games/rpg/support/shell/settings_player.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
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

using Player = bramblet_test::Settings_Player;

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

TEST_F(Settings_File, DamagedFileGivesTheDefaultsAndIsKeptAsideBesideEarlierOnes)
{
	// Not JSON, or JSON with an array or a plain value where the settings need an object: the
	// keys added to those would be written in a form that does not read back.
	const std::vector<std::string> damaged = {"{", "", "\x01\x02 not json", "{\"gfx\": {\"screen_w\": [}", "[1,2,3]",
		"{\"trestle\": [], \"gfx\": {\"screen_w\": 800}}", "{\"gfx\": 5}", "{\"input\": [13]}", "{\"audio\": \"loud\"}",
		"17",
		// Taken by the lenient reader, but not written back as read: a NUL byte before a bracket
		// in a bare value, and a member without a name.
		std::string("{\"future\": {\"x\": \0{\"a\": 1}}}", 28), "{\"future\": {\"\": 1, \"gfx\": 2}}"};
	for (size_t i = 0; i < damaged.size(); i++) {
		write_file(file(), damaged[i]);
		EXPECT_FALSE(load_settings()) << damaged[i];
		Player player;
		read_player_settings(player.bind(), "English", false);
		EXPECT_EQ(screen_w, -1) << damaged[i];
		ASSERT_TRUE(save_settings());
		auto doc = written();
		EXPECT_EQ(doc->get_root()->find("gfx>fullscreen")->as_int(), 1) << damaged[i];
		EXPECT_TRUE(doc->get_root()->find("trestle>rumble_enabled")->as_bool()) << damaged[i];
		// The file written is a good one: the next start reads it.
		EXPECT_TRUE(load_settings()) << damaged[i];
	}
	// Every damaged file is still there, none replaced by a later one.
	for (size_t i = 0; i < damaged.size(); i++) {
		const std::string kept = file().string() + (i == 0 ? ".bad" : "." + std::to_string(i) + ".bad");
		EXPECT_EQ(read_file(kept), damaged[i]) << kept;
	}
}

// A value of another type than its key's takes the key's default (and is logged) instead of
// becoming 0 or false: a text for the action key would unbind Return, one for a volume mute the
// game.
TEST_F(Settings_File, AWrongTypedValueTakesItsDefault)
{
	const test_support::Scoped_Value<int> level(zin::plinth::error_level, 3);
	write_file(file(), "{\"gfx\": {\"fullscreen\": \"yes\", \"screen_w\": 1.5, \"tv_safe_mode\": 1, \"windowed\": 1}, "
					   "\"audio\": {\"sfx_volume\": \"loud\", \"music_volume\": {\"x\": 1}}, "
					   "\"misc\": {\"easy_combos\": \"no\", \"extra_args\": 7, \"language\": [1], \"autosave_help_shown\": true}, "
					   "\"input\": {\"key_action\": \"Return\", \"key_b1\": 120, \"joy_b2\": 99999999999, \"key_menu\": true}, "
					   "\"trestle\": {\"rumble_enabled\": 0}}");
	testing::internal::CaptureStdout();
	ASSERT_TRUE(load_settings());
	Player player;
	read_player_settings(player.bind(), "English", false);
	const std::string log = testing::internal::GetCapturedStdout();

	EXPECT_EQ(fullscreen, 1);
	EXPECT_EQ(screen_w, -1);
	EXPECT_FALSE(tv_safe_mode);
	EXPECT_EQ(windowed, 1) << "a value of the right type is read";
	EXPECT_DOUBLE_EQ(sfx_volume, 1.0);
	EXPECT_DOUBLE_EQ(zin::plinth::sfx_volume, 1.0);
	EXPECT_DOUBLE_EQ(music_volume, 1.0);
	EXPECT_DOUBLE_EQ(zin::plinth::music_volume, 0.5);
	EXPECT_TRUE(easy_combos);
	EXPECT_EQ(extra_args, "");
	EXPECT_EQ(player.language, "English");
	EXPECT_TRUE(autosave_help_shown);
	EXPECT_EQ(player.keys[0], 13) << "Return stays the action key";
	EXPECT_EQ(player.keys[1], 120);
	EXPECT_EQ(player.keys[7], 9);
	EXPECT_EQ(player.joys[2], 1);
	EXPECT_TRUE(player.rumble);
	for (const char *key : {"gfx>fullscreen", "gfx>screen_w", "gfx>tv_safe_mode", "audio>sfx_volume",
			 "audio>music_volume", "misc>easy_combos", "misc>extra_args", "misc>language", "input>key_action",
			 "input>joy_b2", "input>key_menu", "trestle>rumble_enabled"}) {
		EXPECT_NE(log.find(std::string("Settings: ") + key + " should be"), std::string::npos) << key << "\n" << log;
	}
	EXPECT_EQ(log.find("gfx>windowed"), std::string::npos) << log;

	ASSERT_TRUE(save_settings());
	auto doc = written();
	auto *root = doc->get_root();
	EXPECT_EQ(root->find("gfx>fullscreen")->as_int(), 1);
	EXPECT_DOUBLE_EQ(root->find("audio>sfx_volume")->as_double(), 1.0);
	EXPECT_DOUBLE_EQ(root->find("audio>music_volume")->as_double(), 1.0);
	EXPECT_TRUE(root->find("audio>music_volume")->children.empty());
	EXPECT_EQ(root->find("input>key_action")->as_int(), 13);
	EXPECT_EQ(root->find("misc>language")->as_string(), "English");
}

// A volume outside 0 to 1 in a hand-edited file never makes the mixer amplify or go negative;
// the file keeps what the player wrote.
TEST_F(Settings_File, VolumesReachTheEngineClampedToZeroToOne)
{
	struct Case {
		const char *sfx, *music;
		double engine_sfx, engine_music;
	};
	const Case cases[] = {{"3.0", "7", 1.0, 0.5}, {"-2", "-0.5", 0.0, 0.0}, {"0.25", "0.8", 0.25, 0.4},
		{"1", "0", 1.0, 0.0}, {"1.0001", "-0.0001", 1.0, 0.0}};
	for (const Case &c : cases) {
		write_file(file(), std::string("{\"audio\": {\"sfx_volume\": ") + c.sfx + ", \"music_volume\": " + c.music + "}}");
		ASSERT_TRUE(load_settings());
		EXPECT_DOUBLE_EQ(zin::plinth::sfx_volume, c.engine_sfx) << c.sfx;
		EXPECT_DOUBLE_EQ(zin::plinth::music_volume, c.engine_music) << c.music;
		EXPECT_DOUBLE_EQ(sfx_volume, std::atof(c.sfx));
		ASSERT_TRUE(save_settings());
		EXPECT_DOUBLE_EQ(written()->get_root()->find("audio>music_volume")->as_double(), std::atof(c.music));
	}
}

// A write that fails (here: the folder became a plain file, which no right overrides) keeps the
// old file, logs the system's reason and tells the player, once a run, that their settings are
// not kept.
TEST_F(Settings_File, AFailedWriteKeepsTheOldFileLogsWhyAndTellsThePlayerOnce)
{
	const test_support::Scoped_Value<int> level(zin::plinth::error_level, 3);
	const test_support::Scoped_Env answer("ZIN_POPUP_ANSWER", "0");
	write_file(file(), "{\"gfx\": {\"screen_w\": 800}}");
	ASSERT_TRUE(load_settings());
	screen_w = 1024;

	const std::filesystem::path folder = file().parent_path();
	const std::filesystem::path away = home.path() / "away";
	std::filesystem::rename(folder, away);
	write_file(folder, "not a folder");
	testing::internal::CaptureStdout();
	const bool first = save_settings();
	const bool second = save_settings();
	const std::string log = testing::internal::GetCapturedStdout();
	std::filesystem::remove(folder);
	std::filesystem::rename(away, folder);

	EXPECT_FALSE(first);
	EXPECT_FALSE(second);
	EXPECT_EQ(read_file(file()), "{\"gfx\": {\"screen_w\": 800}}");
	const std::string reason = std::strerror(ENOTDIR);
	EXPECT_NE(log.find("Could not write " + file().string() + ": " + reason), std::string::npos) << log;
	const size_t told = log.find("Settings Not Saved: Your settings could not be saved (" + reason + ")");
	EXPECT_NE(told, std::string::npos) << log;
	EXPECT_EQ(log.find("Settings Not Saved", told + 1), std::string::npos) << "the player is told once: " << log;
	ASSERT_TRUE(save_settings()) << "with the folder back the file is written";
	EXPECT_EQ(written()->get_root()->find("gfx>screen_w")->as_int(), 1024);
}

// A disk that fills up a few bytes into the new settings file: the old file stays whole and no
// half-written file is left beside it.
TEST_F(Settings_File, AFullDiskKeepsTheOldFileAndLeavesNoHalfWrittenOne)
{
	write_file(file(), "{\"gfx\": {\"screen_w\": 800}}");
	ASSERT_TRUE(load_settings());
	screen_w = 1024;
	{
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
