// The table of OpenGL entry points: one global pointer per function, named after it with "_ptr",
// filled when the window's context is made. The engine and the games call OpenGL only through
// these, so a test can wrap any of them (to count draw calls, for example).
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

#define ZIN_GL_ENTRY(name) extern decltype(&::name) name##_ptr;
#include "gfx/gl_entry_list.h"
#undef ZIN_GL_ENTRY
// Fetched only when the driver has no `glClearDepthf`.
extern decltype(&::glClearDepth) glClearDepth_ptr;

namespace zin::gfx::internal {

// Fills every pointer from the current context. A name the driver lacks is logged at debug level
// and its pointer stays null.
void load_gl_entry_points();
// Empties every pointer (after the context is gone).
void clear_gl_entry_points();

// What the running context offers, as far as the engine needs to know.
struct GL_Capabilities {
	std::string version; // the GL_VERSION text, empty when unreadable
	bool framebuffer_objects = false;
};

// Whether a GL_VERSION text ("2.1 Mesa ...", "4.5 (Compatibility Profile) Mesa ...",
// "OpenGL ES 3.0 ...") names version `major`.`minor` or later. Unreadable texts answer false.
bool gl_version_at_least(const std::string &version, int major, int minor);
// Throws `zin::util::Error` unless the context is OpenGL 2.1 or later with framebuffer objects.
void check_gl_capabilities(const GL_Capabilities &caps);
// Reads the capabilities of the current context; replaceable so that tests can stand in a
// driver that lacks something.
extern GL_Capabilities (*read_gl_capabilities)();

} // namespace zin::gfx::internal
