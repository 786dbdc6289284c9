// The camera pan's position along its way.
#include "rpg/scenes/pan_camera_step.h"

#include <gtest/gtest.h>

#include <cstdint>

using bramblet::pan_camera_at;
using Pointf = zin::util::Point<float>;

TEST(Camera_Pan, MovesLinearlyAndEndsExactlyAtItsGoal)
{
	const Pointf from(-10, 20), to(-110, -30);
	struct Case {
		uint32_t elapsed, duration;
		Pointf expected;
	};
	// A quarter of the way, x is -10 - 100 / 4 = -35; past the duration the goal holds, and a zero
	// duration gives the goal at once.
	for (const Case &c : {Case{0, 2000, {-10, 20}}, Case{500, 2000, {-35, 7.5f}}, Case{1999, 2000, {-109.95f, -29.975f}},
			 Case{2000, 2000, {-110, -30}}, Case{9000, 2000, {-110, -30}}, Case{0, 0, {-110, -30}}}) {
		const Pointf at = pan_camera_at(from, to, c.elapsed, c.duration);
		// Tight enough to tell elapsed 1999, still 0.05 short in x, from the goal itself.
		EXPECT_NEAR(at.x, c.expected.x, 1e-3) << c.elapsed << " of " << c.duration;
		EXPECT_NEAR(at.y, c.expected.y, 1e-3) << c.elapsed << " of " << c.duration;
	}
}
