// Whole battles of two puddles against Pleasant and Tom, played in process through the real main
// loop: moves chosen from the turn menu, entered as timed key presses through the real move
// detector and aimed with the action key, to victory (its
// messages read, the gold and rewards landing in the running game), to defeat (the game over runs
// its course, saying so at once whatever notices were waiting), and running away (a little gold lost, a move paid for and not performed paid back).
#include "games/rpg/support/fight/battle_fixture.h"

#include "rpg/shell/dialogue_step.h"
#include "rpg/shell/text_ids.h"

#include "content/notification.h"
#include "core/plinth_state.h"
#include "support/gl.h"

#include <gtest/gtest.h>

using namespace battle_test;

namespace {

constexpr int punch_key = SDLK_a; // Punch is the left face button: A on the keyboard

class Battle_Run : public Battle_Suite {
protected:
	// Reads every after-battle message as a player does, until the battle mode has ended.
	void read_messages_until_over()
	{
		for (int i = 0; i < 10 && battle() != nullptr; i++) {
			ASSERT_TRUE(run_until([&] { return battle() == nullptr || only_dialogue(battle()) != nullptr; }, 5000));
			if (battle() == nullptr) {
				break;
			}
			messages++;
			run_for(600); // the window opens
			confirm();
			run_until([&] { return battle() == nullptr || only_dialogue(battle()) == nullptr; }, 3000);
		}
		ASSERT_TRUE(run_until([&] { return battle() == nullptr; }, 2000)) << "the battle mode ends";
	}
	int messages = 0;
};

} // namespace

TEST_F(Battle_Run, PunchesEnteredInTimeBeatBothPuddlesAndTheSpoilsLandInTheRunningGame)
{
	Two_Puddles *fight = begin();
	ASSERT_EQ(battle(), fight);
	fight->set_rewards(2, 3);
	const int gold_before = game()->get_gold();
	const int killed_before = game()->enemies_killed;
	past_intro();
	ASSERT_EQ(enemies().size(), 2u);

	int punches = 0;
	while (!enemies().empty() && punches < 60) {
		const bool opened = open_moves();
		if (enemies().empty()) {
			break;
		}
		ASSERT_TRUE(opened) << "the active member's move entry opens from the turn menu";
		EXPECT_FALSE(zin::plinth::convert_directions_to_focus_events) << "directions belong to the move";
		press(punch_key);
		if (!enemies().empty()) {
			EXPECT_TRUE(confirm_target()) << "the punch is aimed";
		}
		punches++;
	}
	ASSERT_TRUE(enemies().empty()) << "both puddles fell to " << punches << " punches";
	EXPECT_GE(punches, 4) << "50 hit points each, 16 or so a punch";
	EXPECT_TRUE(zin::plinth::convert_directions_to_focus_events) << "move entry ended with the fight";

	read_messages_until_over();
	EXPECT_EQ(messages, 2) << "the gold, then the rewards";
	EXPECT_EQ(game()->get_gold(), gold_before + 40);
	for (const trestle::Player_Stats &member : game()->players) {
		EXPECT_EQ(member.base.fixed.attack, 25 + 2) << member.base.get_name();
		EXPECT_EQ(member.base.fixed.max_mp, 25 + 3) << member.base.get_name();
	}
	EXPECT_EQ(game()->enemies_killed, killed_before + 2);
	EXPECT_NE(globals->area_game, nullptr) << "back on the map";
	EXPECT_EQ(globals->battle_game, nullptr);
}

TEST_F(Battle_Run, APartyThatFallsEndsInAGameOverThatRunsItsCourse)
{
	Two_Puddles *fight = begin();
	ASSERT_EQ(battle(), fight);
	for (trestle::Player_Stats &member : game()->players) {
		member.base.hp = 1;
	}
	const int gold_before = game()->get_gold();
	past_intro();
	// The party stands there, Pleasant's move entry open, until both have fallen.
	ASSERT_TRUE(run_until(
		[&] {
			if (battle() == nullptr) {
				return true;
			}
			const auto members = party();
			return std::none_of(members.begin(), members.end(), [](auto *m) { return m->get_stats()->hp > 0; });
		},
		20000));
	ASSERT_NE(battle(), nullptr);
	pass();
	EXPECT_FALSE(battle()->is_detecting_combo()) << "the fallen member's entry was closed";
	EXPECT_TRUE(zin::plinth::convert_directions_to_focus_events);
	// The game over: after its time-out the map goes, then the battle.
	const bool over = run_until([&] { return battle() == nullptr; }, uint32_t(globals->gameover_timeout) + 2000);
	ASSERT_TRUE(over) << "done " << battle()->is_done() << " map " << (globals->area_game != nullptr) << " paused "
					  << trestle::Globals::is_mini_paused() << " dialogue " << (only_dialogue(battle()) != nullptr);
	EXPECT_EQ(globals->area_game, nullptr);
	if (game() != nullptr) {
		EXPECT_EQ(game()->get_gold(), gold_before);
	}
}

TEST_F(Battle_Run, TheGameOverSaysSoAtOnceWhateverTheFightHadLeftToSay)
{
	Two_Puddles *fight = begin();
	ASSERT_EQ(battle(), fight);
	for (trestle::Player_Stats &member : game()->players) {
		member.base.hp = 1;
	}
	past_intro();
	// A fight's notices wait their turn in the corner, three seconds each: a wasp that dodged four
	// times just before the party fell.
	for (int i = 0; i < 4; i++) {
		zin::gfx::add_notification(globals->translate(bramblet::text_wasp_dodged));
	}
	ASSERT_TRUE(run_until(
		[&] {
			const auto members = party();
			return std::none_of(members.begin(), members.end(), [](auto *m) { return m->get_stats()->hp > 0; });
		},
		20000));
	const std::string game_over = globals->translate(12);
	ASSERT_FALSE(game_over.empty());
	// Within a second of the fall, before the screen starts to fade, the word is on the screen.
	EXPECT_TRUE(run_until([&] { return zin::gfx::get_current_notification() == game_over; }, 1000))
		<< "still showing \"" << zin::gfx::get_current_notification() << "\"";
	// Faded in, in the top right corner.
	run_for(700);
	EXPECT_GT(count(SDL_Color{255, 255, 255, 255}, 120, 0, 240, 24), 20) << "the word is drawn";
	gl_test::shoot_window("battle_game_over");
	ASSERT_NE(battle(), nullptr) << "the game over runs its course";
}

TEST_F(Battle_Run, RunningAwayCostsALittleGoldAndPaysBackAMoveNotYetPerformed)
{
	game()->add_gold(1000 - game()->get_gold());
	game()->combos[0] = {"Fierce Punch"}; // down, then the top face button; 10 magic points
	Two_Puddles *fight = begin();
	ASSERT_EQ(battle(), fight);
	past_intro();
	ASSERT_TRUE(open_moves());
	trestle::Base_Stats *pleasant = party()[0]->get_stats();
	ASSERT_EQ(pleasant->mp, 25);
	press(globals->key_d);
	press(SDLK_w);
	// Aimed, the move is paid for; the next tick hands it out, so the party runs before that.
	ASSERT_TRUE(run_until([&] { return fight->is_selecting_target(); }, 200)) << "the move was recognised";
	Lattice_Event aim;
	aim.type = EVENT_KEY_DOWN;
	aim.keyboard.code = globals->key_action;
	fight->handle_event(&aim);
	ASSERT_EQ(pleasant->mp, 15) << "paid for";
	fight->run_away();
	pass();
	EXPECT_EQ(pleasant->mp, 25) << "the move never ran: its cost is back";

	read_messages_until_over();
	EXPECT_EQ(messages, 1) << "the gold lost";
	EXPECT_GE(game()->get_gold(), 1000 - 75);
	EXPECT_LE(game()->get_gold(), 1000 - 50);
	EXPECT_EQ(globals->battle_game, nullptr);
	EXPECT_NE(globals->area_game, nullptr);
}

TEST_F(Battle_Run, AMoveTheMemberCannotPayIsRefusedWithItsCostShownAndTheEntryCloses)
{
	game()->combos[0] = {"Fierce Punch"};
	begin();
	past_intro();
	ASSERT_TRUE(open_moves());
	party()[0]->get_stats()->mp = 3; // regeneration adds a point every two seconds or so
	press(globals->key_d);
	// The second press completes the move; the entry closes as the press is taken in.
	push(EVENT_KEY_DOWN, SDLK_w);
	pass();
	Lattice_Event release;
	release.type = EVENT_KEY_UP;
	release.keyboard.code = SDLK_w;
	battle()->handle_event(&release); // as the main loop hands it on
	EXPECT_LE(party()[0]->get_stats()->mp, 4);
	EXPECT_EQ(battle()->get_num_turns(party()[0]), 0);
	EXPECT_FALSE(battle()->is_detecting_combo()) << "the entry closed";
	// And the turn menu comes back for another try.
	EXPECT_TRUE(run_until([&] { return turn_menu() != nullptr; }, 200));
}
