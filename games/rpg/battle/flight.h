// How a party member's thrown items fly, as plain functions of positions and game-clock times: the
// ninja star that hops from target to target and leaves the scene, the dagger that flies straight
// through its target, and the axe that falls on its target along a circular arc. All points are
// scene positions in logical pixels before any mirroring (a sneak attack mirrors at drawing time).
// Every thrown item flies at 100 pixels per 333 ms. A flight of no length is over at once, and
// the arc's radius search stops after a bounded number of steps whatever the two points are.
#pragma once

#include "core/geometry.h"

#include <cstdint>
#include <vector>

namespace bramblet {

using Flight_Point = zin::util::Point<float>;

// The distance between two points.
float flight_distance(Flight_Point a, Flight_Point b);
// Milliseconds a thrown item takes from `from` to `to`: trunc(distance / 100 x 333).
uint32_t flight_ms(Flight_Point from, Flight_Point to);
// How far a straight flight from `start` to `end` (game clock) has come at `now`: 0 to 1. A
// flight whose end is not after its start is complete (1), so a zero-length flight never divides
// by zero; a clock before the start gives 0.
float flight_fraction(uint32_t now, uint32_t start, uint32_t end);
// The point a fraction `f` of the way from `from` to `to`.
Flight_Point flight_point(Flight_Point from, Flight_Point to, float f);

// One leg of a ninja star's flight.
struct Star_Leg {
	Flight_Point from, to;
};
// Leg `index` of a star thrown from `hand` at the targets whose centres are `centres` (in
// throwing order): leg 0 starts at the hand, leg i at target i - 1; legs up to the last target
// end at that target's centre. The leg after the last target (index >= the number of targets)
// leaves the scene: 100 pixels on from its start, in the direction from the point before it (the
// hand for a single target, else the target before the last) to its start; with no such
// direction (the two points coincide) it flies to the right. Without targets the star leaves
// from the hand to the right.
Star_Leg star_leg(int index, Flight_Point hand, const std::vector<Flight_Point> &centres);

// A dagger's flight: it hits `target` after `hit_ms` and flies on 150 pixels along the same line
// to `to`, which it reaches after `end_ms` (both from the throw). A dagger thrown at its own
// starting point hits at once and flies 150 pixels to the right.
struct Dagger_Flight {
	Flight_Point from, to;
	uint32_t hit_ms = 0, end_ms = 0;
};
Dagger_Flight dagger_flight(Flight_Point from, Flight_Point target);

// How long an axe flies when the middle of its arc is `distance` pixels from the foot of its
// target: 500 ms up to 75 pixels, then growing to 750 ms at 175 pixels and beyond.
uint32_t axe_flight_ms(float distance);

// Where an axe lands on its target: the middle of the target's opaque pixels (`top_left` to
// `bottom_right` in its picture), 4 pixels above their bottom. `position` is the target's battle
// position; a target drawn like a party member (`as_player`, picture `picture` big, tiles
// `tile` pixels) stands centred on its tile with its feet on the tile's bottom.
Flight_Point axe_landing(zin::util::Point<int> top_left, zin::util::Point<int> bottom_right,
	zin::util::Point<int> position, bool as_player, zin::util::Size<int> picture, int tile);

// The circular arc an axe falls along, from the thrower's hand to the landing point. `point`
// answers the position at a fraction `f` of the flight: 0 at (about) the hand, 1 at the landing
// point. The radius is searched in half-pixel steps until the arc's hand end is within a pixel of
// the hand across, but never more than `max_search_steps` steps and never below half a pixel;
// `converged` says whether the search got there (it always does for a target well to one side).
// A landing point right of the hand gets the mirror image of the arc it would have on the left.
struct Axe_Arc {
	static constexpr int max_search_steps = 4096;

	double centre_x = 0, centre_y = 0, radius = 0.5;
	double start_angle = 0, end_angle = 0; // at the landing point and at the hand end
	bool converged = false;
	int steps = 0;
	bool mirrored = false; // x is mirrored about `axis` (the hand's x)
	double axis = 0;

	Flight_Point point(float f) const;
};
Axe_Arc axe_arc(Flight_Point hand, Flight_Point landing);

// The hand a party member standing at `position` (its draw position) throws from: an axe from
// (x - 4, y - 10), a star from (x - 5, tile / 2 + y), a dagger from (x - 16, tile / 2 - 3 + y).
Flight_Point axe_hand(Flight_Point position);
Flight_Point star_hand(Flight_Point position, int tile);
Flight_Point dagger_hand(Flight_Point position, int tile);

// The centre of a fighter's opaque pixels: position + top_left + half the box, halves in integers.
Flight_Point target_centre(zin::util::Point<int> position, zin::util::Point<int> top_left,
	zin::util::Point<int> bottom_right);

} // namespace bramblet
