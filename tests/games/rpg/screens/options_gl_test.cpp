// The options screens in the running engine, played with keys and the controller through real
// passes of the main loop: bindings captured and applied, then the game's start-up run again over
// the written file, with the menus and the walking taking the rebound directions; a refused set of
// duplicates; the capture taking the back key as a binding and passing over the controller's d-pad;
// the options list given back where it stood after a page; the volumes' ends.
#include "screens_fixture.h"

#include "rpg/screens/audio_settings.h"
#include "rpg/screens/control_bindings.h"
#include "rpg/screens/controls_settings.h"
#include "rpg/screens/message_dialogs.h"
#include "rpg/screens/misc_settings.h"
#include "rpg/screens/settings_screen.h"
#include "rpg/screens/title.h"
#include "rpg/shell/settings.h"

#include "support/test_env.h"

#include "widgets/settings_list.h"
#include "widgets/text_button.h"

#include <filesystem>
#include <memory>

using namespace screens_test;
using namespace bramblet;

namespace {

constexpr int dpad_up = 11;

class Options : public Screens_Suite {
public:
	void SetUp() override
	{
		Screens_Suite::SetUp();
		if (globals == nullptr) {
			return;
		}
		start_up();
	}
	void TearDown() override
	{
		Screens_Suite::TearDown();
		free_settings();
	}

	// What the game's start does with the settings file once its global object exists; the engine
	// has just put its focus keys back at the arrows.
	void start_up()
	{
		free_settings();
		zin::plinth::key_l = SDLK_LEFT;
		zin::plinth::key_r = SDLK_RIGHT;
		zin::plinth::key_u = SDLK_UP;
		zin::plinth::key_d = SDLK_DOWN;
		load_settings();
		const Player_Settings player = player_settings_of(*globals);
		read_player_settings(player, "English", false);
		apply_direction_keys(player);
	}
	// The program ended and started again over the same settings file.
	void restart_program()
	{
		restart();
		start_up();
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
	std::unique_ptr<zin::util::JSON> written() const
	{
		return std::make_unique<zin::util::JSON>((home.path() / "Corvane" / "Bramblet" / "config.json").string(), true);
	}

	test_support::Temp_Dir home;
	test_support::Scoped_Env data_home{"XDG_DATA_HOME", home.str()};
	// The engine's focus keys belong to the whole program: every test leaves them as it found them.
	test_support::Scoped_Value<int> l{zin::plinth::key_l, zin::plinth::key_l}, r{zin::plinth::key_r, zin::plinth::key_r},
		u{zin::plinth::key_u, zin::plinth::key_u}, d{zin::plinth::key_d, zin::plinth::key_d};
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
	std::filesystem::remove(home.path() / "Corvane" / "Bramblet" / "config.json");
	key(globals->key_back);
	EXPECT_NE(top<Settings_GUI>(), nullptr);
	EXPECT_FALSE(std::filesystem::exists(home.path() / "Corvane" / "Bramblet" / "config.json"));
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
	// The music slider stays at the top: the engine plays it at half.
	EXPECT_DOUBLE_EQ(music_volume, 1.0);
	EXPECT_DOUBLE_EQ(zin::plinth::music_volume, 0.5);
	key(globals->key_back);
	EXPECT_DOUBLE_EQ(written()->get_root()->find("audio>sfx_volume")->as_double(), 0.0);
	ASSERT_NE(top<Settings_GUI>(), nullptr);
	EXPECT_EQ(top<Settings_GUI>()->get_list()->get_selected(), 1);
}
