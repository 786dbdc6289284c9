// The image drawer in use and the built-in one, which draws through the images.
#include "gfx/image_drawer.h"

#include "gfx/image.h"
#include "gfx/primitives.h"

#include <cmath>

namespace zin::gfx {

namespace {

Image_Drawer built_in;
Image_Drawer *current = &built_in;

util::Size<int> whole_pixels(util::Size<float> size)
{
	return {int(std::lround(size.w)), int(std::lround(size.h))};
}

} // namespace

void Image_Drawer::start_batch(Image *image)
{
	image->start_batch();
}

void Image_Drawer::end_batch(Image *image)
{
	image->end_batch();
}

void Image_Drawer::draw_region_tinted(Image *image, SDL_Color tint, util::Point<float> source_position,
	util::Size<float> source_size, util::Point<float> position, int flags)
{
	image->draw_region_tinted(tint, source_position, whole_pixels(source_size), position, flags);
}

void Image_Drawer::stretch_region_tinted(Image *image, SDL_Color tint, util::Point<float> source_position,
	util::Size<float> source_size, util::Point<float> position, util::Size<float> size, int flags)
{
	image->stretch_region_tinted(tint, source_position, whole_pixels(source_size), position, whole_pixels(size), flags);
}

void Image_Drawer::fill_rectangle(SDL_Color colour, util::Point<float> position, util::Size<float> size)
{
	draw_filled_rectangle(colour, position, size);
}

Image_Drawer &image_drawer()
{
	return *current;
}

void set_image_drawer(Image_Drawer *drawer)
{
	current = drawer ? drawer : &built_in;
}

void draw_image_tinted(Image *image, SDL_Color tint, util::Point<float> position)
{
	Image_Drawer &d = image_drawer();
	util::Size<float> size(float(image->size.w), float(image->size.h));
	d.start_batch(image);
	d.draw_region_tinted(image, tint, {0.0f, 0.0f}, size, position, 0);
	d.end_batch(image);
}

} // namespace zin::gfx
