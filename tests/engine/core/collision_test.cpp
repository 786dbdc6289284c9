// Box overlap, segment intersection and point-to-segment distance.
#include "core/collision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zin;
using P = util::Point<float>;
using S = util::Size<float>;

TEST(Collision, BoxBoxCornerForm)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	struct Case {
		P a1, a2, b1, b2;
		bool expected;
	} cases[] = {
		{{0, 0}, {10, 10}, {10, 10}, {20, 20}, true},  // corners touch
		{{0, 0}, {10, 10}, {10.5f, 0}, {20, 10}, false},
		{{0, 0}, {10, 10}, {2, 2}, {3, 3}, true},      // inside
		{{0, 0}, {10, 10}, {-5, 10}, {0, 12}, true},   // edge and corner
		{{0, 0}, {10, 10}, {0, -5}, {10, -0.1f}, false},
		{{0, 0}, {10, 10}, {20, 20}, {30, 30}, false},
		{{0, 0}, {10, 10}, {nan, 50}, {nan, 60}, false}, // y still separates
		{{0, 0}, {10, 10}, {nan, nan}, {nan, nan}, true}, // NaN never separates
	};
	for (auto &c : cases) {
		EXPECT_EQ(cd::box_box(c.a1, c.a2, c.b1, c.b2), c.expected) << c.b1.x << "," << c.b1.y;
		EXPECT_EQ(cd::box_box(c.b1, c.b2, c.a1, c.a2), c.expected) << "swapped " << c.b1.x << "," << c.b1.y;
	}
}

TEST(Collision, BoxBoxSizeForm)
{
	EXPECT_TRUE(cd::box_box(P(0, 0), S(10, 10), P(10, 0), S(5, 5)));
	EXPECT_FALSE(cd::box_box(P(0, 0), S(10, 10), P(10.01f, 0), S(5, 5)));
	EXPECT_FALSE(cd::box_box(P(0, 0), S(10, 10), P(0, 11), S(5, 5)));
	EXPECT_TRUE(cd::box_box(P(5, 5), S(1, 1), P(0, 0), S(10, 10)));
}

TEST(Collision, LineLine)
{
	struct Case {
		P a1, a2, b1, b2;
		bool expected;
		P meet;
	} cases[] = {
		{{0, 0}, {10, 10}, {0, 10}, {10, 0}, true, {5, 5}},
		{{0, 0}, {10, 0}, {5, 0}, {15, 0}, false, {}},    // collinear overlap: parallel never meets
		{{0, 0}, {10, 0}, {0, 1}, {10, 1}, false, {}},
		{{0, 0}, {10, 0}, {10, 0}, {10, 5}, true, {10, 0}}, // end points meet
		{{0, 0}, {10, 0}, {11, -5}, {11, 5}, false, {}},    // the lines cross beyond a2
		{{0, 0}, {10, 0}, {5, 1}, {5, 5}, false, {}},       // ... beyond b1
		{{2, 2}, {2, 2}, {0, 0}, {4, 4}, false, {}},        // a point is parallel to anything
	};
	for (auto &c : cases) {
		P out(-99, -99);
		EXPECT_EQ(cd::line_line(&c.a1, &c.a2, &c.b1, &c.b2, &out), c.expected) << c.b1.x << "," << c.b1.y;
		if (c.expected) {
			EXPECT_FLOAT_EQ(out.x, c.meet.x);
			EXPECT_FLOAT_EQ(out.y, c.meet.y);
		}
		else {
			EXPECT_EQ(out, P(-99, -99)) << "no point written on a miss";
		}
		EXPECT_EQ(cd::line_line(&c.a1, &c.a2, &c.b1, &c.b2, nullptr), c.expected);
	}
}

TEST(Collision, DistPointLine)
{
	struct Case {
		P p, a, b;
		float expected;
	} cases[] = {
		{{5, 5}, {0, 0}, {10, 0}, 5},
		{{15, 3}, {0, 0}, {10, 0}, std::sqrt(34.0f)},   // off the end: distance to b
		{{-3, -4}, {10, 0}, {0, 0}, 5},                 // reversed horizontal segment, nearer end a
		{{10, 7}, {0, 0}, {10, 0}, 7},                  // foot on the end point
		{{0, 5}, {0, 0}, {0, 10}, 0},                   // on a vertical segment
		{{3, 5}, {0, 0}, {0, 10}, 3},
		{{0, 0}, {0, 10}, {10, 0}, std::sqrt(50.0f)},   // diagonal: foot at (5, 5)
		{{20, 20}, {0, 10}, {10, 0}, std::sqrt(450.0f)}, // foot at (5, 5) again
		{{20, 0}, {0, 10}, {10, 0}, 10},                 // foot at (15, -5), beyond b
		{{0, 13}, {0, 0}, {0, 10}, 3},                  // beyond the end of a vertical segment
	};
	for (auto &c : cases) {
		EXPECT_NEAR(cd::dist_point_line(c.p, c.a, c.b), c.expected, 1e-4) << c.p.x << "," << c.p.y;
	}
}
