// Bramblet's members of `Widget_Button`: the press rules with the configured bindings and
// button sound.
#include "widgets/button.h"

#include "widgets/widget_config.h"

Widget_Button::Widget_Button(int w, int h) : Widget(w, h)
{
	accepts_focus = true;
}

Widget_Button::Widget_Button(float percent_w, float percent_h) : Widget(percent_w, percent_h)
{
	accepts_focus = true;
}

Widget_Button::Widget_Button(int w, float percent_h) : Widget(w, percent_h)
{
	accepts_focus = true;
}

Widget_Button::Widget_Button(float percent_w, int h) : Widget(percent_w, h)
{
	accepts_focus = true;
}

void Widget_Button::handle_event(Lattice_Event *event)
{
	const widgets::Config &config = widgets::config();
	track_press(event, config.key_action, config.joy_action, config.button_sound);
}
