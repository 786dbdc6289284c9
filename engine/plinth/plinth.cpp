// The engine front end's start stages and end: the fixed order in which the modules start and
// stop, what happens when one of them fails, and the front end's own share of the work.
#include "plinth/plinth.h"

#include "audio/audio.h"
#include "audio/mml.h"
#include "core/clock.h"
#include "core/config.h"
#include "core/cpa.h"
#include "core/error.h"
#include "core/log.h"
#include "core/text.h"
#include "core/util_start.h"
#include "gfx/gfx.h"
#include "gfx/image.h"
#include "gui/gui.h"
#include "gui/input.h"
#include "lattice/lattice_event.h"
#include "plinth/graphics.h"
#include "plinth/lockstep.h"
#include "plinth/plinth_modules.h"

namespace zin::plinth {

namespace internal {

Module_Calls default_module_calls()
{
	Module_Calls calls;
	calls.sdl_init = [](uint32_t flags) { return SDL_Init(flags); };
	calls.sdl_quit = SDL_Quit;
	calls.audio_static_start = audio::static_start;
	calls.audio_start = audio::start;
	calls.audio_end = audio::end;
	calls.gfx_static_start = static_start_graphics;
	calls.gfx_start = start_graphics;
	calls.gfx_end = end_graphics;
	calls.gfx_static_end = gfx::static_end;
	calls.input_start = input::start;
	calls.input_end = input::end;
	calls.new_cpa = [] { return new util::CPA(); };
	calls.delete_cpa = [](util::CPA *archive) { delete archive; };
	calls.read_configuration = read_configuration;
	calls.new_widget_sfx = [] { return new audio::MML("sfx/widget.mml", false); };
	return calls;
}

Module_Calls module_calls = default_module_calls();

} // namespace internal

namespace {

internal::Module_Calls &calls = internal::module_calls;

constexpr uint32_t default_sdl_flags =
	SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER;

// The objects the front end owns between its start and its end.
void release_shared_objects()
{
	delete widget_sfx;
	widget_sfx = nullptr;
	delete music;
	music = nullptr;
	if (cpa) {
		calls.delete_cpa(cpa);
		cpa = nullptr;
	}
	delete lattice_event;
	lattice_event = nullptr;
	delete focus_event;
	focus_event = nullptr;
}

// A module's start failed after audio (and perhaps graphics) started: nothing of the front end's
// start may outlive the error the game is about to catch.
[[noreturn]] void fail_start(const char *message)
{
	calls.audio_end();
	release_shared_objects();
	throw util::Error(message);
}

void open_archive()
{
	try {
		util::CPA *archive = calls.new_cpa();
		if (cpa) {
			calls.delete_cpa(cpa);
		}
		cpa = archive;
	}
	catch (util::Error &e) {
		util::infomsg(e.error_message + "\n");
	}
}

void reset_static_state()
{
	pushed_events.clear();
	lattice_event = nullptr;
	focus_event = nullptr;

	waiting_for_fullscreen_change = false;
	black_bar_percent = 0.0f;
	waiting_for_resize = false;
	refresh_rate = 0;
	music = nullptr;
	widget_sfx = nullptr;
	cpa_extra_bytes_after_exe_data = 0;
	cpa_pointer_to_data = nullptr;
	cpa_data_size = 0;
	timer_event_id = -1;
	quitting = false;
	font = nullptr;
	font_size = 8;
	z_add = 0.0f;
	font_name = "font.ttf";
	adapter = 0;
	cursor_hotspot = util::Point<int>(0, 0);
	guis.clear();
	last_mouse_event = util::get_ticks();
	joystick_was_connected = false;
	joystick_disconnect_callback = nullptr;
	// No configuration key sets these; the games may rebind the keys after the start.
	key_l = SDLK_LEFT;
	key_r = SDLK_RIGHT;
	key_u = SDLK_UP;
	key_d = SDLK_DOWN;
	dpad_below = false;
}

} // namespace

bool static_start_all(int sdl_flags)
{
	return static_start(sdl_flags) && util::static_start() && calls.audio_static_start() && calls.gfx_static_start();
}

bool static_start(int sdl_flags)
{
	bool result = util::basic_start();

	uint32_t flags = sdl_flags == 0 ? default_sdl_flags : uint32_t(sdl_flags);
	if (calls.sdl_init(flags) != 0) {
		throw util::Error(util::string_format("SDL_Init failed: %s.", SDL_GetError()));
	}
	SDL_SetEventFilter(event_filter, nullptr);
	SDL_GameControllerEventState(SDL_ENABLE);
	lockstep::sdl_started();

	open_archive();
	reset_static_state();
	calls.read_configuration();
	get_way_points = nullptr;
	return result;
}

bool start_all(int scr_w, int scr_h, bool force_integer_scaling, int window_w, int window_h)
{
	util::start();
	calls.audio_start(); // the game runs silent without a device
	start();
	if (!calls.gfx_start(scr_w, scr_h, force_integer_scaling, window_w, window_h)) {
		fail_start("gfx::start failed.");
	}
	if (!calls.input_start()) {
		calls.gfx_end();
		fail_start("input::start failed.");
	}
	return true;
}

bool start()
{
	// A configuration that turns these on cannot be overruled from the command line.
	if (!debug) {
		debug = util::bool_arg(false, argc, argv, "debug");
	}
	util::internal::apply_error_level_switch();
	if (!force_tablet) {
		force_tablet = util::bool_arg(false, argc, argv, "force-tablet");
	}
	if (timer_event_id == -1) {
		timer_event_id = int(SDL_RegisterEvents(1));
	}

	widget_sfx = nullptr;
	try {
		widget_sfx = calls.new_widget_sfx();
	}
	catch (util::Error &e) {
		util::infomsg(e.error_message + "\n");
	}
	if (widget_sfx) {
		widget_sfx->set_pause_with_sfx(false);
	}

	lattice_event = new Lattice_Event();
	focus_event = new input::Focus_Event();
	return true;
}

void end_all()
{
	calls.input_end();
	calls.gfx_end();
	end();
	calls.audio_end();
	util::end();
}

void end()
{
	// A screen's destructor may push further screens: re-read the length at every step.
	for (size_t i = 0; i < guis.size(); i++) {
		gui::GUI *screen = guis[i];
		guis[i] = nullptr;
		delete screen;
	}
	guis.clear();
	release_shared_objects();
	util::infomsg("%d unfreed images.\n", gfx::Image::get_unfreed_count());
}

void static_end()
{
	calls.sdl_quit();
}

void static_end_all()
{
	calls.gfx_static_end();
	calls.sdl_quit();
	util::static_end();
}

int event_filter(void *, SDL_Event *)
{
	return 1;
}

} // namespace zin::plinth
