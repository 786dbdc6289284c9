// The party's turn entry in a running battle of two puddles against Pleasant and Tom: the turn menu
// and what each of its rows leads to (move entry, the easy move list, the item list, the
// statistics popup), cancels that bring the menu back on the row left, items reserved for turns
// not yet run, the items that need no aim, Defend refused while a turn is on its way, target
// selection by keys, mouse and tick boxes, and the routing of input events as a table of cases.
// Also what must hold when the battle changes under the entry: a target that dies, a member that
// falls while aiming, a row of the item list that empties, magic drained while aiming, the pause
// key given back whichever way the entry ends, and the lists' width on a resized screen.
#include "games/rpg/support/fight/battle_fixture.h"

#include "rpg/battle/battle_numbers.h"
#include "rpg/fight/battle_drawing.h"
#include "rpg/screens/battle_popups.h"
#include "rpg/shell/milestones.h"
#include "rpg/shell/text_ids.h"

#include "content/font.h"
#include "content/notification.h"
#include "core/plinth_state.h"
#include "gfx/image.h"
#include "rpg_framework/main_loop.h"
#include "rpg_framework/object.h"
#include "support/gl.h"

#include <gtest/gtest.h>

using namespace battle_test;

namespace {

constexpr int punch_key = SDLK_a;

class Turn_Entry : public Battle_Suite {
protected:
	// A battle past its intro with Pleasant's turn menu up.
	Two_Puddles *at_menu(std::optional<bool> sneak = false)
	{
		Two_Puddles *fight = begin(sneak);
		past_intro();
		EXPECT_TRUE(run_until([&] { return turn_menu() != nullptr; }, 2000)) << "the turn menu opens";
		return fight;
	}
	void add_items(int id, int count)
	{
		game()->inventory.add(globals->object_interface->make_object(trestle::OBJECT_ITEM, id, count));
	}
	trestle::Object *slot_of(int id)
	{
		for (trestle::Object &o : game()->inventory.get_all()) {
			if (o.type == trestle::OBJECT_ITEM && o.id == id) {
				return &o;
			}
		}
		return nullptr;
	}
	void empty_inventory()
	{
		for (trestle::Object &o : game()->inventory.get_all()) {
			o = trestle::Object();
		}
	}
	// The screen once the list has slid in and the tips' bob is at rest, kept as `shot` when named.
	std::vector<gl_test::Pixel> settled_frame(const std::string &shot)
	{
		run_for(400);
		trestle_test::Fake_Clock::now += 1000 - trestle_test::Fake_Clock::now % 1000 + 600;
		trestle::internal::compose_frame();
		if (!shot.empty()) {
			gl_test::shoot_window(shot);
		}
		std::vector<gl_test::Pixel> frame;
		for (int y = 0; y < 135; y++) {
			for (int x = 0; x < 240; x++) {
				frame.push_back(pixel(x, y));
			}
		}
		return frame;
	}
	// The rightmost column in which two frames differ, -1 where none does.
	static int rightmost_difference(const std::vector<gl_test::Pixel> &a, const std::vector<gl_test::Pixel> &b)
	{
		int rightmost = -1;
		for (size_t i = 0; i < a.size() && i < b.size(); i++) {
			if (!(a[i] == b[i])) {
				rightmost = std::max(rightmost, int(i % 240));
			}
		}
		return rightmost;
	}
	// The item turn of `actor` queued or running, else null.
	trestle::Battle_Game::Turn *item_turn_of(Two_Puddles *fight, trestle::Battle_Entity *actor)
	{
		for (auto *list : {&fight->queued(), &fight->running()}) {
			for (trestle::Battle_Game::Turn *turn : *list) {
				if (turn->actor == actor && turn->type == trestle::Battle_Game::TURN_ITEM) {
					return turn;
				}
			}
		}
		return nullptr;
	}
	// A press (mouse or touch) at the centre of a fighter's opaque pixels, as the engine hands it
	// to the battle.
	static Lattice_Event press_on(trestle::Battle_Entity *fighter, bool sneak = false)
	{
		zin::gfx::Image *image = fighter->get_sprite()->get_current_image();
		zin::util::Point<int> tl, br;
		image->get_bounds(tl, br);
		float x = 0, y = 0;
		int w = image->size.w;
		if (auto *enemy = dynamic_cast<trestle::Battle_Enemy *>(fighter)) {
			x = float(enemy->get_position().x);
			y = float(enemy->get_position().y);
		}
		else {
			const zin::util::Point<float> at = dynamic_cast<trestle::Battle_Player *>(fighter)->get_draw_pos();
			x = float(int(at.x));
			y = float(int(at.y));
		}
		float px = x + float(tl.x + br.x) / 2;
		if (sneak) {
			px = float(zin::plinth::screen_size.w) - px;
			(void)w;
		}
		Lattice_Event e;
		e.type = EVENT_MOUSE_DOWN;
		e.mouse.x = px;
		e.mouse.y = y + float(tl.y + br.y) / 2;
		return e;
	}
	static Lattice_Event key(int code)
	{
		Lattice_Event e;
		e.type = EVENT_KEY_DOWN;
		e.keyboard.code = code;
		return e;
	}
	static Lattice_Event focus(int direction)
	{
		Lattice_Event e;
		e.type = EVENT_FOCUS;
		e.focus.direction = direction;
		return e;
	}
	// The easy move list with `moves` for Pleasant, and plenty of magic.
	void easy_moves(std::vector<std::string> moves)
	{
		bramblet::easy_combos = true;
		game()->combos[0] = std::move(moves);
		game()->players[0].base.fixed.max_mp = 500;
		game()->players[0].base.mp = 500;
	}
	// One apple in the inventory, chosen from the items of Pleasant's turn menu: its target is
	// being chosen. Null when any step fails.
	Two_Puddles *aiming_an_apple()
	{
		empty_inventory();
		add_items(1, 1);
		Two_Puddles *fight = at_menu();
		if (!choose_from_menu(1) || !run_until([&] { return fight->get_item_gui() != nullptr; }, 300)) {
			return nullptr;
		}
		pick_row(fight->get_item_gui(), 0);
		return run_until([&] { return fight->is_selecting_target(); }, 300) ? fight : nullptr;
	}
	// Picks row `row` of the easy move list once it is up.
	void pick_easy(int row)
	{
		ASSERT_TRUE(choose_from_menu(0));
		ASSERT_TRUE(run_until([&] { return battle()->get_easy_gui() != nullptr; }, 300)) << "the easy move list opens";
		pick_row(battle()->get_easy_gui(), row);
	}
};

} // namespace

TEST(Turn_Names, AMovesTurnIsNamedByItsNameLowerCaseWithTheFirstApostropheDropped)
{
	const struct {
		const char *move;
		const char *turn;
	} cases[] = {
		{"Punch", "attack_punch"},
		{"Fierce Punch", "attack_fierce_punch"},
		{"Limbs a Flailin'", "attack_limbs_a_flailin"},
		{"Timberrr", "attack_timberrr"},
		{"Rock 'n' Roll", "attack_rock_n'_roll"},
	};
	for (const auto &c : cases) {
		EXPECT_EQ(bramblet::move_turn_name(c.move), c.turn) << c.move;
	}
}

TEST_F(Turn_Entry, TheMenuLeadsToMovesItemsAndStatsAndEachCancelBringsItBackOnItsRow)
{
	add_items(1, 2);
	Two_Puddles *fight = at_menu();
	auto *menu = turn_menu();
	ASSERT_NE(menu, nullptr);
	EXPECT_EQ(menu->get_list()->get_items(),
		(std::vector<std::string>{globals->translate(bramblet::text_battle_moves), globals->translate(bramblet::text_battle_items), globals->translate(bramblet::text_battle_stats)}));
	EXPECT_EQ(selected_row(menu), 0);

	// Moves: move entry; its cancel key brings the menu back on the moves row.
	ASSERT_TRUE(open_moves());
	press(globals->key_cancel);
	EXPECT_FALSE(fight->is_detecting_combo());
	ASSERT_TRUE(run_until([&] { return turn_menu() != nullptr; }, 300));
	EXPECT_EQ(selected_row(turn_menu()), 0);
	EXPECT_FALSE(trestle::Globals::is_mini_paused()) << "the cancel key opened no quit question";

	// Items: the list; backing out brings the menu back on the items row, and the back key of that
	// event opens no quit question although it is the pause key too.
	ASSERT_TRUE(choose_from_menu(1));
	ASSERT_TRUE(run_until([&] { return fight->get_item_gui() != nullptr; }, 300));
	auto *items = dynamic_cast<bramblet::Multiple_Choice_GUI *>(fight->get_item_gui());
	EXPECT_EQ(items->get_list()->get_items(), std::vector<std::string>{slot_of(1)->name});
	press(globals->key_back);
	EXPECT_EQ(fight->get_item_gui(), nullptr);
	EXPECT_FALSE(trestle::Globals::is_mini_paused());
	ASSERT_TRUE(run_until([&] { return turn_menu() != nullptr; }, 300));
	EXPECT_EQ(selected_row(turn_menu()), 1);

	// Stats: the popup; once it closes the menu comes back on the stats row.
	pick_row(turn_menu(), 2);
	ASSERT_NE(fight->get_stats_gui(), nullptr);
	EXPECT_FALSE(globals->pause_key_enabled) << "no quit question while it is open";
	run_for(300);
	press(globals->key_back);
	EXPECT_EQ(fight->get_stats_gui(), nullptr);
	EXPECT_FALSE(trestle::Globals::is_mini_paused());
	ASSERT_TRUE(run_until([&] { return turn_menu() != nullptr; }, 500));
	EXPECT_EQ(selected_row(turn_menu()), 2);
	EXPECT_TRUE(globals->pause_key_enabled);

	// At the menu itself the pause key opens the quit question.
	Lattice_Event pause = key(globals->key_pause);
	fight->handle_event(&pause);
	EXPECT_TRUE(trestle::Globals::is_mini_paused());
}

TEST_F(Turn_Entry, TheEasyListsFirstTipEndsInsideTheScreen)
{
	// The list without its tip and with it: the pixels the tip changes stop short of the right
	// edge, so its window's right border shows.
	std::vector<gl_test::Pixel> frames[2];
	for (const bool tip : {false, true}) {
		SCOPED_TRACE(tip ? "with the tip" : "without");
		game()->set_milestone_complete(bramblet::milestone_first_target_tip, !tip);
		easy_moves({"Punch", "Kick"});
		at_menu();
		ASSERT_TRUE(choose_from_menu(0));
		ASSERT_TRUE(run_until([&] { return battle()->get_easy_gui() != nullptr; }, 300));
		frames[tip] = settled_frame(tip ? "easy_list_tip" : "");
		restart();
	}
	const int rightmost = rightmost_difference(frames[0], frames[1]);
	EXPECT_GT(rightmost, 120) << "the tip shows";
	EXPECT_LT(rightmost, 238);
}

TEST_F(Turn_Entry, TheTurnMenusTipStopsShortOfThePartyPaneInEitherLanguage)
{
	// The turn menu without its tip and with it: the pixels the tip changes stay left of the battle
	// window's divider, clear of the party's portraits and gauges, in English and in French.
	const int divider = bramblet::battle_window_layout(zin::plinth::screen_size, zin::plinth::font->get_height()).middle;
	for (const std::string language : {"English", "French"}) {
		SCOPED_TRACE(language);
		std::vector<gl_test::Pixel> frames[2];
		for (const bool tip : {false, true}) {
			// Each battle starts on a fresh global object, in English.
			globals->language = language;
			globals->load_translation();
			game()->set_milestone_complete(bramblet::milestone_first_target_tip, !tip);
			at_menu();
			frames[tip] = settled_frame(tip ? "turn_menu_tip_" + language : "");
			restart();
		}
		const int rightmost = rightmost_difference(frames[0], frames[1]);
		EXPECT_GT(rightmost, 60) << "the tip shows";
		EXPECT_LT(rightmost, divider);
	}
}

TEST_F(Turn_Entry, AMoveIsAimedWithTheArrowKeysAndTheFirstConfirmedOneShowsTheTipOnce)
{
	game()->set_milestone_complete(bramblet::milestone_first_target_tip, false);
	Two_Puddles *fight = at_menu();
	ASSERT_TRUE(open_moves());
	press(punch_key);
	ASSERT_TRUE(run_until([&] { return fight->is_selecting_target(); }, 300));
	EXPECT_TRUE(fight->is_targeting_enemies());
	const auto foes = enemies(); // the puddles at x 64 and 16
	trestle::Battle_Entity *right = foes[0]->get_position().x > foes[1]->get_position().x ? foes[0] : foes[1];
	trestle::Battle_Entity *left = right == foes[0] ? foes[1] : foes[0];
	EXPECT_EQ(fight->get_selected_target(), right) << "the first candidate is the rightmost";
	press(SDLK_LEFT);
	EXPECT_EQ(fight->get_selected_target(), left);
	press(SDLK_LEFT);
	EXPECT_EQ(fight->get_selected_target(), right) << "round again";
	press(SDLK_RIGHT);
	EXPECT_EQ(fight->get_selected_target(), left);
	zin::gfx::cancel_all_notifications();
	press(globals->key_action);
	EXPECT_FALSE(fight->is_selecting_target());
	EXPECT_TRUE(game()->is_milestone_complete(bramblet::milestone_first_target_tip));
	EXPECT_EQ(zin::gfx::get_current_notification(), globals->translate(bramblet::text_first_move));
	// The turn goes to Pleasant: the framework collects it at her next turn question.
	ASSERT_TRUE(run_until([&] { return fight->get_num_turns(party()[0]) > 0; }, 200));
	trestle::Battle_Game::Turn *turn = !fight->running().empty() ? fight->running().front() : fight->queued().front();
	EXPECT_EQ(turn->actor, party()[0]);
	EXPECT_EQ(turn->name, "attack_punch");
	EXPECT_EQ(turn->targets, std::vector<trestle::Battle_Entity *>{left});

	// The next move shows no tip.
	ASSERT_TRUE(open_moves());
	press(punch_key);
	ASSERT_TRUE(confirm_target());
	zin::gfx::cancel_all_notifications();
	EXPECT_EQ(zin::gfx::get_current_notification(), "");
}

TEST_F(Turn_Entry, AnItemOnItsWayIsReservedAndNotOfferedAgain)
{
	Two_Puddles *fight = aiming_an_apple();
	ASSERT_NE(fight, nullptr);
	// An apple is for the party: the first member is under the cursor; down moves to Tom.
	EXPECT_FALSE(fight->is_targeting_enemies());
	EXPECT_EQ(fight->get_selected_target(), party()[0]);
	press(SDLK_DOWN);
	EXPECT_EQ(fight->get_selected_target(), party()[1]);
	press(globals->key_action);
	EXPECT_EQ(slot_of(1)->used, 1) << "reserved for the turn";
	// While it waits, the next menu's items offer nothing: text 174, and the menu again.
	zin::gfx::cancel_all_notifications();
	ASSERT_TRUE(choose_from_menu(1));
	ASSERT_TRUE(run_until([&] { return !zin::gfx::get_current_notification().empty(); }, 300));
	EXPECT_EQ(zin::gfx::get_current_notification(), globals->translate(bramblet::text_no_items));
	EXPECT_EQ(fight->get_item_gui(), nullptr);
	EXPECT_TRUE(run_until([&] { return turn_menu() != nullptr; }, 300));
}

TEST_F(Turn_Entry, ItemsThatNeedNoAimPickTheirTargetsThemselves)
{
	empty_inventory();
	add_items(13, 3);
	add_items(5, 3);
	// A third puddle out of a thrown item's reach (more than 1999 hit points).
	Two_Puddles *fight = new Two_Puddles(false);
	bramblet::Enemy_Puddle *big = nullptr;
	fight->more = [&](Two_Puddles &f) {
		big = new bramblet::Enemy_Puddle(f);
		big->start();
		big->set_position({40, 10});
		big->get_stats()->fixed.max_hp = 5000;
		big->get_stats()->hp = 5000;
		f.add(big);
	};
	enter(fight);
	past_intro();
	const int star_row = slot_of(13) < slot_of(5) ? 0 : 1;

	// The star (13) goes to one enemy at random, never the big one.
	ASSERT_TRUE(choose_from_menu(1));
	ASSERT_TRUE(run_until([&] { return fight->get_item_gui() != nullptr; }, 300));
	pick_row(fight->get_item_gui(), star_row);
	ASSERT_TRUE(run_until([&] { return item_turn_of(fight, party()[0]) != nullptr; }, 300));
	trestle::Battle_Game::Turn *star = item_turn_of(fight, party()[0]);
	ASSERT_EQ(star->targets.size(), 1u);
	EXPECT_NE(star->targets[0], big);
	EXPECT_EQ(slot_of(13)->used, 1);
	EXPECT_FALSE(fight->is_selecting_target());

	// With every enemy at 1,000,000 hit points or more the other (5) still makes a turn, with no
	// target.
	ASSERT_TRUE(run_until([&] { return item_turn_of(fight, party()[0]) == nullptr; }, 5000)) << "the throw is over";
	for (trestle::Battle_Enemy *e : enemies()) {
		e->get_stats()->fixed.max_hp = e->get_stats()->hp = 1000000;
	}
	ASSERT_TRUE(choose_from_menu(1));
	ASSERT_TRUE(run_until([&] { return fight->get_item_gui() != nullptr; }, 300));
	pick_row(fight->get_item_gui(), 1 - star_row);
	auto shown = [&](const std::string &text) {
		for (const auto &n : fight->get_notifications(trestle::Globals::get_ticks())) {
			if (n.position == bramblet::Battle_Game::NOTIFY_PARTY && n.text == text) {
				return true;
			}
		}
		return false;
	};
	ASSERT_TRUE(run_until([&] { return shown(slot_of(5)->name); }, 300)) << "the turn was made";
	EXPECT_FALSE(fight->is_selecting_target());
	EXPECT_EQ(slot_of(5)->used, 1) << "reserved for it";

	// And the star finds nobody now: nothing is used, and the menu comes back.
	ASSERT_TRUE(run_until([&] { return fight->get_num_turns(party()[0]) == 0; }, 5000));
	const int stars_used = slot_of(13)->used;
	ASSERT_TRUE(choose_from_menu(1));
	ASSERT_TRUE(run_until([&] { return fight->get_item_gui() != nullptr; }, 300));
	pick_row(fight->get_item_gui(), star_row);
	ASSERT_TRUE(run_until([&] { return turn_menu() != nullptr; }, 300));
	EXPECT_EQ(slot_of(13)->used, stars_used);
	EXPECT_EQ(fight->get_num_turns(party()[0]), 0);
}

TEST_F(Turn_Entry, DefendIsRefusedWhileTheMembersTurnIsOnItsWayAndTakenOtherwise)
{
	easy_moves({"Punch", "Defend"});
	Two_Puddles *fight = at_menu();
	pick_easy(0);
	ASSERT_TRUE(confirm_target());
	ASSERT_TRUE(run_until([&] { return fight->get_num_turns(party()[0]) > 0; }, 200));
	zin::gfx::cancel_all_notifications();
	pick_easy(1);
	ASSERT_TRUE(run_until([&] { return !zin::gfx::get_current_notification().empty(); }, 300));
	EXPECT_EQ(zin::gfx::get_current_notification(), globals->translate(bramblet::text_already_acting));
	EXPECT_NE(party()[0]->get_sprite()->get_animation(), "attack_defend");
	EXPECT_EQ(party()[0]->get_stats()->mp, 500);
	// Once the punch is over, Defend holds.
	ASSERT_TRUE(run_until([&] { return fight->get_num_turns(party()[0]) == 0; }, 5000));
	pick_easy(1);
	ASSERT_TRUE(run_until([&] { return party()[0]->get_sprite()->get_animation() == "attack_defend"; }, 300));
	EXPECT_EQ(party()[0]->get_stats()->mp, 400);
	EXPECT_FALSE(fight->is_selecting_target());
}

TEST_F(Turn_Entry, AMoveThatStrikesSeveralIsAimedWithTickBoxesAndConfirmed)
{
	easy_moves({"Punch", "Seering Slap"});
	Two_Puddles *fight = at_menu();
	pick_easy(1);
	ASSERT_TRUE(run_until([&] { return fight->is_selecting_target(); }, 300));
	EXPECT_TRUE(fight->is_multi_target());
	ASSERT_NE(fight->get_multi_confirm_gui(), nullptr);
	const auto foes = enemies();
	// A click ticks, a second click unticks; the action key ticks the one under the cursor.
	Lattice_Event click = press_on(foes[1]);
	fight->handle_event(&click);
	EXPECT_EQ(fight->get_multi_targets(), std::vector<trestle::Battle_Entity *>{foes[1]});
	click = press_on(foes[1]);
	fight->handle_event(&click);
	EXPECT_TRUE(fight->get_multi_targets().empty());
	click = press_on(foes[0]);
	fight->handle_event(&click);
	click = press_on(foes[1]);
	fight->handle_event(&click);
	EXPECT_EQ(fight->get_multi_targets().size(), 2u);
	// The confirm key strikes both.
	press(globals->key_confirm);
	EXPECT_EQ(fight->get_multi_confirm_gui(), nullptr);
	ASSERT_TRUE(run_until([&] { return fight->get_num_turns(party()[0]) > 0; }, 300));
	trestle::Battle_Game::Turn *turn = !fight->running().empty() ? fight->running().front() : fight->queued().front();
	EXPECT_EQ(turn->name, "attack_seering_slap");
	EXPECT_EQ(turn->targets.size(), 2u);
	EXPECT_EQ(party()[0]->get_stats()->mp, 460);
}

TEST_F(Turn_Entry, InputIsRoutedByWhatTheEntryIsDoing)
{
	add_items(1, 3);
	Two_Puddles *fight = at_menu();
	const int fh = zin::plinth::font->get_height();
	const bramblet::Party_Panel panel = bramblet::party_panel(zin::plinth::screen_size.w, zin::plinth::screen_size.h, fh);
	auto row_press = [&](int row) {
		Lattice_Event e;
		e.type = EVENT_MOUSE_DOWN;
		e.mouse.x = float(panel.x + 4);
		e.mouse.y = float(panel.top + row * fh + 1);
		return e;
	};
	// Back to Pleasant's turn menu for the next case.
	auto reset = [&] {
		fight->close_guis();
		fight->next_player(0, true);
		ASSERT_TRUE(run_until([&] { return turn_menu() != nullptr; }, 1000));
	};
	auto to_items = [&] {
		ASSERT_TRUE(choose_from_menu(1));
		ASSERT_TRUE(run_until([&] { return fight->get_item_gui() != nullptr; }, 300));
	};
	auto to_aiming = [&] {
		ASSERT_TRUE(open_moves());
		press(punch_key);
		ASSERT_TRUE(run_until([&] { return fight->is_selecting_target(); }, 300));
	};
	const struct Case {
		const char *what;
		std::function<void()> state;
		std::function<Lattice_Event()> event;
		std::function<bool()> holds;
	} cases[] = {
		{"the switch key at the turn menu hands it to Tom", [] {}, [&] { return key(globals->key_switch); },
			[&] { return fight->get_active_player() == 1; }},
		{"the switch key while the item list is open changes nothing", to_items, [&] { return key(globals->key_switch); },
			[&] { return fight->get_active_player() == 0; }},
		{"a press on Tom at the turn menu switches to him", [] {}, [&] { return press_on(party()[1]); },
			[&] { return fight->get_active_player() == 1; }},
		{"a press on Tom during move entry does not", [&] { ASSERT_TRUE(open_moves()); },
			[&] { return press_on(party()[1]); }, [&] { return fight->get_active_player() == 0 && fight->is_detecting_combo(); }},
		{"a press on the panel's second row switches to Tom", [] {}, [&] { return row_press(1); },
			[&] { return fight->get_active_player() == 1; }},
		{"a press on its third row, with two members, changes nothing", [] {}, [&] { return row_press(2); },
			[&] { return fight->get_active_player() == 0; }},
		{"a press below the rows is the pause strip (a press is no pause key)", [] {}, [&] { return row_press(3); },
			[&] { return fight->get_active_player() == 0 && !trestle::Globals::is_mini_paused(); }},
		{"the back key while aiming ends the selection", to_aiming, [&] { return key(globals->key_back); },
			[&] {
				return !fight->is_selecting_target() && !fight->is_choosing_turn() && fight->get_turn_gui_selected() == 0 &&
					!trestle::Globals::is_mini_paused();
			}},
		{"a click on a puddle while aiming confirms it", to_aiming, [&] { return press_on(enemies()[1]); },
			[&] { return !fight->is_selecting_target() && fight->get_chosen_combo() == -1 && !trestle::Globals::is_mini_paused(); }},
		{"a click on nothing while aiming keeps aiming", to_aiming,
			[&] {
				Lattice_Event e;
				e.type = EVENT_MOUSE_DOWN;
				e.mouse.x = 1;
				e.mouse.y = 1;
				return e;
			},
			[&] { return fight->is_selecting_target(); }},
		{"a click on an enemy of a million hit points picks nothing",
			[&] {
				to_aiming();
				enemies()[1]->get_stats()->fixed.max_hp = enemies()[1]->get_stats()->hp = 1000000;
			},
			[&] { return press_on(enemies()[1]); },
			[&] { return fight->is_selecting_target() && fight->get_selected_target() != enemies()[1]; }},
		// (Last: the quit question stays open.)
		{"the pause key at the turn menu opens the quit question", [] {}, [&] { return key(globals->key_pause); },
			[&] { return trestle::Globals::is_mini_paused(); }},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		for (trestle::Battle_Enemy *e : enemies()) {
			e->get_stats()->fixed.max_hp = e->get_stats()->hp = 50;
		}
		reset();
		c.state();
		Lattice_Event e = c.event();
		fight->handle_event(&e);
		EXPECT_TRUE(c.holds()) << c.what;
	}
}

TEST_F(Turn_Entry, TheCursorFollowsTheLivingAndTheEntryEndsWhenNothingIsLeftToAimAt)
{
	Two_Puddles *fight = at_menu();
	ASSERT_TRUE(open_moves());
	press(punch_key);
	ASSERT_TRUE(run_until([&] { return fight->is_selecting_target(); }, 300));
	trestle::Battle_Entity *first = fight->get_selected_target();
	first->get_stats()->hp = 0;
	pass();
	ASSERT_TRUE(fight->is_selecting_target());
	EXPECT_NE(fight->get_selected_target(), first) << "the cursor moved on to the living one";
	EXPECT_GT(fight->get_selected_target()->get_stats()->hp, 0);
	// The last one falls: the entry ends (the fight is won).
	fight->get_selected_target()->get_stats()->hp = 0;
	pass();
	EXPECT_FALSE(fight->is_selecting_target());
	EXPECT_FALSE(fight->is_choosing_turn());
}

TEST_F(Turn_Entry, EveryWayTheEntryEndsUnderTheStatisticsPopupGivesThePauseKeyBack)
{
	struct Case {
		const char *way;
		std::function<void(Two_Puddles *)> end;
	};
	const Case cases[] = {
		{"the dialogs closed (a script, a dialogue)", [](Two_Puddles *fight) { fight->close_guis(); }},
		{"the last enemy down",
			[this](Two_Puddles *) {
				for (trestle::Battle_Enemy *enemy : enemies()) {
					enemy->get_stats()->hp = 0;
				}
			}},
		{"the choosing member down", [this](Two_Puddles *) { party()[0]->get_stats()->hp = 0; }},
		{"the whole party down",
			[this](Two_Puddles *) {
				for (trestle::Battle_Player *member : party()) {
					member->get_stats()->hp = 0;
				}
			}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.way);
		Two_Puddles *fight = at_menu();
		ASSERT_NE(turn_menu(), nullptr);
		pick_row(turn_menu(), 2);
		ASSERT_NE(fight->get_stats_gui(), nullptr);
		ASSERT_FALSE(globals->pause_key_enabled);
		c.end(fight);
		pass();
		EXPECT_EQ(fight->get_stats_gui(), nullptr);
		EXPECT_TRUE(globals->pause_key_enabled) << "the quit question may be asked again";
		restart();
	}
}

TEST_F(Turn_Entry, TheBattleAnswersItsEntryPhaseFromTheIntroToTheEnd)
{
	using Phase = bramblet::Battle_Game::Entry_Phase;
	empty_inventory();
	add_items(1, 1);
	Two_Puddles *fight = begin();
	EXPECT_EQ(fight->entry_phase(), Phase::intro);
	past_intro();
	ASSERT_TRUE(run_until([&] { return turn_menu() != nullptr; }, 2000));
	EXPECT_EQ(fight->entry_phase(), Phase::menu);
	// The statistics popup over the entry: nothing of the entry is open.
	pick_row(turn_menu(), 2);
	ASSERT_NE(fight->get_stats_gui(), nullptr);
	EXPECT_EQ(fight->entry_phase(), Phase::wait);
	run_for(300);
	press(globals->key_back);
	ASSERT_TRUE(run_until([&] { return fight->get_stats_gui() == nullptr && turn_menu() != nullptr; }, 500));
	ASSERT_TRUE(open_moves());
	EXPECT_EQ(fight->entry_phase(), Phase::move_entry);
	press(punch_key);
	ASSERT_TRUE(run_until([&] { return fight->is_selecting_target(); }, 300));
	EXPECT_EQ(fight->entry_phase(), Phase::target);
	press(globals->key_back);
	ASSERT_TRUE(choose_from_menu(1));
	ASSERT_TRUE(run_until([&] { return fight->get_item_gui() != nullptr; }, 300));
	EXPECT_EQ(fight->entry_phase(), Phase::list);
	pick_row(fight->get_item_gui(), 0);
	ASSERT_TRUE(run_until([&] { return fight->is_selecting_target(); }, 300));
	EXPECT_EQ(fight->entry_phase(), Phase::target);
	// A fight decided while a target is being chosen is over before the selection is closed.
	fight->set_done(true);
	ASSERT_TRUE(fight->is_selecting_target());
	EXPECT_EQ(fight->entry_phase(), Phase::over);
	// And over, the action key no longer aims: no turn is built from the selection.
	Lattice_Event action = key(globals->key_action);
	fight->handle_event(&action);
	EXPECT_TRUE(fight->is_selecting_target());
	EXPECT_EQ(slot_of(1)->used, 0);
}

TEST_F(Turn_Entry, AMoveEntryOpenWhenTheFightIsDecidedKeepsItsKeysUntilTheNextTick)
{
	Two_Puddles *fight = at_menu();
	ASSERT_TRUE(open_moves());
	fight->set_done(true);
	ASSERT_EQ(fight->entry_phase(), bramblet::Battle_Game::Entry_Phase::over);
	// The cancel key reaches move entry, which ends; the battle's steps never see it.
	Lattice_Event cancel = key(globals->key_cancel);
	fight->handle_event(&cancel);
	EXPECT_FALSE(fight->is_detecting_combo());
	EXPECT_FALSE(fight->is_choosing_turn());
}

TEST_F(Turn_Entry, TheItemAndMoveListsTakeTheirWidthFromTheNewScreenWhenItIsResized)
{
	for (bool easy : {false, true}) {
		SCOPED_TRACE(easy ? "the easy move list" : "the item list");
		if (easy) {
			easy_moves({"Punch", "Kick"});
		}
		else {
			add_items(1, 2);
		}
		Two_Puddles *fight = at_menu();
		ASSERT_TRUE(choose_from_menu(easy ? 0 : 1));
		auto open = [&] { return easy ? fight->get_easy_gui() : fight->get_item_gui(); };
		ASSERT_TRUE(run_until([&] { return open() != nullptr; }, 300));
		for (zin::util::Size<int> size : {zin::plinth::screen_size, zin::util::Size<int>{320, 180}}) {
			fight->resize(size);
			auto *list = dynamic_cast<bramblet::Multiple_Choice_GUI *>(open());
			ASSERT_NE(list, nullptr);
			EXPECT_EQ(list->get_list()->get_width(), int(size.w - size.w * 0.1 - 6 - 10)) << size.w;
		}
		fight->resize(zin::plinth::screen_size);
		pass();
		trestle::internal::compose_frame();
		gl_test::shoot_window(easy ? "easy_list_resized" : "item_list_resized");
		restart();
	}
}

TEST_F(Turn_Entry, AMemberFallingWhileAimingEndsItsEntryAndTheNextMemberChooses)
{
	Two_Puddles *fight = at_menu();
	ASSERT_TRUE(open_moves());
	press(punch_key);
	ASSERT_TRUE(run_until([&] { return fight->is_selecting_target(); }, 300));
	party()[0]->get_stats()->hp = 0;
	pass();
	EXPECT_FALSE(fight->is_selecting_target());
	EXPECT_EQ(fight->get_active_player(), 1);
	// The action key now builds nothing for the fallen member.
	Lattice_Event action = key(globals->key_action);
	fight->handle_event(&action);
	EXPECT_EQ(fight->get_num_turns(party()[0]), 0);
	EXPECT_TRUE(run_until([&] { return turn_menu() != nullptr; }, 500)) << "Tom's turn menu";
}

TEST_F(Turn_Entry, AnItemRowEmptiedOrMagicDrainedWhileAimingUsesNothing)
{
	Two_Puddles *fight = aiming_an_apple();
	ASSERT_NE(fight, nullptr);
	// The apple leaves the inventory meanwhile.
	empty_inventory();
	press(globals->key_action);
	EXPECT_FALSE(fight->is_selecting_target());
	EXPECT_EQ(fight->get_num_turns(party()[0]), 0);
	EXPECT_EQ(slot_of(1), nullptr) << "nothing reserved in the emptied slot";
	ASSERT_TRUE(run_until([&] { return turn_menu() != nullptr; }, 500));

	// A move whose magic is drained while it is aimed is refused as at entry.
	game()->combos[0] = {"Fierce Punch"};
	ASSERT_TRUE(open_moves());
	press(globals->key_d);
	press(SDLK_w);
	ASSERT_TRUE(run_until([&] { return fight->is_selecting_target(); }, 300));
	party()[0]->get_stats()->mp = 2;
	press(globals->key_action);
	EXPECT_EQ(party()[0]->get_stats()->mp, 2) << "not paid";
	EXPECT_EQ(fight->get_num_turns(party()[0]), 0);
	EXPECT_FALSE(fight->is_selecting_target());
}
