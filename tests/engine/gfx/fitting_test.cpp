// Screen fitting: every worked window size, the requested window size from the switches, and
// pointer positions mapped back to logical pixels.
#include "gfx/fitting.h"

#include "core/plinth_state.h"
#include "lattice/lattice_event.h"

#include "support/args.h"
#include "support/plinth_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zin;
using zin::gfx::Fit_Request;
using zin::gfx::Fit_Result;

namespace {

// Turns window sizes into a scale, a logical screen size, offsets and a clip, then maps pointer
// positions back through the same results. A table row holds both the input and the expected
// output; request_for copies the input half into a request for fit_screen, and the table test
// compares the rest. Later tests pick rows by index (0, 1, 2 and 6), so a row inserted before
// those changes what they check. The window size asked for on the command line is tested
// separately, through a fixture that builds the arguments.
struct Fit_Case {
	const char *name;
	util::Size<int> window;
	bool whole;
	float black_bar;
	// A fraction taken off at both ends of an axis, not once: 0.05 of 1920 leaves 1728 of width,
	// from which the expected scale 1729 / 240 follows.
	float min_ratio, max_ratio;
	bool dpad;
	float scale;
	util::Size<int> screen;
	util::Point<int> offset;
	bool dpad_below;
};

// Copies the input fields alone; scale, screen, offset and dpad_below of the case are never read
// here, so a caller may leave them empty.
Fit_Request request_for(const Fit_Case &c, util::Size<int> logical = {240, 135})
{
	Fit_Request r;
	r.window = c.window;
	r.logical = logical;
	r.force_integer_scaling = c.whole;
	r.black_bar_percent = c.black_bar;
	r.min_aspect_ratio = c.min_ratio;
	r.max_aspect_ratio = c.max_ratio;
	r.allow_dpad_below = c.dpad;
	return r;
}

constexpr float four_thirds = 4.0f / 3.0f;
constexpr float sixteen_ninths = 16.0f / 9.0f;

// The free rows divide one more than the window by the logical size and take the smaller quotient:
// for 960x540, 961 / 240 = 4.0042 wins over 541 / 135 = 4.0074. Offsets halve what is left and
// truncate: in the portrait rows the picture is 180 x 1081 / 240 = 810.75 high, so (1920 - 810.75)
// / 2 gives 554. With the pad, half the picture's height is reserved as well, and (1920 - 1216.1)
// / 2 gives 351.
const Fit_Case fit_cases[] = {
	{"free 960x540", {960, 540}, false, 0.0f, four_thirds, sixteen_ninths, false, 961.0f / 240, {240, 135}, {0, 0}, false},
	{"free 1280x720", {1280, 720}, false, 0.0f, four_thirds, sixteen_ninths, false, 5.3375f, {240, 135}, {0, 0}, false},
	{"wide 2560x1080", {2560, 1080}, false, 0.0f, 1.75f, 1.79f, false, 1081.0f / 135, {242, 135}, {311, 0}, false},
	{"exact 240x135", {240, 135}, false, 0.0f, four_thirds, sixteen_ninths, false, 1.0f, {240, 135}, {0, 0}, false},
	{"whole 1920x1080", {1920, 1080}, true, 0.0f, four_thirds, sixteen_ninths, false, 8.0f, {240, 135}, {0, 0}, false},
	{"whole falls back 1000x700", {1000, 700}, true, 0.0f, four_thirds, sixteen_ninths, false, 1001.0f / 240, {240, 168},
		{0, 0}, false},
	{"tv-safe 1920x1080", {1920, 1080}, false, 0.05f, four_thirds, sixteen_ninths, false, 1729.0f / 240, {240, 135},
		{95, 53}, false},
	{"portrait with pad", {1080, 1920}, false, 0.0f, four_thirds, sixteen_ninths, true, 1081.0f / 240, {240, 180},
		{0, 351}, true},
	{"portrait without pad", {1080, 1920}, false, 0.0f, four_thirds, sixteen_ninths, false, 1081.0f / 240, {240, 180},
		{0, 554}, false},
	{"whole, wider than the limit", {1100, 540}, true, 0.0f, four_thirds, sixteen_ninths, false, 4.0f, {241, 135},
		{68, 0}, false},
	// The pad's band needs a window taller than 1.5 x scale x h: 1.5 x 961/240 x 180 = 1081.125.
	{"pad band just fits", {960, 1082}, false, 0.0f, four_thirds, sixteen_ninths, true, 961.0f / 240, {240, 180},
		{0, 0}, true},
	{"pad band just misses", {960, 1081}, false, 0.0f, four_thirds, sixteen_ninths, true, 961.0f / 240, {240, 180},
		{0, 180}, false},
};

TEST(Fitting, EveryWorkedWindowSize)
{
	for (const Fit_Case &c : fit_cases) {
		SCOPED_TRACE(c.name);
		Fit_Result fit = gfx::fit_screen(request_for(c));
		// Compared within a few units in the last place, since the expected quotients are
		// themselves rounded floats; the integer results below must match exactly.
		EXPECT_FLOAT_EQ(fit.scale, c.scale);
		EXPECT_EQ(fit.screen_size, c.screen);
		EXPECT_EQ(fit.offset, c.offset);
		EXPECT_EQ(fit.dpad_below, c.dpad_below);
	}
}

TEST(Fitting, GameAreaClipCoversTheScaledScreenWithinTheWindow)
{
	Fit_Result fit = gfx::fit_screen(request_for(fit_cases[2]));
	// 242 x 8.0074 is 1937.8 wide; 135 x 8.0074 would be 1081 high, one more than the window.
	EXPECT_EQ(fit.scissor, util::Rectangle<int>(311, 0, 1937, 1080));
	// 135 x 1729 / 240 is 972.56, which the clip truncates to 972.
	fit = gfx::fit_screen(request_for(fit_cases[6]));
	EXPECT_EQ(fit.scissor, util::Rectangle<int>(95, 53, 1729, 972));
}

TEST(Fitting, NoLogicalSizeUsesTheWindowAsIs)
{
	Fit_Case c = fit_cases[0];
	// A logical size of -1 x -1 means there is nothing to fit to: the aspect limits in the row
	// play no part, the scale stays 1 and the screen is the window itself.
	Fit_Result fit = gfx::fit_screen(request_for(c, {-1, -1}));
	EXPECT_EQ(fit.scale, 1.0f);
	EXPECT_EQ(fit.screen_size, util::Size<int>(960, 540));
	EXPECT_EQ(fit.offset, util::Point<int>(0, 0));
}

TEST(Fitting, OffsetsAreZeroOrAtLeastOneLogicalPixel)
{
	// Steps of 7 and 11 give 165 window sizes of varied shape, so bars of many widths turn up on
	// both axes.
	for (int w = 900; w < 1000; w += 7) {
		for (int h = 500; h < 620; h += 11) {
			Fit_Result fit = gfx::fit_screen(request_for({"", {w, h}, false, 0.0f, four_thirds, sixteen_ninths, false, 0.0f, {}, {}, false}));
			// One logical pixel is fit.scale window pixels, so a bar thinner than that has to be
			// dropped to 0 instead of showing as a sliver.
			EXPECT_TRUE(fit.offset.x == 0 || fit.offset.x >= fit.scale) << w << "x" << h;
			EXPECT_TRUE(fit.offset.y == 0 || fit.offset.y >= fit.scale) << w << "x" << h;
			// The scale may come from the window size plus one, which makes the picture up to a
			// pixel too large (961 wide in a 960 window); the clip must not follow it past the
			// edge.
			EXPECT_LE(fit.scissor.w, w);
			EXPECT_LE(fit.scissor.h, h);
		}
	}
}

class Requested_Size : public test_support::Plinth_Test {
protected:
	// Runs the parser with a logical size of 240x135 and a minimum window of 960x540. The default
	// given size of -1 x -1 stands for no size asked for by the caller.
	util::Size<int> requested(std::vector<std::string> list, util::Size<int> given = {-1, -1})
	{
		// The first argument is the program's name, so the switches have to start at index 1.
		list.insert(list.begin(), "game");
		test_support::Args args(std::move(list));
		return gfx::requested_window_size(args.argc(), args.argv(), {240, 135}, given, {960, 540});
	}
};

TEST_F(Requested_Size, ScaleGrowsToTheMinimumWindowAndSaysSo)
{
	plinth::error_level = 2;
	testing::internal::CaptureStdout();
	// Scale 2 would give 480x270; 4 is the first whole scale that reaches 960x540.
	EXPECT_EQ(requested({"+scale", "2"}), util::Size<int>(960, 540));
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "Changing scale to 4 (2 too small!)\n");
}

TEST_F(Requested_Size, SwitchTable)
{
	// The minimum applies to a size computed from a scale, not to one given by the caller: 800 is
	// below 960 and still comes back unchanged.
	EXPECT_EQ(requested({}, {800, 600}), util::Size<int>(800, 600));
	EXPECT_EQ(requested({"+scale", "5"}), util::Size<int>(1200, 675));
	// An explicit width replaces just that side; the height stays 5 x 135 = 675.
	EXPECT_EQ(requested({"+scale", "5", "+width", "1000"}), util::Size<int>(1000, 675));
	EXPECT_EQ(requested({"+height", "700"}, {800, 600}), util::Size<int>(800, 700));
	// A scale of 0 or a missing value asks for nothing.
	EXPECT_EQ(requested({"+scale", "0"}, {800, 600}), util::Size<int>(800, 600));
	EXPECT_EQ(requested({"+scale"}, {800, 600}), util::Size<int>(800, 600));
}

// Fills in the mouse fields whatever the type, so that a key event can carry coordinates that must
// not be touched.
Lattice_Event mouse_event(Lattice_Event_Type type, float x, float y, bool normalised = false)
{
	Lattice_Event e;
	e.type = type;
	e.mouse.x = x;
	e.mouse.y = y;
	e.mouse.normalised = normalised;
	return e;
}

TEST(Scale_Mouse, PositionsMapToLogicalPixels)
{
	// The cases hold pointers to these two results, so both must outlive the table.
	Fit_Result fit720 = gfx::fit_screen(request_for(fit_cases[1]));
	Fit_Result wide = gfx::fit_screen(request_for(fit_cases[2]));
	struct Case {
		const char *name;
		Lattice_Event event;
		util::Size<int> window;
		const Fit_Result *fit;
		float x, y;
		bool outside;
	} cases[] = {
		{"touch in the middle", mouse_event(EVENT_MOUSE_DOWN, 0.5f, 0.5f, true), {1280, 720}, &fit720, 119.9063f,
			67.4473f, false},
		{"motion", mouse_event(EVENT_MOUSE_AXIS, 640.0f, 360.0f), {1280, 720}, &fit720, 119.9063f, 67.4473f, false},
		{"left of the game area", mouse_event(EVENT_MOUSE_UP, 100.0f, 500.0f), {2560, 1080}, &wide, -26.3507f,
			62.4422f, true},
		{"first column", mouse_event(EVENT_MOUSE_DOWN, 311.0f, 0.0f), {2560, 1080}, &wide, 0.0f, 0.0f, false},
		{"right of the last column", mouse_event(EVENT_MOUSE_DOWN, 311.0f + 242 * (1081.0f / 135), 10.0f),
			{2560, 1080}, &wide, 242.0f, 1.2488f, true},
	};
	// The reference is not const because the position is rewritten inside the event.
	for (Case &c : cases) {
		SCOPED_TRACE(c.name);
		// The result says whether the point lies outside the game area, and the position is
		// converted either way: (100 - 311) / 8.0074 = -26.35. The area is half-open, so logical x
		// 0 is inside and 242 is outside.
		EXPECT_EQ(gfx::scale_mouse_position(&c.event, c.window, *c.fit), c.outside);
		EXPECT_NEAR(c.event.mouse.x, c.x, 0.001f);
		EXPECT_NEAR(c.event.mouse.y, c.y, 0.001f);
		// A touch at 0.5 is first multiplied by the window, giving 640, and then scaled. The flag
		// must be cleared, or a second reader would multiply by the window again.
		EXPECT_FALSE(c.event.mouse.normalised);
	}
}

TEST(Scale_Mouse, OtherEventsAreLeftAlone)
{
	Fit_Result fit = gfx::fit_screen(request_for(fit_cases[2]));
	// With the offset of 311, x = -5 would count as outside if it were mapped, so a false result
	// shows that the event was skipped.
	Lattice_Event key = mouse_event(EVENT_KEY_DOWN, -5.0f, 3.0f);
	Lattice_Event wheel = mouse_event(EVENT_MOUSE_WHEEL, -5.0f, 3.0f);
	EXPECT_FALSE(gfx::scale_mouse_position(&key, {2560, 1080}, fit));
	EXPECT_FALSE(gfx::scale_mouse_position(&wheel, {2560, 1080}, fit));
	EXPECT_EQ(key.mouse.x, -5.0f);
	EXPECT_EQ(wheel.mouse.y, 3.0f);
}

} // namespace
