// The vertex cache without drawing: buffer growth, the vertices each form writes, and texture
// coordinates with their insets and flips.
#include "gfx/vertex_cache.h"

#include "core/plinth_state.h"
#include "gfx/image.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zin;
using gfx::Vertex_Cache;
using gfx::internal::Quad_UV;
using gfx::internal::UV_Inset;

namespace {

// Checks the vertex data in memory without drawing it. Every test gets a new cache, so counts and
// capacity start from zero whatever ran before.
class Vertex_Cache_Test : public testing::Test {
protected:
	void SetUp() override
	{
		Vertex_Cache::destroy();
		cache = Vertex_Cache::instance();
		// This global is added to the depth of vertices, so a value left by another test would
		// shift them.
		plinth::z_add = 0.0f;
	}
	void TearDown() override { Vertex_Cache::destroy(); }

	// Asks for the buffer again on each call, because growing may move it; a returned pointer
	// should not be kept while vertices are added. Floats 0 to 2 are the position and 8 to 11 the
	// colour.
	const float *vertex(int i) { return cache->get_vertices() + i * Vertex_Cache::floats_per_vertex; }

	Vertex_Cache *cache = nullptr;
	SDL_Color white4[4] = {{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}};
};

TEST_F(Vertex_Cache_Test, GrowsInStepsOf1024AndKeepsItsContents)
{
	EXPECT_EQ(cache->get_vertex_capacity(), 0);
	cache->maybe_resize_cache(6);
	EXPECT_EQ(cache->get_vertex_capacity(), 1024);
	// Nothing has been added yet, so 1024 vertices still fit and the block stays as it is.
	cache->maybe_resize_cache(1024);
	EXPECT_EQ(cache->get_vertex_capacity(), 1024);

	Vertex_Cache::destroy();
	cache = Vertex_Cache::instance();
	cache->maybe_resize_cache(1024);
	// The same request on an empty cache gives two steps, not one: the size granted depends on the
	// capacity already held as well as on the request.
	EXPECT_EQ(cache->get_vertex_capacity(), 2048);

	// Past the first block: the earlier vertices survive the move.
	Vertex_Cache::destroy();
	cache = Vertex_Cache::instance();
	// 170 quads use 1020 vertices, so the next one cannot fit in 1024 and forces the buffer to
	// grow halfway through the loop.
	for (int i = 0; i < 200; i++) {
		cache->cache(white4, {0, 0}, {0, 0}, {float(i), 1.0f}, {1, 1}, 0);
	}
	EXPECT_EQ(cache->get_vertex_count(), 1200);
	EXPECT_EQ(cache->get_vertex_capacity(), 2048);
	EXPECT_EQ(vertex(0)[0], 0.0f);
	// Vertex 1194 is the top-left corner of the last quad.
	EXPECT_EQ(vertex(6 * 199)[0], 199.0f);
	cache->reset();
	EXPECT_EQ(cache->get_vertex_count(), 0);
	// A reset forgets the vertices but keeps the memory for the next batch.
	EXPECT_EQ(cache->get_vertex_capacity(), 2048);
}

TEST_F(Vertex_Cache_Test, RectangleIsTwoClockwiseTrianglesWithCornerColours)
{
	// Shifts the depths 1 and 2 given below to 1.5 and 2.5.
	plinth::z_add = 0.5f;
	SDL_Color colours[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 0}};
	// The position 10, 20 and the size 30, 40 put the right edge at 40 and the bottom at 60.
	cache->cache_z_range(colours, {0, 0}, {0, 0}, {10, 20}, 1.0f, 2.0f, {30, 40}, 0);
	ASSERT_EQ(cache->get_vertex_count(), 6);
	// TL, TR, BR, TL, BR, BL; the top edge at the top depth.
	const float expected[6][3] = {{10, 20, 1.5f}, {40, 20, 1.5f}, {40, 60, 2.5f}, {10, 20, 1.5f}, {40, 60, 2.5f},
		{10, 60, 2.5f}};
	// Maps each of the six vertices to its corner colour; corners 0 and 2 serve both triangles.
	const int corner[6] = {0, 1, 2, 0, 2, 3};
	for (int i = 0; i < 6; i++) {
		SCOPED_TRACE(i);
		EXPECT_EQ(vertex(i)[0], expected[i][0]);
		EXPECT_EQ(vertex(i)[1], expected[i][1]);
		EXPECT_EQ(vertex(i)[2], expected[i][2]);
		EXPECT_EQ(vertex(i)[8], colours[corner[i]].r / 255.0f);
		EXPECT_EQ(vertex(i)[9], colours[corner[i]].g / 255.0f);
		EXPECT_EQ(vertex(i)[11], colours[corner[i]].a / 255.0f);
	}
	// Clockwise on a y-down screen: the cross product of the first triangle's edges is positive.
	float cross = (vertex(1)[0] - vertex(0)[0]) * (vertex(2)[1] - vertex(0)[1]) -
		(vertex(1)[1] - vertex(0)[1]) * (vertex(2)[0] - vertex(0)[0]);
	// The edges are 30, 0 and 30, 40, so the product is 30 * 40 - 0 * 30 = 1200.
	EXPECT_GT(cross, 0.0f);
}

TEST_F(Vertex_Cache_Test, RotatedQuadNeedsAnImageAndPlacesItsPivot)
{
	gfx::Image image;
	image.size = {16, 8};
	cache->cache(white4, {0, 0}, {0, 0}, {4, 4}, {50, 60}, 0.0f, 1.0f, 0);
	EXPECT_EQ(cache->get_vertex_count(), 0) << "a rotated quad without an image adds nothing";

	// The same call now has an image to work with and adds its six vertices.
	cache->start(&image);
	cache->cache(white4, {0, 0}, {0, 0}, {4, 4}, {50, 60}, 0.0f, 1.0f, 0);
	ASSERT_EQ(cache->get_vertex_count(), 6);
	EXPECT_EQ(vertex(0)[0], 50.0f);
	EXPECT_EQ(vertex(0)[1], 60.0f);
	EXPECT_EQ(vertex(2)[0], 54.0f);
	EXPECT_EQ(vertex(2)[1], 64.0f);

	// A quarter turn clockwise about a pivot in the middle keeps the pivot on the position.
	cache->reset();
	cache->start(&image);
	// The pivot 2, 1 is scaled by 2, which puts the top-left corner at -4, -2 before the turn.
	cache->cache(white4, {2, 1}, {0, 0}, {4, 2}, {50, 60}, float(M_PI / 2), 2.0f, 0);
	// The top-left corner (-4, -2) turns to (2, -4) around the position.
	EXPECT_NEAR(vertex(0)[0], 52.0f, 1e-4);
	EXPECT_NEAR(vertex(0)[1], 56.0f, 1e-4);
	// The open batch refers to a local image, so it is closed before that image is destroyed.
	cache->reset();
}

TEST_F(Vertex_Cache_Test, IndexedTrianglesTakeTintAndVertexColours)
{
	const float positions[] = {0, 0, 1, 10, 0, 2, 0, 10, 3};
	// The reversed order shows that positions and colours are both looked up through the index:
	// vertex 0 takes the third position, with depth 3, and the third colour.
	const int faces[] = {2, 1, 0};
	const float colours[] = {1, 1, 1, 1, 0.5f, 0.5f, 0.5f, 0.5f, 0, 1, 0, 1};
	// Two of the arrays are null, so the call must work without them.
	cache->cache_3d({255, 0, 255, 255}, positions, faces, nullptr, nullptr, colours, 1);
	ASSERT_EQ(cache->get_vertex_count(), 3);
	EXPECT_EQ(vertex(0)[2], 3.0f);
	EXPECT_EQ(vertex(0)[8], 0.0f);  // tint red x vertex red
	EXPECT_EQ(vertex(0)[10], 0.0f); // tint blue x vertex blue
	EXPECT_EQ(vertex(1)[8], 0.5f);
	// The first colour has alpha 1 and the tint is opaque, so their product stays 1.
	EXPECT_EQ(vertex(2)[0], 0.0f);
	EXPECT_EQ(vertex(2)[11], 1.0f);
}

TEST(Quad_UV, InsetsTurnsAndFlips)
{
	const float c = 0.00001f;
	struct Case {
		const char *name;
		// Decides what the inset c is measured in. For texture_units it is added to the coordinate
		// as it stands; for pixels it is divided by the image size too, as in (4 + c) / 16.
		UV_Inset kind;
		// Clamping limits coordinates to the range 0 to 1. A source from -4 to 20 on a 16-pixel
		// image gives -0.25 to 1.25, which becomes 0 to 1, while unclamped it keeps those values
		// apart from the inset.
		bool clamp;
		// Turned replaces v by 1 - v, for images stored bottom row first. A vertical flip then
		// swaps top and bottom back again.
		bool turned;
		int flags;
		util::Point<float> source;
		util::Size<float> size;
		Quad_UV expected;
	} cases[] = {
		{"whole image", UV_Inset::texture_units, true, false, 0, {0, 0}, {16, 16}, {c, 1 - c, c, 1 - c}},
		{"whole image, rows turned", UV_Inset::texture_units, true, true, 0, {0, 0}, {16, 16},
			{c, 1 - c, 1 - c, c}},
		{"both flips turn it half round", UV_Inset::texture_units, true, true, gfx::FLIP_H | gfx::FLIP_V, {0, 0},
			{16, 16}, {1 - c, c, c, 1 - c}},
		{"inset in pixels", UV_Inset::pixels, true, false, 0, {4, 8}, {4, 8}, {(4 + c) / 16, (8 - c) / 16,
			(8 + c) / 16, (16 - c) / 16}},
		{"clamped", UV_Inset::pixels, true, false, 0, {-4, 0}, {24, 16}, {0, 1, c / 16, (16 - c) / 16}},
		{"unclamped rotated form", UV_Inset::texture_units, false, false, gfx::FLIP_H, {-4, 0}, {24, 16},
			{20.0f / 16 - c, -0.25f + c, c, 1 - c}},
	};
	for (const Case &k : cases) {
		SCOPED_TRACE(k.name);
		Quad_UV uv = gfx::internal::quad_uv({16, 16}, k.source, k.size, k.kind, k.clamp, k.turned, k.flags);
		// Turning (1 - v) costs a little precision next to 1.
		EXPECT_NEAR(uv.u_left, k.expected.u_left, 1e-7);
		EXPECT_NEAR(uv.u_right, k.expected.u_right, 1e-7);
		EXPECT_NEAR(uv.v_top, k.expected.v_top, 1e-7);
		EXPECT_NEAR(uv.v_bottom, k.expected.v_bottom, 1e-7);
	}
}

TEST(Quad_UV, RepeatSpreadsTheSourceOverTheSize)
{
	// Across, the source starts at 8 / 32 = 0.25 and the width 8 adds another 0.25, so the right
	// edge is 0.5 less the inset. Down, 64 / 32 would be 2, and the result stops at exactly 1 with
	// no inset.
	Quad_UV uv = gfx::internal::repeat_uv({32, 32}, {8, 0}, {16, 16}, {8, 64});
	EXPECT_FLOAT_EQ(uv.u_left, 0.25f + 0.00001f);
	EXPECT_FLOAT_EQ(uv.u_right, 0.5f - 0.00001f);
	EXPECT_FLOAT_EQ(uv.v_top, 0.00001f);
	EXPECT_FLOAT_EQ(uv.v_bottom, 1.0f);
}

} // namespace
