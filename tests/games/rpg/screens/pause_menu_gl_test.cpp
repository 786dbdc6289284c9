// The pause menu opened from the map of a new game and driven by pushed keys and a virtual
// controller through the main loop: the main menu's focus, greyed buttons and quit question; each
// page opened from its button and left with the back binding (its button focused again); the menu
// binding (and one key bound to both menu and back) closing the whole menu and ending the pause;
// switching members; the menu mode's life; and the main menu's picture read back pixel by pixel.
#include "pause_menu_fixture.h"

#include "rpg/screens/armour_menu.h"
#include "rpg/screens/items_menu.h"
#include "rpg/screens/menu_window.h"
#include "rpg/screens/message_dialogs.h"
#include "rpg/screens/save_slot_screen.h"
#include "rpg/screens/settings_screen.h"
#include "rpg/screens/stats_menu.h"

#include "content/font.h"
#include "gfx/image.h"
#include "rpg_framework/media_steps.h"
#include "rpg/shell/game_queries.h"
#include "rpg/shell/milestones.h"
#include "rpg/shell/text_ids.h"

using namespace pause_menu_test;
using bramblet::Armour_Menu_GUI;
using bramblet::Items_Menu_GUI;
using bramblet::Main_Menu_GUI;
using bramblet::Menu_GUI;
using bramblet::Stats_Menu_GUI;

namespace {

class Pause_Menu : public Pause_Suite {
public:
	// How the player drives the menu in one test: by keys or by the controller.
	enum Device { KEYS, PAD };
	void down(Device d) { d == KEYS ? key(globals->key_d) : button(SDL_CONTROLLER_BUTTON_DPAD_DOWN); }
	void action(Device d) { d == KEYS ? key(globals->key_action) : button(globals->joy_action); }
	void back(Device d) { d == KEYS ? key(globals->key_back) : button(globals->joy_back); }
	void menu(Device d) { d == KEYS ? key(globals->key_menu) : button(globals->joy_menu); }
	void next_member(Device d) { d == KEYS ? key(globals->key_switch) : button(globals->joy_switch); }

	// Whether the pause has ended and nothing of the menu is left once its screens have faded.
	void expect_menu_gone()
	{
		EXPECT_FALSE(area_paused()) << "play goes on";
		let_menu_close();
		EXPECT_EQ(globals->menu_game, nullptr);
		EXPECT_EQ(count_of<Menu_GUI>(), 0);
		EXPECT_FALSE(exploration->has_pause_ended()) << "the pause's fade-out is over";
	}
};

} // namespace

TEST_F(Pause_Menu, TheMenuKeyOnTheMapOpensTheMainMenuOverThePausedArea)
{
	Main_Menu_GUI *main = open_menu();
	ASSERT_NE(main, nullptr);
	EXPECT_NE(globals->menu_game, nullptr);
	EXPECT_TRUE(exploration->is_paused());
	EXPECT_EQ(focus(), main->get_button(bramblet::FOCUS_ITEMS));
	EXPECT_EQ(main->get_caption(), "|16[|08" + globals->translate(bramblet::text_menu) + "|16]");
	EXPECT_EQ(main->get_button(bramblet::FOCUS_MAP), nullptr) << "no button opens the mini-map";
}

TEST_F(Pause_Menu, TheMenuAndBackBindingsCloseTheMainMenuAndPlayGoesOn)
{
	for (Device d : {KEYS, PAD}) {
		for (bool by_menu : {true, false}) {
			SCOPED_TRACE(std::string(d == KEYS ? "keys, " : "pad, ") + (by_menu ? "menu" : "back"));
			ASSERT_NE(open_menu(), nullptr);
			if (by_menu) {
				menu(d);
			}
			else {
				back(d);
			}
			expect_menu_gone();
		}
	}
}

TEST_F(Pause_Menu, EachPageOpensFromItsButtonAndBackReturnsWithThatButtonFocused)
{
	struct Page {
		int focus;
		std::function<bool()> shown;
	};
	const Page pages[] = {{bramblet::FOCUS_ITEMS, [] { return top<Items_Menu_GUI>() != nullptr; }},
		{bramblet::FOCUS_ARMOUR, [] { return top<Armour_Menu_GUI>() != nullptr; }},
		{bramblet::FOCUS_STATS, [] { return top<Stats_Menu_GUI>() != nullptr; }},
		{bramblet::FOCUS_SAVE, [] { return top<bramblet::Save_Slot_GUI>() != nullptr; }}};
	game->set_milestone_complete(bramblet::milestone_items_help, true);
	for (Device d : {KEYS, PAD}) {
		ASSERT_NE(open_menu(), nullptr);
		for (const Page &page : pages) {
			SCOPED_TRACE(std::string(d == KEYS ? "keys, button " : "pad, button ") + std::to_string(page.focus));
			auto *main = top<Main_Menu_GUI>();
			ASSERT_NE(main, nullptr);
			ASSERT_EQ(focus(), main->get_button(bramblet::FOCUS_ITEMS));
			// Down past the buttons above it (practice, options and save are all enabled here).
			const int downs = page.focus == bramblet::FOCUS_SAVE ? 5 : page.focus;
			for (int i = 0; i < downs; i++) {
				down(d);
			}
			ASSERT_EQ(focus(), main->get_button(page.focus));
			action(d);
			EXPECT_TRUE(page.shown());
			EXPECT_EQ(count_of<Main_Menu_GUI>(), 0) << "the main menu made way";
			EXPECT_TRUE(exploration->is_paused());
			back(d);
			auto *again = top<Main_Menu_GUI>();
			ASSERT_NE(again, nullptr);
			EXPECT_EQ(focus(), again->get_button(page.focus));
			// Up to the first button again, wrapping from the top when it is shorter.
			if (page.focus != bramblet::FOCUS_ITEMS) {
				while (focus() != again->get_button(bramblet::FOCUS_ITEMS)) {
					d == KEYS ? key(globals->key_u) : button(SDL_CONTROLLER_BUTTON_DPAD_UP);
				}
			}
		}
		menu(d);
		expect_menu_gone();
	}
}

TEST_F(Pause_Menu, TheMenuBindingOnAPageClosesEverythingAndEndsFloatingNumbers)
{
	give(trestle::OBJECT_ITEM, 1, 3);
	game->players[0].base.hp = 10;
	game->set_milestone_complete(bramblet::milestone_items_help, true);
	for (Device d : {KEYS, PAD}) {
		SCOPED_TRACE(d == KEYS ? "keys" : "pad");
		open_menu();
		action(d); // items
		ASSERT_NE(top<Items_Menu_GUI>(), nullptr);
		action(d); // an apple
		// A press lasts one pass of this harness; the number rises for a second.
		const auto numbers = bramblet::steps_of_kind<trestle::Special_Number_Step>(globals->menu_game);
		ASSERT_EQ(numbers.size(), 1u);
		menu(d);
		EXPECT_EQ(count_of<Main_Menu_GUI>(), 0) << "no main menu comes back";
		EXPECT_TRUE(bramblet::steps_of_kind<trestle::Special_Number_Step>(globals->menu_game).empty());
		expect_menu_gone();
	}
}

TEST_F(Pause_Menu, OneKeyBoundToMenuAndBackClosesTheWholeMenuFromAnyScreen)
{
	globals->key_back = globals->key_menu;
	game->set_milestone_complete(bramblet::milestone_items_help, true);
	for (int downs : {-1, 0, 1, 2}) {
		SCOPED_TRACE(downs);
		open_menu();
		for (int i = 0; i < downs; i++) {
			key(globals->key_d);
		}
		if (downs >= 0) {
			key(globals->key_action);
			ASSERT_EQ(count_of<Main_Menu_GUI>(), 0);
		}
		key(globals->key_menu);
		EXPECT_EQ(count_of<Main_Menu_GUI>(), 0) << "the page does not go back to the main menu";
		expect_menu_gone();
	}
}

TEST_F(Pause_Menu, EventsWhileAMenuScreenTransitionsAreDropped)
{
	push(EVENT_KEY_DOWN, globals->key_menu);
	push(EVENT_KEY_UP, globals->key_menu);
	pass();
	pass();
	ASSERT_NE(top<Main_Menu_GUI>(), nullptr);
	ASSERT_TRUE(top<Main_Menu_GUI>()->is_transitioning_in());
	// The main menu is pushed and still appearing: neither the menu nor the back key is taken.
	for (int code : {globals->key_menu, globals->key_back}) {
		push(EVENT_KEY_DOWN, code);
		push(EVENT_KEY_UP, code);
		pass();
	}
	settle();
	EXPECT_NE(top<Main_Menu_GUI>(), nullptr);
	EXPECT_TRUE(exploration->is_paused());
}

TEST_F(Pause_Menu, PracticeIsGreyedWithEasyCombosAndTheFocusPassesOverIt)
{
	bramblet::easy_combos = true;
	Main_Menu_GUI *main = open_menu();
	ASSERT_NE(main, nullptr);
	Widget_Text_Button *practice = main->get_button(bramblet::FOCUS_PRACTICE);
	EXPECT_FALSE(practice->is_enabled());
	for (int i = 0; i < 3; i++) {
		key(globals->key_d);
	}
	EXPECT_EQ(focus(), main->get_button(bramblet::FOCUS_SETTINGS));
	key(globals->key_u);
	EXPECT_EQ(focus(), main->get_button(bramblet::FOCUS_STATS));

	bramblet::easy_combos = false;
	Main_Menu_GUI fresh(bramblet::FOCUS_PRACTICE);
	EXPECT_TRUE(fresh.get_button(bramblet::FOCUS_PRACTICE)->is_enabled());
	EXPECT_EQ(fresh.gui->get_focus(), fresh.get_button(bramblet::FOCUS_PRACTICE));
}

TEST_F(Pause_Menu, SavingIsGreyedWhileAPartyOfSeveralIsSplitUp)
{
	struct Case {
		std::vector<std::string> joined;
		bool following, enabled;
	};
	const Case cases[] = {{{}, false, true}, {{}, true, true}, {{"Tom"}, false, false}, {{"Tom", "Tik"}, false, false},
		{{"Tom", "Tik"}, true, true}};
	for (const Case &c : cases) {
		SCOPED_TRACE(std::to_string(c.joined.size() + 1) + (c.following ? " following" : " split"));
		party_of(c.joined);
		game->party_following_player = c.following;
		Main_Menu_GUI main(bramblet::FOCUS_SAVE);
		EXPECT_EQ(main.get_button(bramblet::FOCUS_SAVE)->is_enabled(), c.enabled);
		EXPECT_EQ(main.gui->get_focus() == main.get_button(bramblet::FOCUS_SAVE), c.enabled)
			<< "a greyed button is not focused";
	}
}

TEST_F(Pause_Menu, TheFocusIndexPicksTheButtonAndTheMapsOrAnyOtherLeavesTheFirst)
{
	for (int index = -1; index <= 8; index++) {
		SCOPED_TRACE(index);
		Main_Menu_GUI main(index);
		Widget_Text_Button *want = main.get_button(index);
		if (want == nullptr) {
			want = main.get_button(bramblet::FOCUS_ITEMS);
		}
		EXPECT_EQ(main.gui->get_focus(), want);
	}
}

TEST_F(Pause_Menu, QuitAsksAndNoLeavesTheMenuAndThePauseAsTheyWere)
{
	Main_Menu_GUI *main = open_menu();
	ASSERT_NE(main, nullptr);
	key(globals->key_u); // wraps to quit
	ASSERT_EQ(focus(), main->get_button(bramblet::FOCUS_QUIT));
	key(globals->key_action);
	auto *question = top<bramblet::Yes_No_GUI>();
	ASSERT_NE(question, nullptr);
	EXPECT_TRUE(trestle::Globals::is_mini_paused());
	key(globals->key_action); // "no" is chosen first
	EXPECT_FALSE(trestle::Globals::is_mini_paused());
	EXPECT_EQ(top<Main_Menu_GUI>(), main);
	EXPECT_TRUE(exploration->is_paused());
	EXPECT_NE(globals->menu_game, nullptr);
}

TEST_F(Pause_Menu, TheOptionsButtonOpensTheOptionsAndBackReturnsToIt)
{
	Main_Menu_GUI *main = open_menu();
	for (int i = 0; i < 4; i++) {
		key(globals->key_d);
	}
	ASSERT_EQ(focus(), main->get_button(bramblet::FOCUS_SETTINGS));
	key(globals->key_action);
	EXPECT_NE(top<bramblet::Settings_GUI>(), nullptr);
	EXPECT_EQ(count_of<Main_Menu_GUI>(), 0) << "the main menu made way";
	EXPECT_TRUE(exploration->is_paused());
	key(globals->key_back);
	main = top<Main_Menu_GUI>();
	ASSERT_NE(main, nullptr);
	EXPECT_EQ(focus(), main->get_button(bramblet::FOCUS_SETTINGS));
	EXPECT_EQ(count_of<bramblet::Settings_GUI>(), 0);
}

TEST_F(Pause_Menu, TheSwitchBindingCyclesThroughThePartyOnEveryMemberPage)
{
	game->set_milestone_complete(bramblet::milestone_items_help, true);
	for (Device d : {KEYS, PAD}) {
		SCOPED_TRACE(d == KEYS ? "keys" : "pad");
		party_of({"Tom", "Tik"});
		open_menu();
		key(globals->key_d);
		key(globals->key_d);
		action(d);
		auto *stats = top<Stats_Menu_GUI>();
		ASSERT_NE(stats, nullptr);
		std::vector<int> seen{stats->get_player_index()};
		for (int i = 0; i < 3; i++) {
			next_member(d);
			seen.push_back(stats->get_player_index());
		}
		EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0}));

		// Alone, the binding changes nothing.
		party_of({});
		next_member(d);
		EXPECT_EQ(stats->get_player_index(), 0);
		menu(d);
		expect_menu_gone();
	}
}

TEST_F(Pause_Menu, AClickOnTheHintShowsTheNextMember)
{
	party_of({"Tom"});
	open_menu();
	key(globals->key_d);
	key(globals->key_d);
	key(globals->key_action);
	auto *stats = top<Stats_Menu_GUI>();
	ASSERT_NE(stats, nullptr);
	zin::gfx::Font *bold = bramblet::bold_font();
	// The hint's box: the bold font's height from 10 pixels and half that height above the bottom.
	const int f = bold->get_height();
	const int hint_y = zin::plinth::screen_size.h - f / 2 - 10;
	click({16, hint_y});
	EXPECT_EQ(stats->get_player_index(), 1);
	click({16, hint_y + f - 1});
	EXPECT_EQ(stats->get_player_index(), 0) << "its last row";
	click({16, hint_y - 1}); // just above it
	EXPECT_EQ(stats->get_player_index(), 0);
	click({16, hint_y + f}); // just below it
	EXPECT_EQ(stats->get_player_index(), 0);
}

TEST_F(Pause_Menu, TheModeStaysUnderAnotherScreenWhileTheAreaIsPausedAndGoesAfter)
{
	open_menu();
	for (int i = 0; i < 5; i++) {
		key(globals->key_d);
	}
	key(globals->key_action); // save
	ASSERT_NE(top<bramblet::Save_Slot_GUI>(), nullptr);
	EXPECT_EQ(count_of<Menu_GUI>(), 0);
	run_for(1000);
	EXPECT_NE(globals->menu_game, nullptr) << "the area is still paused";
	key(globals->key_menu); // the framed screen closes the menu
	expect_menu_gone();
}

TEST_F(Pause_Menu, TheMainMenuShowsThePartyButtonsAndGoldInItsWindows)
{
	party_of({"Tom", "Tik"});
	game->players[1].base.hp = 7;
	game->add_gold(1234);
	Main_Menu_GUI *main = open_menu();
	ASSERT_NE(main, nullptr);
	const test_support::Screenshot shot = screenshot("pause_menu_main");
	const SDL_Color black = zin::plinth::black;
	const int w = zin::plinth::screen_size.w, h = zin::plinth::screen_size.h;
	const int c = main->column_width();

	// Black round the windows; the windows' navy inside, with the band's royal squares along the
	// top of each window and none in the lower part of the party window.
	EXPECT_EQ(at(shot, 3, 3), rgb(black));
	EXPECT_EQ(at(shot, w - 3, h - 3), rgb(black));
	EXPECT_EQ(at(shot, 5, 60), rgb(black));
	EXPECT_GT(count_near(shot, zin::plinth::palette[25], 12, 10, w - c - 12, 20, 4), 200);
	EXPECT_EQ(count_near(shot, zin::plinth::palette[25], 100, 60, w - c - 12, h - 10, 4), 0);
	EXPECT_GT(count_near(shot, zin::plinth::palette[24], 100, 60, w - c - 12, h - 10, 4), 1000);

	// Three rows of portraits, names and points 35 pixels apart.
	for (int i = 0; i < 3; i++) {
		const int y = 18 + 35 * i;
		SCOPED_TRACE(y);
		EXPECT_GT(count_near(shot, zin::plinth::white, 15, y - 5, 60, y + 3, 30), 40) << "the name";
		EXPECT_GT(count_near(shot, zin::plinth::palette[34], 40, y + 6, 100, y + 6 + 16, 30), 40) << "hp and mp";
	}
	// The captions of the seven buttons down the right-hand column, and the gold beside the coin.
	for (Lattice_Widget *b : main->get_column()->get_children()) {
		EXPECT_GT(count_near(shot, zin::plinth::palette[34], b->get_x(), b->get_y(), b->get_x() + b->get_width(),
					  b->get_y() + b->get_height(), 60) +
				count_near(shot, zin::plinth::white, b->get_x(), b->get_y(), b->get_x() + b->get_width(),
					b->get_y() + b->get_height(), 60),
			8);
	}
	EXPECT_GT(count_near(shot, zin::plinth::palette[8], w - c - 5, h - 20, w - c + 2, h - 12, 20), 4) << "the coin";
	EXPECT_GT(count_near(shot, zin::plinth::palette[34], w - c + 4, h - 20, w - 12, h - 9, 30), 20) << "the gold";
	// The caption's letters, gold in indigo brackets, centred at the top.
	EXPECT_GT(count_near(shot, zin::plinth::palette[8], w / 2 - 20, 2, w / 2 + 20, 12, 30), 20);
	EXPECT_GT(count_near(shot, zin::plinth::palette[0x16], w / 2 - 30, 2, w / 2 + 30, 12, 30), 4);
}

TEST_F(Pause_Menu, TheSelectionCursorStandsInsideTheButtonsWindow)
{
	Main_Menu_GUI *main = open_menu();
	ASSERT_NE(main, nullptr);
	const int w = zin::plinth::screen_size.w;
	const int c = main->column_width();
	for (int focus : {bramblet::FOCUS_ITEMS, bramblet::FOCUS_SETTINGS}) {
		SCOPED_TRACE(focus);
		main->gui->set_focus(main->get_button(focus));
		const test_support::Screenshot shot = screenshot("pause_menu_cursor_" + std::to_string(focus));
		Widget_Text_Button *focused = main->get_button(focus);
		Widget_Text_Button *other = main->get_button(focus == bramblet::FOCUS_ITEMS ? bramblet::FOCUS_STATS : bramblet::FOCUS_ITEMS);
		const int y = focused->get_y() + focused->get_height() / 2, other_y = other->get_y() + other->get_height() / 2;
		// The cursor's left edge stands clear of the buttons' window's edge (three pixels wide).
		EXPECT_GE(focused->get_x() - Widget::cursor_size().w - 1, w - c - 10 + 4);
		// Across the party window's right edge and the gap, the focused button's row looks as
		// another button's row does.
		for (int x = w - c - 12; x < w - c - 9; x++) {
			EXPECT_EQ(at(shot, x, y), at(shot, x, other_y)) << "x " << x;
		}
		// And the cursor is drawn, between the window's edge and the button.
		EXPECT_GT(count_near(shot, zin::plinth::white, w - c - 4, y - 4, focused->get_x(), y + 4, 60) +
				count_near(shot, zin::plinth::palette[34], w - c - 4, y - 4, focused->get_x(), y + 4, 60),
			3);
	}
}

TEST_F(Pause_Menu, TheWindowsBandIsTheSameEveryFrameAndItsLargestSquaresShowTheTopColour)
{
	auto *main = open_menu();
	ASSERT_NE(main, nullptr);
	const int w = zin::plinth::screen_size.w - main->column_width() - 20, h = zin::plinth::screen_size.h - 16;
	// The party window is drawn alike in frames some time apart. The focused button pulses and
	// its cursor (narrower than 10 pixels, left of the button) reaches over the window's right
	// edge; the caption overlaps the window's top edge: both are left out.
	const int cursor_x = main->get_button(bramblet::FOCUS_ITEMS)->get_x() - 10;
	const auto compared = [&](int x, int y) { return x < cursor_x && (y >= 14 || std::abs(x - zin::plinth::screen_size.w / 2) > 40); };
	const test_support::Screenshot first = screenshot("pause_menu_band_a");
	run_for(300);
	const test_support::Screenshot second = screenshot("pause_menu_band_b");
	int differing = 0, same = 0;
	for (int y = 8; y < 8 + h; y++) {
		for (int x = 10; x < 10 + w; x++) {
			if (compared(x, y)) {
				differing += at(first, x, y) != at(second, x, y);
				same++;
			}
		}
	}
	EXPECT_EQ(differing, 0);
	EXPECT_GT(same, w * h * 9 / 10);

	// The party window's band: every square of the top row lies in the top colour where the clip
	// lets it show (right of the party's texts).
	std::vector<bramblet::Menu_Square> squares;
	const bramblet::Globals *g = bramblet::game_globals();
	bramblet::menu_window_band(10, 8, w, h, zin::plinth::screen_size.h, g->random_table, g->random_table_max,
		zin::plinth::palette[25], zin::plinth::palette[24], squares);
	int checked = 0;
	for (const bramblet::Menu_Square &s : squares) {
		const int cx = s.x + s.side / 2, cy = s.y + s.side / 2;
		const bool inside = cx > 12 && cx < 10 + w - 2 && cy > 10 && cy < 8 + h - 2;
		if (s.side == 8 && inside && cx > 100 && compared(cx, cy)) {
			EXPECT_EQ(at(first, cx, cy), rgb(zin::plinth::palette[25])) << cx << "," << cy;
			checked++;
		}
	}
	EXPECT_GT(checked, 10);
}
