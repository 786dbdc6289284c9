// The real program under the test's X server: it starts, loads all its data, shows its first
// screen, the title (a screenshot, checked pixel by pixel and kept under screenshots/; the title's
// own tests look at it closely), and ends with status 0 when its window is closed, having written
// "config.json". A damaged settings file never stops it: the defaults are used and the file is
// kept aside.
// gtest before the X headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include "games/rpg/bramblet_program.h"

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
