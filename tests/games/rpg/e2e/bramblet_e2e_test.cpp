// The real program under the test's X server: it starts, loads all its data, shows its first
// screen, the title (a screenshot, checked pixel by pixel and kept under screenshots/; the title's
// own tests look at it closely), and ends with status 0 when its window is closed, having written
// "config.json". A damaged settings file never stops it: the defaults are used and the file is
// kept aside, beside earlier ones, and so is one with arrays where objects belong; a display the
// machine lacks and wrong-typed values take their defaults; with no display at all it says so
// and fails. A first start on a French system comes up in French, on any other in English.
// gtest before the X headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include "games/rpg/bramblet_program.h"

#include "core/json.h"

#include <cstdlib>
#include <sys/wait.h>

using namespace test_support;

namespace {

using Picture = Screenshot;

class Bramblet_Program : public bramblet_test::Bramblet_Program_Test {
protected:
	// Runs the program to its first screen and closes its window; answers the first screen.
	Picture start_and_close(const std::string &shot_name, int &status, std::string &log)
	{
		launch(0);
		// The first screen is up once the picture holds more than one colour.
		const Picture shot = wait_for_picture(shot_name, [](const Picture &s) { return s.dominant().second < 0.99; });
		window.close();
		status = exit_status();
		log = errors();
		return shot;
	}
};

} // namespace

TEST_F(Bramblet_Program, StartsShowsItsFirstScreenAndEndsOnWindowClose)
{
	int status = -1;
	std::string errors;
	const Picture shot = start_and_close("first_screen", status, errors);
	ASSERT_EQ(shot.w, 960);
	ASSERT_EQ(shot.h, 540);
	// The title's night sky fills most of the window and is not black; the logo stands on it in
	// the upper middle and the notice line at the bottom.
	const auto [background, share] = shot.dominant();
	EXPECT_NE(background, 0u) << "the picture is not blank";
	EXPECT_GT(share, 0.5);
	EXPECT_LT(share, 0.99);
	EXPECT_GT(shot.other_than(background, 240, 40, 720, 400), 2000) << "the logo and the buttons are drawn";
	EXPECT_GT(shot.other_than(background, 240, 500, 720, 540), 200) << "the notice line";
	EXPECT_EQ(shot.other_than(background, 495, 350, 540, 378), 0) << "nothing right of \"Quit\"";

	EXPECT_EQ(status, 0) << errors;
	EXPECT_EQ(errors.find("(ERROR)"), std::string::npos) << errors;
	const std::string settings = read_file(user_folder() / "config.json");
	EXPECT_NE(settings.find("\"language\": \"English\""), std::string::npos) << settings;
	EXPECT_NE(settings.find("\"fullscreen\": 1"), std::string::npos) << settings;
	EXPECT_NE(settings.find("\"key_action\": 13"), std::string::npos) << settings;
	EXPECT_TRUE(std::filesystem::exists(user_folder() / "log.txt"));
}

TEST_F(Bramblet_Program, ADamagedSettingsFileNeverStopsIt)
{
	write_file(user_folder() / "config.json", "{\"gfx\": {\"screen_w\": ");
	int status = -1;
	std::string errors;
	const Picture shot = start_and_close("after_damaged_settings", status, errors);
	EXPECT_LT(shot.dominant().second, 0.99) << "the first screen is shown";
	EXPECT_EQ(status, 0) << errors;
	EXPECT_EQ(read_file(user_folder() / "config.json.bad"), "{\"gfx\": {\"screen_w\": ");
	const std::string settings = read_file(user_folder() / "config.json");
	EXPECT_NE(settings.find("\"screen_w\": -1"), std::string::npos) << settings;
}

// An array where the settings need an object (the root, or a section) is read as damaged the
// first time: set aside beside the damaged files kept before, and the file written in its place
// reads back at the next start, which sets nothing more aside.
TEST_F(Bramblet_Program, SettingsWithArraysWhereObjectsBelongAreSetAsideBesideEarlierOnes)
{
	const std::filesystem::path config = user_folder() / "config.json";
	write_file(user_folder() / "config.json.bad", "kept from before");
	const std::string damaged[] = {"[1,2,3]", "{\"trestle\": [], \"gfx\": {\"screen_w\": 800}}"};
	for (const std::string &text : damaged) {
		write_file(config, text);
		int status = -1;
		std::string errors;
		start_and_close("after_settings_" + std::to_string(&text - damaged), status, errors);
		EXPECT_EQ(status, 0) << errors;
	}
	int status = -1;
	std::string errors;
	start_and_close("after_settings_written_back", status, errors);
	EXPECT_EQ(status, 0) << errors;

	EXPECT_EQ(read_file(user_folder() / "config.json.bad"), "kept from before");
	EXPECT_EQ(read_file(user_folder() / "config.json.1.bad"), damaged[0]);
	EXPECT_EQ(read_file(user_folder() / "config.json.2.bad"), damaged[1]);
	EXPECT_FALSE(std::filesystem::exists(user_folder() / "config.json.3.bad")) << "the file written was read back";
	zin::util::JSON written(config.string(), true);
	ASSERT_NE(written.get_root()->find("trestle>rumble_enabled"), nullptr) << read_file(config);
	EXPECT_EQ(written.get_root()->find("trestle>rumble_enabled")->value, "true");
	EXPECT_EQ(written.get_root()->find("gfx>screen_w")->value, "-1");
}

// A display the machine doesn't have and values of the wrong type take their defaults: the game
// starts, and writes back the first display, Return as the action key and full volumes.
TEST_F(Bramblet_Program, AMissingDisplayAndWrongTypedValuesTakeTheirDefaults)
{
	const std::filesystem::path config = user_folder() / "config.json";
	write_file(config, "{\"gfx\": {\"adapter\": 99}, \"input\": {\"key_action\": \"Return\"}, "
					   "\"audio\": {\"sfx_volume\": \"loud\", \"music_volume\": [1]}}");
	int status = -1;
	std::string errors;
	start_and_close("after_missing_display", status, errors);
	EXPECT_EQ(status, 0) << errors;
	zin::util::JSON written(config.string(), true);
	auto *root = written.get_root();
	EXPECT_EQ(root->find("gfx>adapter")->value, "0") << read_file(config);
	EXPECT_EQ(root->find("input>key_action")->value, "13") << read_file(config);
	EXPECT_EQ(root->find("audio>sfx_volume")->value, "1.000000") << read_file(config);
	EXPECT_EQ(root->find("audio>music_volume")->value, "1.000000") << read_file(config);
	const std::string log = read_file(user_folder() / "log.txt");
	EXPECT_NE(log.find("Settings: input>key_action should be a whole number"), std::string::npos) << log;
	EXPECT_NE(log.find("There is no display 99"), std::string::npos) << log;
}

// Started with no display at all, it says so plainly, on the terminal and in its log, and ends
// with a failure status.
TEST_F(Bramblet_Program, WithoutADisplayItSaysSoAndFails)
{
	const std::string out = (home.path() / "terminal.txt").string();
	const std::string command = "cd '" + std::string(BRAMBLET_DIR) + "' && env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 '" +
		std::string(BRAMBLET_EXE) + "' >'" + out + "' 2>&1";
	const int status = std::system(command.c_str());
	ASSERT_TRUE(WIFEXITED(status));
	EXPECT_NE(WEXITSTATUS(status), 0);
	EXPECT_NE(WEXITSTATUS(status), 124) << "it ended by itself";
	const std::string terminal = read_file(out);
	EXPECT_NE(terminal.find("No display could be opened"), std::string::npos) << terminal;
	EXPECT_EQ(terminal.find("Unsupported System"), std::string::npos) << terminal;
	const std::string log = read_file(user_folder() / "log.txt");
	EXPECT_NE(log.find("No display could be opened"), std::string::npos) << log;
}

TEST_F(Bramblet_Program, AFirstStartComesUpInFrenchOnAFrenchSystemOnlyAndSaysSo)
{
	struct Case {
		const char *lang;
		const char *shot;
		const char *language;
		bool french_buttons;
	};
	const Case cases[] = {
		{"fr_FR.UTF-8", "first_screen_french", "French", true},
		{"de_DE.UTF-8", "first_screen_german_system", "English", false},
	};
	const Scoped_Env all("LC_ALL", std::nullopt), messages("LC_MESSAGES", std::nullopt);
	for (const Case &c : cases) {
		SCOPED_TRACE(c.lang);
		std::filesystem::remove(user_folder() / "config.json");
		const Scoped_Env lang("LANG", c.lang);
		int status = -1;
		std::string errors;
		const Picture shot = start_and_close(c.shot, status, errors);
		const auto [background, share] = shot.dominant();
		EXPECT_LT(share, 0.99) << "the first screen is shown";
		// "Quitter" reaches past where "Quit" ends.
		EXPECT_EQ(shot.other_than(background, 495, 350, 540, 378) > 40, c.french_buttons);
		EXPECT_EQ(status, 0) << errors;
		EXPECT_EQ(errors.find("(ERROR)"), std::string::npos) << errors;
		const std::string settings = read_file(user_folder() / "config.json");
		EXPECT_NE(settings.find("\"language\": \"" + std::string(c.language) + "\""), std::string::npos) << settings;
	}
}
