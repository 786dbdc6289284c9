// The image button.
#include "widgets/image_button.h"

#include "core/interpolator.h"
#include "plinth/plinth.h"
#include "gfx/image.h"
#include "gfx/primitives.h"
#include "widgets/colours.h"
#include "widgets/drawing.h"

SDL_Color Widget_Image_Button::default_shadow_colour = {0, 0, 0, 0};

// Resets only the class default; buttons already built keep the colour they copied in the
// constructor.
void Widget_Image_Button::static_start()
{
	default_shadow_colour = {0, 0, 0, 0};
}

namespace {

// Lets the constructor size the base class before the body runs, even for a null image, which
// gives a 4 x 4 button.
zin::util::Size<int> size_of(zin::gfx::Image *image)
{
	return image != nullptr ? image->size : zin::util::Size<int>(0, 0);
}

} // namespace

Widget_Image_Button::Widget_Image_Button(zin::gfx::Image *button_image, bool owns)
	: Widget_Button(size_of(button_image).w + 4, size_of(button_image).h + 4),
	  image(button_image),
	  owns_image(owns),
	  shadow_colour(default_shadow_colour),
	  highlight(std::make_unique<zin::math::I_Sin>())
{
}

Widget_Image_Button::~Widget_Image_Button()
{
	// An image that is not owned is left alone here and has to outlive the button, which keeps
	// using the pointer in `draw`.
	if (owns_image) {
		delete image;
	}
}

void Widget_Image_Button::draw()
{
	if (image == nullptr) {
		return;
	}
	// The picture moves one pixel right and down while the press is held with the button hovered,
	// and moves back when either ends.
	const int d = held && hover ? 1 : 0;
	widgets::draw_image_with_shadow(image, {float(x + 1 + d), float(y + 1 + d)}, shadow_colour, shadow_type);
	if (is_focussed()) {
		const SDL_Color frame = widgets::highlight_glow(*highlight, zin::plinth::palette[28]);
		// The frame ignores the pressed shift: it starts at `x` while the resting image starts at
		// `x` + 1, which leaves a one-pixel border around the image.
		zin::gfx::draw_rectangle(frame, {float(x), float(y)}, {float(image->size.w + 2), float(image->size.h + 2)}, 1.0f);
	}
}
