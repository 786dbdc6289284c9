// The later caves' enemy numbers: where Chilly spits a goblin, Bumper's distinct targets, the
// struck member's hop, the bomb's arc (its search bounded, its ends where they belong) and flight
// time, the explosion cloud over its second, and the effects' own generator leaving the shared one
// alone.
#include "rpg/enemies/enemy_rules.h"

#include "core/random.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace bramblet;

// A second slot is chosen only when exactly two enemies live and the goblin's y equals the first
// slot's, given here as 28. With two living and the goblin at 52 the first slot is the free one,
// and -1 stands for finding no goblin, which also falls back to the first.
TEST(Enemy_Rules, ChillySpitsIntoTheFreePlace)
{
	struct Case {
		int living;
		int goblin_y;
		bool second;
	} cases[] = {
		{1, -1, false}, // Chilly alone
		{2, 28, true},  // a goblin in the first place
		{2, 52, false}, // a goblin in the second place
		{2, 40, false}, // a goblin elsewhere
		{2, -1, false}, // no goblin among the two
	};
	for (const Case &c : cases) {
		EXPECT_EQ(spit_to_second_slot(c.living, c.goblin_y, 28), c.second) << c.living << " " << c.goblin_y;
	}
}

// The height rises and falls within 500 ms: 0 at the start, 10 halfway, 0 at the end. A clock that
// runs past the end, such as 900, must stay at 0 and not begin a second hop.
TEST(Enemy_Rules, AStruckMemberHopsTenPixelsAndLands)
{
	EXPECT_FLOAT_EQ(hop_offset(0), 0.0f);
	EXPECT_NEAR(hop_offset(250), 10.0f, 1e-4f);
	EXPECT_NEAR(hop_offset(500), 0.0f, 1e-4f);
	EXPECT_NEAR(hop_offset(900), 0.0f, 1e-4f);
}

// Up to n draws are made, and a repeat is dropped rather than drawn again, so b, a, b gives only
// b, a. A null draw adds no target. The ints serve only as distinct addresses.
TEST(Enemy_Rules, BumperHitsEachDrawnMemberOnceInDrawOrder)
{
	int a = 0, b = 0;
	struct Case {
		std::vector<void *> draws;
		int n;
		std::vector<void *> targets;
	} cases[] = {
		{{&a, &a, &a}, 3, {&a}},
		{{&b, &a, &b}, 3, {&b, &a}},
		{{&a, &b}, 2, {&a, &b}},
		{{&b}, 1, {&b}},
		{{nullptr}, 3, {}},
	};
	for (const Case &c : cases) {
		size_t next = 0;
		// Once the listed draws run out the last one repeats, so the single null answers all three
		// draws asked for.
		const auto draw = [&]() -> void * { return next < c.draws.size() ? c.draws[next++] : c.draws.back(); };
		EXPECT_EQ(distinct_draws(c.n, draw), c.targets);
	}
}

// The pairs include ones with no or hardly any horizontal distance, where a search for a circle
// through both points could run on or yield a radius that isn't finite.
TEST(Enemy_Rules, TheBombsArcRunsFromHandToFeetOverTheTopInBoundedSteps)
{
	struct Case {
		zin::util::Point<float> s, e;
	} cases[] = {
		{{40, 30}, {170, 60}},  // target lower and to the right
		{{40, 60}, {170, 30}},  // target higher
		{{40, 30}, {60, 30}},   // close and level
		{{40, 30}, {40, 30}},   // on top of each other
		{{40, 30}, {40.2f, 90}}, // straight below
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << c.s.x << "," << c.s.y << " -> " << c.e.x << "," << c.e.y);
		const Arc arc = bomb_arc(c.s, c.e);
		EXPECT_LE(arc.steps, 4096);
		EXPECT_GT(arc.radius, 0.0f);
		const zin::util::Point<float> mid = arc_point(arc, 0.5f);
		EXPECT_TRUE(std::isfinite(mid.x) && std::isfinite(mid.y));
		// Screen y grows downward, so the middle of the flight may lie at most two pixels below
		// the lower end.
		EXPECT_LE(mid.y, std::max(c.s.y, c.e.y) + 2.0f) << "over the top";
		// The ends are compared only when they lie more than 10 pixels apart across; this leaves
		// out the last two pairs. Only x is checked, within 12 pixels.
		if (std::fabs(c.e.x - c.s.x) > 10.0f) {
			const zin::util::Point<float> from = arc_point(arc, 0.0f), to = arc_point(arc, 1.0f);
			EXPECT_NEAR(from.x, c.s.x, 12.0f);
			EXPECT_NEAR(to.x, c.e.x, 12.0f);
		}
	}
}

// The cases fit 750 ms up to a distance of 75, then 5 ms for each further pixel, held at 1250: 125
// gives 750 + 50 x 5 = 1000. NaN must yield the shortest time.
TEST(Enemy_Rules, TheBombFliesLongerTheFartherItGoes)
{
	struct Case {
		float d;
		int ms;
	} cases[] = {{0, 750}, {60, 750}, {74.9f, 750}, {75, 750}, {125, 1000}, {175, 1250}, {200, 1250}, {NAN, 750}};
	for (const Case &c : cases) {
		EXPECT_EQ(bomb_flight_ms(c.d), c.ms) << c.d;
	}
}

// Count and size ramp together over the first and last 0.15 s: at 0.075 and again at 0.925 the
// cloud is at half, 5 and 0.5. Times outside the second give an empty cloud.
TEST(Enemy_Rules, TheExplosionGrowsHoldsAndShrinksWithinASecond)
{
	struct Case {
		float s, count, size;
	} cases[] = {{-0.1f, 0, 0}, {0, 0, 0}, {0.075f, 5, 0.5f}, {0.15f, 10, 1}, {0.5f, 10, 1}, {0.85f, 10, 1},
		{0.925f, 5, 0.5f}, {1.0f, 0, 0}, {1.01f, 0, 0}};
	for (const Case &c : cases) {
		const Cloud cloud = explosion_cloud(c.s);
		EXPECT_NEAR(cloud.count, c.count, 1e-3f) << c.s;
		EXPECT_NEAR(cloud.size, c.size, 1e-3f) << c.s;
	}
}

TEST(Enemy_Rules, TheEffectsGeneratorRepeatsPerSeedAndLeavesTheSharedOneAlone)
{
	zin::util::srand(1234);
	const int expected_first = zin::util::rand(0, 1000000);
	// Seeding again rewinds the shared generator, so its next draw must be the one just recorded.
	// Had the effects' generator taken even one number from it, the last check would see a later
	// draw.
	zin::util::srand(1234);
	Effect_Random cloud;
	std::vector<int> a, b;
	cloud.seed_with(7);
	for (int i = 0; i < 50; i++) {
		a.push_back(cloud.rand(0, 9));
	}
	cloud.seed_with(7);
	for (int i = 0; i < 50; i++) {
		b.push_back(cloud.rand(0, 9));
	}
	EXPECT_EQ(a, b) << "the cloud stands still within a fifteenth of a second";
	for (int v : a) {
		EXPECT_GE(v, 0);
		EXPECT_LE(v, 9);
	}
	EXPECT_EQ(zin::util::rand(0, 1000000), expected_first) << "the shared generator went on untouched";
}

// The count is 256 x e / m rounded down and kept within 0 to 256: 499 of 500 gives 255.488, so
// 255. A length of zero counts as finished, which also avoids dividing by it.
TEST(Enemy_Rules, TheCroaksParticlesSpreadEvenlyOverTheFourthFrame)
{
	struct Case {
		int e, m, emitted;
	} cases[] = {{-1, 500, 0}, {0, 500, 0}, {250, 500, 128}, {499, 500, 255}, {500, 500, 256}, {9000, 500, 256},
		{0, 0, 256}};
	for (const Case &c : cases) {
		EXPECT_EQ(croak_emitted(c.e, c.m), c.emitted) << c.e << " of " << c.m;
	}
}

// Frame and colour are the fraction times the entry count, rounded down and capped at the last
// index: 0.9 x 11 = 9.9 gives 9, while 1.0 would give 11 and is held at 10. Empty tables give
// index 0. Opacity falls over the last fifth but stops at 0.005, not zero.
TEST(Enemy_Rules, AParticlesFrameAndColourNeverPassTheLastEntry)
{
	struct Case {
		float f;
		int frames, palette;
		Particle_Look look;
	} cases[] = {
		{0.0f, 4, 11, {0, 0, 1.0f}},
		{0.5f, 4, 11, {2, 5, 1.0f}},
		{0.8f, 4, 11, {3, 8, 1.0f}},
		{0.9f, 4, 11, {3, 9, 0.5f}},
		{1.0f, 4, 11, {3, 10, 0.005f}},
		{7.0f, 4, 256, {3, 255, 0.005f}},
		{0.5f, 0, 0, {0, 0, 1.0f}},
	};
	for (const Case &c : cases) {
		const Particle_Look look = particle_look(c.f, c.frames, c.palette);
		EXPECT_EQ(look.frame, c.look.frame) << c.f;
		EXPECT_EQ(look.colour, c.look.colour) << c.f;
		EXPECT_NEAR(look.opacity, c.look.opacity, 1e-3f) << c.f;
	}
	// A particle of 800 ms is whole for 640 ms and fades over the last 160.
	EXPECT_FLOAT_EQ(particle_look(639.0f / 800.0f, 4, 11).opacity, 1.0f);
	EXPECT_NEAR(particle_look(720.0f / 800.0f, 4, 11).opacity, 0.5f, 1e-3f);
}

namespace {

// Draws from a fixed cycle of numbers mapped into the range asked for.
class Cycle_Random : public bramblet::Random_Source {
public:
	int rand(int low, int high) override
	{
		// Unsigned arithmetic, so the overflow wraps by definition and the cycle is the same on
		// every run.
		n = n * 1103515245u + 12345u;
		// An empty or reversed range answers low, which keeps the modulus from being zero;
		// otherwise both ends can be drawn.
		return high <= low ? low : low + int((n >> 8) % uint32_t(high - low + 1));
	}
	uint32_t n = 7;
};

} // namespace

TEST(Enemy_Rules, TheGlowsRadiiNeverLeaveTheirRanges)
{
	const Glow_Range ranges[] = {aura_glow_range, scaled_glow_range(0.3125f), {5, 5, 3, 2, 9, 1}};
	for (const Glow_Range &r : ranges) {
		Cycle_Random random;
		Glow glow;
		init_glow(glow, r, random);
		// The radii move by random steps, so many updates are needed to push them against both
		// limits; the asserts stop at the first step that leaves a range.
		for (int step = 0; step < 5000; step++) {
			update_glow(glow, r, random);
			ASSERT_GE(glow.ring_radius, float(r.a)) << step;
			ASSERT_LE(glow.ring_radius, float(r.b)) << step;
			ASSERT_GE(glow.hex_radius, float(r.d)) << step;
			ASSERT_LE(glow.hex_radius, float(r.e)) << step;
			ASSERT_GE(glow.phase, 0.0f);
			ASSERT_LE(glow.phase, 1.0f);
			ASSERT_GE(glow.ring_thickness, 0.0f);
			ASSERT_LE(glow.ring_thickness, 4.0f);
		}
	}
	// 10 / 32 is exactly 0.3125, so this is the second range tested above, now with its rounded
	// whole numbers pinned.
	const Glow_Range ball = scaled_glow_range(10.0f / 32.0f);
	EXPECT_EQ(ball.a, 3);
	EXPECT_EQ(ball.b, 7);
	EXPECT_EQ(ball.f, 12);
}

// For the aura at 16, 20, sized 32 by 32, a ball of 10 starts at x = 16 + 32 + 3 + 5 = 56, three
// pixels clear of the edge plus half its size. Its y is 25, 36 or 47 for members 0, 1 and 2, and a
// higher index uses the lowest place.
TEST(Enemy_Rules, ABallLeavesTheAuraAtTheHeightOfItsTarget)
{
	struct Case {
		int member;
		zin::util::Point<float> start;
	} cases[] = {{0, {16 + 32 + 3 + 5, 20 + 5}}, {1, {56, 20 + 16}}, {2, {56, 20 + 32 - 5}}, {3, {56, 20 + 32 - 5}}};
	for (const Case &c : cases) {
		const zin::util::Point<float> s = ball_start(16, 20, 32, 32, 10, c.member);
		EXPECT_FLOAT_EQ(s.x, c.start.x) << c.member;
		EXPECT_FLOAT_EQ(s.y, c.start.y) << c.member;
	}
}
