// The image drawer in use and the built-in one.
#include "gfx/image_drawer.h"

#include "gfx/image.h"
#include "gfx/primitives.h"

namespace zin::gfx {

namespace {

Image_Drawer built_in;
// Is never null: it starts at `built_in`, and `set_image_drawer` swaps null for it, so
// `image_drawer` can dereference it unchecked.
Image_Drawer *current = &built_in;

} // namespace

void Image_Drawer::start_batch(Image *)
{
}

void Image_Drawer::end_batch(Image *)
{
}

void Image_Drawer::draw_region_tinted(Image *, SDL_Color, util::Point<float>, util::Size<float>, util::Point<float>,
	int)
{
}

void Image_Drawer::stretch_region_tinted(Image *, SDL_Color, util::Point<float>, util::Size<float>,
	util::Point<float>, util::Size<float>, int)
{
}

void Image_Drawer::fill_rectangle(SDL_Color colour, util::Point<float> position, util::Size<float> size)
{
	draw_filled_rectangle(colour, position, size);
}

Image_Drawer &image_drawer()
{
	return *current;
}

// The pointer is kept, so a drawer must outlive its use here; pass null before destroying it.
void set_image_drawer(Image_Drawer *drawer)
{
	current = drawer ? drawer : &built_in;
}

// `image` must not be null, as its size is read first. The drawer is fetched once, so the batch
// starts and ends on the same one.
void draw_image_tinted(Image *image, SDL_Color tint, util::Point<float> position)
{
	Image_Drawer &d = image_drawer();
	util::Size<float> size(float(image->size.w), float(image->size.h));
	d.start_batch(image);
	d.draw_region_tinted(image, tint, {0.0f, 0.0f}, size, position, 0);
	d.end_batch(image);
}

} // namespace zin::gfx
