// The fire stream in a running battle: its strike on arrival, its pool and splash limits, and its
// drawing and fade (read back).
#include "games/rpg/support/fight/battle_fixture.h"

#include "rpg/fight/fire_step.h"

#include "core/plinth_state.h"
#include "gfx/draw_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace battle_test;

namespace {

constexpr SDL_Color orange{224, 119, 47, 255};

class Fire_Stream : public Battle_Suite {
protected:
	// A fire of the running battle from `from` to `to` at `target`, struck by `attacker`, its path set
	// as its users set it.
	std::unique_ptr<bramblet::Fire_Step> fire(zin::util::Point<float> from, zin::util::Point<float> to,
		trestle::Battle_Entity *target, trestle::Battle_Entity *attacker, bool fireball)
	{
		auto step = std::make_unique<bramblet::Fire_Step>(*battle(), zin::util::Point<int>{0, 0}, target, orange,
			orange, orange, nullptr, fireball, attacker);
		step->aim(from, to);
		return step;
	}
};

} // namespace

TEST_F(Fire_Stream, AFireStrikesOnArrivalLeavingOneHitPointOrNoneForAFireball)
{
	struct Case {
		const char *what;
		float distance;
		bool fireball;
		int hp_after;
		int ticks_to_arrive;
	};
	for (const Case &c : {Case{"within 2 px: the first tick", 1.5f, false, 1, 1},
			 Case{"a fireball takes everything", 2.0f, true, 0, 1}, Case{"10 px away: five ticks", 10.0f, false, 1, 5}}) {
		SCOPED_TRACE(c.what);
		begin();
		past_intro();
		trestle::Battle_Player *target = party()[0];
		target->get_stats()->hp = 100;
		auto step = fire({100, 50}, {100 + c.distance, 50}, target, enemies()[0], c.fireball);
		int ticks = 0;
		while (!step->has_arrived() && ticks < 100) {
			step->run();
			ticks++;
		}
		EXPECT_EQ(ticks, c.ticks_to_arrive);
		EXPECT_EQ(target->get_stats()->hp, c.hp_after);
		restart();
	}
}

TEST_F(Fire_Stream, AFireWhoseAttackerHasFallenOrLeftStrikesNothing)
{
	begin();
	past_intro();
	trestle::Battle_Player *target = party()[0];
	target->get_stats()->hp = 100;
	trestle::Battle_Enemy *attacker = enemies()[0];
	auto step = fire({100, 50}, {140, 50}, target, attacker, true);
	attacker->take_hit(nullptr, 999);
	while (!step->has_arrived()) {
		step->run();
	}
	EXPECT_TRUE(step->has_struck());
	EXPECT_EQ(target->get_stats()->hp, 100) << "a fallen attacker's fire burns out harmlessly";

	// And once it has left the battle: only its address is kept.
	auto later = fire({100, 50}, {140, 50}, target, attacker, true);
	ASSERT_TRUE(run_until([&] { return !battle()->holds(attacker); }, 3000));
	while (!later->has_arrived()) {
		later->run();
	}
	EXPECT_EQ(target->get_stats()->hp, 100);
}

TEST_F(Fire_Stream, AFireNeverReadsPastItsPoolAndItsSplashStaysFinite)
{
	begin();
	past_intro();
	trestle::Battle_Player *target = party()[0];
	for (int doublings : {0, 1, 2}) {
		SCOPED_TRACE(doublings);
		auto step = fire({20, 20}, {200, 90}, target, enemies()[0], false);
		EXPECT_LE(step->get_total(), bramblet::Fire_Step::pool_size + 50);
		for (int i = 0; i < doublings; i++) {
			step->double_particles();
		}
		int ticks = 0;
		bool finite = true;
		while (step->run() && ticks < 20000) {
			ticks++;
			for (const bramblet::Fire_Step::Fire_Particle &p : step->get_live()) {
				finite = finite && std::isfinite(p.splash_x) && std::isfinite(p.splash_y);
			}
		}
		EXPECT_LT(ticks, 20000) << "the stream ends";
		EXPECT_TRUE(finite) << "no splash divides by a zero range (the last particle is alone)";
		EXPECT_LE(step->get_pool_cursor(), size_t(bramblet::Fire_Step::pool_size));
		EXPECT_TRUE(step->get_live().empty());
	}
	// The drift after the impact turns 45 degrees from a path to the right, and not at all from a
	// straight-up one.
	EXPECT_FLOAT_EQ(fire({40, 60}, {200, 60}, target, nullptr, false)->drift_angle(), -0.785398163f);
	EXPECT_FLOAT_EQ(fire({40, 60}, {40, 10}, target, nullptr, false)->drift_angle(), std::atan2(-50.0f, 0.0f));
}

TEST_F(Fire_Stream, TheFlameIsDrawnAlongItsPathAndIsGoneOnceFaded)
{
	begin();
	past_intro();
	trestle::Battle_Player *target = party()[0];
	auto step = fire({40, 60}, {200, 60}, target, enemies()[0], false);
	for (int i = 0; i < 40; i++) {
		step->run();
	}
	ASSERT_FALSE(step->has_arrived());
	// Past its fade-in: the head is about 80 px along, the flame trails behind it.
	run_for(600);
	auto lit = [&] {
		int n = 0;
		for (int x = 20; x < 140; x += 2) {
			for (int y = 40; y < 80; y += 2) {
				const gl_test::Pixel p = pixel(x, y);
				n += (p.r > 40 || p.g > 40 || p.b > 40) ? 1 : 0;
			}
		}
		return n;
	};
	zin::gfx::clear(zin::plinth::black);
	step->draw_fore();
	EXPECT_GT(lit(), 20) << "the flame shows";
	while (!step->has_arrived()) {
		step->run();
	}
	run_for(400);
	ASSERT_FALSE(step->get_live().empty());
	EXPECT_EQ(step->alpha_at(trestle::Globals::get_ticks()), 0.0f);
	zin::gfx::clear(zin::plinth::black);
	step->draw_fore();
	EXPECT_EQ(lit(), 0) << "faded out 350 ms after the impact, though particles still live";
}
