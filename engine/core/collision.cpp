// Box overlap, segment intersection and point-to-segment distance.
#include "core/collision.h"

#include <algorithm>
#include <cmath>

namespace zin::cd {

using util::Point;
using util::Size;

namespace {

struct Dpoint {
	double x, y;
	Dpoint(double x, double y) : x(x), y(y) {}
	Dpoint(Point<float> p) : x(p.x), y(p.y) {}
};

// The parameters along each segment where the lines through a1-a2 and b1-b2 cross; false when
// either lies outside [0, 1] or the lines are parallel.
bool segment_params(Dpoint a1, Dpoint a2, Dpoint b1, Dpoint b2, double &ua, double &ub)
{
	double dxa = a2.x - a1.x, dya = a2.y - a1.y;
	double dxb = b2.x - b1.x, dyb = b2.y - b1.y;
	// The cross product of the two directions: zero for parallel segments and also when either is
	// a single point, so neither division below has a zero divisor. For (0,0)-(10,0) and
	// (5,-5)-(5,5) it is 100, and `ua` and `ub` both come to 0.5.
	double d = dyb * dxa - dxb * dya;
	if (d == 0) {
		return false;
	}
	double ox = a1.x - b1.x, oy = a1.y - b1.y;
	ua = (dxb * oy - dyb * ox) / d;
	// Negated so that a NaN fails the test as well.
	if (!(ua >= 0 && ua <= 1)) {
		return false;
	}
	ub = (dxa * oy - dya * ox) / d;
	return ub >= 0 && ub <= 1;
}

float distance(Point<float> p, double x, double y)
{
	double dx = double(p.x) - x, dy = double(p.y) - y;
	return float(std::sqrt(dx * dx + dy * dy));
}

} // namespace

bool box_box(Point<float> a1, Point<float> a2, Point<float> b1, Point<float> b2)
{
	return !(b1.x > a2.x || a1.x > b2.x || b1.y > a2.y || a1.y > b2.y);
}

bool box_box(Point<float> pa, Size<float> sa, Point<float> pb, Size<float> sb)
{
	return box_box(pa, Point<float>(pa.x + sa.w, pa.y + sa.h), pb, Point<float>(pb.x + sb.w, pb.y + sb.h));
}

bool line_line(const Point<float> *a1, const Point<float> *a2, const Point<float> *b1, const Point<float> *b2,
	Point<float> *out)
{
	double ua, ub;
	if (!segment_params(*a1, *a2, *b1, *b2, ua, ub)) {
		return false;
	}
	if (out) {
		out->x = float(a1->x + ua * (double(a2->x) - a1->x));
		out->y = float(a1->y + ua * (double(a2->y) - a1->y));
	}
	return true;
}

float dist_point_line(Point<float> p, Point<float> a, Point<float> b)
{
	float nearer_end = std::min(distance(p, a.x, a.y), distance(p, b.x, b.y));
	double dy = double(b.y) - a.y;
	// A level segment would divide by zero below. A segment shrunk to a point lands here too, and
	// either branch then gives the distance to that point.
	if (dy == 0) {
		bool over = (p.x >= a.x && p.x <= b.x) || (p.x >= b.x && p.x <= a.x);
		return over ? std::fabs(p.y - a.y) : nearer_end;
	}
	double dx = double(b.x) - a.x;
	constexpr double reach = 1000000;
	// (reach, v) is at right angles to the segment, as reach * dx + v * dy is 0. For a (0,0), b
	// (10,10) and p (10,0), v is -1000000, the lines cross at t 0.5, and the distance to (5,5) is
	// about 7.07.
	double v = -(dx / dy) * reach;
	Dpoint perp1(p.x - reach, p.y - v);
	Dpoint perp2(p.x + reach, p.y + v);
	double t, unused;
	if (!segment_params(a, b, perp1, perp2, t, unused)) {
		return nearer_end;
	}
	return distance(p, float(a.x + t * dx), float(a.y + t * dy));
}

} // namespace zin::cd
