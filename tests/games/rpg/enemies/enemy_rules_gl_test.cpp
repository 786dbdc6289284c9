// The enemies' own numbers in running battles: the clone's copied moves at a quarter of their
// multipliers, Chilly's bouncing blow and his icicles on the game clock, Bumper's meal and the
// flame frog's hop with their healing numbers, the big tuna's two plain blows, the tutorial
// master's words with the buttons of the devices there are, and the victory music a boss fight
// switches to when it is won by its own rule.
#include "games/rpg/support/fight/battle_fixture.h"
#include "games/rpg/support/fight/input_devices.h"

#include "rpg/enemies/bigtuna.h"
#include "rpg/enemies/bumper.h"
#include "rpg/enemies/chilly.h"
#include "rpg/enemies/encounters.h"
#include "rpg/enemies/flame_frog.h"
#include "rpg/enemies/plain_enemies.h"
#include "rpg/enemies/sensei1.h"
#include "rpg/shell/game_queries.h"
#include "rpg/shell/settings.h"

#include "audio/mml.h"
#include "core/plinth_state.h"
#include "core/random.h"
#include "gfx/draw_state.h"
#include "gui/input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace battle_test;

namespace {

// A clone whose attack lists the test reads.
class Seen_Clone : public bramblet::Enemy_Clone {
public:
	using Enemy_Clone::Enemy_Clone;
	using Enemy_Clone::attack_multipliers;
	using Enemy_Clone::attacks;
};

// An enemy whose own turns never come: the test hands it the turns it wants.
template <class Kind> class Held : public Kind {
public:
	using Kind::Kind;
	void hold() { this->next_turn = trestle::Globals::get_ticks() + 100000000u; }
};
using Held_Chilly = Held<bramblet::Enemy_Chilly>;

class Enemy_Turns : public Battle_Suite {
protected:
	// A seed after which the engine's next draw from `low` to `high` is `value`.
	static uint32_t seed_drawing(int low, int high, int value)
	{
		for (uint32_t seed = 1;; seed++) {
			zin::util::srand(seed);
			if (zin::util::rand(low, high) == value) {
				return seed;
			}
		}
	}
	// A battle of `Kind` alone, attack 200, against Pleasant and Tom (defence 100), who outlast
	// anything; answers the enemy.
	template <class Kind> Held<Kind> *begin_alone()
	{
		auto *fight = new Two_Puddles(false, 0);
		Held<Kind> *enemy = nullptr;
		fight->more = [&](Two_Puddles &b) {
			enemy = new Held<Kind>(b);
			enemy->start();
			enemy->set_position({16, 16});
			b.add(enemy);
		};
		enter(fight);
		if (enemy == nullptr) {
			return nullptr;
		}
		enemy->hold();
		enemy->get_stats()->fixed.attack = 200;
		for (trestle::Player_Stats &member : game()->players) {
			member.base.fixed.max_hp = member.base.hp = 999999;
			member.base.fixed.defence = 100;
		}
		past_intro();
		return enemy;
	}
	Held_Chilly *begin_chilly() { return begin_alone<bramblet::Enemy_Chilly>(); }
	// Runs `turn` as the battle runs a turn, one call a pass, until it ends; `watch` sees every
	// call with the clock since the turn began.
	void run_turn(trestle::Battle_Enemy *enemy, trestle::Battle_Game::Turn *turn,
		const std::function<void(uint32_t)> &watch, uint32_t ms = 8000)
	{
		const uint32_t start = trestle::Globals::get_ticks();
		bool going = true;
		for (uint32_t t = 0; going && t < ms; t += 17) {
			going = enemy->take_turn(turn);
			watch(trestle::Globals::get_ticks() - start);
			pass();
		}
		EXPECT_FALSE(going) << "the turn ended";
	}
	// An action turn of `actor` named `name`, on `targets` (the first member without). The kinds
	// know their meals and hops by name: an item turn would give back an inventory unit.
	trestle::Battle_Game::Turn *make_turn(trestle::Battle_Entity *actor, const char *name,
		std::vector<trestle::Battle_Entity *> targets = {})
	{
		auto *turn = new trestle::Battle_Game::Turn();
		turn->actor = actor;
		turn->type = trestle::Battle_Game::TURN_ACTION;
		turn->name = name;
		turn->targets = targets.empty() ? std::vector<trestle::Battle_Entity *>{party()[0]} : targets;
		return turn;
	}
};

} // namespace

TEST_F(Enemy_Turns, TheCloneCopiesEachMembersMovesAtAQuarterOfTheirMultipliers)
{
	begin();
	struct Case {
		int member;
		std::vector<std::string> attacks;
		std::vector<float> multipliers;
	};
	for (const Case &c : {Case{0, {"attack_combo_punch", "attack_axe_hammer", "attack_cyclone"}, {1.5f, 1.875f, 2.0f}},
			 Case{1, {"attack_combo_kick", "attack_dropkick", "attack_spin_kick"}, {1.5f, 1.875f, 2.0f}},
			 Case{2, {"attack_beatdown", "attack_windmill", "attack_the_claw"}, {1.875f, 2.0625f, 2.3125f}}}) {
		Seen_Clone clone(*battle());
		zin::util::srand(seed_drawing(0, 2, c.member)); // the member is drawn first thing in `start`
		ASSERT_TRUE(clone.start());
		EXPECT_EQ(clone.get_copied(), c.member);
		EXPECT_EQ(clone.attacks, c.attacks) << "member " << c.member;
		EXPECT_EQ(clone.attack_multipliers, c.multipliers) << "member " << c.member;
	}
}

TEST_F(Enemy_Turns, ChillysIciclesFallFrom1900MsAndLandHalfASecondLaterWithHisPlainAttack)
{
	Held_Chilly *chilly = begin_chilly();
	ASSERT_NE(chilly, nullptr);
	trestle::Base_Stats *pleasant = party()[0]->get_stats();
	zin::util::srand(7);
	auto *turn = make_turn(chilly, "rage");
	const int before = pleasant->hp;
	uint32_t landed = 0;
	int damage = 0;
	// The icicle over Pleasant, drawn alone: the lowest of its rows that shows (its point), or -1.
	const int t = zin::plinth::tile_size;
	const zin::util::Point<float> at = party()[0]->get_draw_pos();
	const int right = int(at.x) + t, bottom = int(at.y) + t;
	auto icicle_point = [&] {
		zin::gfx::clear(zin::plinth::black);
		chilly->draw_fore();
		for (int y = zin::plinth::screen_size.h - 1; y >= 0; y--) {
			for (int x = right - 12; x < right; x++) {
				const gl_test::Pixel p = pixel(x, y);
				if (p.r > 40 || p.g > 40 || p.b > 40) {
					return y;
				}
			}
		}
		return -1;
	};
	std::vector<std::pair<uint32_t, int>> falling;
	run_turn(chilly, turn, [&](uint32_t since) {
		if (landed == 0 && pleasant->hp != before) {
			landed = since;
			damage = before - pleasant->hp;
		}
		if ((since >= 1800 && since < 1900) || (since >= 2250 && since < 2400 && since % 34 < 17)) {
			falling.emplace_back(since, icicle_point());
		}
	});
	delete turn;
	EXPECT_GE(landed, 2400u) << "1900 ms before they fall, 500 ms falling";
	EXPECT_LT(landed, 2400u + 17u) << "at the first tick after they reach the member";
	// They fall 160 pixels in those 500 ms onto the bottom of the member's tile, point first (in
	// sight over the last part of the way).
	ASSERT_GE(std::count_if(falling.begin(), falling.end(), [](const auto &f) { return f.first >= 1900; }), 4);
	for (const auto &[since, point] : falling) {
		SCOPED_TRACE(since);
		if (since < 1900) {
			EXPECT_EQ(point, -1) << "nothing falls yet";
			continue;
		}
		const float lift = (1.0f - float(since - 1900) / 500.0f) * 160.0f;
		EXPECT_NEAR(float(point), float(bottom) - 1.0f - lift, 2.0f);
	}
	// 200 - 100, varied by up to 5 %.
	EXPECT_GE(damage, 95);
	EXPECT_LE(damage, 105);
}

TEST_F(Enemy_Turns, ChillysBlowMakesItsTargetHopForHalfASecondAndThenStrikesWithATenthMore)
{
	Held_Chilly *chilly = begin_chilly();
	ASSERT_NE(chilly, nullptr);
	trestle::Battle_Player *pleasant = party()[0];
	zin::util::srand(7);
	auto *turn = make_turn(chilly, "attack");
	const int before = pleasant->get_stats()->hp;
	uint32_t hit = 0, struck = 0;
	float top = 0.0f;
	int damage = 0;
	run_turn(chilly, turn, [&](uint32_t since) {
		if (hit == 0 && pleasant->get_sprite()->get_animation() == "hit") {
			hit = since;
		}
		top = std::min(top, pleasant->get_run_offset().y);
		if (struck == 0 && pleasant->get_stats()->hp != before) {
			struck = since;
			damage = before - pleasant->get_stats()->hp;
		}
	});
	delete turn;
	ASSERT_GT(hit, 0u) << "the blow shows";
	EXPECT_GT(struck - hit, 500u) << "the hop first";
	EXPECT_LE(struck - hit, 500u + 17u);
	EXPECT_LT(top, -9.5f) << "up to ten pixels";
	EXPECT_GE(top, -10.0f);
	EXPECT_EQ(pleasant->get_run_offset().y, 0.0f) << "and back down";
	// 200 x 1.1 - 100, varied by up to 5 %.
	EXPECT_GE(damage, 114);
	EXPECT_LE(damage, 126);
}

TEST_F(Enemy_Turns, AWonOctopusFightSwitchesToTheVictoryMusic)
{
	auto *octo = dynamic_cast<bramblet::Battle_Octo *>(begin_battle(new bramblet::Battle_Octo()));
	ASSERT_NE(octo, nullptr);
	ASSERT_NE(zin::plinth::music, nullptr);
	EXPECT_EQ(zin::plinth::music->get_name(), "music/boss.mml");
	for (trestle::Battle_Enemy *tentacle : octo->get_tentacles()) {
		tentacle->take_hit(nullptr, tentacle->get_stats()->hp + 1);
	}
	pass();
	ASSERT_TRUE(octo->is_done());
	ASSERT_NE(zin::plinth::music, nullptr);
	EXPECT_EQ(zin::plinth::music->get_name(), "music/victory.mml");
	EXPECT_TRUE(zin::plinth::music->is_playing());
}

TEST_F(Enemy_Turns, BumpersMealShowsFiftyAHundredOrAHundredAndFiftyAndHealsNothing)
{
	auto *bumper = begin_alone<bramblet::Enemy_Bumper>();
	ASSERT_NE(bumper, nullptr);
	const int hp = bumper->get_stats()->hp;
	std::set<std::string> shown;
	for (uint32_t seed = 1; seed <= 8; seed++) {
		zin::util::srand(seed);
		auto *turn = make_turn(bumper, "eat", {bumper});
		run_turn(bumper, turn, [](uint32_t) {});
		delete turn;
		shown.insert(bumper->get_meal_text());
		EXPECT_EQ(bumper->get_stats()->hp, hp) << "the number only shows";
	}
	EXPECT_EQ(shown, (std::set<std::string>{"50", "100", "150"}));
}

TEST_F(Enemy_Turns, AFlameFrogsHopShowsAQuarterOfItsOwnMaximumAndHealsNothing)
{
	auto *frog = begin_alone<bramblet::Enemy_Flame_Frog>();
	ASSERT_NE(frog, nullptr);
	frog->get_stats()->fixed.max_hp = 120;
	frog->get_stats()->hp = 100;
	auto *turn = make_turn(frog, "hop", {frog});
	run_turn(frog, turn, [](uint32_t) {});
	delete turn;
	EXPECT_EQ(frog->get_hop_text(), "30");
	EXPECT_EQ(frog->get_stats()->hp, 100);
}

TEST_F(Enemy_Turns, TheBigTunasSweepStrikesEveryTargetAndItsSingleBlowOnlyOne)
{
	auto *tuna = begin_alone<bramblet::Enemy_BigTuna>();
	ASSERT_NE(tuna, nullptr);
	trestle::Base_Stats *pleasant = party()[0]->get_stats();
	trestle::Base_Stats *tom = party()[1]->get_stats();
	struct Case {
		const char *name;
		bool tom_struck;
	};
	for (const Case &c : {Case{"attack", true}, Case{"attack2", false}}) {
		zin::util::srand(2);
		const int pleasant_before = pleasant->hp, tom_before = tom->hp;
		auto *turn = make_turn(tuna, c.name, {party()[0], party()[1]});
		run_turn(tuna, turn, [](uint32_t) {});
		delete turn;
		// 200 - 100, varied by up to 5 %.
		EXPECT_GE(pleasant_before - pleasant->hp, 95) << c.name;
		EXPECT_LE(pleasant_before - pleasant->hp, 105) << c.name;
		if (c.tom_struck) {
			EXPECT_GE(tom_before - tom->hp, 95) << c.name;
			EXPECT_LE(tom_before - tom->hp, 105) << c.name;
		}
		else {
			EXPECT_EQ(tom->hp, tom_before) << c.name << ": the first target only";
		}
	}
}

namespace {

// A controller button as the master names it: its colour code, its name, then the code of the
// first black palette entry, which returns the text to black.
std::string pad_button(int button)
{
	int black = 0;
	while (black < 255 && !(zin::plinth::palette[black].r == 0 && zin::plinth::palette[black].g == 0 &&
							   zin::plinth::palette[black].b == 0)) {
		black++;
	}
	char code[8];
	std::snprintf(code, sizeof code, "|%02X", black);
	return zin::input::get_joystick_button_colour_code(button) + zin::input::get_joystick_button_name(button) + code;
}

} // namespace

TEST_F(Enemy_Turns, TheTutorialMasterNamesTheButtonsOfTheDevicesThereAre)
{
	Input_Devices devices(pad_id);
	Two_Puddles *fight = begin();
	auto *master = new bramblet::Enemy_Sensei1(*fight);
	ASSERT_TRUE(master->start());
	fight->add(master);
	const std::string opening = "Ho ho! Show this old man what you have learned! ";
	const std::string belts = "The belts you find teach you new moves. ";
	auto buttons = [&](const std::string &punch, const std::string &kick) {
		return "Press [" + punch + "] to punch and [" + kick + "] to kick, and chain your presses in time for a combo! " +
			belts;
	};
	auto closing = [](const std::string &menu) {
		return "Splendid! Keep practising your combos. Your moves are listed in the menu; " + menu +
			" opens it: try each of them out.";
	};

	// The suite's controller.
	ASSERT_TRUE(zin::input::is_joystick_connected());
	master->set_button_strings();
	EXPECT_FALSE(master->is_touch_only());
	const std::string switch_pad = "Press [" + pad_button(globals->joy_switch) + "] to switch to your friend. ";
	EXPECT_EQ(master->opening_text(), opening + buttons(pad_button(globals->joy_b3), pad_button(globals->joy_b1)) + switch_pad);
	EXPECT_EQ(master->closing_text(), closing("[" + pad_button(globals->joy_menu) + "]"));

	// The keyboard alone: key names without colour codes.
	ASSERT_TRUE(devices.unplug_controller([&] { return run_until([] { return !zin::input::is_joystick_connected(); }, 200); }));
	master->set_button_strings();
	using bramblet::get_key_name;
	const std::string switch_key = "Press [" + get_key_name(globals->key_switch) + "] to switch to your friend. ";
	EXPECT_EQ(master->opening_text(),
		opening + buttons(get_key_name(globals->key_b3), get_key_name(globals->key_b1)) + switch_key);
	EXPECT_EQ(master->closing_text(), closing("[" + get_key_name(globals->key_menu) + "]"));
	// With the move list instead of buttons.
	bramblet::easy_combos = true;
	master->set_button_strings();
	EXPECT_EQ(master->opening_text(),
		opening + "In a fight, pick a move from your list and your fighter does it for you. " + belts + switch_key);
	bramblet::easy_combos = false;

	// Neither: the on-screen buttons, and a tap on the friend's picture to switch.
	Input_Devices::set_keyboard(false);
	master->set_button_strings();
	EXPECT_TRUE(master->is_touch_only());
	EXPECT_EQ(master->switch_hint(), "Tap your friend's picture to switch to them. ");
	EXPECT_EQ(master->opening_text(),
		opening + buttons(pad_button(2), pad_button(0)) + "Tap your friend's picture to switch to them. ");
	EXPECT_EQ(master->closing_text(), closing("Back"));
}
