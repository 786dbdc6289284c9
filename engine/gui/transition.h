// The arithmetic of the screens' opening and closing transitions, as plain functions of the
// progress, so that every kind can be checked without drawing.
#pragma once

#include "core/geometry.h"

#include <SDL2/SDL.h>
#include <glm/glm.hpp>

#include <cstdint>

namespace zin::gui {

// 0 at `start`, 1 once `duration` milliseconds have passed (and after). The difference is taken
// as unsigned, so a start in the future reads as long past. A duration of 0 or less is over at
// once.
float transition_progress(uint32_t now, uint32_t start, int duration);

// Zoom factor: enlarge opens from 10 times down to 1 and closes back up; shrink opens from 0 to
// 1 and closes back to 0.
float enlarge_scale(bool opening, float p);
float shrink_scale(bool opening, float p);
// Slide offset in screen widths (or heights): -1 up to 0 when opening, 0 up to 1 when closing.
float slide_offset(bool opening, float p);

// The modelview that draws the logical screen zoomed by `s` about the window's centre (raised
// with the picture when an on-screen d-pad may sit below it).
glm::mat4 zoom_modelview(float s, util::Size<int> screen, util::Size<int> window, float scale, bool allow_dpad_below, util::Point<int> screen_offset);

// The projection of the closing appear kind: the picture tips backwards about its bottom edge
// until it stands edge-on at p = 1.
glm::mat4 fall_back_projection(float p);

// Each byte of `colour` multiplied by `u`, truncated.
SDL_Color scale_colour(SDL_Color colour, float u);

} // namespace zin::gui
