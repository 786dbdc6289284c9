// The engine's argument list Bramblet builds (the command line, the display its settings choose
// and the extra arguments) and the audio driver its switches ask for. Run under AddressSanitizer in the sanitizer build: every list is
// built into the real engine array and freed again.
#include "rpg/shell/args.h"
#include "rpg/shell/settings.h"

#include "core/launch.h"
#include "plinth/plinth.h"

#include "support/args.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using namespace bramblet;
using Args = std::vector<std::string>;

namespace {

// The list the engine holds now.
Args engine_args()
{
	Args out;
	for (int i = 0; i < zin::plinth::argc; i++) {
		out.emplace_back(zin::plinth::argv[i]);
	}
	return out;
}

struct Case {
	Args received;
	std::string extra;
	bool keep, windowed, fullscreen;
	Args expected;
};

} // namespace

TEST(Plinth_Args, BuildsTheEngineListFromCommandLineSettingsAndExtraArguments)
{
	const Case cases[] = {
		// The video options' window switch strips every display option of the command line.
		{{"bramblet", "+width", "800", "+height", "600", "+scale", "2", "A"}, "x,y", false, true, false,
			{"bramblet", "A", "+windowed", "x", "y"}},
		// "+scale" is no display choice for the scan: the settings still choose.
		{{"bramblet", "+scale", "2", "A"}, "", true, true, false, {"bramblet", "A", "+windowed"}},
		// A command line that chooses the display stays as it is; the extra arguments follow.
		{{"bramblet", "+width", "800"}, "x", true, false, true, {"bramblet", "+width", "800", "x"}},
		{{"bramblet", "+windowed"}, "", true, false, true, {"bramblet", "+windowed"}},
		{{"bramblet", "+adapter", "1"}, "", true, true, false, {"bramblet", "+adapter", "1"}},
		// Full screen when not windowed; nothing when neither is chosen.
		{{"bramblet"}, "", true, false, true, {"bramblet", "+fullscreen"}},
		{{"bramblet", "+fullscreen", "B"}, "", false, true, true, {"bramblet", "B", "+windowed"}},
		{{"bramblet", "B"}, "", true, false, false, {"bramblet", "B"}},
		// Extra arguments stop at the first empty word.
		{{"bramblet"}, "one,,two", true, false, false, {"bramblet", "one"}},
		{{"bramblet"}, ",one", true, false, false, {"bramblet"}},
		// A display option missing its value at the end of the line.
		{{"bramblet", "A", "+height"}, "", false, false, true, {"bramblet", "A", "+fullscreen"}},
		{{"bramblet", "+scale"}, "z", true, true, false, {"bramblet", "+windowed", "z"}},
		{{}, "x", true, false, true, {"+fullscreen", "x"}},
	};
	for (const Case &c : cases) {
		test_support::Args received(c.received);
		orig_argc = received.argc();
		orig_argv = received.argv();
		zin::plinth::argc = orig_argc;
		zin::plinth::argv = orig_argv;
		extra_args = c.extra;
		set_plinth_args(c.keep, c.windowed, c.fullscreen);
		EXPECT_EQ(engine_args(), c.expected) << testing::PrintToString(c.received) << " extra " << c.extra;
		EXPECT_EQ(zin::plinth::argv[zin::plinth::argc], nullptr);
		EXPECT_TRUE(extra_args.empty()) << "the extra arguments are in the list now";
		// The video options rebuild the list: free, then build again.
		extra_args = c.extra;
		delete_plinth_args();
		EXPECT_EQ(zin::plinth::argc, 0);
		EXPECT_EQ(zin::plinth::argv, nullptr);
		set_plinth_args(c.keep, c.windowed, c.fullscreen);
		EXPECT_EQ(engine_args(), c.expected);
		delete_plinth_args();
	}
	orig_argc = 0;
	orig_argv = nullptr;
	delete_plinth_args(); // twice is harmless
}

TEST(Audio_Driver, SwitchesMapToLinuxDriversAndNeverOverrideTheEnvironment)
{
	const std::pair<Args, std::optional<std::string>> cases[] = {
		{{"b"}, std::nullopt}, // the system's own driver by default
		{{"b", "+directsound"}, "pulseaudio"},
		{{"b", "-directsound", "+winmm"}, "alsa"},
		{{"b", "-directsound"}, std::nullopt},
		{{"b", "+wasapi", "+winmm"}, "pipewire"},
		{{"b", "+winmm", "-winmm"}, std::nullopt}, // the last one wins
		{{"+winmm"}, std::nullopt},                // the program path is no switch
	};
	for (const auto &[args, driver] : cases) {
		EXPECT_EQ(zin::util::audio_driver_from_args(args), driver) << testing::PrintToString(args);
	}

	{
		test_support::Scoped_Env unset("SDL_AUDIODRIVER", std::nullopt);
		zin::util::choose_audio_driver({"b", "+winmm"});
		EXPECT_STREQ(getenv("SDL_AUDIODRIVER"), "alsa");
	}
	{
		test_support::Scoped_Env set("SDL_AUDIODRIVER", "dummy");
		zin::util::choose_audio_driver({"b", "+winmm"});
		EXPECT_STREQ(getenv("SDL_AUDIODRIVER"), "dummy");
	}
	{
		test_support::Scoped_Env unset("SDL_AUDIODRIVER", std::nullopt);
		zin::util::choose_audio_driver({"b", "-directsound"});
		EXPECT_EQ(getenv("SDL_AUDIODRIVER"), nullptr);
	}
}
