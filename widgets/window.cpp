// The members of `Widget_Window` that both games share.
#include "widgets/window.h"

Widget_Window::~Widget_Window() = default;

void Widget_Window::start()
{
	image = nullptr;
	alpha = 1.0f;
}

void Widget_Window::set_image(zin::gfx::Image *new_image)
{
	image = new_image;
}

void Widget_Window::set_alpha(float new_alpha)
{
	alpha = new_alpha;
}
