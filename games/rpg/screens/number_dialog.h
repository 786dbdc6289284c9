// `Get_Number_GUI`: a number picker, a slider of `stops` positions (0 to stops - 1) under a caption
// with the value shown below it, and OK and cancel buttons. It grows from nothing in 200 ms over a
// dimmed screen (no slide) and answers a `Choice_Result` (choice_dialogs.h): the value on OK, -1
// on cancel or the back binding.
#pragma once

#include "rpg/screens/choice_dialogs.h"
#include "rpg/screens/dialog_parts.h"

#include "gui/gui.h"

#include <string>

class Widget_Label;
class Widget_Slider;
class Widget_Text_Button;

namespace bramblet {

class Get_Number_GUI : public zin::gui::GUI {
public:
	// The slider starts at `initial`; `callback` must not be null. The slider has the focus, and
	// the action press on it presses OK.
	Get_Number_GUI(std::string caption, int stops, int initial, void (*callback)(void *), void *data);
	~Get_Number_GUI() override;

	// Input is taken while the dialog opens, but never once it has answered.
	void handle_event(Lattice_Event *event) override;
	void update() override;

	Widget_Slider *get_slider() const { return slider; }
	Widget_Text_Button *get_ok_button() const { return ok_button; }
	Widget_Text_Button *get_cancel_button() const { return cancel_button; }

private:
	void answer(int choice);

	Widget_Slider *slider;
	Widget_Label *value_label;
	Widget_Text_Button *ok_button;
	Widget_Text_Button *cancel_button;
	Dialog_Reply reply;
};

} // namespace bramblet
