// The demo program: the engine's static start, the framework's start, the demo's global object,
// the main loop until the window closes, and the framework's end. It reads its data from the
// "data" folder beside it. Exit status 0 after a clean end, 1 after an engine error. A test
// program: it runs the GL driver the way the tests do.
#include "demo_game.h"

#include "core/error.h"
#include "core/log.h"
#include "plinth/plinth.h"
#include "gui/popup.h"
#include "rpg_framework/frame.h"

#include "support/gl_driver.h"

int main(int argc, char **argv)
{
	zin::plinth::window_title = "Trestle Demo";
	zin::plinth::organisation_name = "Trestle";
	zin::plinth::game_name = "Trestle Demo";
	zin::plinth::argc = argc;
	zin::plinth::argv = argv;
	test_support::use_single_threaded_driver();
	try {
		zin::plinth::static_start_all(0);
		if (!trestle::start(zin::util::Size<int>(240, 135), zin::util::Size<int>(-1, -1))) {
			return 1;
		}
		trestle::globals = new demo::Globals();
		trestle::globals->load_translation();
		trestle::go();
		trestle::end();
		// The sanitizer build checks for leaks at exit: the driver's own must stay attributable.
		test_support::pin_loaded_libraries();
		zin::plinth::static_end_all();
	}
	catch (zin::util::Error &e) {
		zin::util::errormsg("Fatal error: %s\n", e.error_message.c_str());
		zin::gui::popup("Fatal Error", e.error_message, zin::gui::OK);
		return 1;
	}
	return 0;
}
