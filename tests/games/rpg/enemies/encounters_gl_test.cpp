// The encounters as battles: every class of the table made by name with its settings, enemies
// started and placed with their gold, every kind of the table made by its name, the
// octopus won through its tentacles and fought in its drifting darkness (read back), the
// tutorial's items and its defeat without a game over, and the plain kinds' numbers, looping
// sounds and the clone's copied moves, their keys, multipliers and sounds in English in any
// language.
#include "games/rpg/support/fight/battle_fixture.h"

#include "rpg/battle/move_table.h"
#include "rpg/enemies/encounters.h"
#include "rpg/enemies/plain_enemies.h"
#include "rpg/fight/enemy_puddle.h"

#include "audio/mml.h"
#include "core/random.h"
#include "rpg_framework/instance.h"
#include "rpg_framework/main_loop.h"
#include "support/gl.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace battle_test;
using bramblet::Encounter;
using bramblet::Encounter_Battle;
using Pixel = zin::util::Point<int>;

namespace {

class Encounters : public Battle_Suite {
protected:
	std::vector<Pixel> enemy_places() const
	{
		std::vector<Pixel> out;
		for (trestle::Battle_Enemy *enemy : enemies()) {
			out.push_back(enemy->get_position());
		}
		return out;
	}
	void kill(trestle::Battle_Enemy *enemy) { enemy->take_hit(nullptr, enemy->get_stats()->hp + 1); }
};

// A clone whose moves the test reads.
class Open_Clone : public bramblet::Enemy_Clone {
public:
	using Enemy_Clone::Enemy_Clone;
	const std::vector<std::string> &moves() const { return attacks; }
	const std::vector<std::string> &names() const { return attack_names; }
	const std::vector<float> &multipliers() const { return attack_multipliers; }
	const std::vector<zin::audio::Sound *> &sounds() const { return attack_sounds; }
};

// The octopus's fight whose darkness a test may lift.
class Octo_Lit : public bramblet::Battle_Octo {
public:
	void set_dark(bool dark) { darkness = dark; }
};

// The frame as the main loop draws it, read back from the window.
test_support::Screenshot frame()
{
	trestle::internal::compose_frame();
	return gl_test::read_window();
}

// The summed brightness of a picture's pixels, and how many of them two pictures don't share.
long brightness(const test_support::Screenshot &shot)
{
	long sum = 0;
	for (size_t i = 0; i + 3 < shot.rgba.size(); i += 4) {
		sum += shot.rgba[i] + shot.rgba[i + 1] + shot.rgba[i + 2];
	}
	return sum;
}
int differing(const test_support::Screenshot &a, const test_support::Screenshot &b)
{
	int n = 0;
	for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4) {
		n += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2];
	}
	return n;
}

} // namespace

TEST_F(Encounters, EveryClassOfTheTableIsMadeByNameWithItsSettings)
{
	for (const Encounter &e : bramblet::encounters()) {
		SCOPED_TRACE(e.name);
		std::unique_ptr<Encounter_Battle> battle(bramblet::make_encounter(e.name, "cave3water-", 0));
		ASSERT_NE(battle, nullptr);
		EXPECT_EQ(&battle->get_encounter(), &e);
		EXPECT_EQ(battle->is_boss_battle(), e.boss);
		EXPECT_EQ(battle->in_water(), bramblet::in_water(e, e.takes_background ? "cave3water-" : e.background));
	}
	EXPECT_EQ(bramblet::make_encounter("Battle_2Puddles"), nullptr);
}

TEST_F(Encounters, EnemiesArePlacedStartedAndPayTheirGold)
{
	Encounter_Battle *fight = begin_battle(new bramblet::Battle_2Puddle());
	ASSERT_NE(fight, nullptr);
	EXPECT_EQ(enemy_places(), (std::vector<Pixel>{{64, 40}, {16, 32}}));
	for (trestle::Battle_Enemy *enemy : enemies()) {
		EXPECT_NE(dynamic_cast<bramblet::Enemy_Puddle *>(enemy), nullptr);
		EXPECT_NE(enemy->get_stats(), nullptr) << "started";
	}
	EXPECT_EQ(fight->get_gold(), 40);
}

TEST_F(Encounters, EveryKindOfTheTableIsMadeByItsName)
{
	// A kind named by the table but made by nobody would leave its encounter unable to start; one
	// whose name text is missing would be listed in the battle window as the translation's "X".
	// The kinds are made for a battle that never runs.
	bramblet::Battle_Game host("cave1-", 0);
	for (const Encounter &e : bramblet::encounters()) {
		for (const bramblet::Enemy_Place &place : e.enemies) {
			std::unique_ptr<bramblet::Battle_Enemy> made(bramblet::make_enemy(place.kind, host));
			ASSERT_NE(made, nullptr) << e.name << ": " << place.kind;
			EXPECT_NE(made->get_name(), "X") << place.kind << " has no name text";
			EXPECT_FALSE(made->get_name().empty()) << place.kind;
		}
	}
}

TEST_F(Encounters, TheOctopusFightIsWonWhenItsLastTentacleDies)
{
	auto *octo = dynamic_cast<bramblet::Battle_Octo *>(begin_battle(new bramblet::Battle_Octo()));
	ASSERT_NE(octo, nullptr);
	EXPECT_EQ(enemy_places(), (std::vector<Pixel>{{100, 20}, {84, 5}, {60, -6}, {28, -4}, {0, 23}, {82, 36}, {63, 48},
								  {26, 45}, {36, 8}}));
	ASSERT_EQ(octo->get_tentacles().size(), 8u);
	EXPECT_NE(octo->get_darkness(0), nullptr);
	EXPECT_NE(octo->get_darkness(1), nullptr);
	const zin::util::Point<float> drift = octo->get_darkness_offset(0);
	run_for(trestle::Battle_Game::INTRO_MS + 50);
	EXPECT_GT(octo->get_darkness_offset(0).x, drift.x) << "the darkness drifts";

	std::vector<trestle::Battle_Enemy *> tentacles = octo->get_tentacles();
	for (size_t i = 0; i < 7; i++) {
		kill(tentacles[i]);
		EXPECT_EQ(octo->get_tentacles().size(), 7 - i) << "a tentacle leaves the list as it dies";
	}
	pass();
	EXPECT_FALSE(octo->is_done());
	kill(tentacles[7]);
	pass();
	EXPECT_TRUE(octo->is_done()) << "the octopus still stands, but the fight is won";
	EXPECT_FALSE(octo->is_window_shown());

	octo->lost_device();
	EXPECT_EQ(octo->get_darkness(0), nullptr);
	octo->found_device();
	EXPECT_NE(octo->get_darkness(0), nullptr);
}

TEST_F(Encounters, TheOctopusIsFoughtInItsDarkness)
{
	auto *octo = begin_battle(new Octo_Lit());
	ASSERT_NE(octo, nullptr);
	EXPECT_TRUE(octo->is_dark());
	EXPECT_EQ(octo->get_darkness_offset(1), (zin::util::Point<float>{128.0f, 64.0f}));
	run_for(trestle::Battle_Game::INTRO_MS + 50);
	const zin::util::Point<float> one = octo->get_darkness_offset(0), two = octo->get_darkness_offset(1);
	pass();
	EXPECT_NEAR(octo->get_darkness_offset(0).x - one.x, 0.04f, 1e-4f) << "the layers drift every tick";
	EXPECT_NEAR(octo->get_darkness_offset(0).y - one.y, 0.02f, 1e-4f);
	EXPECT_NEAR(octo->get_darkness_offset(1).x - two.x, -0.04f, 1e-4f);
	EXPECT_NEAR(octo->get_darkness_offset(1).y - two.y, -0.02f, 1e-4f);

	// The same moment drawn in the dark and in the light.
	const test_support::Screenshot dark = frame();
	gl_test::shoot_window("octopus_in_the_dark");
	octo->set_dark(false);
	const test_support::Screenshot lit = frame();
	octo->set_dark(true);
	ASSERT_FALSE(dark.empty());
	EXPECT_GT(differing(dark, lit), int(dark.rgba.size() / 4 / 2)) << "the darkness lies over most of the screen";
	EXPECT_NE(brightness(dark), brightness(lit));
}

TEST_F(Encounters, TheTutorialHandsOutTwoItemsAndItsDefeatIsNoGameOver)
{
	auto apples = [&] {
		int units = 0;
		for (const trestle::Object &slot : game()->inventory.get_all()) {
			if (slot.type == trestle::OBJECT_ITEM && slot.id == 1) {
				units += slot.quantity;
			}
		}
		return units;
	};
	const int before = apples();
	auto *tutorial = new bramblet::Battle_Sensei1();
	EXPECT_EQ(apples(), before + 2);
	EXPECT_TRUE(tutorial->is_boss_battle());
	const trestle::Object prize = tutorial->get_found_object();
	EXPECT_EQ(prize.type, trestle::OBJECT_ARMOUR);
	EXPECT_EQ(prize.id, 1);
	EXPECT_EQ(prize.quantity, 2);
	delete tutorial;
}

TEST_F(Encounters, PlainKindsHaveTheirNumbersAtEachDifficulty)
{
	struct Case {
		const char *kind;
		int difficulty, hp, attack, defence, gold;
	};
	Encounter_Battle *fight = begin_battle(new bramblet::Battle_2Puddle());
	ASSERT_NE(fight, nullptr);
	for (const Case &c : {Case{"tentacle", 1, 55, 28, 10, 20}, Case{"bot", 1, 90, 36, 28, 35},
			 Case{"red_wasp", 1, 100, 35, 27, 40}, Case{"kiddie", 1, 500, 45, 35, 150},
			 Case{"bone", 0, 150, 34, 31, 52}, Case{"bone", 2, 150, 41, 38, 52}, Case{"octo", 1, 999999999, 28, 10, 0}}) {
		SCOPED_TRACE(std::string(c.kind) + " at " + std::to_string(c.difficulty));
		game()->difficulty = c.difficulty;
		std::unique_ptr<bramblet::Battle_Enemy> enemy(bramblet::make_enemy(c.kind, *fight));
		ASSERT_NE(enemy, nullptr);
		ASSERT_TRUE(enemy->start());
		EXPECT_EQ(enemy->get_stats()->hp, c.hp);
		EXPECT_EQ(enemy->get_stats()->fixed.attack, c.attack);
		EXPECT_EQ(enemy->get_stats()->fixed.defence, c.defence);
		EXPECT_EQ(enemy->get_gold(), c.gold);
	}
	EXPECT_EQ(bramblet::make_enemy("dragon", *fight), nullptr);
}

TEST_F(Encounters, TheBotsLoopPlaysWhileABotLivesAndGoesWithTheLastBot)
{
	bramblet::Enemy_Bot::static_start();
	auto *bots = begin_battle(new bramblet::Battle_2Bot("cave2-", 0));
	ASSERT_NE(bots, nullptr);
	EXPECT_EQ(bramblet::Enemy_Bot::bot.objects(), 2);
	ASSERT_NE(bramblet::Enemy_Bot::bot.get(), nullptr);
	EXPECT_TRUE(bramblet::Enemy_Bot::bot.get()->is_playing());
	std::vector<trestle::Battle_Enemy *> two = enemies();
	kill(two[0]);
	EXPECT_TRUE(bramblet::Enemy_Bot::bot.get()->is_playing()) << "one bot still stands";
	kill(two[1]);
	EXPECT_FALSE(bramblet::Enemy_Bot::bot.get()->is_playing());
	restart();
	EXPECT_EQ(bramblet::Enemy_Bot::bot.objects(), 0);
	EXPECT_EQ(bramblet::Enemy_Bot::bot.get(), nullptr) << "freed with the last bot";
}

TEST_F(Encounters, TheCloneCopiesAMembersMovesWhateverTheLanguage)
{
	begin_battle(new bramblet::Battle_2Puddle());
	// The keys of each member's three moves, in English whatever the language.
	const std::vector<std::string> keys[3] = {{"combo_punch", "axe_hammer", "cyclone"},
		{"combo_kick", "dropkick", "spin_kick"}, {"beatdown", "windmill", "the_claw"}};
	globals->language = "French";
	globals->load_translation();
	zin::util::srand(99);
	std::set<int> copied;
	bool named_in_french = false;
	for (int tries = 0; tries < 60; tries++) {
		Open_Clone clone(*battle());
		ASSERT_TRUE(clone.start());
		const int member = clone.get_copied();
		ASSERT_GE(member, 0);
		ASSERT_LE(member, 2);
		copied.insert(member);
		const std::vector<std::string> &moves = bramblet::clone_moves(member);
		ASSERT_EQ(moves.size(), 3u);
		ASSERT_EQ(clone.moves().size(), 3u);
		ASSERT_EQ(clone.names().size(), 3u);
		ASSERT_EQ(clone.multipliers().size(), 3u);
		ASSERT_EQ(clone.sounds().size(), 3u);
		for (size_t i = 0; i < 3; i++) {
			SCOPED_TRACE(moves[i]);
			const std::string &key = keys[member][i];
			EXPECT_EQ(clone.moves()[i], "attack_" + key);
			EXPECT_FLOAT_EQ(clone.multipliers()[i], bramblet::get_combo_multiplier(key) * 0.25f);
			EXPECT_NE(clone.sounds()[i], nullptr) << "the move's own sound";
			EXPECT_EQ(clone.sounds()[i], bramblet::get_combo_sfx(key, globals->named_sounds));
			// Only the notification is in the language of the game.
			const int id = globals->english_translation->get_id(moves[i]);
			ASSERT_GE(id, 0);
			EXPECT_EQ(clone.names()[i], globals->translate(id));
			named_in_french = named_in_french || clone.names()[i] != moves[i];
		}
		EXPECT_EQ(clone.get_sprite()->get_animation(), "idle");
		EXPECT_EQ(clone.get_gold(), 80);
	}
	globals->language = "English";
	globals->load_translation();
	EXPECT_EQ(copied, (std::set<int>{0, 1, 2})) << "each member is copied";
	EXPECT_TRUE(named_in_french);
}
