// `Widget_Image_Button`: a button showing an image, framed by a glowing outline while focused.
#pragma once

#include "content/font.h"
#include "widgets/button.h"

#include <memory>

namespace zin::gfx {
class Image;
}
namespace zin::math {
class I_Sin;
}

class Widget_Image_Button : public Widget_Button {
public:
	// Two pixels larger than the image on every side; with `owns_image` the button deletes it.
	Widget_Image_Button(zin::gfx::Image *image, bool owns_image);
	~Widget_Image_Button() override;

	void draw() override;

	void set_shadow_colour(SDL_Color colour) { shadow_colour = colour; }
	void set_shadow_type(zin::gfx::Font::Shadow_Type type) { shadow_type = type; }

	static void static_start();
	static void set_default_shadow_colour(SDL_Color colour) { default_shadow_colour = colour; }
	static SDL_Color default_shadow_colour;

protected:
	zin::gfx::Image *image;
	bool owns_image;
	SDL_Color shadow_colour;
	zin::gfx::Font::Shadow_Type shadow_type = zin::gfx::Font::DROP_SHADOW;
	std::unique_ptr<zin::math::I_Sin> highlight;
};
