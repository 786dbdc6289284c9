// The coin enemy in running battles: its targets, its landing, the coins a hurting hit knocks out of
// it and the coins' sample ringing with its hits.
#include "games/rpg/enemies/kind_fixture.h"

#include "rpg/enemies/coinman.h"
#include "rpg/fight/special_number.h"

#include "audio/sound.h"
#include "core/random.h"

#include <memory>
#include <set>

#include <gtest/gtest.h>

using namespace battle_test;

namespace {

class Coin_Enemy : public Kind_Suite {};

} // namespace

TEST_F(Coin_Enemy, TheCoinEnemyJumpsOnOneOrTwoDifferentMembersAndLandsOnThem)
{
	// At a fixed seed: a member dodges a blow one time in a hundred (at some seeds, 63 for one, the
	// one member jumped on does), and a dodged blow leaves the party's points as they were.
	zin::util::srand(7);
	begin_encounter(new bramblet::Battle_2Coinman());
	auto *coinman = first_of<bramblet::Enemy_Coinman>();
	ASSERT_NE(coinman, nullptr);
	EXPECT_EQ(coinman->get_stats()->hp, 70);
	EXPECT_EQ(coinman->get_gold(), 55);
	pass(7000);
	std::set<size_t> sizes;
	for (int i = 0; i < 60; i++) {
		std::unique_ptr<trestle::Battle_Game::Turn> turn(coinman->get_turn());
		ASSERT_NE(turn, nullptr);
		sizes.insert(turn->targets.size());
		if (turn->targets.size() == 2) {
			EXPECT_NE(turn->targets[0], turn->targets[1]) << "the same member is jumped on once";
		}
	}
	EXPECT_TRUE(sizes.count(1) == 1 && sizes.count(2) == 1 && sizes.size() == 2);

	// A real jump: it lands, and every target takes attack - defence (or 1).
	past_intro();
	ASSERT_TRUE(run_until(
		[&] {
			heal_party();
			return coinman->is_turn_running() && !coinman->has_landed();
		},
		10000));
	const int before = party_hp();
	ASSERT_TRUE(run_until([&] { return coinman->has_landed(); }, 3000));
	EXPECT_TRUE(coinman->is_turn_running()) << "the blows come after the bounce";
	EXPECT_TRUE(run_until([&] { return party_hp() < before; }, 700));
}

TEST_F(Coin_Enemy, OnlyAHurtingHitKnocksCoinsOutOfTheCoinEnemy)
{
	begin_encounter(new bramblet::Battle_1Coinman1Puddle());
	past_intro();
	auto *coinman = first_of<bramblet::Enemy_Coinman>();
	ASSERT_NE(coinman, nullptr);
	const size_t before = systems();
	coinman->take_hit(party()[0], 0);
	EXPECT_EQ(systems(), before);
	coinman->take_hit(party()[0], 5);
	ASSERT_EQ(systems(), before + 1);
	EXPECT_EQ(battle()->get_systems().back()->get_tasks().size(), 15u);
	run_for(500);
	EXPECT_EQ(systems(), before) << "the coins are gone within a third of a second";
}

namespace {

// A sound that counts its plays.
class Counting_Sound final : public zin::audio::Sound {
public:
	void play(float, bool) override { plays++; }
	void play(bool) override { plays++; }
	bool is_done() override { return true; }
	void stop() override {}
	int plays = 0;
};

} // namespace

TEST_F(Coin_Enemy, AHitOnTheCoinEnemyPlaysTheCoinsSoundAsWell)
{
	begin_encounter(new bramblet::Battle_1Coinman1Puddle());
	past_intro();
	auto *coinman = first_of<bramblet::Enemy_Coinman>();
	auto *puddle = first_of<bramblet::Enemy_Puddle>();
	ASSERT_NE(coinman, nullptr);
	ASSERT_NE(puddle, nullptr);
	zin::audio::Sound *&slot = globals->named_sounds["coin_hit.flac"];
	ASSERT_NE(slot, nullptr) << "the global object loads the sample";
	Counting_Sound coins;
	zin::audio::Sound *const sample = slot;
	slot = &coins;
	struct Case {
		trestle::Battle_Entity *target;
		int amount;
		bool attack, sound;
		int plays;
	};
	const Case cases[] = {
		{coinman, 5, false, true, 1},  // a hit with its sounds
		{coinman, 5, true, true, 1},   // a blow, critical or not (dodged: the shock instead)
		{coinman, 5, false, false, 0}, // silent
		{coinman, 0, false, true, 0},  // nothing hurts
		{puddle, 5, false, true, 0},   // another kind
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(std::string(c.target == coinman ? "coin enemy" : "puddle") + " " + std::to_string(c.amount) +
			(c.attack ? " attack" : "") + (c.sound ? " with sound" : ""));
		coins.plays = 0;
		zin::util::srand(7);
		bramblet::add_special_number(*battle(), party()[0], c.target, c.amount, c.attack, c.sound);
		EXPECT_EQ(coins.plays, c.plays);
		coinman->get_stats()->hp = 70;
	}
	slot = sample;
}
