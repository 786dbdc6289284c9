// The engine's four built-in programs: default (untextured triangles), textured, model and
// appear (the fade through plasma noise). They share the default vertex stage, owned by the
// default program, which is therefore made first.
#include "core/plinth_state.h"
#include "gfx/gfx.h"
#include "gfx/shader.h"
#include "gfx/video_internal.h"

#include <memory>
#include <string>

namespace zin::gfx::internal {

namespace {

// The model stage declares a normal it does not use, so that models can hand theirs over.
std::string vertex_source(bool with_normal)
{
	return std::string("uniform mat4 modelview;\n"
		"uniform mat4 proj;\n"
		"attribute vec3 in_position;\n") +
		(with_normal ? "attribute vec3 in_normal;\n" : "") +
		"attribute vec2 in_texcoord;\n"
		"attribute vec4 in_colour;\n"
		"varying vec2 texcoord;\n"
		"varying vec4 colour;\n"
		"void main()\n"
		"{\n"
		"	colour = in_colour;\n"
		"	texcoord = in_texcoord;\n"
		"	gl_Position = proj * modelview * vec4(in_position, 1.0);\n"
		"}\n";
}

const char *default_fragment_source =
	"varying vec4 colour;\n"
	"void main()\n"
	"{\n"
	"	gl_FragColor = colour;\n"
	"}\n";

const char *textured_fragment_source =
	"uniform sampler2D tex;\n"
	"varying vec4 colour;\n"
	"varying vec2 texcoord;\n"
	"void main()\n"
	"{\n"
	"	gl_FragColor = texture2D(tex, texcoord) * colour;\n"
	"}\n";

// The model's texture over its vertex colour: the colour shows where the texture is clear.
const char *model_fragment_source =
	"uniform sampler2D tex;\n"
	"uniform vec4 tint;\n"
	"varying vec4 colour;\n"
	"varying vec2 texcoord;\n"
	"void main()\n"
	"{\n"
	"	vec4 pix = texture2D(tex, texcoord);\n"
	"	vec4 result = vec4(pix.rgb + colour.rgb * (1.0 - pix.a), 1.0);\n"
	"	gl_FragColor = result * tint;\n"
	"}\n";

// The brightest noise shows first as `p` rises; everything shows from p = 1 on.
const char *appear_fragment_source =
	"uniform sampler2D tex;\n"
	"uniform sampler2D plasma;\n"
	"uniform float p;\n"
	"varying vec4 colour;\n"
	"varying vec2 texcoord;\n"
	"void main()\n"
	"{\n"
	"	vec4 pix = texture2D(tex, texcoord);\n"
	"	float a = texture2D(plasma, texcoord).a;\n"
	"	a = min(1.0, a*p+p);\n"
	"	gl_FragColor = pix * a;\n"
	"}\n";

using Stage = std::unique_ptr<Shader::OpenGL_Shader>;

// A program that takes its owned stages over once it exists.
Shader *make_program(Stage &vertex, Shader::OpenGL_Shader *shared_vertex, Stage &fragment)
{
	bool owns_vertex = vertex != nullptr;
	Shader *shader = new Shader(owns_vertex ? vertex.get() : shared_vertex, fragment.get(), owns_vertex, true);
	if (owns_vertex) {
		vertex.release();
	}
	fragment.release();
	return shader;
}

} // namespace

} // namespace zin::gfx::internal

namespace zin::gfx {

std::string Shader::default_vertex_source()
{
	return internal::vertex_source(false);
}

} // namespace zin::gfx

namespace zin::gfx::internal {

void create_builtin_shaders()
{
	using P = Shader::Precision;
	Stage default_vertex(Shader::load_opengl_vertex_shader(vertex_source(false), P::PRECISION_HIGH));
	Stage default_fragment(Shader::load_opengl_fragment_shader(default_fragment_source, P::PRECISION_LOW));
	Stage textured_fragment(Shader::load_opengl_fragment_shader(textured_fragment_source, P::PRECISION_HIGH));
	Stage model_vertex(Shader::load_opengl_vertex_shader(vertex_source(true), P::PRECISION_LOW));
	Stage model_fragment(Shader::load_opengl_fragment_shader(model_fragment_source, P::PRECISION_LOW));
	Stage appear_fragment(Shader::load_opengl_fragment_shader(appear_fragment_source, P::PRECISION_LOW));
	Shader::OpenGL_Shader *shared_vertex = default_vertex.get();
	Stage none;

	// A failure part way leaves the programs made so far to `destroy_builtin_shaders`.
	plinth::default_shader = make_program(default_vertex, nullptr, default_fragment);
	gfx_context.default_shader = plinth::default_shader;
	gfx_context.textured_shader = make_program(none, shared_vertex, textured_fragment);
	plinth::model_shader = make_program(model_vertex, nullptr, model_fragment);
	plinth::appear_shader = make_program(none, shared_vertex, appear_fragment);

	plinth::current_shader = plinth::default_shader;
	plinth::current_shader->use();
}

void destroy_builtin_shaders()
{
	// The default program owns the shared vertex stage: it goes last.
	delete plinth::appear_shader;
	delete plinth::model_shader;
	delete gfx_context.textured_shader;
	delete plinth::default_shader;
	plinth::appear_shader = nullptr;
	plinth::model_shader = nullptr;
	gfx_context.textured_shader = nullptr;
	plinth::default_shader = nullptr;
	gfx_context.default_shader = nullptr;
	plinth::current_shader = nullptr;
}

} // namespace zin::gfx::internal
