// The window fitting applied to the engine (logical screen size, scale, offset, viewport, the
// game-area clip) and the modelview and projection matrices that map logical pixels to the
// window. Game code replaces the matrices for its own effects; the standard pair stays
// recoverable from `default_modelview` and `default_proj`.
#pragma once

#include "core/geometry.h"

#include <glm/glm.hpp>

class Lattice_Event;

namespace zin::gfx {

// Fits the logical screen into a window of `window_size` pixels (callers pass
// `zin::plinth::real_screen_size`) and tells the video listeners when the logical size changed.
void set_screen_size(util::Size<int> window_size);
// Modelview: logical p lands at offset + scale x p. Projection: target pixels, y down.
void set_default_projection(util::Size<int> size, util::Point<int> offset, float scale);
// Uploads the matrices to the current shader.
void update_projection();
void get_matrices(glm::mat4 &modelview, glm::mat4 &proj);
// Replaces the current matrices; nothing reaches the shader until `update_projection`.
void set_matrices(glm::mat4 &modelview, glm::mat4 &proj);
void set_min_aspect_ratio(float ratio);
void set_max_aspect_ratio(float ratio);
// The largest whole scale that fits the logical size into three quarters of the desktop.
int get_max_comfortable_scale(util::Size<int> logical);

extern float min_aspect_ratio, max_aspect_ratio;
extern glm::mat4 modelview, proj, default_modelview, default_proj;
// The game-area clip in window pixels, origin top left.
extern int scissor_x, scissor_y, scissor_w, scissor_h;
extern util::Size<int> last_gui_size;

namespace internal {

// Maps a mouse or touch event to logical pixels; true when it lies outside the logical screen.
bool scale_mouse_event(Lattice_Event *event);

} // namespace internal

} // namespace zin::gfx
