// Primitives: segment counts, the shared bracket, and the pixels each shape covers (nothing lost
// to back-face culling, whatever order the corners come in).
#include "gfx/primitives.h"
#include "gfx/vertex_cache.h"

#include "support/gl.h"

#include <cmath>
#include <memory>

using namespace zin;
using gfx::Vertex_Cache;
using gl_test::Pixel;

namespace {

// Draws shapes into a 64 x 64 off-screen image and reads pixels back, or counts the vertices they
// put in the shared Vertex_Cache. The fixture makes the image the render target and clears it to
// opaque black before each test, so white pixels are exactly what a shape covered. Counting tests
// open a bracket and drop it undrawn; the bracket test counts glDrawArrays calls instead. Cache
// and render target are engine-wide state, which is why TearDown resets both.
const SDL_Color white{255, 255, 255, 255};
const Pixel lit{255, 255, 255, 255};
const Pixel dark{0, 0, 0, 255};

TEST(Primitive_Segments, CountRule)
{
	// The automatic counts agree with twice the larger radius, cut to a whole number: 10 gives 20,
	// 10.7 gives 21. They stay within 4 to 4096, so radius 1 gives 4 and 3000 gives 4096. A count
	// passed in is raised to 4 but has no upper limit, as 5000 shows.
	EXPECT_EQ(gfx::internal::ellipse_segments(-1, 10, 10), 20);
	EXPECT_EQ(gfx::internal::ellipse_segments(-1, 3, 10.7f), 21);
	EXPECT_EQ(gfx::internal::ellipse_segments(-1, 3000, 3000), 4096);
	EXPECT_EQ(gfx::internal::ellipse_segments(-1, 1, 1), 4);
	EXPECT_EQ(gfx::internal::ellipse_segments(2, 10, 10), 4);
	EXPECT_EQ(gfx::internal::ellipse_segments(5000, 10, 10), 5000);
}

// Holds the render target for one test, and the helpers that count triangles and read pixels.
class Primitives : public gl_test::Video_Suite {
protected:
	void SetUp() override
	{
		target = std::make_unique<gl_test::Target>(64, 64);
		gfx::set_target_image(&target->image);
		gfx::clear({0, 0, 0, 255});
	}
	void TearDown() override
	{
		// Leftover vertices are dropped first, and the back buffer is made the target before the
		// image is destroyed, so the engine does not keep a pointer to a dead image.
		Vertex_Cache::instance()->reset();
		gfx::static_start_primitives();
		gfx::set_target_backbuffer();
		target.reset();
	}
	// Triangles a shape adds, counted inside a bracket that is then dropped.
	template <typename F>
	int triangles_of(F draw)
	{
		gfx::draw_primitives_start();
		draw();
		// Three vertices make a triangle. The count must be read before the reset, and as the
		// bracket is never ended nothing is drawn.
		int n = Vertex_Cache::instance()->get_vertex_count() / 3;
		Vertex_Cache::instance()->reset();
		gfx::static_start_primitives();
		return n;
	}
	Pixel at(int x, int y) { return target->pixel(x, y); }

	std::unique_ptr<gl_test::Target> target;
};

TEST_F(Primitives, SegmentCountsReachTheCache)
{
	// A filled circle takes one triangle per segment, so these counts are the segment counts of
	// the rule above.
	EXPECT_EQ(triangles_of([] { gfx::draw_filled_circle(white, {32, 32}, 10); }), 20);
	EXPECT_EQ(triangles_of([] { gfx::draw_filled_circle(white, {32, 32}, 3000); }), 4096);
	EXPECT_EQ(triangles_of([] { gfx::draw_filled_circle(white, {32, 32}, 10, 2); }), 4);
	EXPECT_EQ(triangles_of([] { gfx::draw_filled_circle(white, {32, 32}, 10, 5000); }), 5000);
	// Here the 2 is the line width, not a segment count: radius 10 gives 20 segments, and a ring
	// needs two triangles for each.
	EXPECT_EQ(triangles_of([] { gfx::draw_circle(white, {32, 32}, 10, 2); }), 40);
	EXPECT_EQ(triangles_of([] { gfx::draw_rectangle(white, {0, 0}, {10, 10}, 2); }), 8);
	EXPECT_EQ(triangles_of([] { gfx::draw_triangle(white, {10, 10}, {50, 10}, {30, 50}, 2); }), 12);
	EXPECT_EQ(triangles_of([] { gfx::draw_triangle(white, {0, 0}, {10, 10}, {20, 20}, 2); }), 1)
		<< "a flat triangle is drawn as one widened triangle";
}

TEST_F(Primitives, BracketsShareOneDraw)
{
	gl_test::Call_Counter<glDrawArrays_ptr> draws;
	gfx::draw_filled_rectangle(white, {0, 0}, {4, 4});
	gfx::draw_line(white, {0, 10}, {20, 10});
	EXPECT_EQ(draws.calls, 2) << "a lone primitive draws at once";

	gfx::draw_primitives_start();
	gfx::draw_filled_rectangle(white, {0, 0}, {4, 4});
	gfx::draw_filled_circle(white, {30, 30}, 5);
	gfx::draw_rectangle(white, {40, 40}, {10, 10});
	// Still 2, since the three shapes are only gathered; ending the bracket sends them in a single
	// call.
	EXPECT_EQ(draws.calls, 2);
	gfx::draw_primitives_end();
	EXPECT_EQ(draws.calls, 3);

	// Inside a batch someone else opened, the bracket leaves the drawing to its owner.
	Vertex_Cache::instance()->start();
	gfx::draw_primitives_start();
	gfx::draw_filled_rectangle(white, {0, 0}, {4, 4});
	gfx::draw_primitives_end();
	gfx::draw_filled_triangle(white, {0, 0}, {4, 0}, {0, 4});
	// Neither the end of the inner bracket nor the lone triangle after it may draw while the outer
	// batch is open.
	EXPECT_EQ(draws.calls, 3);
	Vertex_Cache::instance()->end();
	EXPECT_EQ(draws.calls, 4);
}

TEST_F(Primitives, RectangleOutlineCoversTheBorderOnly)
{
	gfx::draw_rectangle(white, {0, 0}, {10, 10}, 2);
	// Goes four pixels past the 10 x 10 square, so an outline drawn too far out is caught as well.
	// The hole is pixels 2 to 7 each way.
	for (int y = 0; y < 14; y++) {
		for (int x = 0; x < 14; x++) {
			bool in_square = x < 10 && y < 10;
			bool in_hole = x >= 2 && x < 8 && y >= 2 && y < 8;
			EXPECT_EQ(at(x, y), in_square && !in_hole ? lit : dark) << x << ", " << y;
		}
	}
}

TEST_F(Primitives, CirclesAndRingsAreWholeFromAnyStartAngle)
{
	// Radius 20 and width 4 put the ring between radii 16 and 20. The samples below follow its
	// middle at 18, one every 5 degrees, so a missing segment or an open seam at the start angle
	// shows up.
	gfx::draw_circle(white, {32, 32}, 20, 4, -1, 0.3f);
	for (int i = 0; i < 72; i++) {
		double a = i * 2 * M_PI / 72;
		int x = static_cast<int>(std::lround(32 + 18 * std::cos(a)));
		int y = static_cast<int>(std::lround(32 + 18 * std::sin(a)));
		EXPECT_EQ(at(x, y), lit) << "ring gap at " << i * 5 << " degrees";
	}
	EXPECT_EQ(at(32, 32), dark);
	EXPECT_EQ(at(32 + 12, 32), dark);
	EXPECT_EQ(at(32 + 23, 32), dark);

	gfx::clear({0, 0, 0, 255});
	// The start angle moves the first vertex but must not turn the shape: the long axis stays
	// horizontal, with 18 to the right inside and 12 down outside.
	gfx::draw_filled_ellipse(white, {32, 32}, 20, 10, -1, 1.0f);
	EXPECT_EQ(at(32, 32), lit);
	EXPECT_EQ(at(32 + 18, 32), lit);
	EXPECT_EQ(at(32, 32 + 8), lit);
	EXPECT_EQ(at(32, 32 + 12), dark);
	EXPECT_EQ(at(32 + 22, 32), dark);
}

TEST_F(Primitives, TriangleOutlinesAndFilledTrianglesInEitherWinding)
{
	// With y growing downwards, a, b, c runs clockwise; swapping b and c gives the other winding,
	// which culling would drop if the corners were not put in order.
	const util::Point<float> a(10, 10), b(50, 10), c(30, 50);
	for (bool reversed : {false, true}) {
		SCOPED_TRACE(reversed ? "counter-clockwise" : "clockwise");
		gfx::clear({0, 0, 0, 255});
		if (reversed) {
			gfx::draw_triangle(white, a, c, b, 4);
		}
		else {
			gfx::draw_triangle(white, a, b, c, 4);
		}
		// Both sides of every edge, and nothing in the middle.
		EXPECT_EQ(at(30, 9), lit);
		EXPECT_EQ(at(30, 11), lit);
		// At y = 30 the slanted edges cross x = 40 and x = 20, so each pair of samples lies on the
		// two sides of one edge.
		EXPECT_EQ(at(39, 30), lit);
		EXPECT_EQ(at(41, 29), lit);
		EXPECT_EQ(at(19, 29), lit);
		EXPECT_EQ(at(21, 30), lit);
		EXPECT_EQ(at(30, 22), dark);
		EXPECT_EQ(at(30, 5), dark);

		gfx::clear({0, 0, 0, 255});
		if (reversed) {
			gfx::draw_filled_triangle(white, a, c, b);
		}
		else {
			gfx::draw_filled_triangle(white, a, b, c);
		}
		// The same pixel was dark inside the outline.
		EXPECT_EQ(at(30, 22), lit);
	}
}

TEST_F(Primitives, LinesAreCentredAndStraightLinesWidenOneWay)
{
	// Drawn from right to left. Width 4 around y = 20 covers rows 18 to 21, and the ends are not
	// lengthened, so x = 2 stays dark.
	gfx::draw_line(white, {60, 20}, {4, 20}, 4);
	EXPECT_EQ(at(30, 18), lit);
	EXPECT_EQ(at(30, 21), lit);
	EXPECT_EQ(at(30, 17), dark);
	EXPECT_EQ(at(30, 22), dark);
	EXPECT_EQ(at(2, 20), dark);

	gfx::clear({0, 0, 0, 255});
	gfx::draw_line(white, {10, 10}, {10, 10}, 4);
	EXPECT_EQ(at(10, 10), dark) << "a line of no length shows nothing";

	gfx::clear({0, 0, 0, 255});
	// Drawn upwards; width 2 around x = 30 covers columns 29 and 30.
	gfx::draw_line(white, {30, 50}, {30, 5}, 2);
	EXPECT_EQ(at(29, 30), lit);
	EXPECT_EQ(at(30, 30), lit);
	EXPECT_EQ(at(31, 30), dark);
}

TEST_F(Primitives, CornerColoursAndThreeDimensionalTriangles)
{
	// The order is top left, top right, bottom right, bottom left.
	SDL_Color corners[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
	gfx::draw_filled_rectangle(corners, {0, 0}, {64, 64});
	// Colours blend across the quad: the corner pixels are within a few steps of their colour.
	auto near = [](Pixel p, Pixel q) {
		// A corner pixel's centre is half a pixel in, which shifts a channel by about 255 / 64 / 2
		// = 2 along each axis, so 8 leaves room for rounding. Alpha is the same at all corners and
		// must match exactly.
		return std::abs(p.r - q.r) < 8 && std::abs(p.g - q.g) < 8 && std::abs(p.b - q.b) < 8 && p.a == q.a;
	};
	EXPECT_PRED2(near, at(0, 0), (Pixel{255, 0, 0, 255}));
	EXPECT_PRED2(near, at(63, 0), (Pixel{0, 255, 0, 255}));
	EXPECT_PRED2(near, at(63, 63), (Pixel{0, 0, 255, 255}));
	EXPECT_PRED2(near, at(0, 63), (Pixel{255, 255, 255, 255}));

	gfx::clear({0, 0, 0, 255});
	// The corner colours are tinted by the engine's white.
	plinth::white = {255, 255, 255, 255};
	SDL_Color green{0, 255, 0, 255};
	gfx::draw_triangle_3d(green, {0, 0, 0}, {40, 0, 0}, {0, 40, 0});
	EXPECT_EQ(at(5, 5), (Pixel{0, 255, 0, 255}));
}

} // namespace
