// The vertex cache drawing for real: one draw call per batch, batches split by texture, the
// shader switch around textured batches, and where each texel lands with and without flips.
#include "gfx/shader.h"
#include "gfx/vertex_cache.h"

#include "support/gl.h"

#include <vector>

using namespace zin;
using gfx::Vertex_Cache;
using gl_test::Pixel;

namespace {

// Records the draws issued through the entry-point table while the test runs.
struct Draws {
	// These are static because the table holds a plain function pointer, which carries no object.
	// Only one Draws may exist at a time: a second would store record as its original, and record
	// would then call itself without end.
	static inline int calls = 0;
	static inline std::vector<GLsizei> counts;
	static inline decltype(glDrawArrays_ptr) original = nullptr;
	// Notes the vertex count and passes the draw on, so tests can check both the number of calls
	// and the pixels they leave. APIENTRY keeps the calling convention that the table's pointer
	// type expects.
	static void APIENTRY record(GLenum mode, GLint first, GLsizei count)
	{
		calls++;
		counts.push_back(count);
		original(mode, first, count);
	}
	// The static tallies outlive each object, so they are cleared before the hook goes in.
	Draws()
	{
		calls = 0;
		counts.clear();
		original = glDrawArrays_ptr;
		glDrawArrays_ptr = record;
	}
	~Draws() { glDrawArrays_ptr = original; }
};

// A 2 x 2 texture, rows stored bottom first: red and green on top, blue and white below.
class Checker {
public:
	Checker()
	{
		// OpenGL takes the first row as the bottom one, so blue and white come before red and
		// green.
		const unsigned char pixels[] = {0, 0, 255, 255, 255, 255, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255};
		glGenTextures_ptr(1, &record.opengl_texture);
		glBindTexture_ptr(GL_TEXTURE_2D, record.opengl_texture);
		glTexImage2D_ptr(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
		// The default minifying filter needs mipmaps, and only level 0 is uploaded. Nearest
		// sampling also keeps each texel's colour exact, so the tests can compare pixels for
		// equality.
		glTexParameteri_ptr(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
		glTexParameteri_ptr(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
		glTexParameteri_ptr(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
		glTexParameteri_ptr(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
		record.size = {2, 2};
		image.size = {2, 2};
		// The image points at a member of the same object, so a Checker must stay where it was
		// built and not be copied.
		image.internal = &record;
		image.bottom_up = true;
	}
	~Checker()
	{
		// Members are destroyed in reverse order, record before image, so the pointer is cleared
		// first and the image never refers to a dead record.
		image.internal = nullptr;
		glDeleteTextures_ptr(1, &record.opengl_texture);
	}
	gfx::Image image;
	gfx::Image::Internal record;
};

const Pixel red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};

// The tests share the one cache instance and draw into small off-screen targets whose pixels they
// read back. A batch is opened with start, filled, and drawn by end or by a start that cannot
// continue it.
class Vertex_Cache_GL : public gl_test::Video_Suite {
protected:
	void SetUp() override { cache = Vertex_Cache::instance(); }
	void TearDown() override
	{
		// The instance outlives the test, so vertices or an open batch left behind would leak into
		// the next one.
		cache->reset();
		// By now the test's own Target has been destroyed, so drawing must not stay aimed at it.
		gfx::set_target_backbuffer();
	}
	// Stretches the whole 2 x 2 Checker texture over a square with its top-left corner at x, y.
	void quad(float x, float y, float size, int flags = 0)
	{
		cache->cache(colours, {0, 0}, {2, 2}, {x, y}, {size, size}, flags);
	}
	// The four quarters of a 40 x 40 quad drawn at the top-left of the target.
	std::vector<Pixel> quarters(gl_test::Target &t)
	{
		// Each quarter is 20 pixels wide, so these points lie well inside one texel and away from
		// the edges where texels meet.
		return {t.pixel(5, 5), t.pixel(35, 5), t.pixel(5, 35), t.pixel(35, 35)};
	}

	Vertex_Cache *cache = nullptr;
	// White corners leave the texture's colours unchanged.
	SDL_Color colours[4] = {{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}};
};

TEST_F(Vertex_Cache_GL, TexelsLandTheRightWayUpAndFlip)
{
	Checker checker;
	gl_test::Target target(40, 40);
	gfx::set_target_image(&target.image);
	struct {
		const char *name;
		int flags;
		std::vector<Pixel> expected;
	} cases[] = {
		{"as stored", 0, {red, green, blue, white}},
		{"mirrored", gfx::FLIP_H, {green, red, white, blue}},
		{"upside down", gfx::FLIP_V, {blue, white, red, green}},
		{"half a turn", gfx::FLIP_H | gfx::FLIP_V, {white, blue, green, red}},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(c.name);
		// Wipes the previous case, so a quad that fails to draw leaves black and not an old
		// result.
		gfx::clear({0, 0, 0, 255});
		cache->start(&checker.image);
		quad(0, 0, 40, c.flags);
		cache->end();
		EXPECT_EQ(quarters(target), c.expected);
	}
	// The free-corner and rotated forms agree with the rectangle form.
	gfx::clear({0, 0, 0, 255});
	cache->start(&checker.image);
	// The corners go clockwise from the top left: top right, bottom right, bottom left.
	cache->cache(colours, {0, 0}, {2, 2}, {0, 0}, {40, 0}, {40, 40}, {0, 40}, 0);
	cache->end();
	EXPECT_EQ(quarters(target), (std::vector<Pixel>{red, green, blue, white}));
	gfx::clear({0, 0, 0, 255});
	cache->start(&checker.image);
	// The pivot 1, 1 is the middle of the 2 x 2 source. Scaled by 20 and placed at 20, 20, the
	// quad covers 0 to 40 both ways, the same area as in the other forms.
	cache->cache(colours, {1, 1}, {0, 0}, {2, 2}, {20, 20}, 0.0f, 20.0f, gfx::FLIP_H | gfx::FLIP_V);
	cache->end();
	EXPECT_EQ(quarters(target), (std::vector<Pixel>{white, blue, green, red}));
}

TEST_F(Vertex_Cache_GL, OneDrawPerBatchAndANewRootDrawsThePendingOne)
{
	Checker first, second;
	gl_test::Target target(64, 64);
	gfx::set_target_image(&target.image);
	Draws draws;
	cache->start(&first.image);
	quad(0, 0, 8);
	quad(8, 0, 8);
	cache->start(&first.image);
	quad(16, 0, 8);
	EXPECT_EQ(draws.calls, 0) << "the same root continues the batch";
	cache->start(&second.image);
	EXPECT_EQ(draws.calls, 1);
	// Three quads of six vertices each, the third added after the second start.
	EXPECT_EQ(draws.counts.back(), 18);
	quad(0, 16, 8);
	cache->end();
	EXPECT_EQ(draws.calls, 2);
	EXPECT_EQ(draws.counts.back(), 6);
	EXPECT_FALSE(cache->is_started());
	// Column 17 lies only in the third quad, one pixel in from its left edge, where the top-left
	// texel is red.
	EXPECT_EQ(target.pixel(17, 1), red);
	EXPECT_EQ(target.pixel(1, 17), red);

	// A sub-image batches with its root.
	gfx::Image::Internal sub_record;
	// The parent link makes the first image the root of sub, so starting sub goes on with the open
	// batch.
	sub_record.parent = &first.image;
	gfx::Image sub;
	sub.internal = &sub_record;
	cache->start(&first.image);
	quad(0, 32, 8);
	cache->start(&sub);
	EXPECT_EQ(cache->get_image(), &first.image);
	quad(8, 32, 8);
	cache->end();
	// Only one more draw for both quads, though the second came through the sub-image.
	EXPECT_EQ(draws.calls, 3);
	// The record is a local variable, so sub lets go of it before its own destructor runs.
	sub.internal = nullptr;
}

TEST_F(Vertex_Cache_GL, UntexturedVerticesWaitForTheNextUntexturedBatch)
{
	gl_test::Target target(64, 64);
	gfx::set_target_image(&target.image);
	gfx::clear({0, 0, 0, 255});
	Draws draws;
	SDL_Color c3[3] = {{0, 255, 0, 255}, {0, 255, 0, 255}, {0, 255, 0, 255}};
	// Added before any start. The vertices wait in the cache and are drawn with those of the
	// untextured batch that follows.
	cache->cache(c3, {0, 0}, {10, 0}, {0, 10});
	cache->start();
	cache->cache(c3, {20, 0}, {30, 0}, {20, 10});
	cache->start();
	// Three vertices from each triangle: a repeated untextured start neither draws nor drops them.
	EXPECT_EQ(cache->get_vertex_count(), 6);
	cache->end();
	EXPECT_EQ(draws.calls, 1);
	EXPECT_EQ(draws.counts.back(), 6);
	EXPECT_EQ(target.pixel(2, 2), green);
	EXPECT_EQ(target.pixel(22, 2), green);

	// An untextured start ends an open image batch first.
	Checker checker;
	cache->start(&checker.image);
	quad(0, 20, 8);
	cache->start();
	// The quad is drawn by start itself, not by the end that comes later.
	EXPECT_EQ(draws.calls, 2);
	EXPECT_EQ(cache->get_image(), nullptr);
	cache->end();
}

TEST_F(Vertex_Cache_GL, TexturedBatchesSwitchShadersAndEmptyOnesTouchNothing)
{
	Checker checker;
	gl_test::Target target(32, 32);
	gfx::set_target_image(&target.image);
	Draws draws;
	{
		// The inner block limits the counter's life, so the shader calls further down are not
		// counted.
		gl_test::Call_Counter<glUseProgram_ptr> switches;
		cache->start(&checker.image);
		cache->end();
		// Opening and closing a batch with no vertices costs neither a program switch nor a draw.
		EXPECT_EQ(switches.calls, 0);
		EXPECT_EQ(draws.calls, 0);
		EXPECT_FALSE(cache->is_started());

		cache->start(&checker.image);
		quad(0, 0, 8);
		cache->end();
		EXPECT_EQ(switches.calls, 2) << "to the textured program and back";
		EXPECT_EQ(plinth::current_shader, plinth::default_shader);
	}
	// A caller's own shader stays current through a textured batch.
	plinth::current_shader = plinth::model_shader;
	// The recorded shader and the program in use are changed together, and the projection is
	// updated after each change.
	plinth::model_shader->use();
	gfx::update_projection();
	cache->start(&checker.image);
	quad(0, 0, 8);
	cache->end();
	EXPECT_EQ(plinth::current_shader, plinth::model_shader);
	// Brings the default shader back for later tests. The checks above do not stop the test on
	// failure, so these lines are still reached.
	plinth::current_shader = plinth::default_shader;
	plinth::default_shader->use();
	gfx::update_projection();
}

TEST_F(Vertex_Cache_GL, ImmediateArraysDrawAtOnceAndDropThePending)
{
	gl_test::Target target(32, 32);
	gfx::set_target_image(&target.image);
	gfx::clear({0, 0, 0, 255});
	Draws draws;
	// Six vertices are left pending on purpose, to see what the immediate draw does with them.
	quad(16, 16, 8);
	cache->start();
	// Twelve floats for each of three vertices. Floats 0 and 1 set the position and 8 to 11 the
	// colour, so setting 8 and 11 gives opaque red.
	float v[36] = {};
	const float corners[3][2] = {{0, 0}, {10, 0}, {0, 10}};
	for (int i = 0; i < 3; i++) {
		v[i * 12 + 0] = corners[i][0];
		v[i * 12 + 1] = corners[i][1];
		v[i * 12 + 8] = 1.0f;
		v[i * 12 + 11] = 1.0f;
	}
	cache->cache_3d_immediate(v, 1);
	EXPECT_EQ(draws.calls, 1);
	// A count of 3, not 9, shows that the pending quad was not merged into this draw.
	EXPECT_EQ(draws.counts.back(), 3);
	EXPECT_EQ(cache->get_vertex_count(), 0);
	EXPECT_FALSE(cache->is_started());
	EXPECT_EQ(target.pixel(2, 2), red);
	// This point lies inside the dropped quad, which covers 16 to 24, so black proves it was never
	// drawn.
	EXPECT_EQ(target.pixel(20, 20), (Pixel{0, 0, 0, 255}));
}

} // namespace
