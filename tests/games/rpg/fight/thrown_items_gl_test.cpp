// Thrown items in a battle of two puddles, on the test clock: the ninja star hops from the first
// puddle to the second and leaves the scene, striking each as it arrives; the dagger strikes its
// target once, when it gets there, and flies on; the axe lands on its target after its flight
// and lies there a second before the turn ends. Each leaves the inventory once, as it is thrown,
// and a target that falls while the item flies is passed by. A star or an axe is not thrown at a
// target of more than 1999 hit points.
#include "games/rpg/fight/screen_fight.h"

#include "rpg/battle/flight.h"
#include "rpg/fight/party_drawing.h"
#include "rpg/shell/globals.h"

#include "core/plinth_state.h"
#include "core/random.h"

#include <gtest/gtest.h>

using namespace battle_test;

namespace {

class Thrown_Items : public Screen_Suite {
protected:
	// The game clock at the first pass after which `done` holds (0 when it never does).
	uint32_t when(const std::function<bool()> &done, uint32_t ms)
	{
		return run_until(done, ms) ? trestle::Globals::get_ticks() : 0;
	}
	// The fight past its intro, the puddles with 1000 hit points each (null when it never ran).
	// The numbers drawn from then on are fixed: a blow may be dodged, and every throw here lands.
	Screen_Fight *ready()
	{
		Screen_Fight *fight = start_fight();
		if (fight == nullptr) {
			return nullptr;
		}
		past_intro();
		zin::util::srand(2);
		for (trestle::Battle_Enemy *e : enemies()) {
			e->get_stats()->fixed.max_hp = 1000;
			e->get_stats()->hp = 1000;
		}
		return fight;
	}
};

} // namespace

TEST_F(Thrown_Items, TheStarStrikesEachTargetInTurnAndLeavesTheScene)
{
	Screen_Fight *fight = ready();
	ASSERT_NE(fight, nullptr);
	trestle::Battle_Enemy *first = enemies()[0], *second = enemies()[1];
	throw_at(fight, bramblet::item_ninja_star, {first, second});
	const uint32_t queued_at = trestle::Globals::get_ticks();

	ASSERT_TRUE(run_until([&] { return units() == 2; }, 5000)) << "the star is thrown";
	run_for(100);
	draw_battle();
	gl_test::shoot_window("star_in_flight");
	const uint32_t first_hit = when([&] { return first->get_stats()->hp < 1000; }, 5000);
	ASSERT_NE(first_hit, 0u) << "the star reaches the first puddle";
	EXPECT_EQ(second->get_stats()->hp, 1000) << "not yet the second";
	EXPECT_EQ(units(), 2) << "one star left the inventory";
	const uint32_t second_hit = when([&] { return second->get_stats()->hp < 1000; }, 5000);
	ASSERT_NE(second_hit, 0u) << "then the second";
	EXPECT_GE(second_hit - first_hit, 17u);
	EXPECT_FALSE(turn_over(fight)) << "the star still flies off the scene";
	const uint32_t over = when([&] { return turn_over(fight); }, 5000);
	ASSERT_NE(over, 0u);
	// The last leg is 100 pixels long: 333 ms.
	EXPECT_GE(over - second_hit, 300u);
	EXPECT_LE(over - second_hit, 400u);
	EXPECT_EQ(units(), 2);
	EXPECT_GT(first_hit, queued_at);
}

TEST_F(Thrown_Items, TheDaggerStrikesOnceOnItsWayThrough)
{
	Screen_Fight *fight = ready();
	ASSERT_NE(fight, nullptr);
	trestle::Battle_Enemy *target = enemies()[0], *other = enemies()[1];
	throw_at(fight, bramblet::item_dagger, {target});
	const uint32_t hit = when([&] { return target->get_stats()->hp < 1000; }, 5000);
	ASSERT_NE(hit, 0u);
	const int after_hit = target->get_stats()->hp;
	const uint32_t over = when([&] { return turn_over(fight); }, 5000);
	ASSERT_NE(over, 0u);
	EXPECT_GT(over, hit) << "it flies on 150 pixels past its target";
	EXPECT_GE(over - hit, 400u); // 150 pixels at 100 per 333 ms, less a pass
	EXPECT_EQ(target->get_stats()->hp, after_hit) << "struck once";
	EXPECT_EQ(other->get_stats()->hp, 1000);
	EXPECT_EQ(units(), 2);
}

TEST_F(Thrown_Items, TheAxeLandsOnItsTargetAndLiesThereASecond)
{
	Screen_Fight *fight = ready();
	ASSERT_NE(fight, nullptr);
	trestle::Battle_Enemy *target = enemies()[1];
	throw_at(fight, bramblet::item_axe, {target});
	// The throw leaves the hand: the axe is drawn then, away from the member, in the air.
	ASSERT_TRUE(run_until([&] { return units() == 2; }, 5000)) << "the axe is thrown";
	const uint32_t thrown = trestle::Globals::get_ticks();
	run_for(68);
	draw_battle();
	gl_test::shoot_window("axe_rising");
	run_for(476);
	draw_battle();
	gl_test::shoot_window("axe_falling");
	const uint32_t hit = when([&] { return target->get_stats()->hp < 1000; }, 5000);
	ASSERT_NE(hit, 0u);
	EXPECT_GE(hit - thrown, 500u - 34u);
	EXPECT_LE(hit - thrown, 750u + 34u);
	const uint32_t over = when([&] { return turn_over(fight); }, 5000);
	ASSERT_NE(over, 0u);
	EXPECT_GE(over - hit, 1000u - 34u);
	EXPECT_LE(over - hit, 1000u + 34u);
}

TEST_F(Thrown_Items, ATargetThatFallsInFlightIsPassedByAndTheTurnStillEnds)
{
	Screen_Fight *fight = ready();
	ASSERT_NE(fight, nullptr);
	trestle::Battle_Enemy *target = enemies()[0], *bystander = enemies()[1];
	throw_at(fight, bramblet::item_ninja_star, {target});
	ASSERT_TRUE(run_until([&] { return units() == 2; }, 5000)) << "the star is thrown";
	target->get_stats()->hp = 0; // it falls before the star gets there
	EXPECT_TRUE(run_until([&] { return turn_over(fight); }, 5000));
	EXPECT_EQ(bystander->get_stats()->hp, 1000);
	EXPECT_EQ(units(), 2);
}

TEST_F(Thrown_Items, AStarOrAnAxeIsKeptBackFromATargetOfMoreThan1999HitPoints)
{
	// Outside the big tuna's fight: such a target is no puddle to throw at. The turn ends at once
	// and the unit set aside for it goes back.
	struct Case {
		const char *what;
		int item;
		int max_hp;
		bool thrown;
	};
	const Case cases[] = {
		{"a star at 1999 hp", bramblet::item_ninja_star, 1999, true},
		{"a star at 2000 hp", bramblet::item_ninja_star, 2000, false},
		{"an axe at 1999 hp", bramblet::item_axe, 1999, true},
		{"an axe at 2000 hp", bramblet::item_axe, 2000, false},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		Screen_Fight *fight = ready();
		ASSERT_NE(fight, nullptr);
		trestle::Battle_Enemy *target = enemies()[0];
		target->get_stats()->fixed.max_hp = c.max_hp;
		target->get_stats()->hp = c.max_hp;
		throw_at(fight, c.item, {target});
		const uint32_t queued_at = trestle::Globals::get_ticks();
		const uint32_t over = when([&] { return turn_over(fight); }, 5000);
		ASSERT_NE(over, 0u);
		if (c.thrown) {
			EXPECT_EQ(units(), 2);
			EXPECT_LT(target->get_stats()->hp, c.max_hp);
		}
		else {
			EXPECT_LE(over - queued_at, 34u) << "the turn ends at once";
			EXPECT_EQ(units(), 3);
			EXPECT_EQ(game()->inventory.get_all()[size_t(slot)].used, 0) << "nothing set aside any more";
			EXPECT_EQ(target->get_stats()->hp, c.max_hp);
		}
		restart();
	}
}
