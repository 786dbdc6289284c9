// The window's OpenGL 2.1 context: the attributes asked for before the window exists, the
// context itself, the entry points and the state every drawing module starts from.
#include "core/error.h"
#include "core/log.h"
#include "core/plinth_state.h"
#include "gfx/draw_state.h"
#include "gfx/gl_entry_points.h"
#include "gfx/video_internal.h"

#include <string>

namespace zin::gfx::internal {

namespace {

unsigned pending_gl_error()
{
	return glGetError_ptr ? glGetError_ptr() : GL_NO_ERROR;
}

} // namespace

void request_gl_attributes()
{
	SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, 1);
	SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
	SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
	SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
	// Version 2.1 with this mask gives a context that still has client-side vertex arrays, which
	// the vertex cache draws from.
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
	SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, plinth::create_depth_buffer ? 24 : 0);
	SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, plinth::create_stencil_buffer ? 8 : 0);
}

void create_gl_context()
{
	gfx_context.gl_context = SDL_GL_CreateContext(gfx_context.window);
	if (gfx_context.gl_context == nullptr) {
		std::string reason = SDL_GetError();
		util::errormsg("Failed to create OpenGL context! (%s)\n", reason.c_str());
		// Nothing can be drawn without it: fail the video start rather than crash later.
		throw util::Error("Failed to create OpenGL context (" + reason + ")");
	}
	load_gl_entry_points();
	check_gl_capabilities(read_gl_capabilities());
	util::internal::gl_error_source = pending_gl_error;

	glClearColor_ptr(plinth::black.r / 255.0f, plinth::black.g / 255.0f, plinth::black.b / 255.0f,
		plinth::black.a / 255.0f);
	glClear_ptr(GL_COLOR_BUFFER_BIT);
	SDL_GL_SwapWindow(gfx_context.window);
	if (SDL_GL_SetSwapInterval(vsync ? 1 : 0) != 0) {
		util::infomsg("Unable to set the swap interval (%s)\n", SDL_GetError());
	}

	// Premultiplied alpha; clockwise triangles (on a y-down screen) face the viewer.
	glEnable_ptr(GL_BLEND);
	glBlendFunc_ptr(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
	glEnable_ptr(GL_CULL_FACE);
	glFrontFace_ptr(GL_CW);
	glCullFace_ptr(GL_BACK);
	reset_remembered_state();
}

void destroy_gl_context()
{
	if (gfx_context.gl_context) {
		SDL_GL_DeleteContext(gfx_context.gl_context);
		gfx_context.gl_context = nullptr;
	}
	util::internal::gl_error_source = nullptr;
	clear_gl_entry_points();
}

} // namespace zin::gfx::internal
