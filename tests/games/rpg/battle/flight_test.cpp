// The flights of thrown items as tables: times at 100 pixels per 333 ms, the star's legs and its
// exit, the dagger's hit and overshoot, the axe's flight time by distance and its arc from hand to
// landing point, with the degenerate flights (no length, a target on the wrong side, the
// thrower's own position) ending in bounded steps with finite points.
#include "rpg/battle/flight.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace bramblet;

namespace {

void expect_near(Flight_Point seen, Flight_Point expected, float tolerance)
{
	EXPECT_NEAR(seen.x, expected.x, tolerance);
	EXPECT_NEAR(seen.y, expected.y, tolerance);
}

bool finite(Flight_Point p)
{
	return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace

TEST(Flight, TimesAndFractions)
{
	EXPECT_EQ(flight_ms({0, 0}, {100, 0}), 333u);
	EXPECT_EQ(flight_ms({0, 0}, {30, 40}), 166u); // 50 px
	EXPECT_EQ(flight_ms({7, 7}, {7, 7}), 0u);

	struct Case {
		uint32_t now, start, end;
		float f;
	};
	const Case cases[] = {
		{1000, 1000, 1333, 0.0f},
		{1111, 1000, 1333, 111.0f / 333.0f},
		{1333, 1000, 1333, 1.0f},
		{5000, 1000, 1333, 1.0f},
		{900, 1000, 1333, 0.0f},   // before the throw
		{1000, 1000, 1000, 1.0f},  // no length: over at once, no division by zero
		{1200, 1300, 1000, 1.0f},  // an end before the start
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(std::to_string(c.now) + " in " + std::to_string(c.start) + ".." + std::to_string(c.end));
		const float f = flight_fraction(c.now, c.start, c.end);
		EXPECT_TRUE(std::isfinite(f));
		EXPECT_NEAR(f, c.f, 1e-5f);
	}
	expect_near(flight_point({10, 20}, {110, 60}, 0.25f), {35, 30}, 1e-4f);
}

TEST(Flight, TheStarVisitsEachTargetAndLeavesAlongItsLastLine)
{
	const Flight_Point hand{195, 58};
	const Flight_Point a{60, 40}, b{30, 70}, c{80, 10};

	// One target: hand to its centre, then 100 pixels on in the same direction.
	Star_Leg leg = star_leg(0, hand, {a});
	expect_near(leg.from, hand, 0);
	expect_near(leg.to, a, 0);
	leg = star_leg(1, hand, {a});
	expect_near(leg.from, a, 0);
	const float d = flight_distance(hand, a);
	expect_near(leg.to, {a.x + (a.x - hand.x) / d * 100.0f, a.y + (a.y - hand.y) / d * 100.0f}, 1e-3f);
	EXPECT_NEAR(flight_distance(leg.from, leg.to), 100.0f, 1e-3f);

	// Three: in list order, leaving along the line from the second to the third.
	const std::vector<Flight_Point> three{a, b, c};
	expect_near(star_leg(1, hand, three).from, a, 0);
	expect_near(star_leg(1, hand, three).to, b, 0);
	expect_near(star_leg(2, hand, three).to, c, 0);
	leg = star_leg(3, hand, three);
	expect_near(leg.from, c, 0);
	const float bc = flight_distance(b, c);
	expect_near(leg.to, {c.x + (c.x - b.x) / bc * 100.0f, c.y + (c.y - b.y) / bc * 100.0f}, 1e-3f);
	// Asked past the exit leg it stays the exit leg.
	expect_near(star_leg(7, hand, three).to, leg.to, 0);

	// Degenerate: a target at the hand leaves to the right; no targets at all leaves from the hand.
	leg = star_leg(1, hand, {hand});
	expect_near(leg.to, {hand.x + 100.0f, hand.y}, 1e-4f);
	leg = star_leg(0, hand, {});
	expect_near(leg.from, hand, 0);
	expect_near(leg.to, {hand.x + 100.0f, hand.y}, 1e-4f);
}

TEST(Flight, TheDaggerHitsAtTheCentreAndFlies150PixelsPast)
{
	struct Case {
		Flight_Point from, target;
		uint32_t hit_ms;
		Flight_Point to;
		uint32_t end_ms;
	};
	const Case cases[] = {
		{{184, 5}, {84, 5}, 333, {-66, 5}, 832},
		{{184, 45}, {64, -5}, 432, {-74.4615f, -62.6923f}, 932}, // 130 px: 5-12-13 slope
		{{50, 50}, {50, 50}, 0, {200, 50}, 499},              // thrown at its own start
	};
	for (const Case &c : cases) {
		const Dagger_Flight f = dagger_flight(c.from, c.target);
		expect_near(f.from, c.from, 0);
		EXPECT_EQ(f.hit_ms, c.hit_ms);
		expect_near(f.to, c.to, 1e-3f);
		EXPECT_EQ(f.end_ms, c.end_ms);
	}
}

TEST(Flight, TheAxeFliesLongerForFartherTargets)
{
	struct Case {
		float distance;
		uint32_t ms;
	};
	const Case cases[] = {{0, 500}, {50, 500}, {74.9f, 500}, {75, 500}, {125, 625}, {175, 750}, {400, 750}};
	for (const Case &c : cases) {
		EXPECT_EQ(axe_flight_ms(c.distance), c.ms) << c.distance;
	}
}

TEST(Flight, TheAxeLandsOnTheFootOfItsTarget)
{
	// An enemy at (20, 30) whose opaque pixels span (5, 2) to (30, 40).
	expect_near(axe_landing({5, 2}, {30, 40}, {20, 30}, false, {40, 44}, 16), {37, 66}, 0);
	// Drawn like a party member: a 20 x 24 picture centred on its 16-pixel tile, feet on its bottom.
	expect_near(axe_landing({4, 3}, {15, 23}, {100, 50}, true, {20, 24}, 16), {107.5f, 61}, 0);
}

TEST(Flight, TheAxeArcRunsFromTheHandToTheLandingPointInBoundedSteps)
{
	struct Case {
		const char *what;
		Flight_Point hand, landing;
		bool converged;
		float hand_tolerance; // how near f = 0 is to the hand
	};
	const Case cases[] = {
		{"a target lower than the hand", {196, 40}, {60, 60}, true, 0.5f},
		{"a target higher than the hand", {196, 40}, {60, 20}, true, 0.0f},
		{"a level target", {196, 40}, {60, 40}, true, 0.0f},
		{"a far, high target", {196, 40}, {20, -4}, true, 0.0f},
		{"a target right of the hand", {100, 40}, {200, 60}, true, 0.5f},
		{"a target at the hand itself", {196, 40}, {196, 40}, false, 1.5f},
		{"a target straight below the hand", {196, 40}, {196, 90}, true, 60.0f},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		const Axe_Arc arc = axe_arc(c.hand, c.landing);
		EXPECT_EQ(arc.converged, c.converged);
		EXPECT_LE(arc.steps, Axe_Arc::max_search_steps);
		EXPECT_GE(arc.radius, 0.5);
		for (float f = 0.0f; f <= 1.0f; f += 0.125f) {
			EXPECT_TRUE(finite(arc.point(f))) << f;
		}
		if (c.converged) {
			// Within the pixel the radius search allows, corrected upward or downward at the landing end.
			EXPECT_LT(flight_distance(arc.point(1.0f), c.landing), 2.0f);
		}
		if (std::abs(c.hand.x - c.landing.x) > 40.0f) {
			// Thrown at a target to one side, the axe rises above both ends on its way.
			EXPECT_LT(arc.point(0.5f).y, std::min(c.hand.y, c.landing.y));
		}
		EXPECT_LE(flight_distance(arc.point(0.0f), c.hand), c.hand_tolerance);
	}

	// The arc of a target lower than the hand meets it exactly; the mirrored one on the right is
	// the mirror image of the one on the left.
	expect_near(axe_arc({196, 40}, {60, 60}).point(1.0f), {60, 60}, 1e-4f);
	const Flight_Point left = axe_arc({100, 40}, {0, 60}).point(0.3f);
	const Flight_Point right = axe_arc({100, 40}, {200, 60}).point(0.3f);
	EXPECT_NEAR(right.x, 200.0f - left.x, 1e-3f);
	EXPECT_NEAR(right.y, left.y, 1e-3f);
}
