// The tutorial master driven by damage and the clock through every stage to his closing words, his
// words fitting the battle style in each language, the moves dropped for his words paid back, and
// his items topping up apples and caramels.
#include "games/rpg/enemies/kind_fixture.h"

#include "rpg/enemies/sensei1.h"
#include "rpg/shell/game_queries.h"
#include "rpg/shell/text_ids.h"

#include "gui/input.h"
#include "rpg_framework/instance.h"

#include <gtest/gtest.h>

using namespace battle_test;

namespace {

class Master : public Kind_Suite {};

} // namespace

TEST_F(Master, TheMasterIsDrivenByDamageAndTheClockThroughEveryStage)
{
	begin_encounter(new bramblet::Battle_Sensei1());
	auto *sensei = first_of<bramblet::Enemy_Sensei1>();
	ASSERT_NE(sensei, nullptr);
	EXPECT_EQ(sensei->get_stats()->hp, 1000000000);
	EXPECT_EQ(sensei->get_max_turns(), 1);
	past_intro();
	ASSERT_FALSE(dialogues(battle()).empty()) << "his opening words";
	close_dialogues();

	// Stage 1: 150 damage is not enough; 100 more (250 in all) pins him and starts stage 2.
	sensei->take_hit(party()[0], 150);
	run_for(3500);
	EXPECT_FALSE(sensei->in_stage2());
	EXPECT_GT(sensei->get_stats()->hp, bramblet::Enemy_Sensei1::hp_floor);
	sensei->take_hit(party()[1], 100);
	ASSERT_TRUE(run_until(
		[&] {
			heal_party();
			return sensei->in_stage2();
		},
		4000));
	EXPECT_EQ(sensei->get_stats()->hp, bramblet::Enemy_Sensei1::hp_floor);

	// Stage 2: player 0 has dealt 150 and everyone else 100, both past 50 and nobody down, so the
	// fire is announced at his next turn.
	EXPECT_EQ(sensei->get_damage_by_first(), 150);
	EXPECT_EQ(sensei->get_damage_by_second(), 100);
	ASSERT_TRUE(run_until(
		[&] {
			heal_party();
			return sensei->has_fire_started();
		},
		4000));
	close_dialogues();
	// The fire: each standing member is left at 1 hit point.
	ASSERT_TRUE(run_until([&] { return sensei->is_fire_done(); }, 30000));
	for (trestle::Battle_Player *player : party()) {
		EXPECT_EQ(player->get_stats()->hp, 1);
	}
	// Stage 3 goes on while anyone is at 1; once all have eaten, the closing words end the fight.
	run_for(4000);
	EXPECT_FALSE(battle()->is_done());
	heal_party();
	ASSERT_TRUE(run_until([&] { return !dialogues(battle()).empty(); }, 5000)) << "his closing words";
	close_dialogues();
	ASSERT_TRUE(run_until([&] { return battle() == nullptr || battle()->is_done(); }, 3000));
}

TEST_F(Master, TheBothMembersReminderRepeatsUntilEachHasDealtFifty)
{
	begin_encounter(new bramblet::Battle_Sensei1());
	auto *sensei = first_of<bramblet::Enemy_Sensei1>();
	ASSERT_NE(sensei, nullptr);
	past_intro();
	close_dialogues();
	// Only player 1 hits: 250 pins him.
	sensei->take_hit(party()[1], 250);
	ASSERT_TRUE(run_until([&] { return sensei->in_stage2(); }, 4000));
	// The reminder comes at his first turn of stage 2, and again 30 s after each closes.
	ASSERT_TRUE(run_until([&] { return !dialogues(battle()).empty(); }, 4000));
	close_dialogues();
	run_for(10000);
	EXPECT_TRUE(dialogues(battle()).empty());
	ASSERT_TRUE(run_until(
		[&] {
			heal_party();
			return !dialogues(battle()).empty();
		},
		25000));
	close_dialogues();
	EXPECT_FALSE(sensei->has_fire_started());
	sensei->take_hit(party()[0], 50);
	ASSERT_TRUE(run_until(
		[&] {
			heal_party();
			return sensei->has_fire_started();
		},
		40000));
}

TEST_F(Master, TheMastersWordsFitTheBattleStyleInEachLanguage)
{
	// The punch and kick buttons as he names them: the keyboard's keys or the controller's buttons.
	const auto named = [&](const std::string &words, int key, int button) {
		const std::string name = zin::input::is_joystick_connected() ? zin::input::get_joystick_button_name(button)
																	 : bramblet::get_key_name(key);
		return words.find(name) != std::string::npos;
	};
	for (const char *language : {"English", "French"}) {
		for (const bool from_list : {true, false}) {
			SCOPED_TRACE(std::string(language) + (from_list ? ", moves from a list" : ", moves pressed in time"));
			globals->language = language;
			globals->load_translation();
			bramblet::easy_combos = from_list;
			begin_encounter(new bramblet::Battle_Sensei1());
			auto *sensei = first_of<bramblet::Enemy_Sensei1>();
			ASSERT_NE(sensei, nullptr);
			const std::string opening = sensei->opening_text();
			// Picking moves from a list presses no move buttons: he names none then, both otherwise.
			EXPECT_EQ(named(opening, globals->key_b3, globals->joy_b3), !from_list) << opening;
			EXPECT_EQ(named(opening, globals->key_b1, globals->joy_b1), !from_list) << opening;
			EXPECT_EQ(opening.find(globals->translate(bramblet::text_in_a_fight)) != std::string::npos,
				from_list) << opening;
			// The switch key (a comma by default) is bracketed, so a wrapped line never starts with it.
			const std::string switch_key = zin::input::is_joystick_connected()
				? zin::input::get_joystick_button_name(globals->joy_switch)
				: bramblet::get_key_name(globals->key_switch);
			const size_t key_at = opening.find(switch_key);
			ASSERT_NE(key_at, std::string::npos) << opening;
			ASSERT_GE(key_at, 1u);
			// (a controller's button name may follow its colour code, "|" and two digits)
			const bool bracketed = opening[key_at - 1] == '[' || (key_at >= 4 && opening.compare(key_at - 4, 2, "[|") == 0);
			EXPECT_TRUE(bracketed) << opening;

			// The closing words frame the menu key in brackets and go on with how it opens the
			// menu, nothing of the first-move tip's hitting between.
			const std::string closing = sensei->closing_text();
			const std::string key = zin::input::is_joystick_connected() ? zin::input::get_joystick_button_name(globals->joy_menu)
																		  : bramblet::get_key_name(globals->key_menu);
			const size_t at = closing.find(key);
			ASSERT_NE(at, std::string::npos) << closing;
			const std::string after = closing.substr(at + key.size());
			const std::string tail = globals->translate(from_list ? 521 : 519);
			EXPECT_NE(after.find("] " + tail), std::string::npos) << closing;
			EXPECT_EQ(closing.find("  "), std::string::npos) << "no double space: " << closing;

			// Half a minute after his opening words have closed, while he has lost nothing, he
			// reminds the party how to hit him: by the list, or by the buttons he names. The words
			// come at his first turn once they are due (his turns come 1.5 to 3 s apart, after his
			// blows).
			past_intro();
			close_dialogues();
			ASSERT_TRUE(dialogues(battle()).empty()) << "his opening words closed";
			ASSERT_TRUE(run_until(
				[&] {
					heal_party();
					return !dialogues(battle()).empty();
				},
				40000));
			const std::string reminder = dialogues(battle()).front()->get_text();
			EXPECT_EQ(named(reminder, globals->key_b3, globals->joy_b3), !from_list) << reminder;
			EXPECT_EQ(named(reminder, globals->key_b1, globals->joy_b1), !from_list) << reminder;
			// (442: "Attack me! Choose a move from your list.")
			EXPECT_EQ(reminder.find(globals->translate(442)) != std::string::npos, from_list) << reminder;
			EXPECT_NE(reminder.find(switch_key), std::string::npos) << reminder;
			restart();
		}
	}
	globals->language = "English";
	globals->load_translation();
}

namespace {

// The tutorial with its queue of turns open to the test.
class Open_Tutorial : public bramblet::Battle_Sensei1 {
public:
	std::vector<Turn *> &queued() { return turns; }
};

} // namespace

TEST_F(Master, AMovePaidForAndDroppedForTheMastersWordsIsPaidBack)
{
	auto *tutorial = dynamic_cast<Open_Tutorial *>(begin_encounter(new Open_Tutorial()));
	ASSERT_NE(tutorial, nullptr);
	auto *sensei = first_of<bramblet::Enemy_Sensei1>();
	ASSERT_NE(sensei, nullptr);
	past_intro();
	close_dialogues();
	// Half a minute without a word, and Pleasant's paid punch waiting in the queue as his reminder
	// comes: the punch is dropped and its cost given back.
	trestle_test::Fake_Clock::now += bramblet::Enemy_Sensei1::reminder_ms + 5000;
	trestle::Battle_Player *pleasant = party()[0];
	pleasant->get_stats()->mp = pleasant->get_stats()->fixed.max_mp;
	const int full = pleasant->get_stats()->mp;
	auto *punch = new trestle::Battle_Game::Turn();
	punch->actor = pleasant;
	punch->type = trestle::Battle_Game::TURN_ACTION;
	punch->name = "attack_punch";
	punch->targets.push_back(sensei);
	tutorial->queued().push_back(punch);
	pleasant->get_stats()->mp -= 5;
	tutorial->add_paid_turn(punch, 5);
	EXPECT_EQ(sensei->get_turn(), nullptr) << "a reminder, not an attack";
	EXPECT_TRUE(tutorial->queued().size() == 1 && tutorial->queued().front()->actor == sensei)
		<< "only his words are queued";
	EXPECT_EQ(pleasant->get_stats()->mp, full);
}

TEST_F(Master, TheMastersItemsTopUpApplesAndCaramels)
{
	struct Case {
		int apples_held;
		int hp0, hp1;
		int apples_after, caramels_after;
	};
	for (const Case &c : {Case{0, 1, 1, 2, 0}, Case{1, 1, 1, 2, 0}, Case{2, 1, 1, 2, 0}, Case{0, 0, 1, 2, 1},
			 Case{0, 5, 5, 0, 0}}) {
		SCOPED_TRACE(std::to_string(c.apples_held) + " held, hp " + std::to_string(c.hp0) + "/" + std::to_string(c.hp1));
		begin_encounter(new bramblet::Battle_Sensei1());
		auto *sensei = first_of<bramblet::Enemy_Sensei1>();
		ASSERT_NE(sensei, nullptr);
		auto units = [&](int id) {
			int n = 0;
			for (const trestle::Object &slot : game()->inventory.get_all()) {
				if (slot.type == trestle::OBJECT_ITEM && slot.id == id) {
					n += slot.quantity;
				}
			}
			return n;
		};
		// The encounter gave two apples: take them all back and hold the case's number.
		for (size_t i = 0; i < game()->inventory.get_all().size(); i++) {
			const trestle::Object &slot = game()->inventory.get_all()[i];
			if (slot.type == trestle::OBJECT_ITEM && (slot.id == 1 || slot.id == 3) && slot.quantity > 0) {
				game()->inventory.remove(int(i), slot.quantity);
			}
		}
		if (c.apples_held > 0) {
			game()->inventory.add(globals->object_interface->make_object(trestle::OBJECT_ITEM, 1, c.apples_held));
		}
		party()[0]->get_stats()->hp = c.hp0;
		party()[1]->get_stats()->hp = c.hp1;
		sensei->add_apples();
		sensei->add_caramels();
		EXPECT_EQ(units(1), c.apples_after);
		EXPECT_EQ(units(3), c.caramels_after);
		restart();
	}
}
