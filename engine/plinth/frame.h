// The steps of a frame and of a logic tick that span modules: drawing the screen stack, advancing
// the content's animations, the frame-rate text and what the screens hear of the video (a new
// logical size, lost and found device resources). The names keep the namespaces games call them
// by.
#pragma once

#include "core/geometry.h"

namespace zin::gfx {

// Draws the screen stack: only the top screen when it covers everything, else every screen
// bottom up, each with its pre-draw and its three passes.
void draw_guis();
// One logic tick of tile-map, sprite and model animations.
void update_animations();

} // namespace zin::gfx

namespace zin::plinth::internal {

// The frame rate in the engine font at the top left: white at every offset of a 4 x 4 block, then
// black over its two middle rows. Nothing without a font.
void draw_frame_rate(int fps);
// Every screen with a layout gets `resize` with the new logical size.
void announce_screen_size(util::Size<int> size);
// Every screen gets `lost_device`, or `found_device`. A screen may add or remove screens from
// these calls: the stack's length is read again at every step.
void tell_screens_lost_device();
void tell_screens_found_device();

} // namespace zin::plinth::internal
