// Test main: every test program starts here. Message boxes answer themselves so that nothing ever
// waits for a click on a headless run.
//
// Programs that put windows on the screen (the gl and e2e tests: CTest sets ZIN_TEST_PRIVATE_X for
// them) get an X server of their own, the same 1920x1080 virtual screen the test script provides.
// On a shared screen, tests running side by side cover each other's windows, take the keyboard
// and controller focus from each other and see each other's resizes; on a private one a
// screenshot or a read-back shows only the test's own window.
//
// The gl tests start the engine in their own process, which seeds its random numbers from the clock
// unless ZIN_RANDOM_SEED holds a seed. CTest gives them one in ZIN_TEST_DEFAULT_SEED, which stands
// for ZIN_RANDOM_SEED unless the developer's own environment sets that (`take_default_seed`); a
// failing test tells the seed it ran at, and the test run with ZIN_RANDOM_SEED set to it draws the
// same numbers again.
#include "support/test_env.h"
#include "support/x_server.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <optional>
#include <string>

namespace {

// Points DISPLAY at an X server of the program's own. Answers false (leaving DISPLAY as it was)
// when the server can't be started, so a run without Xvfb still uses the shared screen. The
// server is never stopped before the program ends: libraries still talk to their displays from
// exit handlers and threads, and Xlib ends the process with an error when its server goes away
// under it.
bool start_private_x()
{
	std::string display;
	if (test_support::start_x_server("1920x1080x24", display) < 0)
		return false;
	setenv("DISPLAY", display.c_str(), 1);
	return true;
}

// Tells, after each failed test, the seed the engine ran at.
class Seed_Teller : public testing::EmptyTestEventListener {
public:
	explicit Seed_Teller(std::string seed) : seed(std::move(seed)) {}
	void OnTestEnd(const testing::TestInfo &info) override
	{
		if (info.result() && info.result()->Failed()) {
			std::fprintf(stderr, "the test ran with ZIN_RANDOM_SEED=%s (the test run with it set replays that run)\n", seed.c_str());
		}
	}

private:
	std::string seed;
};

} // namespace

int main(int argc, char **argv)
{
	// SDL loads libudev for controller hot-plugging, and Mesa its software driver for a GL
	// context; both are unloaded again when the last user lets go (SDL_Quit, the last context),
	// and what they keep would be reported as leaks of an unknown module, which no suppression can
	// name. Kept loaded, their names show and the leak suppressions cover them.
	for (const char *library : {"libudev.so.1", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
		dlopen(library, RTLD_NOW | RTLD_NODELETE);
	setenv("ZIN_POPUP_ANSWER", "0", 0);
	testing::InitGoogleTest(&argc, argv);
	if (const std::optional<std::string> seed = test_support::take_default_seed()) {
		testing::UnitTest::GetInstance()->listeners().Append(new Seed_Teller(*seed));
	}
	const char *private_x = getenv("ZIN_TEST_PRIVATE_X");
	if (private_x && std::strcmp(private_x, "1") == 0 && !start_private_x())
		std::fprintf(stderr, "Could not start a private X server; using DISPLAY as it is\n");
	return RUN_ALL_TESTS();
}
