// The flights of thrown items (see flight.h).
#include "rpg/battle/flight.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bramblet {

namespace {

constexpr float pixels_per_leg = 100.0f; // a thrown item covers this many pixels ...
constexpr float ms_per_leg = 333.0f;     // ... in this many milliseconds
constexpr float star_exit = 100.0f;      // the star's last leg
constexpr float dagger_past = 150.0f;    // how far the dagger flies past its target

// `from` moved `length` pixels in the direction from `reference` to `from`; to the right when
// the two coincide.
Flight_Point onward(Flight_Point reference, Flight_Point from, float length)
{
	const float a = std::atan2(from.y - reference.y, from.x - reference.x);
	return {from.x + std::cos(a) * length, from.y + std::sin(a) * length};
}

} // namespace

float flight_distance(Flight_Point a, Flight_Point b)
{
	return std::hypot(b.x - a.x, b.y - a.y);
}

uint32_t flight_ms(Flight_Point from, Flight_Point to)
{
	return uint32_t(flight_distance(from, to) / pixels_per_leg * ms_per_leg);
}

float flight_fraction(uint32_t now, uint32_t start, uint32_t end)
{
	if (end <= start) {
		return 1.0f;
	}
	if (now <= start) {
		return 0.0f;
	}
	return std::min(1.0f, float(now - start) / float(end - start));
}

Flight_Point flight_point(Flight_Point from, Flight_Point to, float f)
{
	return {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
}

Star_Leg star_leg(int index, Flight_Point hand, const std::vector<Flight_Point> &centres)
{
	const int n = int(centres.size());
	const int i = std::clamp(index, 0, n);
	const Flight_Point from = i == 0 ? hand : centres[size_t(i - 1)];
	if (i < n) {
		return {from, centres[size_t(i)]};
	}
	if (n == 0) {
		return {hand, {hand.x + star_exit, hand.y}};
	}
	const Flight_Point reference = n == 1 ? hand : centres[size_t(n - 2)];
	return {from, onward(reference, from, star_exit)};
}

Dagger_Flight dagger_flight(Flight_Point from, Flight_Point target)
{
	Dagger_Flight flight;
	flight.from = from;
	flight.hit_ms = flight_ms(from, target);
	flight.to = onward(from, target, dagger_past);
	flight.end_ms = flight_ms(from, flight.to);
	return flight;
}

uint32_t axe_flight_ms(float distance)
{
	if (distance < 75.0f) {
		return 500;
	}
	return uint32_t((std::min(distance, 175.0f) - 75.0f) / 100.0f * 250.0f + 500.0f);
}

Flight_Point axe_landing(zin::util::Point<int> top_left, zin::util::Point<int> bottom_right,
	zin::util::Point<int> position, bool as_player, zin::util::Size<int> picture, int tile)
{
	if (as_player) {
		return {float(top_left.x) + float(bottom_right.x - top_left.x) * 0.5f + float((tile - picture.w) / 2) +
					float(position.x),
			float(bottom_right.y - 4) + float(tile - picture.h + position.y)};
	}
	return {float(int(float(top_left.x) + float(bottom_right.x - top_left.x) * 0.5f) + position.x),
		float(bottom_right.y - 4 + position.y)};
}

Axe_Arc axe_arc(Flight_Point hand, Flight_Point landing)
{
	constexpr double pi = std::numbers::pi;
	constexpr double min_radius = 0.5;
	// The arc is fitted for a target left of the hand; one to the right is fitted mirrored about
	// the hand and mirrored back when asked for a point.
	Axe_Arc arc;
	arc.mirrored = landing.x > hand.x;
	arc.axis = hand.x;
	const double sx = hand.x, sy = hand.y, ty = landing.y;
	const double tx = arc.mirrored ? 2.0 * sx - double(landing.x) : double(landing.x);
	const double dy = std::abs(sy - ty);
	double r = std::max(min_radius, (std::abs(sx - tx) + dy * 0.5) * 0.5);
	double a = 0;
	// The landing point lower than the hand: the circle's centre is level with the landing point,
	// to its right, and the radius grows until the arc's far end is above the hand.
	const bool lower = ty > sy;
	for (arc.steps = 0; arc.steps < Axe_Arc::max_search_steps; arc.steps++) {
		a = std::atan(dy / r);
		double x;
		bool grow;
		if (lower) {
			x = std::cos(2.0 * pi - a) * r + tx + r;
			if (std::abs(x - sx) < 1.0) {
				arc.converged = true;
				break;
			}
			grow = x <= sx;
		}
		else {
			x = std::cos(a + pi) * r + sx - r;
			if (std::abs(x - tx) < 1.0) {
				arc.converged = true;
				break;
			}
			grow = x > tx;
		}
		r = std::max(min_radius, r + (grow ? 0.5 : -0.5));
	}
	arc.radius = r;
	if (lower) {
		arc.centre_x = tx + r;
		arc.centre_y = ty;
		arc.start_angle = pi;
		arc.end_angle = (2.0 * pi - a) - ((std::sin(2.0 * pi - a) * r + ty - sy) / r) * 0.5 * pi / 2.0;
	}
	else {
		arc.centre_x = sx - r;
		arc.centre_y = sy;
		arc.start_angle = ((std::sin(a + pi) * r + sy - ty) / r) * 0.5 * pi / 2.0 + a + pi;
		arc.end_angle = 2.0 * pi;
	}
	return arc;
}

Flight_Point Axe_Arc::point(float f) const
{
	const double angle = (end_angle - start_angle) * (1.0 - double(f)) + start_angle;
	const double x = centre_x + radius * std::cos(angle);
	return {float(mirrored ? 2.0 * axis - x : x), float(centre_y + radius * std::sin(angle))};
}

Flight_Point axe_hand(Flight_Point position)
{
	return {position.x - 4.0f, position.y - 10.0f};
}

Flight_Point star_hand(Flight_Point position, int tile)
{
	return {position.x - 5.0f, float(tile / 2) + position.y};
}

Flight_Point dagger_hand(Flight_Point position, int tile)
{
	return {position.x - 16.0f, float(tile / 2 - 3) + position.y};
}

Flight_Point target_centre(zin::util::Point<int> position, zin::util::Point<int> top_left,
	zin::util::Point<int> bottom_right)
{
	return {float(position.x + top_left.x + (bottom_right.x - top_left.x) / 2),
		float(position.y + top_left.y + (bottom_right.y - top_left.y) / 2)};
}

} // namespace bramblet
