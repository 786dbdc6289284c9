// The move practice page in the running engine, played with pushed keys on the injected clock:
// the list of the member's moves, single-move practice judging a move and what practising holds
// back, free practice recognising a move and the hidden sequence (whose index is the number of
// moves), the error sound's throttle, a move's screen shake and its cancelling, the cancel press
// the page pushes itself when the input devices change, and the overlay read back from the frame: the dimmed page, the sequence's cells
// lit by a success, the recognised name and the hint line.
//
// The machine here has a keyboard and no controller (the suite attaches none), so that the tests
// can take the keyboard away and watch the page react.
#include "games/rpg/support/shell/screens_fixture.h"

#include "rpg/screens/main_menu.h"
#include "rpg/screens/menu_screens.h"
#include "rpg/screens/practice_menu.h"
#include "rpg/screens/practice_rules.h"
#include "rpg/shell/instance.h"
#include "rpg/shell/game_queries.h"
#include "rpg/shell/settings.h"
#include "rpg/shell/text_ids.h"

#include "content/font.h"
#include "content/sprite.h"
#include "gui/input.h"
#include "rpg_framework/instance.h"
#include "rpg_framework/media_steps.h"
#include "support/gl.h"
#include "widgets/quantity_list.h"
#include "widgets/text_button.h"

#include <cstdlib>
#include <filesystem>

using namespace screens_test;
using bramblet::Combo_Event;
using bramblet::Practice_Menu_GUI;
using bramblet::COMBO_B_TOP;
using bramblet::COMBO_UP;

namespace {

class Practice : public Screens_Suite {
public:
	static void SetUpTestSuite()
	{
		Bramblet_Suite::SetUpTestSuite();
		Widget::static_start();
		bramblet::set_default_widget_colours();
	}
	static void TearDownTestSuite() { Bramblet_Suite::TearDownTestSuite(); }

	void SetUp() override
	{
		Screens_Suite::SetUp();
		game = new bramblet::Globals::Instance(nullptr);
		game->combos = {{"Fierce Kick", "Spin Kick"}};
		globals->instance = game;
		globals->menu_game = new bramblet::Menu_Game();
		bramblet::easy_combos = false; // else the main menu greys its practice button
	}
	void TearDown() override
	{
		zin::plinth::force_tablet = false;
		zin::input::internal::override_machine(std::nullopt, std::nullopt);
		Screens_Suite::TearDown();
	}

	Practice_Menu_GUI *open()
	{
		auto *page = new Practice_Menu_GUI();
		zin::plinth::guis.push_back(page);
		settle();
		return page;
	}
	// Activates list row `row` (from the top) and lets the page take it.
	void activate(Practice_Menu_GUI *page, int row)
	{
		for (int i = 0; i < row; i++) {
			key(globals->key_d);
		}
		ASSERT_EQ(page->get_list()->get_selected(), row);
		key(globals->key_action);
		ASSERT_TRUE(page->is_practicing());
	}
	// One press of a move button, held about 50 ms, then about 50 ms before the next. Passes keep
	// the loop's 60 a second: slower ones would make it skip drawing, and transitions advance as
	// they are drawn.
	void press(int button)
	{
		const int keys[] = {0, globals->key_u, globals->key_r, globals->key_d, globals->key_l, SDLK_w, SDLK_d, SDLK_s, SDLK_a};
		push(EVENT_KEY_DOWN, keys[button]);
		run_for(51);
		push(EVENT_KEY_UP, keys[button]);
		run_for(51);
	}
	void enter(const std::vector<Combo_Event> &sequence)
	{
		for (const Combo_Event &e : sequence) {
			press(e.button);
		}
	}
	std::string animation() { return game->players[0].sprite->get_animation(); }

	// How many logical pixels of the rectangle show `colour`.
	static int count_colour(zin::util::Rectangle<int> r, SDL_Color colour)
	{
		int n = 0;
		for (int y = r.y; y < r.y + r.h; y++) {
			for (int x = r.x; x < r.x + r.w; x++) {
				n += shows(pixel(x, y), colour, 3) ? 1 : 0;
			}
		}
		return n;
	}
	bramblet::Globals::Instance *game = nullptr;
};

} // namespace

TEST_F(Practice, TheListHoldsTheMovesWithTheirCostsAndFreePractice)
{
	Practice_Menu_GUI *page = open();
	EXPECT_EQ(page->get_caption(), bramblet::menu_caption(globals->translate(bramblet::text_practice)));
	EXPECT_EQ(page->get_list()->get_items(),
		(std::vector<std::string>{"Fierce Kick", "Spin Kick", globals->translate(bramblet::text_free_practice)}));
	EXPECT_FALSE(page->is_practicing());

	// A member with no moves: only free practice, which knows only the hidden sequence.
	game->combos = {{}};
	page->set_text();
	EXPECT_EQ(page->get_list()->get_items(), (std::vector<std::string>{globals->translate(bramblet::text_free_practice)}));
	activate(page, 0);
	EXPECT_EQ(page->get_sequences().size(), 1u);
	EXPECT_TRUE(page->get_move_names().empty());
	enter(bramblet::hidden_sequence());
	EXPECT_EQ(page->get_result(), 0);
}

TEST_F(Practice, PractisingOneMoveJudgesItAndHoldsTheRestBack)
{
	Practice_Menu_GUI *page = open();
	activate(page, 0);
	ASSERT_EQ(page->get_sequences().size(), 1u);
	EXPECT_EQ(page->get_move_names(), (std::vector<std::string>{"Fierce Kick"}));
	EXPECT_FALSE(globals->pause_key_enabled);
	EXPECT_TRUE(globals->back_is_cancel);
	EXPECT_FALSE(zin::plinth::convert_directions_to_focus_events);
	EXPECT_EQ(animation(), "stand_w");
	EXPECT_TRUE(bramblet::practice_in_progress());
	EXPECT_TRUE(globals->can_walk()) << "the member practising may move";

	enter(bramblet::get_combo("Fierce Kick", game->difficulty));
	EXPECT_EQ(page->get_result(), 0);
	EXPECT_EQ(animation(), "attack_fierce_kick");
	EXPECT_GT(page->get_success_until(), 0u);

	// The menu and switch bindings wait while practising; the cancel binding ends it.
	key(globals->key_menu);
	key(globals->key_switch);
	EXPECT_TRUE(page->is_practicing());
	EXPECT_EQ(top<Practice_Menu_GUI>(), page);
	key(globals->key_cancel);
	EXPECT_FALSE(page->is_practicing());
	EXPECT_TRUE(globals->pause_key_enabled);
	EXPECT_FALSE(globals->back_is_cancel);
	EXPECT_TRUE(zin::plinth::convert_directions_to_focus_events);
	EXPECT_EQ(page->get_detector(), nullptr);

	// Browsing again: the back binding returns to the main menu with practice focused.
	key(globals->key_back);
	auto *menu = top<bramblet::Main_Menu_GUI>();
	ASSERT_NE(menu, nullptr);
	EXPECT_EQ(menu->gui->get_focus(), menu->get_button(bramblet::FOCUS_PRACTICE));
	EXPECT_EQ(count_of<Practice_Menu_GUI>(), 0);

	// And its practice button opens the page again.
	key(globals->key_action);
	EXPECT_NE(top<Practice_Menu_GUI>(), nullptr);
	EXPECT_EQ(count_of<bramblet::Main_Menu_GUI>(), 0);
}

TEST_F(Practice, FreePracticeRecognisesEveryMoveAndTheHiddenSequence)
{
	Practice_Menu_GUI *page = open();
	activate(page, 2);
	ASSERT_EQ(page->get_sequences().size(), 3u);
	EXPECT_EQ(page->get_move_names(), (std::vector<std::string>{"Fierce Kick", "Spin Kick"}));

	enter(bramblet::get_combo("Spin Kick", game->difficulty));
	EXPECT_EQ(page->get_result(), 1);
	EXPECT_EQ(animation(), "attack_spin_kick");
	run_for(1500);
	EXPECT_EQ(animation(), "stand_w") << "the animation's end stands the member again";

	enter(bramblet::hidden_sequence());
	EXPECT_EQ(page->get_result(), 2) << "the hidden sequence comes after the two moves";
	EXPECT_EQ(animation(), "mouth_open");
	bool known = false;
	for (int id = 133; id <= 136; id++) {
		known = known || page->get_konami_text() == globals->translate(id);
	}
	EXPECT_TRUE(known) << page->get_konami_text();

	// A wrong press forgets the result at once.
	press(COMBO_B_TOP);
	EXPECT_EQ(page->get_result(), -1);
}

TEST_F(Practice, TheErrorSoundPlaysAtMostOnceIn500Ms)
{
	Practice_Menu_GUI *page = open();
	activate(page, 0);
	press(COMBO_UP); // Fierce Kick begins with right
	const uint32_t first = globals->last_error_sfx_time;
	EXPECT_EQ(page->get_result(), -1);
	EXPECT_GE(first, page->get_start_time());
	press(COMBO_UP);
	EXPECT_EQ(globals->last_error_sfx_time, first) << "100 ms later: no new error sound";
	run_for(500);
	press(COMBO_UP);
	EXPECT_GT(globals->last_error_sfx_time, first + 499);
}

TEST_F(Practice, LosingTheKeyboardPushesTheCancelPress)
{
	Practice_Menu_GUI *page = open();
	activate(page, 0);
	run_for(100);
	EXPECT_TRUE(page->is_practicing());
	// The keyboard goes (a tablet folded) and no controller is there: only touch is left.
	zin::plinth::force_tablet = true;
	zin::input::internal::override_machine(std::nullopt, true);
	ASSERT_FALSE(zin::input::system_has_keyboard());
	run_for(100);
	EXPECT_FALSE(page->is_practicing());
	EXPECT_TRUE(globals->pause_key_enabled);
}

TEST_F(Practice, TheOverlayDimsThePageAndLightsTheSequence)
{
	Practice_Menu_GUI *page = open();
	draw_frame();
	gl_test::shoot_window("practice_browsing");
	const gl_test::Pixel before = pixel(200, 120);

	activate(page, 0);
	// Past the first second of the hop cycle the cells stand still.
	while (trestle::Globals::get_ticks() - page->get_start_time() < 1100) {
		pass();
	}
	draw_frame();
	// The engine's black at three quarters over the page.
	const gl_test::Pixel dimmed = pixel(200, 120);
	const SDL_Color black = zin::plinth::black;
	EXPECT_NEAR(dimmed.r, int(black.r * 0.75f) + before.r / 4, 2) << before << " -> " << dimmed;
	EXPECT_NEAR(dimmed.g, int(black.g * 0.75f) + before.g / 4, 2) << before << " -> " << dimmed;
	EXPECT_NEAR(dimmed.b, int(black.b * 0.75f) + before.b / 4, 2) << before << " -> " << dimmed;

	zin::gfx::Font *bold = bramblet::bold_font();
	const zin::util::Rectangle<int> box =
		bramblet::practice_window_box(true, bold->get_height(), zin::plinth::tile_size, zin::plinth::screen_size);
	const int row_y = box.y + 11;
	const zin::util::Rectangle<int> row{box.x + 4, row_y - 4, box.w - 8, bold->get_height() + 6};
	const int lit_before = count_colour(row, zin::plinth::palette[5]);
	const int white_before = count_colour(row, zin::plinth::white);
	EXPECT_GT(white_before, 10) << "the presses wait in white";
	gl_test::shoot_window("practice_waiting");

	enter(bramblet::get_combo("Fierce Kick", game->difficulty));
	ASSERT_EQ(page->get_result(), 0);
	ASSERT_LT(trestle::Globals::get_ticks(), page->get_success_until());
	draw_frame();
	gl_test::shoot_window("practice_success");
	EXPECT_GT(count_colour(row, zin::plinth::palette[5]), lit_before + 10) << "the whole sequence lights up";
	EXPECT_LT(count_colour(row, zin::plinth::white), white_before / 2);

	// The hint line under the member's sprite: the cancel key's name, in colour 36.
	const int bottom = int(float(bold->get_height()) + 10.0f + float(zin::plinth::tile_size) * 1.5f + float(row_y));
	const zin::util::Rectangle<int> hint{0, bottom + 10, zin::plinth::screen_size.w, zin::plinth::font->get_height()};
	EXPECT_GT(count_colour(hint, zin::plinth::palette[36]), 20);
}

TEST_F(Practice, FreePracticeShowsTheRecognisedNameFadingOut)
{
	Practice_Menu_GUI *page = open();
	activate(page, 2);
	zin::gfx::Font *bold = bramblet::bold_font();
	const zin::util::Rectangle<int> box =
		bramblet::practice_window_box(false, bold->get_height(), zin::plinth::tile_size, zin::plinth::screen_size);
	const zin::util::Rectangle<int> line{box.x + 4, box.y + 6, box.w - 8, bold->get_height()};
	draw_frame();
	EXPECT_LT(count_colour(line, zin::plinth::palette[5]), 5);

	enter(bramblet::get_combo("Fierce Kick", game->difficulty));
	ASSERT_EQ(page->get_result(), 0);
	draw_frame();
	gl_test::shoot_window("practice_free");
	EXPECT_GT(count_colour(line, zin::plinth::palette[5]), 10) << "the move's name";

	// 1500 ms after the success the name is gone.
	while (trestle::Globals::get_ticks() < page->get_success_until() + 1000) {
		pass();
	}
	draw_frame();
	EXPECT_LT(count_colour(line, zin::plinth::palette[5]), 5);
}

TEST_F(Practice, AMoveShakesTheScreenAfterItsDelayUnlessPracticeEnds)
{
	for (const bool cancel : {false, true}) {
		restart();
		game->combos = {{"Kick Flip"}};
		Practice_Menu_GUI *page = open();
		activate(page, 0);
		enter(bramblet::get_combo("Kick Flip", game->difficulty));
		ASSERT_EQ(page->get_result(), 0);
		EXPECT_EQ(bramblet::steps_of_kind<trestle::Screen_Shake_Step>(globals->menu_game).size(), 1u);
		if (cancel) {
			key(globals->key_cancel);
		}
		run_for(700); // the move's shake starts 575 ms after it
		EXPECT_EQ(zin::plinth::using_screen_shake, !cancel) << (cancel ? "cancelled" : "shaking");
		run_for(700);
		EXPECT_FALSE(zin::plinth::using_screen_shake) << "the shake has ended";
	}
}
