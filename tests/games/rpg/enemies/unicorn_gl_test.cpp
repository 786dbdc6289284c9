// The unicorn in running battles: its stars leave the game's random sequence alone, and its rainbow
// is drawn.
#include "games/rpg/enemies/kind_fixture.h"

#include "rpg/enemies/unicorn.h"

#include "core/plinth_state.h"
#include "core/random.h"
#include "gfx/draw_state.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace battle_test;

namespace {

class Unicorn : public Kind_Suite {};

} // namespace

TEST_F(Unicorn, TheUnicornsStarsAreAlwaysTheSameAndLeaveTheSharedRandomSequenceAlone)
{
	zin::util::srand(1234);
	std::vector<int> expected;
	for (int i = 0; i < 8; i++) {
		expected.push_back(zin::util::rand(0, 1000000));
	}
	zin::util::srand(1234);
	std::vector<bramblet::Enemy_Unicorn::Tri> first, second;
	bramblet::Enemy_Unicorn::init_tris(first);
	bramblet::Enemy_Unicorn::init_tris(second);
	std::vector<int> after;
	for (int i = 0; i < 8; i++) {
		after.push_back(zin::util::rand(0, 1000000));
	}
	EXPECT_EQ(after, expected);
	ASSERT_EQ(first.size(), 12u);
	for (size_t i = 0; i < first.size(); i++) {
		EXPECT_EQ(first[i].x, second[i].x);
		EXPECT_EQ(first[i].y, second[i].y);
		EXPECT_EQ(first[i].scale, second[i].scale);
		EXPECT_EQ(first[i].angle, second[i].angle);
		EXPECT_GE(first[i].x, -4);
		EXPECT_LE(first[i].x, 4);
		EXPECT_GE(first[i].y, -9);
		EXPECT_LE(first[i].y, 9);
	}
	// The seed is the one the shared generator would have had: its first star is its first draws.
	zin::util::srand(0);
	EXPECT_EQ(first[0].x, float(zin::util::rand(0, 8) - 4));
	EXPECT_EQ(first[0].y, float(zin::util::rand(0, 18) - 9));

	// Twinkling stays within 1 and 3 and turns at the ends; from 1 upward it takes 40 ticks to
	// reach 3 (within the rounding of single precision), and it turns at the next.
	std::vector<bramblet::Enemy_Unicorn::Tri> one(1);
	one[0].scale = 1;
	one[0].scale_dir = 1;
	for (int i = 0; i < 40; i++) {
		bramblet::Enemy_Unicorn::update_tris(one);
	}
	EXPECT_NEAR(one[0].scale, 3.0f, 1e-4f);
	bramblet::Enemy_Unicorn::update_tris(one);
	EXPECT_EQ(one[0].scale_dir, -1);
	EXPECT_LE(one[0].scale, 3.0f);
	for (int i = 0; i < 300; i++) {
		bramblet::Enemy_Unicorn::update_tris(first);
		for (const auto &t : first) {
			ASSERT_GE(t.scale, 1.0f);
			ASSERT_LE(t.scale, 3.0f);
		}
	}
}

TEST_F(Unicorn, TheRainbowGrowsAndFadesOnTheClockAndItsArcIsAlwaysFound)
{
	struct Case {
		uint32_t ms;
		float alpha, progress;
	};
	for (const Case &c : {Case{0, 0, 0}, Case{375, 0.5f, 0.25f}, Case{750, 1, 0.5f}, Case{1500, 1, 1}, Case{1875, 0.5f, 1},
			 Case{2500, 0, 1}}) {
		EXPECT_NEAR(bramblet::Enemy_Unicorn::alpha_at(c.ms), c.alpha, 0.01f) << c.ms;
		EXPECT_NEAR(bramblet::Enemy_Unicorn::progress_at(c.ms), c.progress, 0.001f) << c.ms;
	}
	for (auto [s, e] : {std::pair<zin::util::Point<float>, zin::util::Point<float>>{{34, 28}, {180, 60}},
			 {{34, 70}, {180, 40}}, {{50, 50}, {50, 50}}, {{60, 40}, {180, 40}}}) {
		const bramblet::Enemy_Unicorn::Arc arc = bramblet::Enemy_Unicorn::fit_arc(s, e);
		EXPECT_TRUE(std::isfinite(arc.r) && std::isfinite(arc.theta0) && std::isfinite(arc.theta1));
		EXPECT_GT(arc.r, 0.0f);
	}
	// A real attack: the rainbow lives while the attack runs.
	bramblet::Enemy_Unicorn::static_start();
	begin_encounter(new bramblet::Battle_3Unicorn());
	EXPECT_EQ(bramblet::Enemy_Unicorn::rainbow.objects(), 3);
	EXPECT_NE(bramblet::Enemy_Unicorn::rainbow.get(), nullptr);
	past_intro();
	bramblet::Enemy_Unicorn *attacker = nullptr;
	ASSERT_TRUE(run_until(
		[&] {
			heal_party();
			for (trestle::Battle_Enemy *enemy : enemies()) {
				auto *unicorn = dynamic_cast<bramblet::Enemy_Unicorn *>(enemy);
				if (unicorn != nullptr && unicorn->is_rainbow_active()) {
					attacker = unicorn;
				}
			}
			return attacker != nullptr;
		},
		10000));
	// Half-way through its growth the arc is fully opaque: its colours show between the unicorn
	// and its target.
	run_for(750);
	ASSERT_TRUE(attacker->is_rainbow_active());
	zin::gfx::clear(zin::plinth::black);
	attacker->draw_fore();
	int coloured = 0;
	for (int x = 0; x < 240; x += 2) {
		for (int y = 0; y < 110; y += 2) {
			const gl_test::Pixel p = pixel(x, y);
			coloured += (p.r > 60 || p.g > 60 || p.b > 60) ? 1 : 0;
		}
	}
	EXPECT_GT(coloured, 15) << "the rainbow and its stars";
	restart();
	EXPECT_EQ(bramblet::Enemy_Unicorn::rainbow.objects(), 0);
	EXPECT_EQ(bramblet::Enemy_Unicorn::rainbow.get(), nullptr);
}
