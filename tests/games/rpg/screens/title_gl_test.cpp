// The title screen in the running engine: its music (the game-over and credits music stopped),
// its appearing at once and how it leaves (quitting at once, starting by sliding out), the focus
// wrapping round its button column from the keyboard and the controller, and the right click,
// which is the back gesture everywhere but on the title.
#include "games/rpg/support/shell/screens_fixture.h"

#include "rpg/screens/save_slot_screen.h"
#include "rpg/screens/title.h"
#include "rpg/shell/globals.h"

#include "audio/mml.h"
#include "content/font.h"
#include "widgets/text_button.h"

using namespace screens_test;
using bramblet::Save_Slot_GUI;
using bramblet::Title_GUI;

namespace {

class Title : public Screens_Suite {
public:
	Title_GUI *show_title()
	{
		globals->add_title_gui();
		pass();
		return top<Title_GUI>();
	}
	// The button with the focus: 0 start, 1 options, 2 quit; -1 none.
	static int focused(Title_GUI *title)
	{
		for (int i = 0; i < 3; i++) {
			if (title->gui->get_focus() == title->get_button(i)) {
				return i;
			}
		}
		return -1;
	}
};

} // namespace

TEST_F(Title, ItPlaysTheTitleMusicAndStopsTheOthers)
{
	globals->gameover_music->play(false);
	globals->credits_music->play(false);
	show_title();
	ASSERT_NE(zin::plinth::music, nullptr);
	EXPECT_EQ(zin::plinth::music->get_name(), "music/title.mml");
	EXPECT_FALSE(globals->gameover_music->is_playing());
	EXPECT_FALSE(globals->credits_music->is_playing());
}

TEST_F(Title, ItAppearsAtOnceAndQuittingClosesItAtOnce)
{
	Title_GUI *title = show_title();
	ASSERT_NE(title, nullptr);
	EXPECT_FALSE(title->is_transitioning_in()) << "no opening transition";
	EXPECT_FALSE(globals->quit_requested);
	push(EVENT_KEY_DOWN, globals->key_back);
	EXPECT_FALSE(pass()) << "the main loop ends";
	EXPECT_TRUE(globals->quit_requested);
	EXPECT_TRUE(zin::plinth::guis.empty()) << "gone in the same pass: no closing transition";

	// The quit button the same way.
	restart();
	title = show_title();
	key(globals->key_u);
	EXPECT_EQ(focused(title), 2);
	push(EVENT_KEY_DOWN, globals->key_action);
	push(EVENT_KEY_UP, globals->key_action);
	EXPECT_TRUE(pass()) << "the press completes in this pass's tick";
	EXPECT_TRUE(globals->quit_requested);
	EXPECT_FALSE(pass()) << "and the title is gone at the next one";
}

TEST_F(Title, StartSlidesItOutUnderTheSaveSlots)
{
	Title_GUI *title = show_title();
	settle();
	push(EVENT_KEY_DOWN, globals->key_action);
	push(EVENT_KEY_UP, globals->key_action);
	pass();
	pass();
	auto *slots = top<Save_Slot_GUI>();
	ASSERT_NE(slots, nullptr);
	EXPECT_TRUE(slots->is_loading());
	EXPECT_EQ(zin::plinth::guis.front(), title);
	EXPECT_TRUE(title->is_transitioning_out()) << "sliding out";
	run_for(300);
	EXPECT_EQ(count_of<Title_GUI>(), 1) << "still sliding";
	settle();
	EXPECT_EQ(count_of<Title_GUI>(), 0);

	// Back on the slots brings a new title, shown at once although a screen just slid out.
	key(globals->key_back);
	run_for(34);
	title = top<Title_GUI>();
	ASSERT_NE(title, nullptr);
	EXPECT_FALSE(title->is_transitioning_in());
	EXPECT_EQ(globals->save_slot, -1);
}

TEST_F(Title, TheFocusWrapsRoundTheColumnFromKeysAndController)
{
	Title_GUI *title = show_title();
	settle();
	EXPECT_EQ(focused(title), 0);
	EXPECT_TRUE(title->get_button(1)->is_enabled()) << "the options";
	key(globals->key_u);
	EXPECT_EQ(focused(title), 2) << "up from the first button selects the last";
	key(globals->key_d);
	EXPECT_EQ(focused(title), 0) << "down from the last selects the first";
	key(globals->key_d);
	EXPECT_EQ(focused(title), 1);
	button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
	EXPECT_EQ(focused(title), 2);
	button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
	EXPECT_EQ(focused(title), 0);
	button(SDL_CONTROLLER_BUTTON_DPAD_UP);
	EXPECT_EQ(focused(title), 2);
	button(globals->joy_action);
	EXPECT_TRUE(globals->quit_requested);
}

TEST_F(Title, ARightClickIsTheBackGestureButNotOnTheTitle)
{
	show_title();
	settle();
	EXPECT_TRUE(globals->title_gui_is_top());
	trestle_test::push_mouse_button(SDL_BUTTON_RIGHT);
	settle();
	EXPECT_FALSE(globals->quit_requested) << "a right click on the title does not quit the game";
	ASSERT_NE(top<Title_GUI>(), nullptr);

	key(globals->key_action);
	ASSERT_NE(top<Save_Slot_GUI>(), nullptr);
	EXPECT_FALSE(globals->title_gui_is_top());
	trestle_test::push_mouse_button(SDL_BUTTON_RIGHT);
	settle();
	settle();
	EXPECT_NE(top<Title_GUI>(), nullptr) << "the right click went back from the slots";
	EXPECT_EQ(count_of<Save_Slot_GUI>(), 0);
}

TEST_F(Title, AMouseClickPressesAButton)
{
	Title_GUI *title = show_title();
	settle();
	click(middle_of(title->get_button(0)));
	EXPECT_NE(top<Save_Slot_GUI>(), nullptr);
}

TEST_F(Title, TheBoldFontsCapitalSIsNeitherADollarNorAThree)
{
	// Each glyph drawn alone in white on black, read back as the set of its lit pixels.
	zin::gfx::Font *bold = bramblet::bold_font();
	ASSERT_NE(bold, nullptr);
	const auto lit = [&](const std::string &glyph) {
		zin::gfx::clear_buffers();
		bold->draw(zin::plinth::white, glyph, {10.0f, 10.0f}, true, false, true, false);
		std::vector<bool> on;
		for (int y = 8; y < 10 + bold->get_height() + 2; y++) {
			for (int x = 8; x < 20; x++) {
				const gl_test::Pixel p = pixel(x, y);
				on.push_back(p.r + p.g + p.b > 300);
			}
		}
		return on;
	};
	const std::vector<bool> s = lit("S");
	for (const char *other : {"$", "3", "5"}) {
		const std::vector<bool> o = lit(other);
		int differ = 0;
		for (size_t i = 0; i < s.size(); i++) {
			differ += s[i] != o[i];
		}
		EXPECT_GE(differ, 4) << "S against " << other;
	}
}
