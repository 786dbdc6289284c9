// The pause menu, the statistics page and the options pages at every window size the video
// options offer on the tests' 1920 x 1080 desktop, the window resized as a player's choice
// resizes it: the logical screen stays 240 x 135 at each, and at each the selection cursor stands
// inside the buttons' window, the gauges carry no digits, the bindings header shows its name
// alone, the volume sliders mark their level and the options list shows its hidden rows. Each
// screen is kept under screenshots/ with its size in the name, for looking at.
#include "pause_menu_fixture.h"

#include "rpg/screens/audio_settings.h"
#include "rpg/screens/controls_settings.h"
#include "rpg/screens/main_menu.h"
#include "rpg/screens/screen_sizes.h"
#include "rpg/screens/settings_screen.h"
#include "rpg/screens/stats_menu.h"
#include "rpg/shell/settings.h"
#include "rpg/shell/text_ids.h"

#include "content/font.h"
#include "support/test_env.h"
#include "gfx/gfx.h"
#include "gfx/present.h"
#include "widgets/settings_list.h"
#include "widgets/slider.h"
#include "widgets/text_button.h"
#include "widgets/widget_config.h"

#include <string>

using namespace pause_menu_test;
using namespace bramblet;

namespace {

class Window_Sizes : public Pause_Suite {
public:
	void TearDown() override
	{
		resize({960, 540});
		Pause_Suite::TearDown();
	}
	// The window made `size`, as the video options' restart leaves it.
	static void resize(zin::util::Size<int> size)
	{
		SDL_SetWindowSize(zin::gfx::get_window(), size.w, size.h);
		SDL_PumpEvents();
		zin::gfx::resize_window(size.w, size.h);
		for (zin::gui::GUI *gui : zin::plinth::guis) {
			gui->resize(zin::plinth::screen_size);
		}
	}
	// Whether logical pixel (x, y) of `shot` differs from the ground at (gx, y).
	static bool inked(const test_support::Screenshot &shot, int x, int y, int gx)
	{
		return at(shot, x, y) != at(shot, gx, y);
	}
	template <typename Screen>
	Screen *replace_top(Screen *screen)
	{
		zin::plinth::guis.back()->exit();
		zin::plinth::guis.push_back(screen);
		settle();
		return top<Screen>();
	}
};

} // namespace

TEST_F(Window_Sizes, EveryOfferedSizeShowsTheScreensCleanly)
{
	const std::vector<zin::util::Size<int>> sizes = window_sizes(6);
	ASSERT_EQ(sizes, (std::vector<zin::util::Size<int>>{{1440, 810}, {1280, 720}, {960, 540}}));
	ASSERT_NE(open_menu(), nullptr);
	for (zin::util::Size<int> size : sizes) {
		const std::string tag = std::to_string(size.w) + "x" + std::to_string(size.h);
		SCOPED_TRACE(tag);
		resize(size);
		ASSERT_EQ(zin::plinth::real_screen_size, size);
		ASSERT_EQ(zin::plinth::screen_size, zin::util::Size<int>(240, 135)) << "the same layout at every size";

		// The pause menu: the cursor inside the buttons' window.
		Main_Menu_GUI *main = replace_top(new Main_Menu_GUI(FOCUS_ITEMS));
		ASSERT_NE(main, nullptr);
		const int w = zin::plinth::screen_size.w, c = main->column_width();
		{
			const test_support::Screenshot shot = screenshot("sizes_" + tag + "_menu");
			EXPECT_GT(count_near(shot, zin::plinth::palette[24], 100, 60, w - c - 12, 125, 4), 1000) << "the menu is up";
			Widget_Text_Button *items = main->get_button(FOCUS_ITEMS), *stats = main->get_button(FOCUS_STATS);
			EXPECT_GE(items->get_x() - Widget::cursor_size().w - 1, w - c - 10 + 4);
			const int y = items->get_y() + items->get_height() / 2, other_y = stats->get_y() + stats->get_height() / 2;
			for (int x = w - c - 12; x < w - c - 9; x++) {
				EXPECT_EQ(at(shot, x, y), at(shot, x, other_y)) << "x " << x;
			}
		}

		// The statistics page: nothing drawn over the full gauges.
		ASSERT_NE(replace_top(new Stats_Menu_GUI()), nullptr);
		{
			const test_support::Screenshot shot = screenshot("sizes_" + tag + "_stats");
			const int p0 = first_portrait_size().h;
			const int left = zin::plinth::font->get_text_width(globals->translate(bramblet::text_hp) + ": ", true, true) + 18;
			int unlit = 0;
			for (int x = left + 1; x < left + 101; x++) {
				for (int y : {p0 + 21, p0 + 22}) {
					unlit += at(shot, x, y) == rgb(zin::plinth::black);
				}
				unlit += at(shot, x, p0 + 23) != rgb(zin::plinth::black);
			}
			EXPECT_EQ(unlit, 0) << "a full gauge, lit on both lines, its bottom edge whole";
		}

		// The options list, its hidden rows shown by the arrow below it.
		auto *options = replace_top(new Settings_GUI(true));
		ASSERT_NE(options, nullptr);
		{
			Fake_Clock::now += 500 - Fake_Clock::now % 500 + 400; // the blink's second half
			const test_support::Screenshot shot = screenshot("sizes_" + tag + "_options");
			const zin::util::Point<int> a = options->get_list()->bottom_arrow_pos();
			const zin::gfx::Image *down = widgets::config().down_arrow;
			int white = 0;
			for (int y = a.y; y < a.y + down->size.h; y++) {
				for (int x = a.x; x < a.x + down->size.w; x++) {
					white += at(shot, x, y) == rgb(zin::plinth::white);
				}
			}
			EXPECT_GT(white, 3) << "the arrow below";
		}

		// The keyboard bindings: the header's name alone.
		auto *keys = replace_top(new Controls_Settings_GUI(true, 0, 2));
		ASSERT_NE(keys, nullptr);
		{
			const test_support::Screenshot shot = screenshot("sizes_" + tag + "_keyboard");
			Widget_Controls_List *list = keys->get_list();
			const int x0 = list->get_x() + 5;
			const int caption_end = x0 + zin::plinth::font->get_text_width("Main:", true, true) + 2;
			const int dashes_end = x0 + zin::plinth::font->get_text_width("Main:-----", true, true) + 1;
			int after = 0, caption = 0;
			for (int y = list->get_y() - 2; y < list->get_y() + 10; y++) {
				for (int x = x0; x < caption_end; x++) {
					caption += inked(shot, x, y, list->get_x() - 12);
				}
				for (int x = caption_end; x < dashes_end; x++) {
					after += inked(shot, x, y, list->get_x() - 12);
				}
			}
			EXPECT_GT(caption, 10);
			EXPECT_EQ(after, 0) << "no dashes after \"Main:\"";
		}

		// The volumes, both full: each slider marks its level at its head.
		const test_support::Scoped_Value<double> sfx(sfx_volume, 1.0), music(music_volume, 1.0);
		auto *audio = replace_top(new Audio_Settings_GUI(0, 1));
		ASSERT_NE(audio, nullptr);
		{
			const test_support::Screenshot shot = screenshot("sizes_" + tag + "_audio");
			for (const Widget_Vertical_Slider *s : {audio->get_sfx_slider(), audio->get_music_slider()}) {
				int mark = 0;
				for (int x : {s->get_x() - 3, s->get_x() - 2, s->get_x() + 5, s->get_x() + 6}) {
					mark += inked(shot, x, s->get_y(), s->get_x() - 10);
				}
				EXPECT_EQ(mark, 4) << "full volume shows its level";
			}
		}
	}
	key(globals->key_menu);
}

TEST_F(Window_Sizes, TheFrenchPauseMenuAndStatisticsFitTheirWindows)
{
	const test_support::Scoped_Value<std::string> language(globals->language, "French");
	globals->load_translation();
	ASSERT_EQ(globals->translate(bramblet::text_practice), "Entraînement");
	Main_Menu_GUI *main = open_menu();
	ASSERT_NE(main, nullptr);
	const test_support::Screenshot menu = screenshot("french_menu");
	const int w = zin::plinth::screen_size.w, c = main->column_width();
	for (int focus : {FOCUS_ITEMS, FOCUS_ARMOUR, FOCUS_STATS, FOCUS_PRACTICE, FOCUS_SETTINGS, FOCUS_SAVE, FOCUS_QUIT}) {
		Widget_Text_Button *b = main->get_button(focus);
		ASSERT_NE(b, nullptr) << focus;
		EXPECT_GE(b->get_x() - Widget::cursor_size().w - 1, w - c - 10 + 4) << focus;
		EXPECT_LE(b->get_x() + b->get_width(), w - 10 - 3) << focus << " inside the window's right edge";
	}
	EXPECT_GT(count_near(menu, zin::plinth::palette[24], 60, 60, w - c - 12, 125, 4), 500) << "the menu is up";
	ASSERT_NE(replace_top(new Stats_Menu_GUI()), nullptr);
	screenshot("french_stats");
	key(globals->key_menu);
	globals->language = "English";
	globals->load_translation();
}
