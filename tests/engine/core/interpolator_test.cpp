// Interpolator curves: values step by step, the end of each curve, and the degenerate durations.
#include "core/interpolator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace zin::math;

namespace {

// Drives the curves through the Interpolator interface: start takes four points and a duration,
// interpolate advances the time and returns whether the curve goes on, and get_value reads the
// result. The segment runs from the second point to the third; the outer two only matter to the
// Hermite curve. Steps keeps the values and return values of a run side by side, so one table can
// check both.
struct Steps {
	std::vector<float> values;
	std::vector<bool> results;
};

// The first step of 1 lands on t = 0 and step n on (n - 1) / duration, so a full run stops one
// step short of the end value.
Steps run_curve(Interpolator &curve, float a, float b, float c, float d, int duration, int steps)
{
	Steps r;
	EXPECT_TRUE(curve.start(a, b, c, d, duration));
	for (int i = 0; i < steps; i++) {
		r.results.push_back(curve.interpolate(1));
		r.values.push_back(curve.get_value());
	}
	return r;
}

} // namespace

TEST(Interpolator, CurvesStepByStep)
{
	struct Case {
		const char *name;
		std::unique_ptr<Interpolator> curve;
		float a, b, c, d;
		int duration;
		std::vector<float> values;
	};
	// For instance, linear from 10 to 20 over 4 steps has t = 0, 1/4, 2/4, 3/4, giving 10, 12.5,
	// 15, 17.5. Slow squares t: 16 times 1/16, 4/16 and 9/16 gives 1, 4 and 9.
	Case cases[] = {
		{"linear", std::make_unique<I_Linear>(), 0, 10, 20, 0, 4, {10, 12.5f, 15, 17.5f}},
		{"slow", std::make_unique<I_Slow>(), 0, 0, 16, 0, 4, {0, 1, 4, 9}},
		{"sin rising", std::make_unique<I_Sin>(), 0, 0, 1, 0, 2, {0, float(std::sin(M_PI / 4))}},
		{"sin falling", std::make_unique<I_Sin>(), 0, 1, 0, 0, 2, {1, float(1 - (1 - std::sin(3 * M_PI / 4)))}},
		{"pulse", std::make_unique<I_Pulse>(), 0, 3, 7, 0, 5, {3, 7, 7, 7, 7}},
		{"one", std::make_unique<I_One>(), 0, 3, 7, 0, 3, {7, 7, 7}},
		{"zero", std::make_unique<I_Zero>(), 0, 3, 7, 0, 3, {3, 3, 3}},
		{"hermite flat", std::make_unique<I_Hermite>(), 4, 4, 4, 4, 5, {4, 4, 4, 4, 4}},
		// Evenly spaced points make the Catmull-Rom segment a straight line.
		{"hermite line", std::make_unique<I_Hermite>(), -10, 0, 10, 20, 4, {0, 2.5f, 5, 7.5f}},
	};
	for (auto &c : cases) {
		Steps r = run_curve(*c.curve, c.a, c.b, c.c, c.d, c.duration, int(c.values.size()));
		for (size_t i = 0; i < c.values.size(); i++) {
			EXPECT_NEAR(r.values[i], c.values[i], 1e-5) << c.name << " step " << i + 1;
			// Only the step that uses up the duration returns false.
			bool last = i + 1 == c.values.size();
			EXPECT_EQ(r.results[i], !last) << c.name << " step " << i + 1;
		}
	}
}

TEST(Interpolator, StartValueUntilTheFirstStepAndRestart)
{
	I_Linear linear;
	linear.start(0, 10, 20, 0, 4);
	EXPECT_EQ(linear.get_value(), 10);
	linear.interpolate(1);
	linear.interpolate(1);
	EXPECT_EQ(linear.get_value(), 12.5f);
	// Starting again must also reset the elapsed time, or the next step would not return to t = 0.
	linear.start(0, 100, 200, 0, 2);
	EXPECT_EQ(linear.get_value(), 100);
	EXPECT_TRUE(linear.interpolate(1));
	EXPECT_EQ(linear.get_value(), 100);

	I_One one;
	one.start(0, 1, 2, 0, 10);
	// This curve shows the end value as soon as it starts, before any step.
	EXPECT_EQ(one.get_value(), 2);
}

TEST(Interpolator, LargerStepsAndRunningPastTheEnd)
{
	I_Linear linear;
	linear.start(0, 0, 10, 0, 10);
	EXPECT_TRUE(linear.interpolate(3)); // t = 0.2
	EXPECT_FLOAT_EQ(linear.get_value(), 2);
	// 3 + 7 uses up the duration of 10, and the value is taken at t = 9/10.
	EXPECT_FALSE(linear.interpolate(7));
	EXPECT_FLOAT_EQ(linear.get_value(), 9);
	EXPECT_FALSE(linear.interpolate(2)); // extrapolates beyond the end value
	EXPECT_FLOAT_EQ(linear.get_value(), 11);
}

TEST(Interpolator, HermiteFollowsItsTangents)
{
	// The midpoint of the Catmull-Rom segment from 0 to 1 with points -1 before and 5 after:
	// (-p0 + 9 s + 9 f - p3) / 16.
	I_Hermite curve;
	// The second step is at t = 1/2 and gives 5/16, not the 1/2 of a straight line, because the
	// outer points bend the curve.
	curve.start(-1, 0, 1, 5, 2);
	curve.interpolate(1);
	EXPECT_FLOAT_EQ(curve.get_value(), 0);
	EXPECT_FALSE(curve.interpolate(1));
	EXPECT_FLOAT_EQ(curve.get_value(), (1 + 0 + 9 - 5) / 16.0f);
}

TEST(Interpolator, NoPositiveDurationEndsAtOnceOnTheEndValue)
{
	// I_Zero is left out because it ends on the start value; it is checked separately below.
	std::unique_ptr<Interpolator> curves[] = {std::make_unique<I_Linear>(), std::make_unique<I_Slow>(),
		std::make_unique<I_Sin>(), std::make_unique<I_Pulse>(), std::make_unique<I_One>(), std::make_unique<I_Hermite>()};
	for (int duration : {0, -3}) {
		for (auto &curve : curves) {
			curve->start(1, 2, 8, 9, duration);
			EXPECT_FALSE(curve->interpolate(1));
			float v = curve->get_value();
			// The exact comparison also rejects a NaN from dividing by a zero duration.
			EXPECT_EQ(v, 8.0f) << "duration " << duration;
		}
	}
	I_Zero zero;
	zero.start(1, 2, 8, 9, 0);
	EXPECT_FALSE(zero.interpolate(1));
	EXPECT_EQ(zero.get_value(), 2.0f);
}
