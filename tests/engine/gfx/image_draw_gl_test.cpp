// The draw family read back from a render target: every form against the picture it must leave,
// batching, and the orientation of render targets, pixel-data images and surface images.
#include "gfx/primitives.h"
#include "gfx/window_services.h"
#include "gfx/vertex_cache.h"

#include "support/image.h"

#include <algorithm>
#include <cmath>
#include <optional>

using namespace zin;
using image_test::Canvas;
using image_test::Picture;
using gl_test::Pixel;

namespace {

// Draws a small gradient image into a render target, reads the target back and compares pixels.
// The table test pairs a drawing call with a function that says which source pixel, if any, each
// canvas pixel should show; the later tests cover tints, batches and the direction of rows. The
// steps have a fixed order: begin the canvas, draw, then read, with a batch ended before the read.
// The source picture is kept beside the image made from it, because the expected colours are
// looked up there.
class Image_Draw : public gl_test::Video_Suite {
protected:
	void SetUp() override
	{
		source_picture = Picture(4, 4, image_test::gradient);
		source.reset(new gfx::Image(source_picture.rgba.data(), source_picture.size, false));
	}

	Picture source_picture{4, 4};
	std::unique_ptr<gfx::Image> source;
};

// Where each canvas pixel comes from: a source position (drawn untinted) or nothing (clear).
using Expectation = std::function<std::optional<util::Point<int>>(int, int)>;

// The rectangle is half-open, so x0 + w is already outside. The caller works out sx and sy before
// this test, and they may be out of range: "flip h" gives 13 for X = 0. They are dropped together
// with the point when the pixel is outside.
std::optional<util::Point<int>> inside(int X, int Y, int x0, int y0, int w, int h, int sx, int sy)
{
	if (X < x0 || Y < y0 || X >= x0 + w || Y >= y0 + h) {
		return std::nullopt;
	}
	return util::Point<int>(sx, sy);
}

struct Draw_Case {
	const char *name;
	// Takes the image by reference and draws at once; a sub-image made inside one of these
	// functions is gone before the canvas is read.
	std::function<void(gfx::Image &)> draw;
	Expectation expected;
};

const float quarter_turn = float(M_PI / 2.0);

// The expected functions run backwards, from canvas to source. A region starting at (1, 1) and
// drawn at (5, 5) gives X - 5 + 1 = X - 4. Doubling about (2, 2) at (16, 16) puts the left edge at
// 16 - 2 x 2 = 12. The enlarged forms repeat whole source pixels, which holds only if the texture
// is sampled without smoothing.
const Draw_Case draw_cases[] = {
	{"draw", [](gfx::Image &i) { i.draw({10, 20}, 0); },
		[](int X, int Y) { return inside(X, Y, 10, 20, 4, 4, X - 10, Y - 20); }},
	{"flip h", [](gfx::Image &i) { i.draw({10, 20}, gfx::FLIP_H); },
		[](int X, int Y) { return inside(X, Y, 10, 20, 4, 4, 3 - (X - 10), Y - 20); }},
	{"flip v", [](gfx::Image &i) { i.draw({10, 20}, gfx::FLIP_V); },
		[](int X, int Y) { return inside(X, Y, 10, 20, 4, 4, X - 10, 3 - (Y - 20)); }},
	{"both flips", [](gfx::Image &i) { i.draw({10, 20}, gfx::FLIP_H | gfx::FLIP_V); },
		[](int X, int Y) { return inside(X, Y, 10, 20, 4, 4, 3 - (X - 10), 3 - (Y - 20)); }},
	{"region", [](gfx::Image &i) { i.draw_region({1, 1}, {2, 2}, {5, 5}, 0); },
		[](int X, int Y) { return inside(X, Y, 5, 5, 2, 2, X - 4, Y - 4); }},
	{"region at depth", [](gfx::Image &i) { i.draw_region_z({1, 0}, {3, 4}, {5, 5}, 0.5f, 0); },
		[](int X, int Y) { return inside(X, Y, 5, 5, 3, 4, X - 4, Y - 5); }},
	{"sub-image",
		[](gfx::Image &i) {
			gfx::Image sub(&i, {1, 1}, {2, 2});
			sub.draw({5, 5}, 0);
		},
		[](int X, int Y) { return inside(X, Y, 5, 5, 2, 2, X - 4, Y - 4); }},
	{"sub-image of a sub-image",
		[](gfx::Image &i) {
			// Offsets add up through the parents: (1, 0) plus (1, 1) starts at source pixel (2,
			// 1), hence X - 3 and Y - 4 below.
			gfx::Image sub(&i, {1, 0}, {3, 3});
			gfx::Image inner(&sub, {1, 1}, {2, 2});
			inner.draw({5, 5}, 0);
		},
		[](int X, int Y) { return inside(X, Y, 5, 5, 2, 2, X - 3, Y - 4); }},
	{"stretched", [](gfx::Image &i) { i.stretch_region({0, 0}, {4, 4}, {0, 0}, {8, 8}, 0); },
		[](int X, int Y) { return inside(X, Y, 0, 0, 8, 8, X / 2, Y / 2); }},
	{"tiled, last column and row cut",
		[](gfx::Image &i) { i.stretch_region_tinted_repeat(plinth::white, {1, 1}, {2, 2}, {3, 4}, {5, 3}, 0); },
		[](int X, int Y) { return inside(X, Y, 3, 4, 5, 3, 1 + (X - 3) % 2, 1 + (Y - 4) % 2); }},
	{"rotated by nothing", [](gfx::Image &i) { i.draw_rotated({0, 0}, {10, 20}, 0.0f, 0); },
		[](int X, int Y) { return inside(X, Y, 10, 20, 4, 4, X - 10, Y - 20); }},
	{"doubled about the centre",
		[](gfx::Image &i) { i.draw_tinted_rotated_scaled(plinth::white, {2, 2}, {16, 16}, 0.0f, 2.0f, 0); },
		[](int X, int Y) { return inside(X, Y, 12, 12, 8, 8, (X - 12) / 2, (Y - 12) / 2); }},
	{"stretched in x only",
		[](gfx::Image &i) { i.draw_tinted_rotated_scaledxy(plinth::white, {0, 0}, {2, 2}, 0.0f, 3.0f, 1.0f, 0); },
		[](int X, int Y) { return inside(X, Y, 2, 2, 12, 4, (X - 2) / 3, Y - 2); }},
	// Clockwise on screen: the top row ends up as the right column.
	{"quarter turn", [](gfx::Image &i) { i.draw_rotated({2, 2}, {16, 16}, quarter_turn, 0); },
		[](int X, int Y) { return inside(X, Y, 14, 14, 4, 4, Y - 14, 17 - X); }},
};

// No source position means that nothing was drawn there, and a canvas starts as transparent black.
Pixel expected_pixel(const Picture &source, std::optional<util::Point<int>> from)
{
	return from ? source.get(from->x, from->y) : Pixel{0, 0, 0, 0};
}

TEST_F(Image_Draw, EveryFormLeavesItsPicture)
{
	for (const Draw_Case &c : draw_cases) {
		SCOPED_TRACE(c.name);
		// A new canvas per case keeps the picture of one form from hiding a gap left by the next.
		Canvas canvas(32, 32);
		canvas.begin();
		c.draw(*source);
		Picture result = canvas.read();
		int mismatches = 0;
		// Both loops watch the count, so a wrong form reports three pixels and not up to 1024.
		for (int Y = 0; Y < 32 && mismatches < 3; Y++) {
			for (int X = 0; X < 32 && mismatches < 3; X++) {
				const Pixel want = expected_pixel(source_picture, c.expected(X, Y));
				if (result.get(X, Y) != want) {
					ADD_FAILURE() << "at (" << X << ", " << Y << "): " << result.get(X, Y) << " instead of " << want;
					mismatches++;
				}
			}
		}
		// An unbatched draw has to close what it opened; a cache left started would carry over
		// into the next case.
		EXPECT_FALSE(source->batching);
		EXPECT_FALSE(gfx::Vertex_Cache::instance()->is_started());
	}
}

TEST_F(Image_Draw, TintMultipliesEveryTexel)
{
	Canvas canvas(8, 8);
	canvas.begin();
	source->draw_tinted(SDL_Color{255, 0, 255, 255}, {0, 0}, 0);
	Picture result = canvas.read();
	for (int y = 0; y < 4; y++) {
		for (int x = 0; x < 4; x++) {
			Pixel want = source_picture.get(x, y);
			// White light keeps a channel and zero removes it: a tint of 255, 0, 255 clears green
			// and leaves red, blue and alpha exactly as they were.
			want.g = 0;
			EXPECT_EQ(result.get(x, y), want) << x << ", " << y;
		}
	}
}

TEST_F(Image_Draw, CornerColoursFollowTheirCorners)
{
	Picture white(8, 8, [](int, int) { return Pixel{255, 255, 255, 255}; });
	gfx::Image image(white.rgba.data(), white.size, false);
	// The order is top left, top right, bottom right, bottom left, as the four checks at the end
	// show.
	SDL_Color corners[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
	Canvas canvas(8, 8);
	canvas.begin();
	image.draw_region_lit_z_range(corners, {0, 0}, {8, 8}, {0, 0}, 0.0f, 0.0f, 0);
	Picture result = canvas.read();
	// Pixel centres lie half a pixel in from the edges, so a corner pixel holds a little of its
	// neighbours' colours and an exact match would fail. Yellow is tested first because it is
	// strong in red and green and would otherwise pass for one of them.
	auto dominant = [](Pixel p) { return p.r > 200 && p.g > 200 ? 3 : (p.r > p.g && p.r > p.b ? 0 : (p.g > p.b ? 1 : 2)); };
	EXPECT_EQ(dominant(result.get(0, 0)), 0);
	EXPECT_EQ(dominant(result.get(7, 0)), 1);
	EXPECT_EQ(dominant(result.get(7, 7)), 2);
	EXPECT_EQ(dominant(result.get(0, 7)), 3);
}

TEST_F(Image_Draw, BatchedDrawsWaitForTheEndOfTheBatch)
{
	gfx::Image sub(source.get(), {2, 2}, {2, 2});
	Canvas canvas(16, 16);
	canvas.begin();
	source->start_batch();
	source->draw({0, 0}, 0);
	// The sub-image shares its parent's texture, so its draw joins the batch that was started on
	// the parent.
	sub.draw({8, 8}, 0);
	EXPECT_TRUE(source->batching);
	// Two quads of two triangles each make 12 vertices. The count has to be read before the batch
	// ends, while they are still waiting.
	EXPECT_EQ(gfx::Vertex_Cache::instance()->get_vertex_count(), 12);
	source->end_batch();
	EXPECT_FALSE(source->batching);
	Picture result = canvas.read();
	EXPECT_EQ(result.get(3, 3), source_picture.get(3, 3));
	// Canvas (9, 9) is one pixel into the sub-image, which itself starts at (2, 2), so it shows
	// source pixel (3, 3).
	EXPECT_EQ(result.get(9, 9), source_picture.get(3, 3));
}

TEST_F(Image_Draw, RenderTargetsReadBackBottomRowFirst)
{
	Canvas blank(8, 4);
	// The array comes back to the caller, who must free it with delete[].
	std::unique_ptr<unsigned char[]> zeros(gfx::Image::read_texture(blank.image.get()));
	EXPECT_TRUE(std::all_of(zeros.get(), zeros.get() + 8 * 4 * 4, [](unsigned char b) { return b == 0; }));

	Canvas canvas(8, 4);
	canvas.begin();
	gfx::draw_filled_rectangle(SDL_Color{255, 0, 0, 255}, {0, 0}, {8, 1});
	// The target is released before its texture is read. The rectangle covered the top row of
	// four, so it turns up in the last row in memory, 3 x 8 x 4 = 96 bytes in.
	gfx::set_target_backbuffer();
	std::unique_ptr<unsigned char[]> raw(gfx::Image::read_texture(canvas.image.get()));
	const unsigned char *first_row = raw.get();
	const unsigned char *last_row = raw.get() + 3 * 8 * 4;
	EXPECT_EQ(Pixel({first_row[0], first_row[1], first_row[2], first_row[3]}), Pixel({0, 0, 0, 0}));
	EXPECT_EQ(Pixel({last_row[0], last_row[1], last_row[2], last_row[3]}), Pixel({255, 0, 0, 255}));
}

TEST_F(Image_Draw, TargetsDrawTheRightWayUp)
{
	// What was drawn into a target comes out the same way when the target itself is drawn.
	Canvas inner(4, 4);
	inner.begin();
	source->draw({0, 0}, 0);
	// OpenGL leaves the result undefined when a texture is sampled while it is also being drawn
	// into, so the inner target has to be released first.
	gfx::set_target_backbuffer();
	Canvas outer(8, 8);
	outer.begin();
	inner.image->draw({2, 2}, 0);
	Picture result = outer.read();
	for (int y = 0; y < 4; y++) {
		for (int x = 0; x < 4; x++) {
			EXPECT_EQ(result.get(2 + x, 2 + y), source_picture.get(x, y));
		}
	}
}

TEST_F(Image_Draw, SurfaceImagesShowUpsideDownUnlessFlipped)
{
	SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 2, 32, SDL_PIXELFORMAT_RGBA32);
	ASSERT_NE(surface, nullptr);
	auto *rows = static_cast<unsigned char *>(surface->pixels);
	const unsigned char top[4] = {255, 0, 0, 255}, bottom[4] = {0, 0, 255, 128};
	std::copy(top, top + 4, rows);
	// Rows of a surface lie pitch bytes apart, which need not equal the width times four.
	std::copy(bottom, bottom + 4, rows + surface->pitch);
	gfx::Image image(surface);
	// The image is drawn after the surface has been freed, so it must have taken what it needs in
	// its constructor.
	SDL_FreeSurface(surface);
	EXPECT_TRUE(image.internal->has_translucency);

	Canvas canvas(4, 2);
	canvas.begin();
	image.draw({0, 0}, 0);
	// The flip brings the surface's first row back to the top: red at (2, 0), where the unflipped
	// copy has blue at (0, 0).
	image.draw({2, 0}, gfx::FLIP_V);
	Picture result = canvas.read();
	// Colours are premultiplied on the way in.
	EXPECT_EQ(result.get(0, 0), Pixel({0, 0, 128, 128}));
	EXPECT_EQ(result.get(0, 1), Pixel({255, 0, 0, 255}));
	EXPECT_EQ(result.get(2, 0), Pixel({255, 0, 0, 255}));
}

TEST_F(Image_Draw, PlasmaIsTheNoiseInEveryChannel)
{
	std::unique_ptr<gfx::Image> a(gfx::gen_plasma(77, 1.0f, 0.0f, plinth::white));
	// The same seed, 77, must give the same bytes; nothing may come from a clock or a shared
	// generator.
	std::unique_ptr<gfx::Image> b(gfx::gen_plasma(77, 1.0f, 0.0f, plinth::white));
	EXPECT_EQ(a->size, util::Size<int>(128, 64));
	std::unique_ptr<unsigned char[]> pa(gfx::Image::read_texture(a.get()));
	std::unique_ptr<unsigned char[]> pb(gfx::Image::read_texture(b.get()));
	EXPECT_TRUE(std::equal(pa.get(), pa.get() + 128 * 64 * 4, pb.get()));
	for (int i = 0; i < 128 * 64 * 4; i += 4) {
		// With a white tint the four channels hold one value, alpha included. The assertion stops
		// at the first bad pixel, as a wrong texture could otherwise report 8192 of them, and i /
		// 4 is that pixel's index.
		ASSERT_TRUE(pa[i] == pa[i + 1] && pa[i] == pa[i + 2] && pa[i] == pa[i + 3]) << i / 4;
	}
}

} // namespace
