// The context check that refuses drivers the engine cannot run on, and the enumerations of the
// drawing state in OpenGL terms.
#include "gfx/draw_state.h"
#include "gfx/gl_entry_points.h"

#include "core/error.h"

#include <gtest/gtest.h>

using namespace zin;

namespace {

// Checks three pieces that stand between the engine and OpenGL: the test of the driver's version
// and features, the translation of drawing enumerations, and the conversion of logical rectangles
// into window boxes. The version parser is tried alone first, then through the check that throws.
// A logical rectangle goes through logical_to_target and then to_gl_scissor, which turns the
// vertical axis over. The functions are called with plain values and texts, so the tests open no
// window.
TEST(GL_Capabilities, VersionTexts)
{
	struct {
		const char *text;
		bool at_least_2_1;
	} cases[] = {
		{"2.1 Mesa 22.3.6", true},
		{"4.5 (Compatibility Profile) Mesa 22.3.6", true},
		{"2.0.1 NVIDIA", false},
		{"1.4 (2.1 Mesa 7.0)", false},
		{"10.0", true},
		{"OpenGL ES 3.0 Mesa 22.3.6", true},
		{"OpenGL ES 2.0", false},
		{"", false},
		{"unknown", false},
	};
	// The first version number in the text decides: "1.4 (2.1 Mesa 7.0)" is 1.4, and an "OpenGL
	// ES" prefix is skipped. Numbers are compared as numbers, so 10.0 passes although its text
	// sorts before 2.1. A text without a number is refused.
	for (auto &c : cases) {
		EXPECT_EQ(gfx::internal::gl_version_at_least(c.text, 2, 1), c.at_least_2_1) << c.text;
	}
}

TEST(GL_Capabilities, CheckRefusesOldDriversAndMissingFramebufferObjects)
{
	EXPECT_NO_THROW(gfx::internal::check_gl_capabilities({"2.1 Mesa", true}));
	try {
		// Framebuffer objects are present here, so the version alone can cause the refusal; the
		// second attempt reverses this.
		gfx::internal::check_gl_capabilities({"1.5 Mesa", true});
		FAIL() << "an OpenGL 1.5 context was accepted";
	}
	catch (util::Error &e) {
		EXPECT_EQ(e.error_message, "OpenGL 2.1 or later is required (the driver offers \"1.5 Mesa\")");
	}
	try {
		gfx::internal::check_gl_capabilities({"2.1 Mesa", false});
		FAIL() << "a context without framebuffer objects was accepted";
	}
	catch (util::Error &e) {
		EXPECT_EQ(e.error_message, "OpenGL framebuffer objects are not supported");
	}
}

TEST(Draw_State_Enums, OpenGLValuesAndOutOfRangeValues)
{
	using namespace gfx;
	// GL_ZERO is 0 and a valid blend factor, so 0 could not serve as the mark for an unknown
	// value.
	const unsigned invalid = static_cast<unsigned>(-1);
	EXPECT_EQ(internal::gl_blend_factor(BLEND_ZERO), unsigned(GL_ZERO));
	EXPECT_EQ(internal::gl_blend_factor(BLEND_INVSRCCOLOR), unsigned(GL_ONE_MINUS_SRC_COLOR));
	EXPECT_EQ(internal::gl_blend_factor(BLEND_INVSRCALPHA), unsigned(GL_ONE_MINUS_SRC_ALPHA));
	EXPECT_EQ(internal::gl_blend_factor(static_cast<Blend_Mode>(6)), invalid);
	EXPECT_EQ(internal::gl_compare_func(COMPARE_NEVER), unsigned(GL_NEVER));
	EXPECT_EQ(internal::gl_compare_func(COMPARE_LESSEQUAL), unsigned(GL_LEQUAL));
	EXPECT_EQ(internal::gl_compare_func(COMPARE_GREATEREQUAL), unsigned(GL_GEQUAL));
	EXPECT_EQ(internal::gl_compare_func(COMPARE_ALWAYS), unsigned(GL_ALWAYS));
	// The comparison values start at 1, so a zeroed field is refused rather than read as
	// COMPARE_NEVER.
	EXPECT_EQ(internal::gl_compare_func(static_cast<Compare_Func>(0)), invalid);
	EXPECT_EQ(internal::gl_compare_func(static_cast<Compare_Func>(9)), invalid);
	// The names cross over: OpenGL's plain GL_INCR stops at the maximum, which is the saturating
	// form here, while the plain form here wraps round.
	EXPECT_EQ(internal::gl_stencil_op(STENCILOP_INCRSAT), unsigned(GL_INCR));
	EXPECT_EQ(internal::gl_stencil_op(STENCILOP_INCR), unsigned(GL_INCR_WRAP));
	EXPECT_EQ(internal::gl_stencil_op(STENCILOP_DECR), unsigned(GL_DECR_WRAP));
	EXPECT_EQ(internal::gl_stencil_op(static_cast<Stencil_Op>(0)), invalid);
}

TEST(Draw_State_Scissor, LogicalRectangleToOpenGLBox)
{
	// Scale 4, offset (8, 6), a window 720 pixels high.
	auto box = gfx::internal::logical_to_target(0, 0, 10, 10, 4.0f, 8, 6);
	EXPECT_EQ(box.x, 8);
	EXPECT_EQ(box.y, 6);
	EXPECT_EQ(box.w, 40);
	EXPECT_EQ(box.h, 40);
	// OpenGL counts rows from the bottom, so y becomes the distance below the box: 720 - 6 - 40 =
	// 674.
	auto gl = gfx::internal::to_gl_scissor(box, 720);
	EXPECT_EQ(gl.x, 8);
	EXPECT_EQ(gl.y, 674);
	EXPECT_EQ(gl.w, 40);
	EXPECT_EQ(gl.h, 40);
}

TEST(Draw_State_Scissor, WindowAboveALogicalLine)
{
	struct Case {
		float line, extra;
		int screen_w;
		float scale;
		zin::util::Point<int> offset;
		int w, h;
	};
	const Case cases[] = {
		{100.0f, 0.0f, 240, 4.0f, {0, 0}, 960, 400},
		{100.0f, 0.0f, 240, 4.0f, {40, 30}, 1000, 430},       // letterboxed: the bars count
		{100.3f, 1.0f, 240, 4.5f, {0, 0}, 1080, 452},         // 451.35 + 1, truncated
		{50.0f, -3.0f, 240, 8.0f, {0, 0}, 1920, 397},         // a shake moving the picture up
		{-20.0f, 0.0f, 240, 4.0f, {0, 10}, 960, 0},           // above the window: nothing
	};
	for (const Case &c : cases) {
		// The scale applies to the line but not to the extra, which is already in window pixels:
		// 50 x 8 - 3 = 397. The offset is added to both sides, and a negative height such as -20 x
		// 4 + 10 = -70 becomes 0 while the width stays 960.
		const auto box = gfx::internal::window_box_above(c.line, c.extra, c.screen_w, c.scale, c.offset);
		EXPECT_EQ(box.x, 0);
		EXPECT_EQ(box.y, 0);
		EXPECT_EQ(box.w, c.w) << c.line;
		EXPECT_EQ(box.h, c.h) << c.line;
	}
}

} // namespace
