// The entry function (see entry.h).
#include "rpg/play/entry.h"

#include "rpg/enemies/aura.h"
#include "rpg/enemies/flame_frog.h"
#include "rpg/enemies/goblin.h"
#include "rpg/enemies/plain_enemies.h"
#include "rpg/enemies/snapper.h"
#include "rpg/enemies/unicorn.h"
#include "rpg/enemies/wrath.h"
#include "rpg/play/play_globals.h"
#include "rpg/screens/settings_screen.h"
#include "rpg/shell/args.h"
#include "rpg/shell/autosave.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/language.h"
#include "rpg/shell/look.h"
#include "rpg/shell/settings.h"
#include "rpg/shell/trace.h"

#include "core/error.h"
#include "core/log.h"
#include "core/platform.h"
#include "plinth/lockstep.h"
#include "plinth/plinth.h"
#include "gfx/gfx.h"
#include "gui/popup.h"
#include "rpg_framework/frame.h"
#include "widgets/widget.h"
#include "widgets/widget_config.h"

#include <algorithm>

namespace bramblet {

namespace {

const zin::util::Size<int> base_size(240, 135);

// Everything from the engine's first stage to the end of the main loop and the shut-down.
int start_play_and_end(const std::function<void()> &sdl_started)
{
	// A test playing the whole program may run it in lock step (the framework's loop takes part);
	// before anything reads the clock.
	zin::plinth::lockstep::start_from_env();
	zin::plinth::static_start_all(0);
	if (sdl_started) {
		sdl_started();
	}
	zin::plinth::create_depth_buffer = true;
	zin::plinth::font_size = 8;
	// Before anything could ask for an autosave, and ended only after the framework, so every
	// request finds it running.
	start_autosave_thread();

	const bool had_settings = load_settings();
	if (reset_oversized_window(screen_w, screen_h, zin::gfx::get_supported_video_modes())) {
		zin::util::infomsg("screen_w/screen_h greater than max resolution. Using default.\n");
	}
	set_plinth_args(true, windowed == 1, fullscreen == 1);

	if (!trestle::start(base_size, zin::util::Size<int>(screen_w, screen_h))) {
		zin::util::debugmsg("trestle::start returned false.\n");
		return 1;
	}
	if (tv_safe_mode) {
		apply_tv_safe_mode(true);
	}
	Widget::static_start();
	Settings_GUI::static_start();
	Enemy_Wrath::static_start();
	Enemy_Unicorn::static_start();
	Enemy_Flame_Frog::static_start();
	Enemy_Bot::static_start();
	Enemy_Goblin::static_start();
	Enemy_Red_Wasp::static_start();
	Enemy_Snapper::static_start();
	Enemy_Aura::static_start();
	set_default_widget_colours();

	auto *globals = new Play_Globals();
	trestle::globals = globals;
	const std::string language = default_language(had_settings, zin::util::get_system_language());
	const Player_Settings player = player_settings_of(*globals);
	read_player_settings(player, language, zin::plinth::force_tablet);
	apply_direction_keys(player);
	globals->load_translation();
	configure_widgets(*globals);
	trace::start();

	trestle::go();
	trace::stop();

	save_settings();
	trestle::end();
	end_autosave_thread();
	widgets::set_config(widgets::Config{});
	zin::plinth::static_end_all();
	delete_plinth_args();
	free_settings();
	return 0;
}

} // namespace

bool reset_oversized_window(int &w, int &h, const std::vector<zin::util::Size<int>> &modes)
{
	int widest = 0, tallest = 0;
	for (const auto &mode : modes) {
		widest = std::max(widest, mode.w);
		tallest = std::max(tallest, mode.h);
	}
	if (w > widest || h > tallest) {
		w = h = -1;
		return true;
	}
	return false;
}

int run(int argc, char **argv, const std::function<void()> &sdl_started)
{
	orig_argc = argc;
	orig_argv = argv;
	// Never over a driver the environment already names.
	choose_audio_driver();
	zin::plinth::window_title = "Bramblet";
	zin::plinth::organisation_name = "Corvane";
	zin::plinth::game_name = "Bramblet";
	zin::plinth::logging = true;
	zin::plinth::argc = orig_argc;
	zin::plinth::argv = orig_argv;
	try {
		return start_play_and_end(sdl_started);
	}
	catch (zin::util::Error &e) {
		zin::util::errormsg("Fatal error: %s\n", e.error_message.c_str());
		zin::gui::fatalerror("Fatal Error", e.error_message, zin::gui::OK, false);
		return 1;
	}
}

} // namespace bramblet
