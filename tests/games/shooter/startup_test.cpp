// The decisions of Glimmerfall's start-up: the engine's argument list, the display and audio
// switches, the window and font sizes from the desktop.
#include "shooter/startup.h"

#include "support/test_env.h"

#include <gtest/gtest.h>

using namespace glimmerfall;
using Args = std::vector<std::string>;

// Feeds argument lists and desktop sizes to the start-up helpers and compares what they return, so
// no window or display is needed. The list helpers filter or extend the arguments, the adapter and
// audio helpers pick one value out of them, and the size helpers work from width and height alone.
// choose_audio_driver is the exception: its result is the process environment, so its checks
// depend on the order of the calls.
TEST(Glimmerfall_Startup, TheEngineAsksForAWindowUnlessTheUserChoseADisplayOption)
{
	struct Case {
		Args received, engine;
	};
	const Case cases[] = {
		{{"glimmerfall"}, {"glimmerfall", "+windowed"}},
		{{"glimmerfall", "+scale", "2"}, {"glimmerfall", "+windowed"}},
		{{"glimmerfall", "+logging", "+scale", "2", "-x"}, {"glimmerfall", "+logging", "-x", "+windowed"}},
		{{"glimmerfall", "+width", "800", "+height", "600"}, {"glimmerfall", "+width", "800", "+height", "600"}},
		{{"glimmerfall", "+fullscreen"}, {"glimmerfall", "+fullscreen"}},
		{{"glimmerfall", "+adapter", "1"}, {"glimmerfall", "+adapter", "1"}},
		// A value switch at the end: nothing is read past the list.
		{{"glimmerfall", "+scale"}, {"glimmerfall", "+windowed"}},
		{{"glimmerfall", "+adapter"}, {"glimmerfall", "+adapter"}},
	};
	for (const Case &c : cases) {
		// With these flags +scale goes together with its value, and +windowed is added at the end
		// only if none of the table's other display options is present.
		EXPECT_EQ(plinth_args(c.received, true, true, false), c.engine) << testing::PrintToString(c.received);
	}
	// With the first two flags false the last one decides: true drops +scale and asks for full
	// screen, false passes the list through unchanged.
	EXPECT_EQ(plinth_args({"g", "+scale", "2"}, false, false, true), (Args{"g", "+fullscreen"}));
	EXPECT_EQ(plinth_args({"g", "+scale", "2"}, false, false, false), (Args{"g", "+scale", "2"}));
	// +height takes its value 5 along, while +windowed has none; the plain argument a must
	// survive.
	EXPECT_EQ(orig_args({"g", "+windowed", "+height", "5", "a"}, true), (Args{"g", "a"}));
	EXPECT_EQ(orig_args({"g", "+windowed"}, false), (Args{"g", "+windowed"}));
	EXPECT_TRUE(orig_args({}, true).empty());
}

TEST(Glimmerfall_Startup, TheAdapterMustNameADisplayAndHaveAValue)
{
	EXPECT_EQ(adapter_from_args({"g"}, 2), 0);
	EXPECT_EQ(adapter_from_args({"g", "+adapter", "1"}, 2), 1);
	// With two displays the valid numbers are 0 and 1, so 2 is one past the end and falls back to
	// 0, as do negative, missing and non-numeric values.
	EXPECT_EQ(adapter_from_args({"g", "+adapter", "2"}, 2), 0);
	EXPECT_EQ(adapter_from_args({"g", "+adapter", "-1"}, 2), 0);
	EXPECT_EQ(adapter_from_args({"g", "+adapter"}, 2), 0);
	EXPECT_EQ(adapter_from_args({"g", "+adapter", "x"}, 2), 0);
}

TEST(Glimmerfall_Startup, AudioSwitchesMapToLinuxDriversAndNeverOverwriteTheEnvironment)
{
	EXPECT_EQ(audio_driver_from_args({"g"}), std::nullopt);
	EXPECT_EQ(audio_driver_from_args({"g", "+directsound"}), "pulseaudio");
	EXPECT_EQ(audio_driver_from_args({"g", "+wasapi"}), "pipewire");
	EXPECT_EQ(audio_driver_from_args({"g", "-directsound", "+winmm"}), "alsa");
	// The helper's own order decides, not the order of the arguments: +wasapi wins although +winmm
	// stands before it.
	EXPECT_EQ(audio_driver_from_args({"g", "+winmm", "+wasapi"}), "pipewire"); // the first in order
	// The minus form cancels the plus form of the same switch.
	EXPECT_EQ(audio_driver_from_args({"g", "+wasapi", "-wasapi"}), std::nullopt);

	{
		test_support::Scoped_Env env("SDL_AUDIODRIVER", "dummy");
		choose_audio_driver({"g", "+directsound"});
		EXPECT_STREQ(getenv("SDL_AUDIODRIVER"), "dummy");
	}
	{
		test_support::Scoped_Env env("SDL_AUDIODRIVER", std::nullopt);
		// This has to come before the +winmm call, because that call sets the variable whose
		// absence is checked here.
		choose_audio_driver({"g"});
		EXPECT_EQ(getenv("SDL_AUDIODRIVER"), nullptr);
		choose_audio_driver({"g", "+winmm"});
		EXPECT_STREQ(getenv("SDL_AUDIODRIVER"), "alsa");
	}
}

TEST(Glimmerfall_Startup, TheDesktopChoosesTheWindowAndTheFontSize)
{
	struct Case {
		int w, h;
		bool supported;
		int window_w, window_h, font;
	};
	// Both sides must reach a step: 3840x1439 and 2559x1600 each miss 2560x1440 by one pixel and
	// keep the smallest window. An unsupported desktop still gets usable sizes. The font is a
	// tenth of the window's height.
	const Case cases[] = {
		{1280, 720, true, 1280, 720, 72},
		{1279, 1024, false, 1280, 720, 72},
		{1920, 719, false, 1280, 720, 72},
		{3840, 1439, true, 1280, 720, 72},
		{3840, 1440, true, 1920, 1080, 108},
		{3840, 2160, true, 2560, 1440, 144},
		{2560, 1440, true, 1920, 1080, 108},
		{2559, 1600, true, 1280, 720, 72},
		{1920, 1080, true, 1280, 720, 72},
	};
	for (const Case &c : cases) {
		const Display_Choice d = choose_display({c.w, c.h});
		EXPECT_EQ(d.supported, c.supported) << c.w << "x" << c.h;
		EXPECT_EQ(d.window.w, c.window_w) << c.w << "x" << c.h;
		EXPECT_EQ(d.window.h, c.window_h) << c.w << "x" << c.h;
		EXPECT_EQ(d.font_size, c.font) << c.w << "x" << c.h;
	}
}

TEST(Glimmerfall_Startup, ScreenFontsFollowTheScreenHeight)
{
	// The title is a fifth of the height and the small font a twentieth: 720 gives 144 and 36.
	EXPECT_EQ(title_font_size(720), 144);
	EXPECT_EQ(small_font_size(720), 36);
	EXPECT_EQ(title_font_size(1080), 216);
	EXPECT_EQ(small_font_size(1080), 54);
	EXPECT_EQ(title_font_size(1440), 288);
	EXPECT_EQ(small_font_size(1440), 72);
	EXPECT_EQ(small_font_size(725), 36); // trunc(72 x 0.5)
	EXPECT_EQ(glyph_sheet_size({1280, 720}), 512);
	EXPECT_EQ(glyph_sheet_size({1920, 1080}), 1024);
	EXPECT_EQ(glyph_sheet_size({2560, 1440}), 1024);
	// The results fit the largest power of two within the smaller side, here 2048 and not 4096,
	// with 512 as the least: a height of 200 alone would give 128.
	EXPECT_EQ(glyph_sheet_size({4096, 2048}), 2048);
	EXPECT_EQ(glyph_sheet_size({300, 200}), 512);
}
