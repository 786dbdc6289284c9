// The window settings of the engine configuration, read each time a window is made. The
// switches "fullscreen", "vsync" and "fps" override them for one run.
#include "core/json.h"
#include "core/plinth_state.h"
#include "core/text.h"
#include "gfx/video_internal.h"

namespace zin::gfx::internal {

void bind_window_settings()
{
	// Without a configuration tree (a test that skips the static start) the defaults stand.
	gfx_context.fullscreen = false;
	vsync = true;
	show_fps = false;
	if (plinth::plinth_json) {
		util::JSON::Node *root = plinth::plinth_json->get_root();
		gfx_context.fullscreen = root->get_nested_bool("plinth>gfx>fullscreen", &gfx_context.fullscreen, false, true, true);
		vsync = root->get_nested_bool("plinth>gfx>vsync", &vsync, true, true, true);
		show_fps = root->get_nested_bool("plinth>gfx>show_fps", &show_fps, false, true, false);
	}

	gfx_context.fullscreen = util::bool_arg(gfx_context.fullscreen, plinth::argc, plinth::argv, "fullscreen");
	vsync = util::bool_arg(vsync, plinth::argc, plinth::argv, "vsync");
	show_fps = util::bool_arg(show_fps, plinth::argc, plinth::argv, "fps");
}

} // namespace zin::gfx::internal
