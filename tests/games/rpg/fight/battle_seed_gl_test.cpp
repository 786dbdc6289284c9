// A battle's numbers repeat under one seed: two puddles fight a party that stands still, once
// straight after the seed and once after a walk's worth of numbers drawn and with idle animations
// drawing their random starts as often as passes go by; the points of every fighter after every
// pass are the same both times.
#include "games/rpg/support/fight/battle_fixture.h"

#include "content/sprite.h"
#include "core/random.h"

#include <gtest/gtest.h>

using namespace battle_test;

namespace {

class Battle_Seed : public Battle_Suite {
protected:
	// The party's and the enemies' points after each pass of the fight's first `ms`, the party
	// whole again at the start; then the party runs away. `busy`: numbers of both streams drawn
	// before the battle, and random animation starts drawn during it.
	std::vector<std::vector<int>> points_of_a_fight(bool busy, uint32_t ms)
	{
		std::vector<std::vector<int>> points;
		for (trestle::Player_Stats &member : game()->players) {
			member.base.hp = member.base.fixed.max_hp;
			member.base.mp = member.base.fixed.max_mp;
		}
		zin::util::srand(2026);
		zin::gfx::Sprite coin("coin");
		coin.set_rand_start(true);
		if (busy) {
			for (int i = 0; i < 1234; i++) {
				zin::util::rand();
				zin::util::looks_rand();
			}
		}
		Two_Puddles *fight = begin();
		if (fight == nullptr || battle() != fight) {
			ADD_FAILURE() << "the battle never ran";
			return points;
		}
		past_intro();
		for (uint32_t t = 0; t < ms && battle() == fight; t += 17) {
			for (int i = 0; busy && i < int(t / 17 % 4); i++) {
				coin.set_animation("only");
			}
			pass();
			std::vector<int> now;
			for (trestle::Battle_Entity *member : fight->get_players()) {
				now.push_back(member->get_stats()->hp);
			}
			for (trestle::Battle_Entity *enemy : fight->get_enemies()) {
				now.push_back(enemy->get_stats()->hp);
			}
			points.push_back(now);
		}
		if (battle() == fight) {
			fight->run_away();
			for (int i = 0; i < 10 && battle() != nullptr; i++) {
				run_until([&] { return battle() == nullptr || only_dialogue(battle()) != nullptr; }, 5000);
				if (battle() != nullptr) {
					run_for(600);
					confirm();
				}
			}
			run_until([&] { return battle() == nullptr; }, 2000);
		}
		EXPECT_EQ(battle(), nullptr) << "the party got away";
		return points;
	}
};

} // namespace

TEST_F(Battle_Seed, TheSameSeedFightsTheSameWhateverWasDrawnBeforeOrBeside)
{
	const std::vector<std::vector<int>> quiet = points_of_a_fight(false, 8000);
	ASSERT_FALSE(quiet.empty());
	// The fight did something to tell apart: some fighter lost points.
	EXPECT_NE(quiet.front(), quiet.back());
	const std::vector<std::vector<int>> busy = points_of_a_fight(true, 8000);
	ASSERT_EQ(busy.size(), quiet.size());
	for (size_t i = 0; i < quiet.size(); i++) {
		ASSERT_EQ(busy[i], quiet[i]) << "after pass " << i;
	}
}
