// The overlay's fade as numbers: nothing during the delay, a linear rise over the duration, full
// until it ends; every component scaled (premultiplied); a duration of 0 never divides by zero.
#include "rpg_framework/omnipresent.h"

#include <gtest/gtest.h>

using trestle::fade_colour;
using trestle::fade_fraction;

namespace {

TEST(Fade, DelayThenLinearRiseThenFull)
{
	struct Case {
		uint32_t now;
		float want;
	};
	// start_fade (500 ms delay, 1000 ms duration) at game clock 10000.
	const Case cases[] = {{10000, 0.0f}, {10400, 0.0f}, {10500, 0.0f}, {10750, 0.25f}, {11000, 0.5f},
		{11499, 0.999f}, {11500, 1.0f}, {20000, 1.0f}};
	for (const Case &c : cases) {
		EXPECT_NEAR(fade_fraction(10000, 500, 1000, c.now), c.want, 0.001f) << c.now;
	}
}

TEST(Fade, EveryComponentIsScaledAndTruncated)
{
	const SDL_Color black{0, 0, 0, 255};
	EXPECT_EQ(fade_colour(black, 0.5f).a, 127);
	const SDL_Color half = fade_colour(SDL_Color{200, 101, 7, 255}, 0.5f);
	EXPECT_EQ(half.r, 100);
	EXPECT_EQ(half.g, 50);
	EXPECT_EQ(half.b, 3);
	EXPECT_EQ(half.a, 127);
	const SDL_Color full = fade_colour(SDL_Color{200, 101, 7, 255}, 1.0f);
	EXPECT_EQ(full.r, 200);
	EXPECT_EQ(full.a, 255);
}

TEST(Fade, ADurationOfZeroJumpsToFullAfterTheDelay)
{
	EXPECT_EQ(fade_fraction(1000, 200, 0, 1100), 0.0f);
	EXPECT_EQ(fade_fraction(1000, 200, 0, 1200), 1.0f);
	EXPECT_EQ(fade_fraction(1000, 0, 0, 1000), 1.0f);
	EXPECT_EQ(fade_fraction(1000, 0, -50, 1000), 1.0f);
}

TEST(Fade, TheClockWrappingAroundChangesNothing)
{
	const uint32_t start = 0xFFFFFF00u;
	EXPECT_NEAR(fade_fraction(start, 0, 1000, start + 500), 0.5f, 0.001f);
	EXPECT_EQ(fade_fraction(start, 0, 1000, start + 2000), 1.0f);
}

} // namespace
