// Bramblet's members of `Widget_Window`: the panel falls back to the game's window image.
#include "widgets/window.h"

#include "plinth/plinth.h"
#include "gfx/nine_patch.h"
#include "widgets/colours.h"
#include "widgets/widget_config.h"

// Passes the size forms straight to Widget and paints the window as a nine-patch over its laid-out
// size. The panel is chosen anew at each draw, so a change of the window's own image or of the
// configured one shows at the next draw.
Widget_Window::Widget_Window(int w, int h) : Widget(w, h)
{
}

Widget_Window::Widget_Window(float percent_w, float percent_h) : Widget(percent_w, percent_h)
{
}

Widget_Window::Widget_Window(int w, float percent_h) : Widget(w, percent_h)
{
}

Widget_Window::Widget_Window(float percent_w, int h) : Widget(percent_w, h)
{
}

Widget_Window::Widget_Window(Fit fit, int size) : Widget(fit, size)
{
}

Widget_Window::Widget_Window(Fit fit, float percent) : Widget(fit, percent)
{
}

void Widget_Window::draw()
{
	zin::gfx::Image *panel = image != nullptr ? image : widgets::config().window_image;
	// With neither image there is no panel, and the window leaves the screen as it is.
	if (panel == nullptr) {
		return;
	}
	zin::gfx::draw_9patch_tinted(make_translucent(zin::plinth::white, alpha), panel,
		{float(x), float(y)}, {get_width(), get_height()});
}
