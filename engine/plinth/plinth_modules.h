// The calls the engine front end makes into SDL and the other modules while it starts and stops,
// gathered in one table so that tests can put recording stand-ins in their place. Everything
// else about the stages (order, failure handling, resets) is the front end's own code.
#pragma once

#include <cstdint>

namespace zin::util {
class CPA;
}
namespace zin::audio {
class MML;
}

namespace zin::plinth::internal {

struct Module_Calls {
	int (*sdl_init)(uint32_t flags);      // 0 on success
	void (*sdl_quit)();
	bool (*audio_static_start)();
	bool (*audio_start)();
	void (*audio_end)();
	// Graphics with the content in its context ("plinth/graphics.h").
	bool (*gfx_static_start)();
	bool (*gfx_start)(int scr_w, int scr_h, bool force_integer_scaling, int window_w, int window_h);
	void (*gfx_end)();
	void (*gfx_static_end)();
	bool (*input_start)();
	void (*input_end)();
	util::CPA *(*new_cpa)();              // throws `zin::util::Error` when there is no data
	void (*delete_cpa)(util::CPA *cpa);
	void (*read_configuration)();
	audio::MML *(*new_widget_sfx)();      // throws `zin::util::Error` when the sound is missing
};

// The real modules.
Module_Calls default_module_calls();
// The table the stages call through; starts as `default_module_calls()`.
extern Module_Calls module_calls;

} // namespace zin::plinth::internal
