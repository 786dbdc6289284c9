// The image and mini-map widgets.
#include "widgets/image_widget.h"

#include "plinth/plinth.h"
#include "gfx/image.h"
#include "gfx/primitives.h"
#include "widgets/colours.h"
#include "widgets/drawing.h"
#include "widgets/widget_config.h"

SDL_Color Widget_Image::default_shadow_colour = {0, 0, 0, 0};

// Affects widgets built afterwards; existing ones hold their own copy of the colour.
void Widget_Image::static_start()
{
	default_shadow_colour = {0, 0, 0, 0};
}

// A null image gives a 0 x 0 widget. The size is taken once here and does not follow later changes
// to the image.
Widget_Image::Widget_Image(zin::gfx::Image *widget_image, bool owns)
	: Widget(widget_image != nullptr ? widget_image->size.w : 0, widget_image != nullptr ? widget_image->size.h : 0),
	  image(widget_image),
	  owns_image(owns),
	  shadow_colour(default_shadow_colour)
{
}

Widget_Image::~Widget_Image()
{
	if (owns_image) {
		delete image;
	}
}

void Widget_Image::draw()
{
	widgets::draw_image_with_shadow(image, {float(x), float(y)}, shadow_colour, shadow_type);
}

Widget_Map::Widget_Map()
{
	set_width(1);
	set_height(1);
}

void Widget_Map::set_images(zin::gfx::Image *map, zin::gfx::Image *overlay)
{
	// Only the pointers are stored, so both images must stay alive for as long as the map is drawn
	// with them.
	map_image = map;
	overlay_image = overlay;
}

void Widget_Map::draw()
{
	if (overlay_image == nullptr) {
		return;
	}
	// The map is centred horizontally on `x`: one 100 wide at `x` = 160 starts at 110. The
	// backdrop and the overlay share that left edge.
	const int half_map = map_image != nullptr ? map_image->size.w / 2 : 0;
	const zin::util::Point<float> p{float(x - half_map), float(y)};
	zin::gfx::draw_filled_rectangle(zin::plinth::black, p,
		{float(zin::plinth::screen_size.w / 2), float(zin::plinth::screen_size.h / 2)});
	const float f = float(widgets::ticks() % 1000) / 1000.0f;
	// A linear ramp, without the easing of `selected_colour`: 250 ms into the second gives 0.5,
	// 500 ms gives 1 and 750 ms gives 0.5 again.
	const float pulse = f < 0.5f ? 2.0f * f : 1.0f - 2.0f * (f - 0.5f);
	overlay_image->draw_tinted(make_translucent(zin::plinth::white, pulse), p, 0);
	// Drawn after the overlay so that the map stays on top of the pulse.
	if (map_image != nullptr) {
		map_image->draw(p, 0);
	}
}
