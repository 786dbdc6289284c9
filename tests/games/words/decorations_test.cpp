// Smiley drift and blink, heading wobble bounds, and the overlays' flash timing.
#include "words/decorations.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace lexiflip;

// The first tick carries x from 319.9 to 320.1, past the edge, and turns dx to -0.2. The second
// brings it back to 319.9 with the sign unchanged, so a smiley that has just turned doesn't turn
// again on its way in.
TEST(Lexiflip_Decorations, SmileyReversesOnceOutsideAndComesBack)
{
	Smiley s;
	s.x = 319.9f;
	s.dx = 0.2f;
	s.y = 100;
	advance_smiley(s);
	EXPECT_NEAR(s.x, 320.1f, 1e-3);
	EXPECT_FLOAT_EQ(s.dx, -0.2f);
	advance_smiley(s);
	EXPECT_NEAR(s.x, 319.9f, 1e-3);
	EXPECT_FLOAT_EQ(s.dx, -0.2f);

	// With dx left at its default the position must not drift at all, hence the exact comparisons.
	Smiley still;
	still.x = 10;
	still.y = 20;
	for (int i = 0; i < 1000; i++) {
		advance_smiley(still);
	}
	EXPECT_EQ(still.x, 10);
	EXPECT_EQ(still.y, 20);
}

TEST(Lexiflip_Decorations, SmileyRestsTwoHundredFiftyTicksThenBlinks)
{
	Smiley s;
	int ticks = 0;
	while (s.frame == 0) {
		advance_smiley(s);
		ticks++;
	}
	// The count includes the tick that changes the frame.
	EXPECT_EQ(ticks, 250);
	int blink_ticks = 0;
	while (s.frame != 7) {
		advance_smiley(s);
		blink_ticks++;
	}
	EXPECT_GE(blink_ticks, 18);
	EXPECT_LE(blink_ticks, 20);
	int hold = 0;
	while (s.frame == 7) {
		advance_smiley(s);
		hold++;
	}
	EXPECT_NEAR(hold, 63, 1);
	EXPECT_EQ(s.frame, 0);
}

TEST(Lexiflip_Decorations, SetupPlacesSmileysInsideTheWindowAndTheFixedOnesOnTheirSpots)
{
	// A fixed seed keeps the random placement the same from run to run.
	std::srand(11);
	Decorations d;
	setup_smileys(d);
	for (const Smiley &s : d.bouncing) {
		EXPECT_GE(s.x, 0);
		EXPECT_LT(s.x, 320);
		EXPECT_GE(s.size, 50);
		EXPECT_LT(s.size, 100);
		EXPECT_TRUE(s.dx == 0 || std::abs(s.dx) == 0.2f);
		EXPECT_LT(s.elapsed, smiley_durations[size_t(s.frame)]);
	}
	EXPECT_EQ(d.fixed[1].x, 112);
	EXPECT_EQ(d.fixed[1].size, 25);
	EXPECT_EQ(d.fixed[4].dx, 0);
}

TEST(Lexiflip_Decorations, HeadingSwaysAndPulsesWithinItsBounds)
{
	std::srand(5);
	Heading h;
	// The extremes start outside the expected range, so the first sample replaces them.
	float lowest = 10, highest = -10, max_angle = 0;
	for (int i = 0; i < 20000; i++) {
		update_heading_wobble(h);
		lowest = std::min(lowest, h.scale);
		highest = std::max(highest, h.scale);
		max_angle = std::max(max_angle, std::abs(h.angle));
	}
	EXPECT_GT(lowest, 0.97f);
	EXPECT_LT(highest, 1.43f);
	// This lower limit, like the one on max_angle, fails a heading that stays in bounds by hardly
	// moving.
	EXPECT_GT(highest, 1.3f);
	EXPECT_LT(max_angle, 0.21f);
	EXPECT_GT(max_angle, 0.1f);
}

TEST(Lexiflip_Decorations, OverlaysFlashEveryFiveSecondsFromTenOn)
{
	EXPECT_EQ(flash_alpha(0.1), 0);
	// 5.125 lies as far past 5 as 10.125 lies past 10, where alpha is 0.5, so this shows there is
	// no flash at five seconds.
	EXPECT_EQ(flash_alpha(5.125), 0);
	EXPECT_EQ(flash_alpha(9.99), 0);
	EXPECT_EQ(flash_alpha(10.0), 0);
	EXPECT_FLOAT_EQ(flash_alpha(10.125), 0.5f);
	EXPECT_FLOAT_EQ(flash_alpha(15.25), 1.0f);
	EXPECT_FLOAT_EQ(flash_alpha(20.375), 0.5f);
	EXPECT_EQ(flash_alpha(20.6), 0);
	EXPECT_EQ(flash_alpha(24.9), 0);
}
