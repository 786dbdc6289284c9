// Shader programs in a real context: compile and link errors, the uniform-location cache,
// switching, samplers per texture unit, and release and reload of programs sharing a stage.
#include "core/error.h"
#include "gfx/gfx_context.h"
#include "gfx/shader.h"
#include "gfx/vertex_cache.h"

#include "support/gl.h"

#include <functional>

#include <memory>

using namespace zin;
using gfx::Shader;

namespace {

// Builds small shader programs in a real OpenGL context and checks them through error messages,
// counted GL calls and values read back from the driver. Loading a stage only prepares its source;
// constructing a Shader compiles and links it, and use() makes it current. The current shader, the
// registry of loaded shaders and the list of bound images are shared by all programs, so tests
// compare them before and after. The last test releases and reloads every loaded shader and then
// draws with the default one.
const char *vertex_source =
	"uniform mat4 modelview;\n"
	"uniform mat4 proj;\n"
	"attribute vec3 in_position;\n"
	"attribute vec4 in_colour;\n"
	"varying vec4 colour;\n"
	"void main() { colour = in_colour; gl_Position = proj * modelview * vec4(in_position, 1.0); }\n";
// The result depends on all three uniforms. A linker may drop an unused uniform, and its location
// would then be -1.
const char *fragment_source =
	"uniform vec4 tint;\n"
	"uniform sampler2D first;\n"
	"uniform sampler2D third;\n"
	"varying vec4 colour;\n"
	"void main() { gl_FragColor = colour * tint + texture2D(first, vec2(0.5)) * texture2D(third, vec2(0.5)); }\n";

class Shaders : public gl_test::Video_Suite {
protected:
	void TearDown() override
	{
		// Shaders made in a test are gone by now, so the default one takes over as the current
		// shader.
		plinth::current_shader = plinth::default_shader;
		plinth::default_shader->use();
	}
	// Gives the message of a util::Error, or a fixed text when nothing was thrown, so a missing
	// error fails the comparison in readable form. Other exceptions pass through.
	static std::string error_of(const std::function<void()> &f)
	{
		try {
			f();
		}
		catch (util::Error &e) {
			return e.error_message;
		}
		return "(no error)";
	}
	std::unique_ptr<Shader> make(const char *vertex, const char *fragment)
	{
		return std::make_unique<Shader>(Shader::load_opengl_vertex_shader(vertex, Shader::PRECISION_HIGH),
			Shader::load_opengl_fragment_shader(fragment, Shader::PRECISION_LOW), true, true);
	}
};

TEST_F(Shaders, HeaderIsTheVersionLine)
{
	EXPECT_EQ(Shader::add_opengl_header(true, Shader::PRECISION_HIGH, ""), "#version 120\n");
	std::unique_ptr<Shader::OpenGL_Shader> stage(Shader::load_opengl_fragment_shader("x", Shader::PRECISION_LOW));
	EXPECT_EQ(stage->source, "#version 120\nx");
	EXPECT_EQ(stage->type, unsigned(GL_FRAGMENT_SHADER));
	// An id of 0 means not compiled yet; the tests below use the same value to see that a stage
	// was released.
	EXPECT_EQ(stage->id, 0u);
}

TEST_F(Shaders, CompileErrorsNameTheStageAndCarryTheLog)
{
	// These functions compile the text as given, so the version line has to be in it already.
	std::string vertex = error_of([] { Shader::compile_opengl_vertex_shader("#version 120\nvoid main() { nonsense; }\n"); });
	std::string fragment =
		error_of([] { Shader::compile_opengl_fragment_shader("#version 120\nvoid main() { gl_FragColor = 1; }\n"); });
	// rfind with position 0 can match only at the start, which makes this a prefix test. The
	// driver's own log follows and differs between systems, so only its presence is checked.
	EXPECT_EQ(vertex.rfind("Vertex shader error: ", 0), 0u) << vertex;
	EXPECT_GT(vertex.size(), std::string("Vertex shader error: ").size()) << "the compiler's log is missing";
	EXPECT_EQ(fragment.rfind("Fragment shader error: ", 0), 0u) << fragment;
	EXPECT_GT(fragment.size(), std::string("Fragment shader error: ").size());

	// A shader whose stage does not compile leaves nothing in the registry and frees nothing of
	// the caller's.
	size_t before = Shader::get_loaded_shaders().size();
	std::unique_ptr<Shader::OpenGL_Shader> v(Shader::load_opengl_vertex_shader(vertex_source, Shader::PRECISION_HIGH));
	std::unique_ptr<Shader::OpenGL_Shader> f(Shader::load_opengl_fragment_shader("void main() { oops }", Shader::PRECISION_LOW));
	// The vertex stage is good and the fragment stage is not, so the constructor throws when one
	// stage may already be compiled. Both objects still belong to the unique_ptrs here.
	std::string error = error_of([&] { Shader s(v.get(), f.get(), true, true); });
	EXPECT_EQ(error.rfind("Fragment shader error: ", 0), 0u) << error;
	EXPECT_EQ(Shader::get_loaded_shaders().size(), before);
	EXPECT_EQ(v->id, 0u) << "the stage compiled on the way must not leak";
}

TEST_F(Shaders, LinkFailureIsReportedWithTheLog)
{
	// Both stages compile; the fragment stage reads a varying the vertex stage never declares.
	const char *lonely_fragment = "varying vec3 nowhere;\nvoid main() { gl_FragColor = vec4(nowhere, 1.0); }\n";
	size_t before = Shader::get_loaded_shaders().size();
	std::unique_ptr<Shader::OpenGL_Shader> v(Shader::load_opengl_vertex_shader(vertex_source, Shader::PRECISION_HIGH));
	std::unique_ptr<Shader::OpenGL_Shader> f(Shader::load_opengl_fragment_shader(lonely_fragment, Shader::PRECISION_LOW));
	// Counts from just before the constructor, so the single deletion seen below is that of the
	// program that failed to link.
	gl_test::Call_Counter<glDeleteProgram_ptr> deleted;
	std::string error = error_of([&] { Shader s(v.get(), f.get(), true, true); });
	EXPECT_EQ(error.rfind("Link error: ", 0), 0u) << error;
	EXPECT_GT(error.size(), std::string("Link error: ").size()) << "the linker's log is missing";
	EXPECT_EQ(Shader::get_loaded_shaders().size(), before);
	EXPECT_EQ(deleted.calls, 1) << "the failed program must be deleted";
	EXPECT_EQ(v->id, 0u);
	EXPECT_EQ(f->id, 0u);
}

TEST_F(Shaders, UniformLocationsAreAskedOnceEachMissingOnesIncluded)
{
	auto shader = make(vertex_source, fragment_source);
	shader->use();
	gl_test::Call_Counter<glGetUniformLocation_ptr> asked;
	// A missing uniform is not an error for set_float, and set_colour answers false. All three
	// calls share one remembered lookup, although they go through different setters.
	shader->set_float("not_there", 1.0f);
	shader->set_float("not_there", 2.0f);
	EXPECT_FALSE(shader->set_colour("not_there", {1, 2, 3, 4}));
	EXPECT_EQ(asked.calls, 1);
	EXPECT_TRUE(shader->set_colour("tint", {255, 128, 0, 255}));
	EXPECT_TRUE(shader->set_colour("tint", {255, 128, 0, 255}));
	EXPECT_EQ(asked.calls, 2);

	GLfloat tint[4] = {};
	glGetUniformfv(shader->get_opengl_shader(), shader->get_uniform_location("tint"), tint);
	EXPECT_FLOAT_EQ(tint[0], 1.0f);
	// Colour bytes are scaled to the range 0 to 1, so 128 arrives as 128 / 255.
	EXPECT_FLOAT_EQ(tint[1], 128.0f / 255);
	EXPECT_FLOAT_EQ(tint[2], 0.0f);
	// A vector has at most four components, so 5 is refused.
	EXPECT_FALSE(shader->set_float_vector("tint", 5, tint, 1));
	EXPECT_TRUE(shader->set_float_vector("tint", 4, tint, 1));

	// Releasing forgets the cache: the new program is asked again.
	shader->release(true);
	shader->reload(true);
	shader->use();
	shader->set_float("not_there", 1.0f);
	// Just one more than before: the tint calls above were answered from the cache, and the new
	// program was asked for not_there once.
	EXPECT_EQ(asked.calls, 3);
}

TEST_F(Shaders, UseTwiceSwitchesOnce)
{
	auto shader = make(vertex_source, fragment_source);
	// Created after the shader is built, so only the switches made by use() are counted.
	gl_test::Call_Counter<glUseProgram_ptr> switches;
	shader->use();
	shader->use();
	EXPECT_EQ(switches.calls, 1);
	plinth::default_shader->use();
	EXPECT_EQ(switches.calls, 2);
}

TEST_F(Shaders, SamplersAreBoundPerUnitAndUnboundOnASwitch)
{
	gl_test::Target a(4, 4), b(4, 4);
	auto shader = make(vertex_source, fragment_source);
	shader->use();
	// Unit 2 is filled first on purpose. The list is indexed by unit, so it grows to three
	// entries, with an empty name and a null image for units 0 and 1.
	shader->set_texture("third", &b.image, 2);
	auto &bound = Shader::get_bound_images();
	ASSERT_EQ(bound.size(), 3u);
	EXPECT_EQ(bound[0].first, "");
	EXPECT_EQ(bound[1].second, nullptr);
	EXPECT_EQ(bound[2].first, "third");
	EXPECT_EQ(bound[2].second, &b.image);
	shader->set_texture("first", &a.image, 0);

	GLint unit = -1;
	glGetUniformiv(shader->get_opengl_shader(), shader->get_uniform_location("third"), &unit);
	// A sampler uniform holds the number of its texture unit, not the texture.
	EXPECT_EQ(unit, 2);
	GLint texture = 0;
	// The binding query answers for the active unit, so that has to be selected first.
	glActiveTexture_ptr(GL_TEXTURE2);
	glGetIntegerv_ptr(GL_TEXTURE_BINDING_2D, &texture);
	EXPECT_EQ(GLuint(texture), b.record.opengl_texture);

	// Another shader taking over unbinds every recorded unit.
	plinth::default_shader->use();
	EXPECT_TRUE(Shader::get_bound_images().empty());
	for (GLenum u : {GL_TEXTURE0, GL_TEXTURE1, GL_TEXTURE2}) {
		glActiveTexture_ptr(u);
		glGetIntegerv_ptr(GL_TEXTURE_BINDING_2D, &texture);
		EXPECT_EQ(texture, 0);
	}
	// The active unit is context state that outlives the test, so unit 0 is selected again.
	glActiveTexture_ptr(GL_TEXTURE0);
}

TEST_F(Shaders, ReleaseAndReloadRelinkAgainstTheSharedStage)
{
	// The default and the textured shader use one vertex stage object. Release must clear it and
	// reload must compile it again, with both programs linked to the result.
	Shader::OpenGL_Shader *shared = plinth::default_shader->opengl_vertex;
	ASSERT_EQ(gfx::internal::gfx_context.textured_shader->opengl_vertex, shared);
	Shader::release_all(true);
	// After this there is no current shader, so one has to be chosen again before drawing.
	EXPECT_EQ(plinth::current_shader, nullptr);
	EXPECT_EQ(shared->id, 0u);
	for (Shader *s : Shader::get_loaded_shaders()) {
		EXPECT_EQ(s->get_opengl_shader(), 0u);
	}
	Shader::reload_all(true);
	EXPECT_NE(shared->id, 0u);
	for (Shader *s : Shader::get_loaded_shaders()) {
		GLint linked = GL_FALSE;
		ASSERT_NE(s->get_opengl_shader(), 0u);
		glGetProgramiv_ptr(s->get_opengl_shader(), GL_LINK_STATUS, &linked);
		EXPECT_EQ(linked, GL_TRUE);
	}

	// And they draw: the default program puts its colour where it is told.
	plinth::current_shader = plinth::default_shader;
	plinth::default_shader->use();
	// Uniform values belong to the program object, so the relinked program has lost its matrices
	// and needs them uploaded again.
	gfx::update_projection();
	gl_test::Target window(960, 540);
	window.bind_as_window();
	gfx::clear({0, 0, 0, 255});
	SDL_Color green{0, 255, 0, 255};
	SDL_Color colours[4] = {green, green, green, green};
	gfx::Vertex_Cache::instance()->start();
	gfx::Vertex_Cache::instance()->cache(colours, {0, 0}, {0, 0}, {10, 10}, {20, 20}, 0);
	gfx::Vertex_Cache::instance()->end();
	// At 960 / 240 = 4 window pixels to a logical one, the quad at (10, 10) of size 20 covers 40
	// to 120 each way, and (80, 80) is its middle.
	EXPECT_EQ(window.pixel(80, 80), (gl_test::Pixel{0, 255, 0, 255}));
	window.unbind();
}

} // namespace
