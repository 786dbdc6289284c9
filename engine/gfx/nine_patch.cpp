// Nine-patch frames through the image drawer, in one batch on the image: four corners, then the
// four edges and the centre.
#include "gfx/nine_patch.h"

#include "core/plinth_state.h"
#include "gfx/image.h"
#include "gfx/image_drawer.h"

namespace zin::gfx {

void draw_9patch_tinted(SDL_Color tint, Image *image, util::Point<float> position, util::Size<int> size)
{
	const float iw = float(image->size.w), ih = float(image->size.h);
	// Whole-number thirds: a 50-wide image gives c = 16, and its right-hand pieces are read from
	// iw - c = 34 so that they end on the image's edge.
	const float c = float(image->size.w / 3), r = float(image->size.h / 3);
	const float px = position.x, py = position.y;
	const float sw = float(size.w), sh = float(size.h);
	const util::Size<float> piece(c, r);
	Image_Drawer &d = image_drawer();

	d.start_batch(image);
	d.draw_region_tinted(image, tint, {0, 0}, piece, {px, py}, 0);
	d.draw_region_tinted(image, tint, {iw - c, 0}, piece, {px + sw - c, py}, 0);
	d.draw_region_tinted(image, tint, {iw - c, ih - r}, piece, {px + sw - c, py + sh - r}, 0);
	d.draw_region_tinted(image, tint, {0, ih - r}, piece, {px, py + sh - r}, 0);

	// The stretched pieces fill what the corners leave: with c = 16, a frame 100 wide has a middle
	// of 100 - 2 * 16 = 68. The frame must be at least 2c by 2r, or these sizes turn negative.
	d.stretch_region_tinted(image, tint, {c, 0}, piece, {px + c, py}, {sw - 2 * c, r}, 0);
	d.stretch_region_tinted(image, tint, {0, r}, piece, {px, py + r}, {c, sh - 2 * r}, 0);
	d.stretch_region_tinted(image, tint, {iw - c, r}, piece, {px + sw - c, py + r}, {c, sh - 2 * r}, 0);
	d.stretch_region_tinted(image, tint, {c, ih - r}, piece, {px + c, py + sh - r}, {sw - 2 * c, r}, 0);
	d.stretch_region_tinted(image, tint, {c, r}, piece, {px + c, py + r}, {sw - 2 * c, sh - 2 * r}, 0);
	d.end_batch(image);
}

// The untinted form for whole-number positions; white stands in for the tint.
void draw_9patch(Image *image, util::Point<int> position, util::Size<int> size)
{
	draw_9patch_tinted(plinth::white, image, {float(position.x), float(position.y)}, size);
}

} // namespace zin::gfx
