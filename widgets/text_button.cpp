// The members of `Widget_Text_Button` that both games share.
#include "widgets/text_button.h"

void Widget_Text_Button::set_enabled(bool on)
{
	enabled = on;
	set_accepts_focus(on);
}

bool Widget_Text_Button::is_enabled() const
{
	return enabled;
}
