// The drawing state over OpenGL (see draw_state.h).
#include "gfx/draw_state.h"

#include "core/plinth_state.h"
#include "gfx/gfx.h"
#include "gfx/gl_entry_points.h"
#include "gfx/image.h"
#include "gfx/projection.h"
#include "gfx/video_internal.h"

#include <algorithm>

namespace zin::gfx {

// Turns the engine's drawing switches into OpenGL calls and remembers the few values that are read
// back later. Clip rectangles are brought to target pixels with a top-left origin, then flipped to
// OpenGL's bottom-left origin in `real_set_scissor`. The current render target supplies the height
// for that flip and decides whether the screen's scale and offset apply, so a clip has to be set
// after the target it is meant for.
bool blending_enabled = true;
bool depth_write_enabled = false;
bool two_sided_stencil = false;

namespace {

constexpr GLenum invalid_enum = static_cast<GLenum>(-1);

bool matrices_are_default()
{
	return modelview == default_modelview && proj == default_proj;
}

bool drawing_to_window()
{
	return internal::gfx_context.target_image == nullptr;
}

// The image's own pixels apply inside an image drawn with matrices of its own; everything else
// (the window, the work image, an image drawn like the window) uses the logical screen.
bool target_uses_logical_pixels()
{
	Image *target = internal::gfx_context.target_image;
	return target == nullptr || target == internal::gfx_context.work_image || matrices_are_default();
}

int target_height()
{
	Image *target = internal::gfx_context.target_image;
	return target ? target->size.h : plinth::real_screen_size.h;
}

void enable_gl(GLenum cap, bool on)
{
	if (on) {
		glEnable_ptr(cap);
	}
	else {
		glDisable_ptr(cap);
	}
}

void restore_game_area_clip()
{
	// The stored clip is already in target pixels; going through `set_scissor` would scale and
	// shift it a second time.
	real_set_scissor(scissor_x, scissor_y, scissor_w, scissor_h);
}

// The target reference is cleared before the image lets go, so that nothing it calls sees
// itself as still the target.
void release_current_target()
{
	// Callers make sure a target is set, since it is dereferenced below.
	Image *old = internal::gfx_context.target_image;
	internal::gfx_context.target_image = nullptr;
	old->release_target();
}

} // namespace

namespace internal {

unsigned gl_blend_factor(Blend_Mode mode)
{
	switch (mode) {
		case BLEND_ZERO: return GL_ZERO;
		case BLEND_ONE: return GL_ONE;
		case BLEND_SRCCOLOR: return GL_SRC_COLOR;
		case BLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
		case BLEND_SRCALPHA: return GL_SRC_ALPHA;
		case BLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
	}
	return invalid_enum;
}

unsigned gl_compare_func(Compare_Func func)
{
	if (func < COMPARE_NEVER || func > COMPARE_ALWAYS) {
		return invalid_enum;
	}
	// OpenGL numbers its comparisons consecutively in the same order as `Compare_Func`, which
	// starts at 1: COMPARE_LESSEQUAL (4) gives GL_NEVER + 3, which is GL_LEQUAL. Reordering the
	// enumeration would break this.
	return GL_NEVER + func - 1;
}

unsigned gl_stencil_op(Stencil_Op op)
{
	switch (op) {
		case STENCILOP_KEEP: return GL_KEEP;
		case STENCILOP_ZERO: return GL_ZERO;
		case STENCILOP_REPLACE: return GL_REPLACE;
		// The SAT operations stop at the ends of the stencil range, as GL_INCR and GL_DECR do; the
		// plain ones below wrap round.
		case STENCILOP_INCRSAT: return GL_INCR;
		case STENCILOP_DECRSAT: return GL_DECR;
		case STENCILOP_INVERT: return GL_INVERT;
		case STENCILOP_INCR: return GL_INCR_WRAP;
		case STENCILOP_DECR: return GL_DECR_WRAP;
	}
	return invalid_enum;
}

Scissor_Box logical_to_target(int x, int y, int w, int h, float scale, int offset_x, int offset_y)
{
	// The offset is added before truncation, while sizes are truncated on their own. With scale
	// 1.5 and offset 10, x = 3 gives 14.5 and so 14, and w = 3 gives 4.5 and so 4.
	return {static_cast<int>(x * scale + offset_x), static_cast<int>(y * scale + offset_y), static_cast<int>(w * scale),
		static_cast<int>(h * scale)};
}

Scissor_Box to_gl_scissor(Scissor_Box box, int height)
{
	// OpenGL measures y up to the box's bottom edge: a box at y = 10, 20 high, in a target 100
	// high starts at 70.
	return {box.x, height - box.y - box.h, box.w, box.h};
}

Scissor_Box window_box_above(float line, float extra, int screen_w, float scale, util::Point<int> offset)
{
	const int w = static_cast<int>(static_cast<float>(offset.x) + static_cast<float>(screen_w) * scale);
	const int h = static_cast<int>(static_cast<float>(offset.y) + line * scale + extra);
	return {0, 0, std::max(0, w), std::max(0, h)};
}

void reset_remembered_state()
{
	// Only the remembered values change; no OpenGL call is made here.
	blending_enabled = true;
	depth_write_enabled = false;
	two_sided_stencil = false;
}

} // namespace internal

void enable_blending(bool on)
{
	enable_gl(GL_BLEND, on);
	blending_enabled = on;
}

bool is_blending_enabled()
{
	return blending_enabled;
}

void set_blend_mode(Blend_Mode source, Blend_Mode destination)
{
	glBlendFunc_ptr(internal::gl_blend_factor(source), internal::gl_blend_factor(destination));
}

void enable_depth_test(bool on)
{
	enable_gl(GL_DEPTH_TEST, on);
}

void enable_depth_write(bool on)
{
	// The depth mask also governs glClear: while it is off, clearing depth has no effect.
	glDepthMask_ptr(on ? GL_TRUE : GL_FALSE);
	depth_write_enabled = on;
}

void set_depth_mode(Compare_Func func)
{
	glDepthFunc_ptr(internal::gl_compare_func(func));
}

void enable_stencil(bool on)
{
	enable_gl(GL_STENCIL_TEST, on);
}

void enable_two_sided_stencil(bool on)
{
	// Nothing reaches OpenGL yet. The switch decides how later stencil mode calls are made, so set
	// it before them.
	two_sided_stencil = on;
}

namespace {

void stencil_mode_for(GLenum face, Compare_Func func, Stencil_Op fail, Stencil_Op zfail, Stencil_Op pass, int reference,
	int mask)
{
	GLenum gl_func = internal::gl_compare_func(func);
	GLenum gl_fail = internal::gl_stencil_op(fail);
	GLenum gl_zfail = internal::gl_stencil_op(zfail);
	GLenum gl_pass = internal::gl_stencil_op(pass);
	// Without two-sided stencil `face` is ignored and the settings cover both faces, so the later
	// of a front and a back call wins.
	if (two_sided_stencil) {
		glStencilFuncSeparate_ptr(face, gl_func, reference, mask);
		glStencilOpSeparate_ptr(face, gl_fail, gl_zfail, gl_pass);
	}
	else {
		glStencilFunc_ptr(gl_func, reference, mask);
		glStencilOp_ptr(gl_fail, gl_zfail, gl_pass);
	}
}

} // namespace

void set_stencil_mode(Compare_Func func, Stencil_Op fail, Stencil_Op zfail, Stencil_Op pass, int reference, int mask)
{
	stencil_mode_for(GL_FRONT, func, fail, zfail, pass, reference, mask);
}

void set_stencil_mode_backfaces(Compare_Func func, Stencil_Op fail, Stencil_Op zfail, Stencil_Op pass, int reference,
	int mask)
{
	stencil_mode_for(GL_BACK, func, fail, zfail, pass, reference, mask);
}

void set_cull_mode(Faces faces)
{
	if (faces == FACE_NONE) {
		glDisable_ptr(GL_CULL_FACE);
		return;
	}
	glEnable_ptr(GL_CULL_FACE);
	if (faces == FACE_FRONT) {
		// The face named is the one thrown away, not the one kept.
		glCullFace_ptr(GL_FRONT);
	}
	else if (faces == FACE_BACK) {
		glCullFace_ptr(GL_BACK);
	}
}

void enable_colour_write(bool on)
{
	GLboolean b = on ? GL_TRUE : GL_FALSE;
	glColorMask_ptr(b, b, b, b);
}

void real_set_scissor(int x, int y, int w, int h)
{
	internal::Scissor_Box box = internal::to_gl_scissor({x, y, w, h}, target_height());
	// Enabled on each call, because `unset_scissor` and the window clears may have switched the
	// test off.
	glEnable_ptr(GL_SCISSOR_TEST);
	glScissor_ptr(box.x, box.y, box.w, box.h);
}

void clip_window_above(float line, float extra)
{
	const internal::Scissor_Box box =
		internal::window_box_above(line, extra, plinth::screen_size.w, plinth::scale, plinth::screen_offset);
	// The box is already in window pixels, so it skips the scaling in `set_scissor`.
	real_set_scissor(box.x, box.y, box.w, box.h);
}

void set_scissor(int x, int y, int w, int h)
{
	internal::Scissor_Box box;
	// With scale 3 and offset (0, 12), the logical box (10, 10, 20, 20) becomes (30, 42, 60, 60);
	// inside an image with matrices of its own it stays as given.
	if (target_uses_logical_pixels()) {
		box = internal::logical_to_target(x, y, w, h, plinth::scale, plinth::screen_offset.x, plinth::screen_offset.y);
	}
	else {
		box = internal::logical_to_target(x, y, w, h, 1.0f, 0, 0);
	}
	real_set_scissor(box.x, box.y, box.w, box.h);
}

void unset_scissor()
{
	if (!target_uses_logical_pixels()) {
		glDisable_ptr(GL_SCISSOR_TEST);
		return;
	}
	restore_game_area_clip();
}

void get_scissor(int **x, int **y, int **w, int **h)
{
	*x = &scissor_x;
	*y = &scissor_y;
	*w = &scissor_w;
	*h = &scissor_h;
}

namespace {

// Clears of the window reach the black bars too; the game-area clip comes back afterwards.
template <typename F>
void clear_whole_window_if_drawing_there(F clear_step)
{
	// glClear respects the scissor test, so the test must be off for the bars to be reached. When
	// an image is the target, the clip in force is left alone and limits the clear.
	bool window = drawing_to_window();
	if (window) {
		glDisable_ptr(GL_SCISSOR_TEST);
	}
	clear_step();
	if (window) {
		restore_game_area_clip();
	}
}

} // namespace

void clear(SDL_Color colour)
{
	clear_whole_window_if_drawing_there([&] {
		glClearColor_ptr(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f);
		glClear_ptr(GL_COLOR_BUFFER_BIT);
	});
}

void clear_depth_buffer(float value)
{
	clear_whole_window_if_drawing_there([&] {
		// The float version comes from OpenGL ES and newer desktop OpenGL; where it was not
		// loaded, the double version does the same job.
		if (glClearDepthf_ptr) {
			glClearDepthf_ptr(value);
		}
		else {
			glClearDepth_ptr(static_cast<double>(value));
		}
		glClear_ptr(GL_DEPTH_BUFFER_BIT);
	});
}

void clear_stencil_buffer(int value)
{
	if (!plinth::create_stencil_buffer) {
		return;
	}
	glClearStencil_ptr(value);
	glClear_ptr(GL_STENCIL_BUFFER_BIT);
}

void clear_buffers()
{
	clear(plinth::black);
	// Has to come before the depth clear, which would do nothing with depth writes off.
	enable_depth_write(true);
	clear_depth_buffer(1.0f);
	if (plinth::create_stencil_buffer) {
		clear_stencil_buffer(0);
	}
}

Image *get_target_image()
{
	return internal::gfx_context.target_image;
}

void set_target_image(Image *image)
{
	if (image == nullptr) {
		set_target_backbuffer();
		return;
	}
	internal::Video_Lock lock;
	// The old image lets go before the new one is recorded. Setting the current target again
	// therefore releases it and sets it up anew.
	if (internal::gfx_context.target_image) {
		release_current_target();
	}
	// Recorded before `set_target`, so that clip code run from there would already measure against
	// the new image.
	internal::gfx_context.target_image = image;
	image->set_target();
}

void set_target_backbuffer()
{
	// With the window already the target there is no image to release, and
	// `release_current_target` must not be called.
	if (internal::gfx_context.target_image == nullptr) {
		return;
	}
	internal::Video_Lock lock;
	release_current_target();
}

} // namespace zin::gfx
