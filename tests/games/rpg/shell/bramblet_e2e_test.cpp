// The real program under the test's X server: it starts, loads all its data, shows its first
// screen (a screenshot, checked pixel by pixel and kept under screenshots/), and ends with status
// 0 when its window is closed, having written "config.json". A damaged settings file never stops
// it: the defaults are used and the file is kept aside.
// gtest before the X headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include "support/png.h"
#include "support/test_env.h"
#include "support/x_program.h"

#include <functional>
#include <map>

using namespace test_support;

namespace {

struct Picture {
	int w = 0, h = 0;
	std::vector<uint8_t> rgba;

	uint32_t at(int x, int y) const
	{
		const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
		return uint32_t(rgba[i]) << 16 | uint32_t(rgba[i + 1]) << 8 | rgba[i + 2];
	}
	// The most common colour and the share of the picture it covers.
	std::pair<uint32_t, double> dominant() const
	{
		std::map<uint32_t, int> counts;
		for (int y = 0; y < h; y++) {
			for (int x = 0; x < w; x++) {
				counts[at(x, y)]++;
			}
		}
		auto best = counts.begin();
		for (auto it = counts.begin(); it != counts.end(); ++it) {
			if (it->second > best->second) {
				best = it;
			}
		}
		return {best->first, double(best->second) / double(w * h)};
	}
	// Pixels of the rectangle that differ from `colour`.
	int other_than(uint32_t colour, int x0, int y0, int x1, int y1) const
	{
		int n = 0;
		for (int y = y0; y < y1; y++) {
			for (int x = x0; x < x1; x++) {
				n += at(x, y) != colour;
			}
		}
		return n;
	}
};

class Bramblet_Program : public testing::Test {
protected:
	void SetUp() override
	{
		dpy = XOpenDisplay(nullptr);
		if (!dpy) {
			GTEST_SKIP() << "no X display";
		}
		XSetErrorHandler(ignore_x_error);
	}
	void TearDown() override
	{
		if (dpy) {
			XCloseDisplay(dpy);
		}
	}

	std::filesystem::path user_folder() const { return home.path() / "Corvane" / "Bramblet"; }

	// Runs the program to its first screen and closes its window; answers the first screen.
	Picture start_and_close(const std::string &shot_name, int &status, std::string &errors)
	{
		const std::string log = (home.path() / "stderr.txt").string();
		Game_Process game(BRAMBLET_DIR, BRAMBLET_EXE, log, {"+width", "960", "+height", "540", "-vsync"});
		Window_Driver w(dpy);
		Picture shot;
		EXPECT_TRUE(w.find("Bramblet", game, 0, 30)) << "the window never appeared: " << read_file(log);
		// The first screen is up once the picture holds more than one colour.
		wait_for(
			[&] {
				shot.rgba = w.screenshot(shot.w, shot.h);
				return !shot.rgba.empty() && shot.dominant().second < 0.99;
			},
			30);
		std::filesystem::create_directories(SCREENSHOT_DIR);
		if (!shot.rgba.empty()) {
			write_png(std::filesystem::path(SCREENSHOT_DIR) / (shot_name + ".png"), shot.w, shot.h, shot.rgba);
		}
		w.close();
		status = game.wait_for_exit(30);
		errors = read_file(log);
		return shot;
	}

	Display *dpy = nullptr;
	Temp_Dir home;
	Scoped_Env data_home{"XDG_DATA_HOME", home.str()};
	Scoped_Env audio{"SDL_AUDIODRIVER", "dummy"};
};

} // namespace

TEST_F(Bramblet_Program, StartsShowsItsFirstScreenAndEndsOnWindowClose)
{
	int status = -1;
	std::string errors;
	const Picture shot = start_and_close("first_screen", status, errors);
	ASSERT_EQ(shot.w, 960);
	ASSERT_EQ(shot.h, 540);
	// The title's background fills most of the window and is not black; the logo and the name
	// stand on it in the upper middle.
	const auto [background, share] = shot.dominant();
	EXPECT_NE(background, 0u) << "the picture is not blank";
	EXPECT_GT(share, 0.5);
	EXPECT_LT(share, 0.99);
	EXPECT_GT(shot.other_than(background, 240, 40, 720, 400), 2000) << "the logo and the name are drawn";
	EXPECT_EQ(shot.other_than(background, 0, 500, 960, 540), 0) << "nothing at the bottom";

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
