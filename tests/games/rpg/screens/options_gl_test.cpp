// The options screens in the running engine, played with keys and the controller through real
// passes of the main loop: bindings captured and applied, then the game's start-up run again over
// the written file, with the menus and the walking taking the rebound directions; a refused set of
// duplicates; the capture taking the back key as a binding and passing over the controller's d-pad;
// the other settings stored on leaving with rumble shown at once; the language list switching the
// texts; the options list given back where it stood after a page; the volumes' ends; and, over a game's
// first map, the options opened from the pause menu, left back to it or, with the menu binding,
// out of the pause at once.
#include "pause_menu_fixture.h"

#include "rpg/screens/audio_settings.h"
#include "rpg/screens/control_bindings.h"
#include "rpg/screens/controls_settings.h"
#include "rpg/screens/main_menu.h"
#include "rpg/screens/message_dialogs.h"
#include "rpg/screens/language_list.h"
#include "rpg/screens/misc_settings.h"
#include "rpg/screens/save_slot_screen.h"
#include "rpg/screens/settings_screen.h"
#include "rpg/screens/title.h"
#include "rpg/screens/video_settings.h"
#include "rpg/shell/game_queries.h"
#include "rpg/shell/settings.h"
#include "rpg/shell/text_ids.h"

#include "content/font.h"
#include "support/controller.h"
#include "support/test_env.h"

#include "widgets/rpg/checkbox.h"
#include "widgets/settings_list.h"
#include "widgets/slider.h"
#include "widgets/widget_config.h"
#include "widgets/text_button.h"

#include <algorithm>
#include <filesystem>
#include <memory>

using namespace screens_test;
using namespace bramblet;
using pause_menu_test::Pause_Suite;

namespace {

constexpr int dpad_up = 11;

// A settings file of the test's own, and the engine's focus keys (the whole program's) left as they
// were found.
struct Settings_Home {
	// What the game's start does with the settings file once its global object exists; the
	// engine has just put its focus keys back at the arrows.
	static void start_up(bramblet::Globals &globals)
	{
		free_settings();
		zin::plinth::key_l = SDLK_LEFT;
		zin::plinth::key_r = SDLK_RIGHT;
		zin::plinth::key_u = SDLK_UP;
		zin::plinth::key_d = SDLK_DOWN;
		load_settings();
		const Player_Settings player = player_settings_of(globals);
		read_player_settings(player, "English", false);
		apply_direction_keys(player);
	}
	std::filesystem::path file() const { return home.path() / "Corvane" / "Bramblet" / "config.json"; }
	std::unique_ptr<zin::util::JSON> written() const
	{
		return std::make_unique<zin::util::JSON>(file().string(), true);
	}

	test_support::Temp_Dir home;
	test_support::Scoped_Env data_home{"XDG_DATA_HOME", home.str()};
	test_support::Scoped_Value<int> l{zin::plinth::key_l, zin::plinth::key_l}, r{zin::plinth::key_r, zin::plinth::key_r},
		u{zin::plinth::key_u, zin::plinth::key_u}, d{zin::plinth::key_d, zin::plinth::key_d};
};

class Options : public Screens_Suite, protected Settings_Home {
public:
	void SetUp() override
	{
		Screens_Suite::SetUp();
		if (globals != nullptr) {
			start_up(*globals);
		}
	}
	void TearDown() override
	{
		Screens_Suite::TearDown();
		free_settings();
	}

	// The program ended and started again over the same settings file.
	void restart_program()
	{
		restart();
		start_up(*globals);
	}

	template <typename Screen>
	Screen *show(Screen *screen)
	{
		zin::plinth::guis.push_back(screen);
		settle();
		return top<Screen>();
	}
	// A capture on `row` of a bindings page; the row is pressed with the action key.
	void capture_row(Controls_Settings_GUI *page, int row)
	{
		page->get_list()->set_selected(row);
		key(globals->key_action);
		ASSERT_TRUE(page->is_getting_key()) << "row " << row;
	}
};

// A game on its first map with the pause menu over it.
class Options_In_Game : public pause_menu_test::Pause_Suite, protected Settings_Home {
public:
	void SetUp() override
	{
		Pause_Suite::SetUp();
		if (globals != nullptr) {
			start_up(*globals);
		}
	}
	void TearDown() override
	{
		Pause_Suite::TearDown();
		free_settings();
	}
	// The options list from the main pause menu's options button.
	Settings_GUI *open_options()
	{
		Main_Menu_GUI *main = open_menu();
		if (main == nullptr) {
			return nullptr;
		}
		// Down to the options button, past practice when easy combos grey it.
		for (int i = 0; i < 8 && main->gui->get_focus() != main->get_button(FOCUS_SETTINGS); i++) {
			key(globals->key_d);
		}
		key(globals->key_action);
		return top<Settings_GUI>();
	}
	trestle::Map_Entity *lead() const { return exploration->get_player(0); }
	// A direction key held for a while, as a walking player holds it, then let go.
	void hold(int code)
	{
		push(EVENT_KEY_DOWN, code);
		run_for(100);
		push(EVENT_KEY_UP, code);
		run_for(400);
	}
};

} // namespace

TEST_F(Options, ReboundDirectionsMoveTheMenusAndTheWalkingAfterARestart)
{
	auto *page = show(new Controls_Settings_GUI(true, 0, 2));
	ASSERT_NE(page, nullptr);
	capture_row(page, 18); // "Down"
	key('j');
	EXPECT_FALSE(page->is_getting_key());
	EXPECT_EQ(page->get_bindings()[SLOT_DOWN], 'j');
	// Nothing is live before the player says so.
	EXPECT_EQ(globals->key_d, SDLK_DOWN);

	key(globals->key_back);
	ASSERT_NE(top<Yes_No_GUI>(), nullptr) << "the apply question";
	key(globals->key_action); // "Yes", focused first
	ASSERT_NE(top<Settings_GUI>(), nullptr);
	EXPECT_EQ(top<Settings_GUI>()->get_list()->get_selected(), 2) << "back where the list stood";
	EXPECT_EQ(globals->key_d, 'j');
	EXPECT_EQ(zin::plinth::key_d, 'j');
	EXPECT_EQ(written()->get_root()->find("input>key_d")->as_int(), 'j');

	restart_program();
	EXPECT_EQ(globals->key_d, 'j') << "the walking's down";
	EXPECT_EQ(zin::plinth::key_d, 'j') << "the menus' down";
	EXPECT_EQ(zin::plinth::key_u, SDLK_UP);

	// On the title the arrow no longer moves the focus; J does.
	globals->add_title_gui();
	settle();
	auto *title = top<Title_GUI>();
	ASSERT_NE(title, nullptr);
	ASSERT_EQ(title->gui->get_focus(), title->get_button(0));
	key(SDLK_DOWN);
	EXPECT_EQ(title->gui->get_focus(), title->get_button(0));
	key('j');
	EXPECT_EQ(title->gui->get_focus(), title->get_button(1));
	// The controller's d-pad moves it as the bound key does.
	button(12);
	EXPECT_EQ(title->gui->get_focus(), title->get_button(2));
}

TEST_F(Options, ABindingsHeaderShowsItsGroupsNameAlone)
{
	auto *page = show(new Controls_Settings_GUI(true, 0, 2));
	ASSERT_NE(page, nullptr);
	Widget_Controls_List *list = page->get_list();
	ASSERT_NE(list, nullptr);
	ASSERT_EQ(list->get_item(0), "-----Main:-----");
	draw_frame();
	zin::gfx::Font *font = zin::plinth::font;
	const int x0 = list->get_x() + 5, y0 = list->get_y() - 2, y1 = list->get_y() + 10;
	const int caption_end = x0 + font->get_text_width("Main:", true, true) + 1;
	const int dashes_end = x0 + font->get_text_width("Main:-----", true, true) + 1;
	const auto ink = [&](int from, int to) {
		return count(zin::plinth::palette[34], from, y0, to, y1) + count(zin::plinth::palette[19], from, y0, to, y1) +
			count(Widget_List::default_normal_text_colour2, from, y0, to, y1);
	};
	EXPECT_GT(ink(x0, caption_end), 10) << "\"Main:\" is written";
	EXPECT_EQ(ink(caption_end + 1, dashes_end), 0) << "and no dashes after it";
}

TEST_F(Options, ASetWithDuplicatesIsNeverApplied)
{
	auto *page = show(new Controls_Settings_GUI(true, 0, 0));
	ASSERT_NE(page, nullptr);
	capture_row(page, 9); // "Kick", onto Punch's key
	key(globals->key_b3);
	key(globals->key_back);
	ASSERT_NE(top<Yes_No_GUI>(), nullptr) << "the apply question";
	key(globals->key_action);
	ASSERT_NE(top<Yes_No_GUI>(), nullptr) << "the duplicates question";
	EXPECT_EQ(top<Controls_Settings_GUI>(), nullptr);
	EXPECT_NE(globals->key_b1, globals->key_b3);
	// Its first answer leaves without the changes.
	key(globals->key_action);
	ASSERT_NE(top<Settings_GUI>(), nullptr);
	EXPECT_NE(globals->key_b1, globals->key_b3);
	EXPECT_NE(written()->get_root()->find("input>key_b1")->as_int(), globals->key_b3);

	// Kick on the action key is another group's key: accepted.
	page = show(new Controls_Settings_GUI(true, 0, 0));
	capture_row(page, 9);
	key(globals->key_action);
	key(globals->key_back);
	key(globals->key_action);
	ASSERT_NE(top<Settings_GUI>(), nullptr);
	EXPECT_EQ(globals->key_b1, globals->key_action);
}

TEST_F(Options, ACaptureTakesTheBackKeyAndPassesOverTheDpad)
{
	// The back key becomes Action's key rather than leaving the page.
	auto *keys = show(new Controls_Settings_GUI(true, 0, 0));
	ASSERT_NE(keys, nullptr);
	capture_row(keys, 1);
	key(globals->key_back);
	EXPECT_EQ(top<Controls_Settings_GUI>(), keys);
	EXPECT_FALSE(keys->is_getting_key());
	EXPECT_EQ(keys->get_bindings()[SLOT_ACTION], globals->key_back);
	EXPECT_TRUE(zin::plinth::convert_directions_to_focus_events) << "directions move the focus again";
	// A controller button ends a keyboard capture without a change.
	capture_row(keys, 3);
	button(5);
	EXPECT_FALSE(keys->is_getting_key());
	EXPECT_EQ(keys->get_bindings()[SLOT_CONFIRM], globals->key_confirm);
	keys->exit();
	settle();

	// On the controller's page the d-pad is no binding: the prompt stays; a key cancels.
	auto *buttons = show(new Controls_Settings_GUI(false, 0, 0));
	ASSERT_NE(buttons, nullptr);
	const Binding_Set before = buttons->get_bindings();
	capture_row(buttons, 1);
	button(dpad_up);
	EXPECT_TRUE(buttons->is_getting_key());
	key('x');
	EXPECT_FALSE(buttons->is_getting_key());
	EXPECT_EQ(buttons->get_bindings(), before);
	// Leaving unchanged asks nothing and writes nothing.
	std::filesystem::remove(file());
	key(globals->key_back);
	EXPECT_NE(top<Settings_GUI>(), nullptr);
	EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(Options, TheOptionsScreensAndTheSaveSlotsCountAsSettings)
{
	struct Case {
		const char *what;
		std::unique_ptr<zin::gui::GUI> screen;
		bool settings;
	};
	Case cases[] = {
		{"options list", std::make_unique<Settings_GUI>(false), true},
		{"language list", std::make_unique<Language_GUI>(), true},
		{"video", std::make_unique<Video_Settings_GUI>(false, 0, 0), true},
		{"audio", std::make_unique<Audio_Settings_GUI>(0, 1), true},
		{"keyboard", std::make_unique<Controls_Settings_GUI>(true, 0, 2), true},
		{"joystick", std::make_unique<Controls_Settings_GUI>(false, 0, 3), true},
		{"miscellaneous", std::make_unique<Miscellaneous_Settings_GUI>(0, 4), true},
		{"save slots for loading", std::make_unique<Save_Slot_GUI>(true, 0), true},
		{"save slots for saving", std::make_unique<Save_Slot_GUI>(false, 0), true},
		{"a yes/no question", std::make_unique<Yes_No_GUI>("Sure?", true, nullptr, nullptr, true), false},
		{"a notification", std::make_unique<Notification_GUI>("Hello", nullptr, nullptr, true), false},
	};
	const std::vector<zin::gui::GUI *> before = zin::plinth::guis;
	auto title = std::make_unique<Title_GUI>();
	for (const Case &c : cases) {
		zin::plinth::guis = {title.get(), c.screen.get()};
		EXPECT_EQ(settings_active(), c.settings) << c.what << " over the title";
		zin::plinth::guis = {c.screen.get(), title.get()};
		EXPECT_EQ(settings_active(), c.settings) << c.what << " under the title";
	}
	zin::plinth::guis = {title.get()};
	EXPECT_FALSE(settings_active()) << "the title alone";
	zin::plinth::guis = before;
}

namespace {

struct Rumble_Calls {
	std::vector<std::pair<Uint16, Uint16>> calls; // low and high strength, in order
};

int record_rumble(void *userdata, Uint16 low, Uint16 high)
{
	static_cast<Rumble_Calls *>(userdata)->calls.emplace_back(low, high);
	return 0;
}

} // namespace

TEST_F(Options, OtherSettingsStoreTheComboAndTurnBoxesOnLeavingAndRumbleAtOnce)
{
	// A controller that tells of its rumbles; the engine opens it on its next pass.
	Rumble_Calls rumbles;
	const int index = test_support::attach_virtual_controller("Rumble Pad", 15, record_rumble, &rumbles);
	ASSERT_GE(index, 0) << SDL_GetError();
	const SDL_JoystickID rumble_pad = SDL_JoystickGetDeviceInstanceID(index);
	struct Detach {
		SDL_JoystickID id;
		~Detach()
		{
			for (int i = 0; i < SDL_NumJoysticks(); i++) {
				if (SDL_JoystickGetDeviceInstanceID(i) == id) {
					SDL_JoystickDetachVirtual(i);
				}
			}
		}
	} detach{rumble_pad};
	easy_combos = false;
	simple_turn_display = false;
	globals->rumble_enabled = false;

	auto *page = show(new Miscellaneous_Settings_GUI(0, 4));
	ASSERT_NE(page, nullptr);
	ASSERT_NE(zin::input::get_sdl_joystick(rumble_pad), nullptr) << "the engine opened the pad";
	EXPECT_EQ(page->get_onscreen_box(), nullptr) << "no touch screen here";
	ASSERT_EQ(page->gui->get_focus(), page->get_easy_combos_box());

	key(globals->key_action);
	EXPECT_TRUE(page->get_easy_combos_box()->is_checked());
	EXPECT_FALSE(easy_combos) << "not before leaving";
	key(globals->key_d);
	ASSERT_EQ(page->gui->get_focus(), page->get_simple_turn_box());
	key(globals->key_action);
	EXPECT_TRUE(page->get_simple_turn_box()->is_checked());
	EXPECT_FALSE(simple_turn_display) << "not before leaving";

	key(globals->key_d);
	ASSERT_EQ(page->gui->get_focus(), page->get_rumble_box());
	const uint32_t ticked_at = SDL_GetTicks();
	key(globals->key_action);
	EXPECT_TRUE(globals->rumble_enabled) << "at once";
	// (A loaded machine may pause past the 500 ms inside the key's pass, and SDL's stop then
	// follows at once: it is checked below.)
	ASSERT_GE(rumbles.calls.size(), 1u) << "one rumble to show it";
	ASSERT_LE(rumbles.calls.size(), 2u);
	EXPECT_GT(rumbles.calls[0].first, 0);
	// SDL ends it after its 500 ms.
	// (Only when the update itself came well before then: a loaded machine may pause anywhere.)
	const uint32_t before = SDL_GetTicks() - ticked_at;
	SDL_JoystickUpdate();
	const uint32_t after = SDL_GetTicks() - ticked_at;
	if (before < 400 && after < 400) {
		EXPECT_EQ(rumbles.calls.size(), 1u) << "still rumbling well before 500 ms";
	}
	SDL_Delay(700);
	SDL_JoystickUpdate();
	ASSERT_EQ(rumbles.calls.size(), 2u) << "stopped after its time";
	EXPECT_EQ(rumbles.calls[1], (std::pair<Uint16, Uint16>(0, 0)));

	const auto starts = [&rumbles] {
		return std::count_if(rumbles.calls.begin(), rumbles.calls.end(), [](auto c) { return c.first > 0; });
	};
	key(globals->key_action);
	EXPECT_FALSE(globals->rumble_enabled);
	EXPECT_EQ(starts(), 1) << "switching it off gives no rumble";
	key(globals->key_action);
	EXPECT_TRUE(globals->rumble_enabled);
	EXPECT_EQ(starts(), 2);

	key(globals->key_back);
	EXPECT_TRUE(easy_combos);
	EXPECT_TRUE(simple_turn_display);
	auto *list = top<Settings_GUI>();
	ASSERT_NE(list, nullptr);
	EXPECT_EQ(list->get_list()->get_selected(), 4);
	auto file = written();
	EXPECT_TRUE(file->get_root()->find("misc>easy_combos")->as_bool());
	EXPECT_TRUE(file->get_root()->find("misc>simple_turn_display")->as_bool());
	EXPECT_TRUE(file->get_root()->find("trestle>rumble_enabled")->as_bool());
}

TEST_F(Options, TheLanguageListSwitchesTheTextsAndGivesANewTitle)
{
	const test_support::Scoped_Value<std::string> language(globals->language, "English");
	auto *page = show(new Language_GUI());
	ASSERT_NE(page, nullptr);
	auto *rows = dynamic_cast<Widget_Settings_List *>(page->gui->get_focus());
	ASSERT_NE(rows, nullptr);
	ASSERT_EQ(rows->get_size(), 2);
	EXPECT_EQ(rows->get_item(0), "English");
	EXPECT_EQ(rows->get_item(1), "French");

	key(globals->key_d);
	key(globals->key_action);
	EXPECT_EQ(globals->language, "French");
	EXPECT_EQ(globals->translate(bramblet::text_items), "Objets") << "the French table is loaded";
	EXPECT_EQ(globals->tag_end(), " : ");
	EXPECT_EQ(written()->get_root()->find("misc>language")->as_string(), "French");
	auto *notice = top<Notification_GUI>();
	ASSERT_NE(notice, nullptr) << "the change is told, in French";
	key(globals->key_action);
	EXPECT_NE(top<Title_GUI>(), nullptr) << "every screen is built anew in the new language";

	// And back to English from the French list.
	page = show(new Language_GUI());
	rows = dynamic_cast<Widget_Settings_List *>(page->gui->get_focus());
	ASSERT_NE(rows, nullptr);
	EXPECT_EQ(rows->get_item(0), "English");
	EXPECT_EQ(rows->get_item(1), "Français") << "each language named in its own";
	key(globals->key_action);
	EXPECT_EQ(globals->language, "English");
	EXPECT_EQ(globals->translate(bramblet::text_items), "Items");
	EXPECT_EQ(written()->get_root()->find("misc>language")->as_string(), "English");
	globals->load_translation();
}

TEST_F(Options, TheOptionsListAlwaysShowsThatRowsAreHidden)
{
	auto *screen = show(new Settings_GUI(false));
	ASSERT_NE(screen, nullptr);
	Widget_Settings_List *list = screen->get_list();
	ASSERT_EQ(list->get_size(), 6);
	const zin::gfx::Image *down = widgets::config().down_arrow, *up = widgets::config().up_arrow;
	ASSERT_NE(down, nullptr);
	ASSERT_NE(up, nullptr);
	// The arrows' white, in their images' boxes.
	const auto arrow_ink = [&](zin::util::Point<int> at, const zin::gfx::Image *image) {
		return count(zin::plinth::white, at.x, at.y, at.x + image->size.w, at.y + image->size.h);
	};
	struct Case {
		const char *what;
		int top;
		uint32_t phase; // of the half-second blink
		bool up_shown, down_shown;
	};
	const Case cases[] = {
		{"rows below, in the blink's first half", 0, 100, false, true},
		{"rows below, in its second half", 0, 400, false, true},
		{"scrolled to the end: rows above", 2, 400, true, false},
		{"in the middle: both", 1, 400, true, true},
	};
	for (const Case &c : cases) {
		screen->set_top_selected(c.top, c.top + 1);
		Fake_Clock::now += 500 - Fake_Clock::now % 500 + c.phase;
		draw_frame();
		EXPECT_EQ(arrow_ink(list->top_arrow_pos(), up) > 3, c.up_shown) << c.what;
		EXPECT_EQ(arrow_ink(list->bottom_arrow_pos(), down) > 3, c.down_shown) << c.what;
	}
}

TEST_F(Options, TheListsArrowsStandClearOfTheirRows)
{
	const zin::gfx::Image *down = widgets::config().down_arrow, *up = widgets::config().up_arrow;
	ASSERT_NE(down, nullptr);
	ASSERT_NE(up, nullptr);
	// Each list scrolled one row down, so that rows are hidden above and below and both arrows show.
	struct Case {
		const char *what;
		std::function<Widget_Settings_List *()> open;
	};
	const Case cases[] = {
		{"options", [&] { return show(new Settings_GUI(false))->get_list(); }},
		{"keyboard", [&] { return show(new Controls_Settings_GUI(true, 0, 2))->get_list(); }},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		if (!zin::plinth::guis.empty()) {
			zin::plinth::guis.back()->exit();
			settle();
		}
		Widget_Settings_List *list = c.open();
		ASSERT_NE(list, nullptr);
		list->set_top(1);
		list->set_selected(2);
		draw_frame();
		gl_test::shoot_window(std::string("option_arrows_") + c.what);
		const int rows = list->visible_rows(), row_h = list->get_height() / rows;
		for (const auto &[at, image] : {std::pair{list->top_arrow_pos(), up}, std::pair{list->bottom_arrow_pos(), down}}) {
			SCOPED_TRACE(image == up ? "up" : "down");
			EXPECT_GT(count(zin::plinth::white, at.x, at.y, at.x + image->size.w, at.y + image->size.h), 3) << "it shows";
			// The row boxes: the row picture's height (a pixel parts them) across the list.
			for (int k = 0; k < rows; k++) {
				const int top = list->get_y() + k * row_h, bottom = top + row_h - 1;
				const bool meets = at.x < list->get_x() + list->get_width() && list->get_x() < at.x + image->size.w &&
					at.y < bottom && top < at.y + image->size.h;
				EXPECT_FALSE(meets) << "row " << k;
			}
		}
	}
}

TEST_F(Options, APageGivesTheListBackWhereItStood)
{
	auto *list = show(new Settings_GUI(false));
	ASSERT_NE(list, nullptr);
	list->set_top_selected(2, 4); // the other settings, the list scrolled
	key(globals->key_action);
	ASSERT_NE(top<Miscellaneous_Settings_GUI>(), nullptr);
	key(globals->key_back);
	list = top<Settings_GUI>();
	ASSERT_NE(list, nullptr);
	EXPECT_EQ(list->get_list()->get_top(), 2);
	EXPECT_EQ(list->get_list()->get_selected(), 4);

	// Back from the options list: the title, its options button focused.
	key(globals->key_back);
	auto *title = top<Title_GUI>();
	ASSERT_NE(title, nullptr);
	EXPECT_EQ(title->gui->get_focus(), title->get_button(1));
}

TEST_F(Options, TheVolumesRunFromSilenceToFull)
{
	auto *audio = show(new Audio_Settings_GUI(0, 1));
	ASSERT_NE(audio, nullptr);
	for (int i = 0; i < 50; i++) {
		push(EVENT_KEY_DOWN, zin::plinth::key_d);
		push(EVENT_KEY_UP, zin::plinth::key_d);
		pass();
	}
	settle();
	EXPECT_DOUBLE_EQ(sfx_volume, 0.0);
	EXPECT_DOUBLE_EQ(zin::plinth::sfx_volume, 0.0);
	// Each slider marks its level across the bar and past its sides: the silent one at its foot,
	// the full one at its head.
	draw_frame();
	// Beside the bar, whatever is not the page's ground is the mark (its colours glow with focus).
	const auto mark_at = [](const Widget_Vertical_Slider *s, int y) {
		const gl_test::Pixel ground = pixel(s->get_x() - 10, y);
		int n = 0;
		for (int x : {s->get_x() - 3, s->get_x() - 2, s->get_x() + 5, s->get_x() + 6}) {
			const gl_test::Pixel p = pixel(x, y);
			n += p.r != ground.r || p.g != ground.g || p.b != ground.b;
		}
		return n;
	};
	const Widget_Vertical_Slider *sfx = audio->get_sfx_slider(), *music = audio->get_music_slider();
	EXPECT_EQ(mark_at(sfx, sfx->get_y() + sfx->get_height() - 1), 4) << "silence";
	EXPECT_EQ(mark_at(sfx, sfx->get_y()), 0);
	EXPECT_EQ(mark_at(music, music->get_y()), 4) << "full";
	EXPECT_EQ(mark_at(music, music->get_y() + music->get_height() - 1), 0);
	// The music slider stays at the top: the engine plays it at half.
	EXPECT_DOUBLE_EQ(music_volume, 1.0);
	EXPECT_DOUBLE_EQ(zin::plinth::music_volume, 0.5);
	key(globals->key_back);
	EXPECT_DOUBLE_EQ(written()->get_root()->find("audio>sfx_volume")->as_double(), 0.0);
	ASSERT_NE(top<Settings_GUI>(), nullptr);
	EXPECT_EQ(top<Settings_GUI>()->get_list()->get_selected(), 1);
}

TEST_F(Options_In_Game, FromThePauseMenuBackReturnsThereAndTheMenuBindingEndsThePause)
{
	ASSERT_NE(open_options(), nullptr);
	EXPECT_TRUE(exploration->is_paused());
	// A page's back returns to the options list, the list's back to the main menu.
	key(globals->key_d);
	key(globals->key_action);
	ASSERT_NE(top<Audio_Settings_GUI>(), nullptr);
	key(globals->key_back);
	ASSERT_NE(top<Settings_GUI>(), nullptr);
	key(globals->key_back);
	auto *main = top<Main_Menu_GUI>();
	ASSERT_NE(main, nullptr);
	EXPECT_EQ(main->gui->get_focus(), main->get_button(FOCUS_SETTINGS));

	// The menu binding on a page leaves the options and the pause menu at once, saving the page.
	key(globals->key_action);
	ASSERT_NE(top<Settings_GUI>(), nullptr);
	key(globals->key_d);
	key(globals->key_action);
	ASSERT_NE(top<Audio_Settings_GUI>(), nullptr);
	key(globals->key_d);
	std::filesystem::remove(file());
	key(globals->key_menu);
	EXPECT_FALSE(area_paused()) << "play goes on";
	let_menu_close();
	EXPECT_EQ(count_of<Main_Menu_GUI>(), 0);
	EXPECT_EQ(count_of<Settings_GUI>(), 0);
	EXPECT_EQ(count_of<Audio_Settings_GUI>(), 0);
	EXPECT_EQ(globals->menu_game, nullptr);
	EXPECT_DOUBLE_EQ(written()->get_root()->find("audio>sfx_volume")->as_double(), 0.98);
}

TEST_F(Options_In_Game, OneKeyForBackAndMenuClosesEverythingFromTheOptionsList)
{
	globals->key_back = globals->key_menu;
	ASSERT_NE(open_options(), nullptr);
	key(globals->key_menu);
	EXPECT_EQ(count_of<Main_Menu_GUI>(), 0) << "no pause menu is shown";
	EXPECT_FALSE(area_paused());
	let_menu_close();
	EXPECT_EQ(count_of<Settings_GUI>(), 0);
}

TEST_F(Options_In_Game, TheWalkingTakesARebindingFromTheOptionsAndAfterARestart)
{
	ASSERT_NE(open_options(), nullptr);
	key(globals->key_d);
	key(globals->key_d);
	key(globals->key_action);
	auto *page = top<Controls_Settings_GUI>();
	ASSERT_NE(page, nullptr);
	page->get_list()->set_selected(17); // "Up"
	key(globals->key_action);
	ASSERT_TRUE(page->is_getting_key());
	key('k');
	page->get_list()->set_selected(18); // "Down"
	key(globals->key_action);
	key('j');
	key(globals->key_menu);
	ASSERT_NE(top<Yes_No_GUI>(), nullptr) << "the apply question";
	key(globals->key_action);
	let_menu_close();
	ASSERT_FALSE(area_paused());

	// On the map: K turns the leader north and J south; the arrows no longer walk.
	hold('k');
	EXPECT_EQ(lead()->get_direction(), trestle::DIR_N);
	const zin::util::Point<int> standing = lead()->get_position();
	hold(SDLK_DOWN);
	EXPECT_EQ(lead()->get_direction(), trestle::DIR_N);
	EXPECT_EQ(lead()->get_position(), standing);
	hold('j');
	EXPECT_EQ(lead()->get_direction(), trestle::DIR_S);

	// The file holds them for the next start (the framework starts at the arrows too), where the
	// menus take them as well.
	globals->key_u = SDLK_UP;
	globals->key_d = SDLK_DOWN;
	Settings_Home::start_up(*globals);
	EXPECT_EQ(globals->key_u, 'k');
	EXPECT_EQ(globals->key_d, 'j');
	EXPECT_EQ(zin::plinth::key_u, 'k');
	EXPECT_EQ(zin::plinth::key_d, 'j');
	hold('k');
	EXPECT_EQ(lead()->get_direction(), trestle::DIR_N);
	Main_Menu_GUI *main = open_menu();
	ASSERT_NE(main, nullptr);
	key('j');
	EXPECT_EQ(main->gui->get_focus(), main->get_button(FOCUS_ARMOUR));
	key('k');
	EXPECT_EQ(main->gui->get_focus(), main->get_button(FOCUS_ITEMS));
}

TEST_F(Options_In_Game, TheControllerTakesTheOptionsFromThePauseMenuAndOutOfIt)
{
	button(globals->joy_menu);
	run_for(600);
	Main_Menu_GUI *main = top<Main_Menu_GUI>();
	ASSERT_NE(main, nullptr);
	for (int i = 0; i < 8 && main->gui->get_focus() != main->get_button(FOCUS_SETTINGS); i++) {
		button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
	}
	button(globals->joy_action);
	ASSERT_NE(top<Settings_GUI>(), nullptr);

	// The options cover the paused map with their night fill; the title in pale letters on top.
	const test_support::Screenshot shot = screenshot("options_over_the_pause");
	const int w = zin::plinth::screen_size.w;
	EXPECT_GT(count_near(shot, zin::plinth::palette[18], 0, 18, w, 34, 0), int(float(w * 16) * 0.95f * zin::plinth::scale * zin::plinth::scale));
	EXPECT_GT(count_near(shot, zin::plinth::palette[30], w / 2 - 40, 3, w / 2 + 40, 18, 8), 40) << "the title";

	// The controller's page from its row, and back to the list where it stood.
	for (int i = 0; i < 3; i++) {
		button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
	}
	button(globals->joy_action);
	auto *page = top<Controls_Settings_GUI>();
	ASSERT_NE(page, nullptr);
	EXPECT_FALSE(page->is_keyboard());
	button(globals->joy_back);
	ASSERT_NE(top<Settings_GUI>(), nullptr);
	EXPECT_EQ(top<Settings_GUI>()->get_list()->get_selected(), 3);

	// The menu button leaves the options and the pause.
	button(globals->joy_menu);
	EXPECT_FALSE(area_paused());
	let_menu_close();
	EXPECT_EQ(count_of<Settings_GUI>(), 0);
	EXPECT_EQ(count_of<Main_Menu_GUI>(), 0);
	EXPECT_EQ(globals->menu_game, nullptr);
}
