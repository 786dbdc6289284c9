// `Widget_Window`: a translucent 9-patch panel behind a group of widgets.
#pragma once

#include "widgets/widget.h"

namespace zin::gfx {
class Image;
}

class Widget_Window : public Widget {
public:
	// The size forms of `Widget` but the fitted one: no image of its own, opaque.
	Widget_Window(int w, int h);
	Widget_Window(float percent_w, float percent_h);
	Widget_Window(int w, float percent_h);
	Widget_Window(float percent_w, int h);
	Widget_Window(Fit fit, int size);
	Widget_Window(Fit fit, float percent);
	~Widget_Window() override;

	// The panel over the laid-out box, whatever screen it belongs to.
	void draw() override;

	// No image of its own, opaque.
	void start();
	// Not owned; null: the look's window image.
	void set_image(zin::gfx::Image *image);
	// 0 (invisible) to 1 (opaque).
	void set_alpha(float alpha);

protected:
	zin::gfx::Image *image = nullptr;
	float alpha = 1.0f;
};
