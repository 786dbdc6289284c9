// The wrath in running battles: its single drain, the drain's damage, its darkening (read back)
// and its release.
#include "games/rpg/enemies/kind_fixture.h"

#include "rpg/enemies/wrath.h"

#include "core/plinth_state.h"
#include "gfx/draw_state.h"

#include <memory>

#include <gtest/gtest.h>

using namespace battle_test;

namespace {

class Wrath : public Kind_Suite {};

} // namespace

TEST_F(Wrath, ADrainTakesASixthOfTheMaximumTimesTheAttackFactor)
{
	struct Case {
		int max_hp;
		float factor;
		int damage;
	};
	for (const Case &c : {Case{100, 1.0f, 16}, Case{100, 0.9f, 14}, Case{5, 1.1f, 0}, Case{999, 1.1f, 182}}) {
		EXPECT_EQ(bramblet::drain_damage(c.max_hp, c.factor), c.damage) << c.max_hp << " x " << c.factor;
	}
}

TEST_F(Wrath, OnlyOneWrathDrainsAtATimeAndItsDeathFreesTheDrain)
{
	bramblet::Enemy_Wrath::static_start();
	begin_encounter(new bramblet::Battle_2Wrath());
	past_intro();
	std::vector<bramblet::Enemy_Wrath *> wraths;
	for (trestle::Battle_Enemy *enemy : enemies()) {
		wraths.push_back(dynamic_cast<bramblet::Enemy_Wrath *>(enemy));
	}
	ASSERT_EQ(wraths.size(), 2u);
	ASSERT_TRUE(wraths[0] && wraths[1]);
	bramblet::Enemy_Wrath *drainer = nullptr;
	ASSERT_TRUE(run_until(
		[&] {
			heal_party();
			for (bramblet::Enemy_Wrath *w : wraths) {
				if (w->is_draining()) {
					drainer = w;
				}
			}
			return drainer != nullptr;
		},
		120000));
	EXPECT_EQ(bramblet::Enemy_Wrath::doing_drain, drainer);
	// The screen darkens over the cast and holds at half as the drain proper begins.
	ASSERT_TRUE(run_until([&] { return drainer->has_drain_started(); }, 3000));
	EXPECT_FLOAT_EQ(drainer->darkness_at(trestle::Globals::get_ticks()), 0.5f);
	zin::gfx::clear(zin::plinth::white);
	drainer->draw_fore();
	// Half of the engine's black over white.
	const gl_test::Pixel corner = pixel(236, 3);
	const SDL_Color black = zin::plinth::black, white = zin::plinth::white;
	EXPECT_NEAR(corner.r, white.r / 2 + black.r / 2, 2) << corner;
	EXPECT_NEAR(corner.g, white.g / 2 + black.g / 2, 2) << corner;
	EXPECT_NEAR(corner.b, white.b / 2 + black.b / 2, 2) << corner;
	bramblet::Enemy_Wrath *other = wraths[0] == drainer ? wraths[1] : wraths[0];
	trestle_test::Fake_Clock::now += 7000; // its turn is due, and nothing ticks meanwhile
	for (int i = 0; i < 40; i++) {
		std::unique_ptr<trestle::Battle_Game::Turn> turn(other->get_turn());
		ASSERT_NE(turn, nullptr);
		EXPECT_EQ(turn->name, "attack") << "the drain is taken";
	}
	// Killed mid-drain: the drain is free again, now and for later battles.
	drainer->take_hit(party()[0], 999);
	pass();
	EXPECT_FALSE(drainer->is_draining());
	EXPECT_EQ(bramblet::Enemy_Wrath::doing_drain, nullptr);
	run_for(2000);
}

TEST_F(Wrath, ADrainTurnDroppedBeforeItRanFreesTheDrain)
{
	bramblet::Enemy_Wrath::static_start();
	begin_encounter(new bramblet::Battle_2Wrath());
	std::vector<bramblet::Enemy_Wrath *> wraths;
	for (trestle::Battle_Enemy *enemy : enemies()) {
		wraths.push_back(dynamic_cast<bramblet::Enemy_Wrath *>(enemy));
	}
	ASSERT_EQ(wraths.size(), 2u);
	// The first wrath chose a drain, and its turn was dropped from the queue before it ran.
	bramblet::Enemy_Wrath::doing_drain = wraths[0];
	battle()->drop_inactive_turns();
	ASSERT_EQ(battle()->get_num_turns(wraths[0]), 0);
	trestle_test::Fake_Clock::now += 7000;
	bool drained = false;
	for (int i = 0; i < 60 && !drained; i++) {
		std::unique_ptr<trestle::Battle_Game::Turn> turn(wraths[1]->get_turn());
		ASSERT_NE(turn, nullptr);
		drained = turn->name == "drain";
		if (!drained) {
			EXPECT_EQ(bramblet::Enemy_Wrath::doing_drain, nullptr) << "the stale drain is let go";
		}
	}
	EXPECT_TRUE(drained) << "the other wrath may drain again";
	EXPECT_EQ(bramblet::Enemy_Wrath::doing_drain, wraths[1]);
	bramblet::Enemy_Wrath::doing_drain = nullptr;
}
