// Bramblet's test engine: the framework's (a 960 x 540 window for the 240 x 135 logical screen)
// started with the game's engine settings over its built data (the "data" link beside each test),
// and the game's own global object made afresh for each test with its translation loaded. Which
// global object depends on the floor of the library under test: each test program links one of
// the `bramblet_test_*_globals` libraries (support/), which defines `make_test_globals`.
#pragma once

#include "rpg_framework/trestle_fixture.h"

#include "rpg/shell/globals.h"

#include "core/error.h"
#include "plinth/plinth.h"

namespace bramblet_test {

// A new global object for the floor under test: the shell's with recording stand-ins for what the
// screens and the exploration mode answer (support/shell/shell_globals.cpp), the screens' with a
// recording hand-over to play (support/screens/screen_globals.cpp), or the whole game's
// (support/play/play_globals.cpp). Throws what loading the resource set throws.
bramblet::Globals *make_test_globals();

class Bramblet_Suite : public trestle_test::Framework_Suite {
public:
	static void SetUpTestSuite()
	{
		zin::plinth::organisation_name = "Corvane";
		zin::plinth::game_name = "Bramblet";
		zin::plinth::create_depth_buffer = true;
		zin::plinth::font_size = 8;
		Framework_Suite::SetUpTestSuite();
	}

	void SetUp() override
	{
		try {
			globals = make_test_globals();
		}
		catch (zin::util::Error &e) {
			FAIL() << "the resource set does not load: " << e.error_message;
		}
		trestle::globals = globals;
		globals->load_translation();
	}

	// The game's global object (in place of the framework suite's recording one).
	bramblet::Globals *globals = nullptr;
};

} // namespace bramblet_test
