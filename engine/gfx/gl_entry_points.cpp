// Loading the OpenGL entry-point table and checking that the context can run the engine.
#include "gfx/gl_entry_points.h"

#include "core/error.h"
#include "core/log.h"
#include "core/text.h"

#include <SDL2/SDL.h>

#include <cstdio>

// Keeps one global pointer per listed OpenGL function and decides whether a context is good enough
// to run on. The list is expanded three times here under different meanings of ZIN_GL_ENTRY: to
// define the pointers, to fetch them and to null them. A context must be current before loading,
// and loading must come before the capabilities are read, because the version text is obtained
// through glGetString_ptr.
#define ZIN_GL_ENTRY(name) decltype(&::name) name##_ptr = nullptr;
#include "gfx/gl_entry_list.h"
#undef ZIN_GL_ENTRY
decltype(&::glClearDepth) glClearDepth_ptr = nullptr;

namespace zin::gfx::internal {

namespace {

template <typename F>
void fetch(F &pointer, const char *gl_name, const char *pointer_name)
{
	pointer = reinterpret_cast<F>(SDL_GL_GetProcAddress(gl_name));
	if (pointer == nullptr) {
		util::debugmsg("%s=%p\n", pointer_name, static_cast<void *>(nullptr));
	}
}

GL_Capabilities read_current_capabilities()
{
	GL_Capabilities caps;
	if (glGetString_ptr) {
		const GLubyte *text = glGetString_ptr(GL_VERSION);
		if (text) {
			caps.version = reinterpret_cast<const char *>(text);
		}
	}
	// Framebuffer objects are core from version 3.0; an older context has to name one of the two
	// extensions.
	caps.framebuffer_objects = gl_version_at_least(caps.version, 3, 0) ||
		SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object") ||
		SDL_GL_ExtensionSupported("GL_EXT_framebuffer_object");
	return caps;
}

} // namespace

GL_Capabilities (*read_gl_capabilities)() = read_current_capabilities;

void load_gl_entry_points()
{
#define ZIN_GL_ENTRY(name) fetch(name##_ptr, #name, #name "_ptr");
#include "gfx/gl_entry_list.h"
#undef ZIN_GL_ENTRY
	glClearDepth_ptr = nullptr;
	// The double-precision call is a fallback, so callers must test which of the two pointers is
	// set.
	if (glClearDepthf_ptr == nullptr) {
		glClearDepth_ptr = reinterpret_cast<decltype(glClearDepth_ptr)>(SDL_GL_GetProcAddress("glClearDepth"));
	}
}

void clear_gl_entry_points()
{
#define ZIN_GL_ENTRY(name) name##_ptr = nullptr;
#include "gfx/gl_entry_list.h"
#undef ZIN_GL_ENTRY
	glClearDepth_ptr = nullptr;
}

bool gl_version_at_least(const std::string &version, int major, int minor)
{
	// OpenGL ES contexts put a prefix before the number.
	size_t start = version.find_first_of("0123456789");
	if (start == std::string::npos) {
		return false;
	}
	int got_major = 0, got_minor = 0;
	if (std::sscanf(version.c_str() + start, "%d.%d", &got_major, &got_minor) != 2) {
		return false;
	}
	// A higher major wins whatever its minor: 3.0 passes for 2.1, while 2.0 does not.
	return got_major > major || (got_major == major && got_minor >= minor);
}

void check_gl_capabilities(const GL_Capabilities &caps)
{
	if (!gl_version_at_least(caps.version, 2, 1)) {
		throw util::Error("OpenGL 2.1 or later is required (the driver offers \"" + caps.version + "\")");
	}
	if (!caps.framebuffer_objects) {
		throw util::Error("OpenGL framebuffer objects are not supported");
	}
}

} // namespace zin::gfx::internal
