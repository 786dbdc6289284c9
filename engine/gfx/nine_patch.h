// Images drawn as resizable frames: the image is cut into a 3 x 3 grid of c x r pieces (a third of
// its width and height each); the corners keep their size and the edges and centre stretch.
#pragma once

#include "core/geometry.h"

#include <SDL2/SDL.h>

namespace zin::gfx {

class Image;

void draw_9patch_tinted(SDL_Color tint, Image *image, util::Point<float> position, util::Size<int> size);
void draw_9patch(Image *image, util::Point<int> position, util::Size<int> size);

} // namespace zin::gfx
