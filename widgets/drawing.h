// Drawing helpers of the two engine games: an image with a one-colour shadow or outline whose
// overlapping copies darken no pixel twice, two darkness layers tiled and scrolled over the whole
// screen, and a notice box drawn at once outside the screen stack. The arithmetic of the last two
// is in plain functions beside them.
#pragma once

#include "content/font.h"
#include "core/geometry.h"

#include <SDL2/SDL.h>

#include <string>

namespace zin::gfx {
class Image;
}

// The image tinted at `position`, over copies in `shadow` colour one pixel right and down (drop
// shadow) or all around (outline); no shadow for `NO_SHADOW`. The copies are drawn through the
// configured solid-colour shader with the depth buffer keeping each covered pixel to one copy,
// and depth testing is off again afterwards.
void draw_tinted_shadowed_image(SDL_Color tint, SDL_Color shadow, zin::gfx::Image *image,
	zin::util::Point<float> position, zin::gfx::Font::Shadow_Type type);
// Each layer tiled over the whole logical screen, scrolled by its own offset relative to the map
// offset, at opacity `strength`; layer 1 first.
void real_draw_darkness(zin::gfx::Image *layer1, zin::gfx::Image *layer2, zin::util::Point<float> offset1,
	zin::util::Point<float> offset2, zin::util::Point<float> map_offset, float strength);
// The text word-wrapped at 80 pixels in a window box in the middle of the dimmed screen, drawn
// into the current frame; with `flip` the frame is presented at once.
void show_notice(const std::string &text, bool flip);

namespace widgets {

// The image untinted at `position`, with a shadow of `type` exactly when `shadow` is not fully
// transparent: how the image widget and the image button draw their pictures.
void draw_image_with_shadow(zin::gfx::Image *image, zin::util::Point<float> position, SDL_Color shadow,
	zin::gfx::Font::Shadow_Type type);

// How far left and up a darkness layer's first tile starts, in one dimension: for a layer
// `size` pixels long scrolled by `offset` over a map scrolled by `map_offset`.
int darkness_shift(float offset, float map_offset, int size);

// Where a notice box goes on a screen for text laid out in `lines` lines, the widest `widest`
// pixels, `line_height` apart.
zin::util::Rectangle<int> notice_box(zin::util::Size<int> screen, int widest, int lines, int line_height);

} // namespace widgets
