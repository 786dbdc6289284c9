// Drawing state read back from real framebuffers: where the fitted logical screen lands in the
// window, clip boxes, clears with and without a clip, blending, culling, colour writes, depth
// writes and render-target switches.
#include "gfx/primitives.h"
#include "gfx/video_internal.h"

#include "support/gl.h"

using namespace zin;
using gl_test::Pixel;
using gl_test::Target;

namespace {

const Pixel black{0, 0, 0, 255};
const Pixel red{255, 0, 0, 255};
const Pixel blue{0, 0, 255, 255};

// Each test may leave targets, blending, culling or the window size changed, so the tear-down puts
// back the state the next one starts from.
class Draw_State : public gl_test::Video_Suite {
protected:
	void TearDown() override
	{
		gfx::set_target_backbuffer();
		gfx::set_cull_mode(gfx::FACE_BACK);
		gfx::enable_blending(true);
		gfx::set_blend_mode(gfx::BLEND_ONE, gfx::BLEND_INVSRCALPHA);
		gfx::enable_colour_write(true);
		// bind_as_window binds a framebuffer without the engine knowing of a target, and
		// set_target_backbuffer does nothing when no target is set. The window's framebuffer
		// therefore has to be bound directly.
		glBindFramebuffer_ptr(GL_FRAMEBUFFER, 0);
		// The restart is made only when a test left another window size or whole-number scaling
		// behind.
		if (plinth::real_screen_size != util::Size<int>(960, 540) || gfx::force_integer_scaling) {
			gfx::restart(240, 135, false, 960, 540);
		}
		gfx::set_screen_size(plinth::real_screen_size);
	}
	GLint get_int(GLenum what)
	{
		GLint value = 0;
		glGetIntegerv_ptr(what, &value);
		return value;
	}
	util::Rectangle<int> scissor_box()
	{
		GLint box[4] = {};
		// GL gives the box as x, y, width and height with y counted from the bottom of the
		// framebuffer, while the engine counts from the top.
		glGetIntegerv_ptr(GL_SCISSOR_BOX, box);
		return {box[0], box[1], box[2], box[3]};
	}
	void fill(SDL_Color colour, float x, float y, float w, float h)
	{
		// The units follow the current target: logical pixels on the window, image pixels on an
		// ordinary image.
		gfx::draw_filled_rectangle(colour, {x, y}, {w, h});
	}
};

TEST_F(Draw_State, WholeScaleLogicalPixelsLandAfterTheBar)
{
	ASSERT_TRUE(gfx::restart(240, 135, true, 1100, 540));
	ASSERT_EQ(plinth::scale, 4.0f);
	ASSERT_EQ(plinth::screen_size, util::Size<int>(241, 135));
	// 241 columns of 4 pixels take 964 of the 1100, and the remaining 136 split into two bars of
	// 68.
	ASSERT_EQ(plinth::screen_offset, util::Point<int>(68, 0));
	Target window(1100, 540);
	// The target stands in for the window's framebuffer: the engine draws as if to the window, and
	// the pixels can be read back.
	window.bind_as_window();
	gfx::clear({0, 0, 0, 255});
	fill({255, 0, 0, 255}, 0, 0, 10, 10);
	// Columns 231 to 240 and rows 125 to 134, the far corner of the logical screen.
	fill({255, 0, 0, 255}, 231, 125, 10, 10);

	// Logical (0, 0) is the window's top-left after the bar: y runs down.
	EXPECT_EQ(window.pixel(68, 0), red);
	// Ten logical pixels cover 40 window pixels, so the last red one is at 68 + 39 = 107 across
	// and 39 down.
	EXPECT_EQ(window.pixel(107, 39), red);
	EXPECT_EQ(window.pixel(67, 0), black);
	EXPECT_EQ(window.pixel(108, 0), black);
	EXPECT_EQ(window.pixel(68, 40), black);
	// The last logical column ends at the far bar.
	EXPECT_EQ(window.pixel(68 + 231 * 4, 500), red);
	EXPECT_EQ(window.pixel(68 + 241 * 4 - 1, 539), red);
	EXPECT_EQ(window.pixel(68 + 241 * 4, 539), black);
	EXPECT_EQ(window.pixel(68 + 231 * 4 - 1, 500), black);
}

TEST_F(Draw_State, TallWindowGetsBarsAboveAndBelow)
{
	ASSERT_TRUE(gfx::restart(240, 135, false, 960, 960));
	ASSERT_EQ(plinth::screen_size, util::Size<int>(240, 180));
	// The picture is 720.75 pixels high, and half of the rest, (960 - 720.75) / 2 = 119.6, is kept
	// as 119. Rows 119 to 838 are the game area, and rows 118 and 839 are bar.
	ASSERT_EQ(plinth::screen_offset, util::Point<int>(0, 119));
	Target window(960, 960);
	window.bind_as_window();
	gfx::clear({0, 0, 255, 255});
	// Everything the game draws is clipped to the game area, even far outside it.
	fill({255, 0, 0, 255}, -50, -50, 400, 400);
	EXPECT_EQ(window.pixel(480, 118), blue);
	EXPECT_EQ(window.pixel(480, 119), red);
	// 180 x 4.004 is 720.75 pixels: the clip takes the whole 720 of them.
	EXPECT_EQ(window.pixel(480, 119 + 719), red);
	EXPECT_EQ(window.pixel(480, 119 + 720), blue);
	// The width is filled completely, so the first and last columns already belong to the game.
	EXPECT_EQ(window.pixel(0, 480), red);
	EXPECT_EQ(window.pixel(959, 480), red);
}

TEST_F(Draw_State, ScissorInLogicalPixelsOnTheWindow)
{
	ASSERT_TRUE(gfx::restart(240, 135, false, 1280, 720));
	// Scale and offset are set by hand so that the box can be worked out exactly.
	plinth::scale = 4.0f;
	plinth::screen_offset = {8, 6};
	gfx::set_scissor(0, 0, 10, 10);
	EXPECT_TRUE(glIsEnabled_ptr(GL_SCISSOR_TEST));
	// The box starts at x = 8 and is 10 * 4 = 40 pixels each way. GL counts y from the bottom, so
	// its lower edge is at 720 - 6 - 40 = 674.
	EXPECT_EQ(scissor_box(), util::Rectangle<int>(8, 674, 40, 40));

	Target window(1280, 720);
	window.bind_as_window();
	// Works out scale and offset for the real window again, replacing the values set by hand
	// above.
	gfx::set_screen_size(plinth::real_screen_size);
	gfx::clear({0, 0, 0, 255});
	gfx::set_scissor(10, 20, 5, 5);
	fill({255, 0, 0, 255}, 0, 0, 240, 135);
	const float s = plinth::scale;
	auto at = [&](float logical) { return static_cast<int>(logical * s); };
	// The clip covers logical 10 to 15 across and 20 to 25 down. The samples lie inside it and
	// just beyond each of its four sides, a little away from the edges so that rounding the scale
	// cannot tip them over.
	EXPECT_EQ(window.pixel(at(12), at(22)), red);
	EXPECT_EQ(window.pixel(at(10) + 1, at(20) + 1), red);
	EXPECT_EQ(window.pixel(at(9), at(22)), black);
	EXPECT_EQ(window.pixel(at(12), at(19)), black);
	EXPECT_EQ(window.pixel(at(16), at(22)), black);
	EXPECT_EQ(window.pixel(at(12), at(26)), black);

	// Back to the game area, which covers the whole window here.
	gfx::unset_scissor();
	// On the window, lifting a clip does not switch the scissor test off; the box returns to the
	// game area, which is stored from the top and turned over here for GL.
	EXPECT_EQ(scissor_box(), util::Rectangle<int>(gfx::scissor_x, 720 - gfx::scissor_y - gfx::scissor_h,
								 gfx::scissor_w, gfx::scissor_h));
	fill({0, 0, 255, 255}, 0, 0, 240, 135);
	EXPECT_EQ(window.pixel(at(9), at(22)), blue);
}

TEST_F(Draw_State, ClearingTheWindowReachesTheBarsAndKeepsTheClip)
{
	ASSERT_TRUE(gfx::restart(240, 135, true, 1100, 540));
	Target window(1100, 540);
	window.bind_as_window();
	const util::Rectangle<int> game_area(68, 0, 964, 540);
	ASSERT_EQ(util::Rectangle<int>(gfx::scissor_x, gfx::scissor_y, gfx::scissor_w, gfx::scissor_h), game_area);

	// glClear obeys the scissor box, so clearing the bars means lifting the clip for the clear and
	// putting it back afterwards. The checks below cover both halves.
	gfx::clear({0, 0, 255, 255});
	EXPECT_EQ(window.pixel(10, 10), blue) << "the bar was not cleared";
	EXPECT_EQ(window.pixel(1090, 530), blue);
	EXPECT_TRUE(glIsEnabled_ptr(GL_SCISSOR_TEST));
	EXPECT_EQ(scissor_box(), game_area);

	fill({255, 0, 0, 255}, -100, -100, 1000, 1000);
	EXPECT_EQ(window.pixel(10, 10), blue);
	EXPECT_EQ(window.pixel(67, 300), blue);
	EXPECT_EQ(window.pixel(68, 300), red);
	// The game area ends at 68 + 964 = 1032, so 1031 is its last column and 1032 the first of the
	// right bar.
	EXPECT_EQ(window.pixel(1031, 300), red);
	EXPECT_EQ(window.pixel(1032, 300), blue);
}

TEST_F(Draw_State, ImageTargetsUseTheirOwnPixelsAndSwitchCleanly)
{
	Target first(32, 16), second(16, 16);
	gfx::set_target_image(&first.image);
	EXPECT_EQ(gfx::get_target_image(), &first.image);
	EXPECT_EQ(get_int(GL_FRAMEBUFFER_BINDING), GLint(first.record.opengl_framebuffer));
	// An image has no bars to protect, so it starts without a clip.
	EXPECT_FALSE(glIsEnabled_ptr(GL_SCISSOR_TEST));
	gfx::clear({0, 0, 0, 255});

	// The image's matrices differ from the window's: the clip is in image pixels.
	gfx::set_scissor(2, 3, 4, 5);
	// The 16-pixel-high image puts the lower edge of the box at 16 - 3 - 5 = 8 in GL's upward
	// count.
	EXPECT_EQ(scissor_box(), util::Rectangle<int>(2, 16 - 3 - 5, 4, 5));
	// Unlike a clear of the window, this one stays inside the clip: columns 2 to 5 and rows 3 to
	// 7.
	gfx::clear({255, 0, 0, 255});
	EXPECT_EQ(first.pixel(2, 3), red);
	EXPECT_EQ(first.pixel(5, 7), red);
	EXPECT_EQ(first.pixel(6, 7), black) << "a clear into an image keeps its clip";
	EXPECT_EQ(first.pixel(5, 8), black);
	gfx::unset_scissor();
	EXPECT_FALSE(glIsEnabled_ptr(GL_SCISSOR_TEST));

	// One image pixel per unit, y down.
	fill({0, 0, 255, 255}, 30, 0, 2, 1);
	EXPECT_EQ(first.pixel(30, 0), blue);
	EXPECT_EQ(first.pixel(31, 0), blue);
	EXPECT_EQ(first.pixel(31, 1), black);

	// Goes straight from one image to the other, without returning to the window in between.
	gfx::set_target_image(&second.image);
	EXPECT_EQ(gfx::get_target_image(), &second.image);
	EXPECT_EQ(get_int(GL_FRAMEBUFFER_BINDING), GLint(second.record.opengl_framebuffer));

	gfx::set_target_backbuffer();
	EXPECT_EQ(gfx::get_target_image(), nullptr);
	EXPECT_EQ(get_int(GL_FRAMEBUFFER_BINDING), 0);
	EXPECT_EQ(gfx::modelview, gfx::default_modelview);
	EXPECT_EQ(gfx::proj, gfx::default_proj);
	EXPECT_TRUE(glIsEnabled_ptr(GL_SCISSOR_TEST));

	// With no target the switch does nothing at all.
	first.bind_as_window();
	gfx::set_target_backbuffer();
	EXPECT_EQ(get_int(GL_FRAMEBUFFER_BINDING), GLint(first.record.opengl_framebuffer));
}

TEST_F(Draw_State, TheWorkImageAsTargetReceivesWhatTheWindowWould)
{
	// A window-sized target standing in as the work image: logical pixels land in it scaled and
	// placed as in the window (4 window pixels a logical one here), not one pixel a unit.
	Target work(960, 540);
	// The engine's own work image is kept aside and put back at the end; otherwise the context
	// would go on pointing at a local target that no longer exists.
	gfx::Image *kept = gfx::internal::gfx_context.work_image;
	gfx::internal::gfx_context.work_image = &work.image;
	gfx::set_target_image(&work.image);
	EXPECT_EQ(gfx::modelview, gfx::default_modelview);
	EXPECT_EQ(gfx::proj, gfx::default_proj);
	gfx::clear({0, 0, 0, 255});
	fill({255, 0, 0, 255}, 10, 5, 1, 1);
	// Logical (10, 5) covers window pixels 40 to 43 across and 20 to 23 down. Pixel (10, 5) itself
	// would be red if units were image pixels.
	EXPECT_EQ(work.pixel(40, 20), red);
	EXPECT_EQ(work.pixel(43, 23), red);
	EXPECT_EQ(work.pixel(10, 5), black);
	gfx::set_target_backbuffer();
	gfx::internal::gfx_context.work_image = kept;
}

TEST_F(Draw_State, BlendingIsPremultipliedAndCanBeSwitched)
{
	Target window(960, 540);
	window.bind_as_window();
	gfx::clear({0, 0, 255, 255});
	// The colour is already multiplied by its alpha, so red is added as 128, while blue keeps 255
	// * (1 - 128/255) = 127. Alpha becomes 128 + 127 = 255.
	fill({128, 0, 0, 128}, 0, 0, 10, 10);
	Pixel p = window.pixel(20, 20);
	EXPECT_EQ(p.r, 128);
	EXPECT_NEAR(p.b, 127, 1);
	EXPECT_EQ(p.a, 255);

	gfx::enable_blending(false);
	EXPECT_FALSE(gfx::is_blending_enabled());
	// Without blending the source replaces the pixel outright, its alpha of 128 included.
	fill({128, 0, 0, 128}, 20, 0, 10, 10);
	EXPECT_EQ(window.pixel(100, 20), (Pixel{128, 0, 0, 128}));

	gfx::enable_blending(true);
	gfx::set_blend_mode(gfx::BLEND_ZERO, gfx::BLEND_SRCCOLOR);
	// Each channel of the blue background is multiplied by the source: red 0 * 1, green 0 * 0,
	// blue 255 * 1, so blue is left.
	fill({255, 0, 255, 255}, 40, 0, 10, 10);
	EXPECT_EQ(window.pixel(180, 20), (Pixel{0, 0, 255, 255})) << "destination times source colour";
}

TEST_F(Draw_State, CullingColourAndDepthWrites)
{
	Target window(960, 540);
	window.bind_as_window();
	gfx::clear({0, 0, 0, 255});
	// Engine quads are clockwise: culling front faces removes them, culling none keeps them.
	gfx::set_cull_mode(gfx::FACE_FRONT);
	fill({255, 0, 0, 255}, 0, 0, 10, 10);
	EXPECT_EQ(window.pixel(20, 20), black);
	gfx::set_cull_mode(gfx::FACE_NONE);
	EXPECT_FALSE(glIsEnabled_ptr(GL_CULL_FACE));
	fill({255, 0, 0, 255}, 0, 0, 10, 10);
	EXPECT_EQ(window.pixel(20, 20), red);
	gfx::set_cull_mode(gfx::FACE_BACK);
	EXPECT_EQ(get_int(GL_CULL_FACE_MODE), GL_BACK);

	gfx::enable_colour_write(false);
	// With colour writes off this fill must leave the red from before.
	fill({0, 0, 255, 255}, 0, 0, 10, 10);
	EXPECT_EQ(window.pixel(20, 20), red);
	gfx::enable_colour_write(true);

	gfx::enable_depth_write(false);
	GLboolean mask = GL_TRUE;
	glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
	EXPECT_EQ(mask, GL_FALSE);
	// A depth clear has no effect while depth writes are masked, so clear_buffers turns them on
	// first and leaves them on. It also clears the colour to plinth::black.
	gfx::clear_buffers();
	EXPECT_TRUE(gfx::depth_write_enabled);
	glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
	EXPECT_EQ(mask, GL_TRUE);
	const SDL_Color b = plinth::black;
	EXPECT_EQ(window.pixel(20, 20), (Pixel{b.r, b.g, b.b, b.a}));
}

TEST_F(Draw_State, StencilModesOneAndTwoSided)
{
	gfx::enable_two_sided_stencil(false);
	// With two-sided mode off, one call sets the front and back faces alike. The operations are
	// given in the order stencil fail, depth fail, pass.
	gfx::set_stencil_mode(gfx::COMPARE_EQUAL, gfx::STENCILOP_KEEP, gfx::STENCILOP_ZERO, gfx::STENCILOP_INCR, 3, 0xff);
	EXPECT_EQ(get_int(GL_STENCIL_FUNC), GL_EQUAL);
	EXPECT_EQ(get_int(GL_STENCIL_BACK_FUNC), GL_EQUAL);
	// INCR is the wrapping form in GL terms; the saturating DECRSAT further down maps to plain
	// GL_DECR, which stops at zero.
	EXPECT_EQ(get_int(GL_STENCIL_PASS_DEPTH_PASS), GL_INCR_WRAP);
	EXPECT_EQ(get_int(GL_STENCIL_FAIL), GL_KEEP);
	EXPECT_EQ(get_int(GL_STENCIL_BACK_PASS_DEPTH_FAIL), GL_ZERO);

	gfx::enable_two_sided_stencil(true);
	gfx::set_stencil_mode_backfaces(gfx::COMPARE_GREATER, gfx::STENCILOP_INVERT, gfx::STENCILOP_KEEP,
		gfx::STENCILOP_DECRSAT, 1, 0x0f);
	EXPECT_EQ(get_int(GL_STENCIL_FUNC), GL_EQUAL) << "the front faces keep their mode";
	EXPECT_EQ(get_int(GL_STENCIL_BACK_FUNC), GL_GREATER);
	EXPECT_EQ(get_int(GL_STENCIL_BACK_FAIL), GL_INVERT);
	EXPECT_EQ(get_int(GL_STENCIL_BACK_PASS_DEPTH_PASS), GL_DECR);
	gfx::enable_two_sided_stencil(false);

	gfx::set_depth_mode(gfx::COMPARE_LESSEQUAL);
	EXPECT_EQ(get_int(GL_DEPTH_FUNC), GL_LEQUAL);
	// Errors left from earlier calls are drained first, so that the one read below comes from the
	// bad depth mode.
	while (glGetError_ptr() != GL_NO_ERROR) {
	}
	gfx::set_depth_mode(static_cast<gfx::Compare_Func>(0));
	EXPECT_EQ(glGetError_ptr(), GLenum(GL_INVALID_ENUM)) << "an out-of-range value is rejected";
	// GL ignores a call with an invalid enum, so the earlier depth function stays in force.
	EXPECT_EQ(get_int(GL_DEPTH_FUNC), GL_LEQUAL);
}

} // namespace
