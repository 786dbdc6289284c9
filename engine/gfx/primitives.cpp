// Primitives through the vertex cache (see primitives.h).
#include "gfx/primitives.h"

#include "core/collision.h"
#include "core/plinth_state.h"
#include "gfx/vertex_cache.h"

#include <algorithm>
#include <cmath>

namespace zin::gfx {

namespace {

// Breaks shapes down into quads and triangles and hands them to the shared vertex cache. The
// drawing functions work inside a `Bracket`, which starts a batch only when none is held, so a
// lone shape and one inside a caller's batch run the same code. Flat triangles go through
// `cache_clockwise`, which settles their winding; quads and rectangles reach the cache in the
// corner order they are given. Two flags shared by all shapes record whether a batch is held and
// who started the cache.
bool primitives_held = false;
// Set when `draw_primitives_start` finds the cache already running. The matching
// `draw_primitives_end` then leaves the cache running for whoever started it and clears only this
// flag.
bool vertex_cache_already_held = false;

constexpr float half_pi_f = 1.5707964f;
constexpr float pi_f = 3.1415927f;
constexpr double half_pi = 1.5707963267948966;
// Limits the automatic count only; a count passed in by the caller may go above it. The automatic
// count gets here at a radius of 2048.
constexpr int max_auto_segments = 4096;

// Opens a bracket for one primitive unless the caller holds one already.
class Bracket {
public:
	// The flag is read before `draw_primitives_start` sets it. `own` keeps that first answer for
	// the destructor, which would find the flag true in both cases.
	Bracket() : own(!primitives_held)
	{
		if (own) {
			draw_primitives_start();
		}
	}
	~Bracket()
	{
		if (own) {
			draw_primitives_end();
		}
	}
	// A copy that owned the bracket would end the same batch a second time.
	Bracket(const Bracket &) = delete;
	Bracket &operator=(const Bracket &) = delete;

private:
	bool own;
};

void cache_quad(SDL_Color colour, util::Point<float> a, util::Point<float> b, util::Point<float> c,
	util::Point<float> d)
{
	SDL_Color colours[4] = {colour, colour, colour, colour};
	Vertex_Cache::instance()->cache(colours, {0.0f, 0.0f}, {0.0f, 0.0f}, a, b, c, d, 0);
}

// Back faces are culled and y runs down, so a flat shape must reach the cache clockwise on the
// screen whichever order its corners were worked out in.
void cache_clockwise(SDL_Color colours[3], util::Point<float> a, util::Point<float> b, util::Point<float> c)
{
	// The sign gives the turning direction. With y down, (0,0), (10,0), (0,10) gives 10 x 10 - 0 x
	// 0 = 100, which is clockwise; with the last two corners exchanged it is -100 and they are
	// swapped back. A triangle without area gives 0 and passes unchanged.
	const float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
	if (cross < 0.0f) {
		// The colours change places together with the corners, so each corner keeps its own.
		SDL_Color swapped[3] = {colours[0], colours[2], colours[1]};
		Vertex_Cache::instance()->cache(swapped, a, c, b);
		return;
	}
	Vertex_Cache::instance()->cache(colours, a, b, c);
}

void cache_triangle(SDL_Color colour, util::Point<float> a, util::Point<float> b, util::Point<float> c)
{
	SDL_Color colours[3] = {colour, colour, colour};
	cache_clockwise(colours, a, b, c);
}

util::Point<float> operator+(util::Point<float> a, util::Point<float> b)
{
	return {a.x + b.x, a.y + b.y};
}

// The thickness extends right of a vertical line and below a horizontal one.
void draw_straight_line_worker(SDL_Color colour, util::Point<float> a, util::Point<float> b, float t)
{
	// Both corner orders run clockwise only when `a` is the upper or left end, which is how
	// `draw_rectangle` passes them. Anything not exactly vertical takes the second branch, so its
	// thickness is measured straight down.
	if (a.x == b.x) {
		cache_quad(colour, a, a + util::Point<float>(t, 0), b + util::Point<float>(t, 0), b);
	}
	else {
		cache_quad(colour, a, b, b + util::Point<float>(0, t), a + util::Point<float>(0, t));
	}
}

// The two mitre points at Q of the edges P-Q and R-Q, one on each side of the edges.
bool get_pts(float thickness, util::Point<float> p, util::Point<float> q, util::Point<float> r,
	util::Point<float> &first, util::Point<float> &second)
{
	// Each edge is shifted sideways by half the thickness, and the shifted edges are intersected.
	// Both directions point towards Q, so turning one by +90 degrees and the other by -90 puts the
	// two lines on the same side of the corner. With P (0,0), Q (10,0), R (10,10) and thickness 2,
	// `first` is (9,1) and `second` is (11,-1).
	const double h = thickness / 2.0;
	const double m1x = (p.x + q.x) / 2.0, m1y = (p.y + q.y) / 2.0;
	const double m2x = (r.x + q.x) / 2.0, m2y = (r.y + q.y) / 2.0;
	const double t1 = std::atan2(q.y - p.y, q.x - p.x);
	const double t2 = std::atan2(q.y - r.y, q.x - r.x);
	auto offset_line = [&](double mx, double my, double theta, double side, util::Point<float> &start,
						   util::Point<float> &end) {
		double sx = mx + h * std::cos(theta + side);
		double sy = my + h * std::sin(theta + side);
		start = {static_cast<float>(sx), static_cast<float>(sy)};
		// The line starts beside the middle of the edge and runs far past Q, because the outer
		// mitre point lies beyond the end of the edge.
		end = {static_cast<float>(sx + 1e9 * std::cos(theta)), static_cast<float>(sy + 1e9 * std::sin(theta))};
	};
	util::Point<float> a1, a2, b1, b2;
	offset_line(m1x, m1y, t1, half_pi, a1, a2);
	offset_line(m2x, m2y, t2, -half_pi, b1, b2);
	if (!cd::line_line(&a1, &a2, &b1, &b2, &first)) {
		return false;
	}
	offset_line(m1x, m1y, t1, -half_pi, a1, a2);
	offset_line(m2x, m2y, t2, half_pi, b1, b2);
	return cd::line_line(&a1, &a2, &b1, &b2, &second);
}

// A vertex moved half the thickness away from the middle of the opposite edge.
util::Point<float> push_out(util::Point<float> vertex, util::Point<float> e1, util::Point<float> e2, float thickness)
{
	// The move follows the line from the edge's middle through the vertex: with the edge
	// (0,-5)-(0,5), the vertex (10,0) and thickness 2, the result is (11,0).
	const float mx = (e1.x + e2.x) / 2.0f, my = (e1.y + e2.y) / 2.0f;
	const float angle = static_cast<float>(std::atan2(vertex.y - my, vertex.x - mx));
	const float h = thickness / 2.0f;
	return {vertex.x + h * std::cos(angle), vertex.y + h * std::sin(angle)};
}

double segment_angle(int i, int n, float start_angle)
{
	// The leading double keeps `i / n` from being an integer division. Step 1 of 4 from angle 0 is
	// a quarter turn, which points down the screen, so rising steps run clockwise.
	return 2.0 * static_cast<double>(pi_f) * i / n + start_angle;
}

} // namespace

namespace internal {

int ellipse_segments(int segments, float rx, float ry)
{
	if (segments == -1) {
		// Radii 10 and 3 give 20 segments. Radius 1.5 gives 3, which the floor of 4 raises.
		int n = static_cast<int>(2.0f * std::max(rx, ry));
		if (n > max_auto_segments) {
			return max_auto_segments;
		}
		return std::max(n, 4);
	}
	return std::max(segments, 4);
}

} // namespace internal

void static_start_primitives()
{
	primitives_held = false;
	vertex_cache_already_held = false;
}

void draw_primitives_start()
{
	Vertex_Cache *cache = Vertex_Cache::instance();
	// A cache that is already running is joined rather than restarted, so the shapes go into the
	// batch that is open.
	if (cache->is_started()) {
		vertex_cache_already_held = true;
	}
	else {
		cache->start(false);
	}
	// Set in both cases, so every `Bracket` made from here until the end call does nothing.
	primitives_held = true;
}

void draw_primitives_end()
{
	if (vertex_cache_already_held) {
		vertex_cache_already_held = false;
	}
	else {
		Vertex_Cache::instance()->end();
	}
	primitives_held = false;
}

void draw_line(SDL_Color colour, util::Point<float> a, util::Point<float> b, float thickness)
{
	Bracket bracket;
	// The angle runs from `b` to `a`, and the two offsets stand at right angles to it. From (0,0)
	// to (10,0) with thickness 2 they are (0,-1) and (0,1), giving the corners (0,-1), (10,-1),
	// (10,1), (0,1), which are clockwise. The ends are cut off flush at `a` and `b`.
	const float theta = std::atan2(a.y - b.y, a.x - b.x);
	const float h = thickness / 2.0f;
	const double up = static_cast<double>(theta) + half_pi_f;
	const double down = static_cast<double>(theta) - half_pi_f;
	const util::Point<float> d1(static_cast<float>(h * std::cos(up)), static_cast<float>(h * std::sin(up)));
	const util::Point<float> d2(static_cast<float>(h * std::cos(down)), static_cast<float>(h * std::sin(down)));
	cache_quad(colour, a + d1, b + d1, b + d2, a + d2);
}

void draw_rectangle(SDL_Color colour, util::Point<float> position, util::Size<float> size, float t)
{
	Bracket bracket;
	const float x = position.x, y = position.y, w = size.w, h = size.h;
	draw_straight_line_worker(colour, {x, y}, {x + w, y}, t);
	draw_straight_line_worker(colour, {x, y + h - t}, {x + w, y + h - t}, t);
	// The sides stop short of the top and bottom bars so that no corner is covered twice, which
	// would show with a translucent colour under blending. For a height of 8 and thickness 1 the
	// bars cover 0-1 and 7-8, the sides 1-7.
	draw_straight_line_worker(colour, {x, y + t}, {x, y + h - t}, t);
	draw_straight_line_worker(colour, {x + w - t, y + t}, {x + w - t, y + h - t}, t);
}

void draw_filled_rectangle(SDL_Color colours[4], util::Point<float> position, util::Size<float> size)
{
	Bracket bracket;
	Vertex_Cache::instance()->cache(colours, {0.0f, 0.0f}, {0.0f, 0.0f}, position, size, 0);
}

void draw_filled_rectangle(SDL_Color colour, util::Point<float> position, util::Size<float> size)
{
	SDL_Color colours[4] = {colour, colour, colour, colour};
	draw_filled_rectangle(colours, position, size);
}

void draw_filled_triangle(SDL_Color colours[3], util::Point<float> a, util::Point<float> b, util::Point<float> c)
{
	Bracket bracket;
	cache_clockwise(colours, a, b, c);
}

void draw_filled_triangle(SDL_Color colour, util::Point<float> a, util::Point<float> b, util::Point<float> c)
{
	SDL_Color colours[3] = {colour, colour, colour};
	draw_filled_triangle(colours, a, b, c);
}

void draw_triangle(SDL_Color colour, util::Point<float> A, util::Point<float> B, util::Point<float> C,
	float thickness)
{
	util::Point<float> A1, A2, B1, B2, C1, C2;
	// The corners are visited in one direction round the triangle, so the points numbered 1 all
	// lie on the same side of the outline and those numbered 2 on the other. A failure stops the
	// chain and leaves later points unset, so they are used only when all three succeed.
	bool mitred = get_pts(thickness, A, B, C, B1, B2) && get_pts(thickness, B, C, A, C1, C2) &&
		get_pts(thickness, C, A, B, A1, A2);
	Bracket bracket;
	if (!mitred) {
		// A flat triangle has no mitres: draw it widened instead.
		cache_triangle(colour, push_out(A, B, C, thickness), push_out(B, C, A, thickness),
			push_out(C, A, B, thickness));
		return;
	}
	// Each edge X-Y with its offset copy X'-Y' on either side is a strip of two triangles.
	auto strip = [&](util::Point<float> x, util::Point<float> y, util::Point<float> x_off, util::Point<float> y_off) {
		// The two triangles share the diagonal from `x_off` to `y`. Strips on opposite sides of an
		// edge wind opposite ways, which `cache_triangle` evens out.
		cache_triangle(colour, x, x_off, y);
		cache_triangle(colour, y, y_off, x_off);
	};
	strip(B, A, B1, A1);
	strip(B, A, B2, A2);
	strip(C, A, C1, A1);
	strip(C, A, C2, A2);
	strip(C, B, C1, B1);
	strip(C, B, C2, B2);
}

void draw_triangle_3d(SDL_Color colours[3], util::Vec3D<float> a, util::Vec3D<float> b, util::Vec3D<float> c)
{
	Bracket bracket;
	// The corners go on in the caller's order; the winding step for flat shapes looks only at x
	// and y and is not applied here.
	const float positions[9] = {a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z};
	const int faces[3] = {0, 1, 2};
	float vertex_colours[12];
	for (int i = 0; i < 3; i++) {
		// The cache takes four floats per corner here, so byte channels are scaled from 0-255 to
		// 0-1.
		vertex_colours[i * 4 + 0] = colours[i].r / 255.0f;
		vertex_colours[i * 4 + 1] = colours[i].g / 255.0f;
		vertex_colours[i * 4 + 2] = colours[i].b / 255.0f;
		vertex_colours[i * 4 + 3] = colours[i].a / 255.0f;
	}
	Vertex_Cache::instance()->cache_3d(plinth::white, positions, faces, nullptr, nullptr, vertex_colours, 1);
}

void draw_triangle_3d(SDL_Color colour, util::Vec3D<float> a, util::Vec3D<float> b, util::Vec3D<float> c)
{
	SDL_Color colours[3] = {colour, colour, colour};
	draw_triangle_3d(colours, a, b, c);
}

void draw_filled_ellipse(SDL_Color colour, util::Point<float> centre, float rx, float ry, int segments,
	float start_angle)
{
	const int n = internal::ellipse_segments(segments, rx, ry);
	Bracket bracket;
	// The fan has `n` triangles of three corners each; asking once up front covers the whole
	// shape.
	Vertex_Cache::instance()->maybe_resize_cache(n * 3);
	auto point = [&](int i) {
		const double theta = segment_angle(i % n, n, start_angle);
		return util::Point<float>(static_cast<float>(centre.x + rx * std::cos(theta)),
			static_cast<float>(centre.y + ry * std::sin(theta)));
	};
	util::Point<float> first = point(0);
	util::Point<float> previous = first;
	for (int i = 0; i < n; i++) {
		// The last triangle reuses the first point itself, since an angle of a full turn may round
		// to a slightly different place.
		util::Point<float> next = i + 1 == n ? first : point(i + 1);
		cache_triangle(colour, centre, previous, next);
		previous = next;
	}
}

void draw_ellipse(SDL_Color colour, util::Point<float> centre, float rx, float ry, float thickness, int segments,
	float start_angle)
{
	const int n = internal::ellipse_segments(segments, rx, ry);
	// Half of one segment's angle. Inner points sit midway between outer ones: with 4 segments the
	// outer points are at 0, 90, 180 and 270 degrees and the inner ones at 45, 135, 225 and 315.
	const double half_step = static_cast<double>(pi_f) / n;
	// The thickness should not exceed the smaller radius: beyond that an inner radius turns
	// negative and its points land on the far side of the centre.
	const float irx = rx - thickness, iry = ry - thickness;
	auto outer = [&](int i) {
		const double theta = segment_angle(i, n, start_angle);
		return util::Point<float>(static_cast<float>(centre.x + rx * std::cos(theta)),
			static_cast<float>(centre.y + ry * std::sin(theta)));
	};
	auto inner = [&](int i) {
		const double theta = segment_angle(i, n, start_angle) + half_step;
		return util::Point<float>(static_cast<float>(centre.x + irx * std::cos(theta)),
			static_cast<float>(centre.y + iry * std::sin(theta)));
	};
	Bracket bracket;
	Vertex_Cache::instance()->maybe_resize_cache(n * 6);
	const util::Point<float> o0 = outer(0), i0 = inner(0);
	util::Point<float> oi = o0, ii = i0;
	for (int i = 0; i < n; i++) {
		// The ring closes on the very first points, so no gap can open at the start angle.
		const bool last = i + 1 == n;
		const util::Point<float> oj = last ? o0 : outer(i + 1);
		const util::Point<float> ij = last ? i0 : inner(i + 1);
		// One triangle stands on the outer edge with its tip on the inner ring, the next on the
		// inner edge with its tip on the outer ring. That makes six corners per segment, the
		// figure requested above.
		cache_triangle(colour, oi, oj, ii);
		cache_triangle(colour, oj, ij, ii);
		oi = oj;
		ii = ij;
	}
}

void draw_filled_circle(SDL_Color colour, util::Point<float> centre, float radius, int segments, float start_angle)
{
	draw_filled_ellipse(colour, centre, radius, radius, segments, start_angle);
}

void draw_circle(SDL_Color colour, util::Point<float> centre, float radius, float thickness, int segments,
	float start_angle)
{
	draw_ellipse(colour, centre, radius, radius, thickness, segments, start_angle);
}

} // namespace zin::gfx
