// The solid-colour program the widget tests give the widget set: the shape of a texture in the one
// colour of its "solid_colour" uniform, clear texels discarded, as Bramblet's own program draws.
#pragma once

#include "gfx/gfx.h"
#include "gfx/gfx_context.h"
#include "gfx/shader.h"

#include <memory>

namespace widget_test {

// Needs the graphics module running: it shares the engine's default vertex stage.
inline std::unique_ptr<zin::gfx::Shader> make_solid_colour_shader()
{
	const char *source =
		"uniform sampler2D tex;\n"
		"uniform vec4 solid_colour;\n"
		"varying vec2 texcoord;\n"
		"void main()\n"
		"{\n"
		"	if (texture2D(tex, texcoord).a < 0.5) discard;\n"
		"	gl_FragColor = solid_colour;\n"
		"}\n";
	return std::make_unique<zin::gfx::Shader>(zin::gfx::internal::gfx_context.default_shader->opengl_vertex,
		zin::gfx::Shader::load_opengl_fragment_shader(source, zin::gfx::Shader::PRECISION_LOW), false, true);
}

} // namespace widget_test
