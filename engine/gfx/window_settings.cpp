// The window settings of the engine configuration, read each time a window is made. The
// switches "fullscreen", "vsync" and "fps" override them for one run.
#include "core/plinth.h"
#include "core/text.h"
#include "gfx/video_internal.h"

namespace zin::gfx::internal {

void bind_window_settings()
{
	// The keys "plinth>gfx>fullscreen" (read-only), "plinth>gfx>vsync" (read-only) and
	// "plinth>gfx>show_fps" bind these through `zin::plinth::plinth_json` once the configuration
	// tree is available; until then they hold their defaults.
	gfx_context.fullscreen = false;
	vsync = true;
	show_fps = false;

	gfx_context.fullscreen = util::bool_arg(gfx_context.fullscreen, plinth::argc, plinth::argv, "fullscreen");
	vsync = util::bool_arg(vsync, plinth::argc, plinth::argv, "vsync");
	show_fps = util::bool_arg(show_fps, plinth::argc, plinth::argv, "fps");
}

} // namespace zin::gfx::internal
