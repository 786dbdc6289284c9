// `Widget_Image`: an image, optionally with a one-colour shadow or outline, laid out at the
// image's size.
#pragma once

#include "content/font.h"
#include "widgets/widget.h"

namespace zin::gfx {
class Image;
}

class Widget_Image : public Widget {
public:
	// With `owns_image` the widget deletes the image with itself. Shadow colour from the class
	// default, a drop shadow.
	Widget_Image(zin::gfx::Image *image, bool owns_image);
	~Widget_Image() override;

	// With the shadow exactly when its colour's alpha is not 0.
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
};

// `Widget_Map`: a mini-map view, a map image over an overlay that pulses once a second.
class Widget_Map : public Widget {
public:
	// Fits its content, with a pixel size of 1 x 1; no images.
	Widget_Map();

	// Nothing while the overlay image is missing.
	void draw() override;

	// Neither is owned.
	void set_images(zin::gfx::Image *map_image, zin::gfx::Image *overlay_image);

protected:
	zin::gfx::Image *map_image = nullptr;
	zin::gfx::Image *overlay_image = nullptr;
};
