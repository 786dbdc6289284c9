// The big tuna in running battles: its fifth-turn staff bang, its death during the wind-up or while
// its fireballs fly (run under AddressSanitizer too), and the one point each thrown item takes from
// it, against the whole blow an ordinary enemy takes.
#include "games/rpg/enemies/kind_fixture.h"

#include "rpg/enemies/bigtuna.h"
#include "rpg/fight/party_drawing.h"
#include "rpg/shell/game_queries.h"

#include "core/random.h"

#include <memory>

#include <gtest/gtest.h>

using namespace battle_test;

namespace {

class Big_Tuna : public Kind_Suite {};

} // namespace

TEST_F(Big_Tuna, EveryFifthTurnOfTheBigTunaIsTheStaffBang)
{
	begin_encounter(new bramblet::Battle_BigTuna());
	bramblet::Enemy_BigTuna tuna(*battle());
	ASSERT_TRUE(tuna.start());
	EXPECT_EQ(tuna.get_stats()->hp, 4000);
	EXPECT_EQ(tuna.get_gold(), 1000);
	pass(6000);
	for (int n = 1; n <= 20; n++) {
		std::unique_ptr<trestle::Battle_Game::Turn> turn(tuna.get_turn());
		ASSERT_NE(turn, nullptr);
		if (n % 5 == 0) {
			EXPECT_EQ(turn->name, "attack3") << n;
			EXPECT_EQ(turn->targets.size(), party().size()) << "every standing member";
		}
		else {
			EXPECT_TRUE(turn->name == "attack" || turn->name == "attack2") << n << ": " << turn->name;
		}
	}
}

namespace {

// The tuna's staff bang begun in a running battle: its first turn runs, three more are drawn and
// thrown away, and the battle's next request is the fifth.
class Tuna_Bang : public Kind_Suite {
protected:
	bramblet::Enemy_BigTuna *begin_bang()
	{
		begin_encounter(new bramblet::Battle_BigTuna());
		auto *tuna = first_of<bramblet::Enemy_BigTuna>();
		if (tuna == nullptr) {
			return nullptr;
		}
		past_intro();
		run_until(
			[&] {
				heal_party();
				return tuna->get_turn_count() == 1;
			},
			10000);
		for (int i = 0; i < 3; i++) {
			delete tuna->get_turn();
		}
		run_until(
			[&] {
				heal_party();
				return tuna->get_turn_count() == 5 && tuna->is_turn_running();
			},
			15000);
		return tuna;
	}
};

} // namespace

TEST_F(Tuna_Bang, NoFireballLeavesBeforeFifteenSecondsAndTheFirstMemberIsBurntFirst)
{
	bramblet::Enemy_BigTuna *tuna = begin_bang();
	ASSERT_NE(tuna, nullptr);
	ASSERT_EQ(tuna->get_turn_count(), 5);
	const uint32_t bang = trestle::Globals::get_ticks();
	run_for(1100);
	EXPECT_TRUE(tuna->was_thud_played());
	ASSERT_TRUE(run_until([&] { return tuna->are_fireballs_launched(); }, 15000));
	EXPECT_GE(trestle::Globals::get_ticks() - bang, 15000u - 2 * 17);
	// Defending is the counter; standing, the first member in the list is burnt to nothing first.
	trestle::Battle_Player *first = party()[0];
	trestle::Battle_Player *second = party()[1];
	ASSERT_TRUE(run_until([&] { return first->get_stats()->hp == 0; }, 10000));
	EXPECT_GT(second->get_stats()->hp, 0);
	first->get_stats()->hp = 1;
	tuna->take_hit(nullptr, 99999);
	run_for(3000);
}

TEST_F(Tuna_Bang, KillingTheTunaDuringTheWindUpEndsItsTurnSafely)
{
	bramblet::Enemy_BigTuna *tuna = begin_bang();
	ASSERT_NE(tuna, nullptr);
	run_for(3000);
	ASSERT_FALSE(tuna->are_fireballs_launched());
	heal_party();
	const int hp = party_hp();
	tuna->take_hit(party()[0], 99999);
	pass();
	EXPECT_FALSE(tuna->is_turn_running());
	// Past the wind-up's end: no fireball, and the battle is won and ends.
	ASSERT_TRUE(run_until([&] { return battle() == nullptr || battle()->is_done(); }, 20000));
	EXPECT_EQ(party_hp(), hp);
	run_for(3000);
}

TEST_F(Tuna_Bang, KillingTheTunaAfterAFireballLeftStopsEveryFireball)
{
	bramblet::Enemy_BigTuna *tuna = begin_bang();
	ASSERT_NE(tuna, nullptr);
	ASSERT_TRUE(run_until([&] { return tuna->are_fireballs_launched(); }, 16000));
	run_for(1200); // the "fireball" animation, and the first fire under way
	heal_party();
	const int hp = party_hp();
	tuna->take_hit(party()[0], 99999);
	ASSERT_TRUE(run_until([&] { return battle() == nullptr || !battle()->holds(tuna); }, 20000));
	EXPECT_EQ(party_hp(), hp) << "a dead tuna's fireballs strike nobody";
	run_for(3000);
}

namespace {

// An encounter whose queue of turns the test fills itself.
template <class Encounter> class Open_Queue : public Encounter {
public:
	using Encounter::Encounter;
	std::vector<trestle::Battle_Game::Turn *> &queued() { return this->turns; }
	std::vector<trestle::Battle_Game::Turn *> &running() { return this->active_turns; }
};

// What one throw did: the hit points its target lost, whether it was thrown (the item left the
// inventory) and the blow a thrown item of that kind deals a target of ordinary points.
struct Throw {
	int lost = -1;
	bool thrown = false;
	int full_blow = 0;
};

class Thrown_At : public Kind_Suite {
protected:
	// Pleasant, as quick as his target (a dodge or a critical blow one time in a hundred each, on a
	// seeded sequence), throws item `id` at the first enemy of `encounter` past its intro, given the
	// most points a target of thrown stars and axes may have when it has fewer; the fight runs until
	// the throw is over.
	template <class Encounter> Throw throw_in(Open_Queue<Encounter> *encounter, int id)
	{
		Throw result;
		if (begin_encounter(encounter) == nullptr) {
			return result;
		}
		past_intro();
		zin::util::srand(2024);
		trestle::Battle_Player *pleasant = party()[0];
		trestle::Battle_Enemy *target = enemies().front();
		trestle::Base_Stats &them = *target->get_stats();
		if (them.fixed.max_hp < 1999) {
			them.fixed.max_hp = them.hp = 1999;
		}
		pleasant->get_stats()->fixed.set_extra(0, them.fixed.get_extra(0));
		const int attack = pleasant->get_stats()->fixed.attack;
		const int over = attack > them.fixed.defence ? attack - them.fixed.defence : 1;
		result.full_blow = id == bramblet::item_ninja_star ? int(float(them.fixed.max_hp) * 0.25f)
														 : over * (id == bramblet::item_axe ? 100 : 50);
		const int before = them.hp;
		auto *fight = dynamic_cast<Open_Queue<Encounter> *>(battle());
		throw_at(fight, id, {target});
		run_until(
			[&] {
				heal_party();
				return turn_over(fight);
			},
			8000);
		result.lost = before - target->get_stats()->hp;
		result.thrown = units() == 2;
		return result;
	}
};

} // namespace

TEST_F(Thrown_At, TheBigTunaTakesOnePointFromEachThrownItemAndAnOrdinaryEnemyTheWholeBlow)
{
	for (int id : {bramblet::item_ninja_star, bramblet::item_dagger, bramblet::item_axe}) {
		SCOPED_TRACE("item " + std::to_string(id));
		const Throw at_tuna = throw_in(new Open_Queue<bramblet::Battle_BigTuna>(), id);
		EXPECT_TRUE(at_tuna.thrown) << "the last boss's 4000 points don't turn the throw away";
		EXPECT_EQ(at_tuna.lost, 1);
		restart();

		const Throw at_puddle = throw_in(new Open_Queue<bramblet::Battle_2Puddle>(), id);
		EXPECT_TRUE(at_puddle.thrown);
		// The damage rules vary a blow by 5 % either way, and a critical one strikes a quarter harder.
		EXPECT_GE(at_puddle.lost, int(float(at_puddle.full_blow) * 0.95f));
		EXPECT_LE(at_puddle.lost, int(float(int(float(at_puddle.full_blow) * 1.05f)) * 1.25f));
		EXPECT_GT(at_puddle.full_blow, 1);
		restart();
	}
}
