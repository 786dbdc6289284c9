// The image drawing calls of the notification, fancy-text and nine-patch services and of the fonts'
// extra glyphs. They go through this drawer so that their layout runs (and is tested) without
// textures; the built-in drawer fills rectangles with the primitives and leaves image drawing to
// the one the engine installs once images draw.
#pragma once

#include "core/geometry.h"

#include <SDL2/SDL.h>

namespace zin::gfx {

class Image;

class Image_Drawer {
public:
	virtual ~Image_Drawer() = default;

	// Draws between these two share one batch on the image.
	virtual void start_batch(Image *image);
	virtual void end_batch(Image *image);
	// The source region (y from the top) copied unscaled with its top-left at `position`, every
	// texel multiplied by `tint`; `flags` are the vertex cache's flip flags.
	virtual void draw_region_tinted(Image *image, SDL_Color tint, util::Point<float> source_position,
		util::Size<float> source_size, util::Point<float> position, int flags);
	// The same region stretched over `size`.
	virtual void stretch_region_tinted(Image *image, SDL_Color tint, util::Point<float> source_position,
		util::Size<float> source_size, util::Point<float> position, util::Size<float> size, int flags);
	virtual void fill_rectangle(SDL_Color colour, util::Point<float> position, util::Size<float> size);
};

// The drawer in use.
Image_Drawer &image_drawer();
// Installs a drawer (not owned); null puts the built-in one back.
void set_image_drawer(Image_Drawer *drawer);

// The whole image tinted, at `position`, in a batch of its own.
void draw_image_tinted(Image *image, SDL_Color tint, util::Point<float> position);

} // namespace zin::gfx
