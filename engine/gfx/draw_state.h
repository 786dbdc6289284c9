// The drawing state: blending, depth, stencil, face culling, colour writes, clipping, clears and
// the render target. A few switches are remembered so that they can be read back or restored.
#pragma once

#include "core/geometry.h"

#include <SDL2/SDL.h>

namespace zin::gfx {

class Image;

enum Blend_Mode {
	BLEND_ZERO = 0,
	BLEND_ONE = 1,
	BLEND_SRCCOLOR = 2,
	BLEND_INVSRCCOLOR = 3,
	BLEND_SRCALPHA = 4,
	BLEND_INVSRCALPHA = 5,
};

enum Compare_Func {
	COMPARE_NEVER = 1,
	COMPARE_LESS = 2,
	COMPARE_EQUAL = 3,
	COMPARE_LESSEQUAL = 4,
	COMPARE_GREATER = 5,
	COMPARE_NOTEQUAL = 6,
	COMPARE_GREATEREQUAL = 7,
	COMPARE_ALWAYS = 8,
};

enum Stencil_Op {
	STENCILOP_KEEP = 1,
	STENCILOP_ZERO = 2,
	STENCILOP_REPLACE = 3,
	STENCILOP_INCRSAT = 4,
	STENCILOP_DECRSAT = 5,
	STENCILOP_INVERT = 6,
	STENCILOP_INCR = 7,
	STENCILOP_DECR = 8,
};

enum Faces {
	FACE_NONE = 0,
	FACE_FRONT = 1,
	FACE_BACK = 2,
};

void enable_blending(bool on);
bool is_blending_enabled();
void set_blend_mode(Blend_Mode source, Blend_Mode destination);
void enable_depth_test(bool on);
void enable_depth_write(bool on);
void set_depth_mode(Compare_Func func);
void enable_stencil(bool on);
void enable_two_sided_stencil(bool on);
void set_stencil_mode(Compare_Func func, Stencil_Op fail, Stencil_Op zfail, Stencil_Op pass, int reference, int mask);
void set_stencil_mode_backfaces(Compare_Func func, Stencil_Op fail, Stencil_Op zfail, Stencil_Op pass, int reference,
	int mask);
void set_cull_mode(Faces faces);
void enable_colour_write(bool on);

// Target pixels, origin top left.
void real_set_scissor(int x, int y, int w, int h);
// Logical pixels while the standard fitting applies to the target, else target pixels.
void set_scissor(int x, int y, int w, int h);
// Back to the game-area clip, or no clip inside an image drawn with matrices of its own.
void unset_scissor();
// Clips drawing on the window to what lies above logical line `line` (plus `extra` window pixels)
// across the whole game area: window pixels from the window's top-left corner to
// (trunc(offset.x + screen width x scale), trunc(offset.y + line x scale + extra)), never less
// than nothing. Sinks things below a water or ground line; `unset_scissor` ends it.
void clip_window_above(float line, float extra = 0.0f);
// Addresses of the game-area clip values.
void get_scissor(int **x, int **y, int **w, int **h);

// Clearing the window clears the black bars too; the game-area clip stays in force.
void clear(SDL_Color colour);
void clear_depth_buffer(float value);
void clear_stencil_buffer(int value);
// Black colour, depth 1 (with depth writes left on) and stencil 0.
void clear_buffers();

Image *get_target_image();
void set_target_image(Image *image);
void set_target_backbuffer();

extern bool blending_enabled;
extern bool depth_write_enabled;
extern bool two_sided_stencil;

namespace internal {

// The OpenGL values of the enumerations; out-of-range values map to GLenum(-1), which OpenGL
// rejects.
unsigned gl_blend_factor(Blend_Mode mode);
unsigned gl_compare_func(Compare_Func func);
unsigned gl_stencil_op(Stencil_Op op);

// A clip rectangle in target pixels for a rectangle in logical pixels with the given scale and
// offset, and its OpenGL form (origin bottom left) in a target `target_height` pixels high.
struct Scissor_Box {
	int x, y, w, h;
};
Scissor_Box logical_to_target(int x, int y, int w, int h, float scale, int offset_x, int offset_y);
Scissor_Box to_gl_scissor(Scissor_Box box, int target_height);
// The box of `clip_window_above` for a logical screen `screen_w` wide drawn at `scale` and
// `offset` (window pixels, origin top left).
Scissor_Box window_box_above(float line, float extra, int screen_w, float scale, util::Point<int> offset);

// The remembered switches as they are after a window is made.
void reset_remembered_state();

} // namespace internal

} // namespace zin::gfx
