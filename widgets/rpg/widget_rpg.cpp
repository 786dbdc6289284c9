// Bramblet's members of `Widget`: constructors and `start` take the class-wide default
// background, and `static_start` sets the defaults of every widget class.
#include "widgets/widget.h"

#include "widgets/image_button.h"
#include "widgets/image_widget.h"
#include "widgets/label.h"
#include "widgets/list.h"

SDL_Color Widget::default_background_colour = {0, 0, 0, 0};

// The default is copied at construction, as in the other constructors, so changing it later leaves
// existing widgets as they are until their `start` runs.
Widget::Widget(int w, int h) : zin::gui::Widget(w, h)
{
	background_colour = default_background_colour;
}

Widget::Widget(float percent_w, float percent_h) : zin::gui::Widget(percent_w, percent_h)
{
	background_colour = default_background_colour;
}

Widget::Widget(int w, float percent_h) : zin::gui::Widget(w, percent_h)
{
	background_colour = default_background_colour;
}

Widget::Widget(float percent_w, int h) : zin::gui::Widget(percent_w, h)
{
	background_colour = default_background_colour;
}

Widget::Widget(Fit fit, int size) : zin::gui::Widget(fit, size)
{
	background_colour = default_background_colour;
}

Widget::Widget(Fit fit, float percent) : zin::gui::Widget(fit, percent)
{
	background_colour = default_background_colour;
}

Widget::Widget()
{
	background_colour = default_background_colour;
}

// Drops a colour set on this widget and takes the default as it stands now, which may differ from
// the one it was built with.
void Widget::start()
{
	background_colour = default_background_colour;
}

void Widget::static_start()
{
	// Undoes an earlier `set_default_background_colour`, so a game's own default has to be set
	// after this call. Widgets built before it keep their colour.
	default_background_colour = {0, 0, 0, 0};
	Widget_Label::static_start();
	Widget_Image::static_start();
	Widget_Image_Button::static_start();
	Widget_List::static_start();
}

void Widget::set_default_background_colour(SDL_Color colour)
{
	default_background_colour = colour;
}
