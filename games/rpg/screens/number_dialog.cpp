// The number picker (see number_dialog.h).
#include "rpg/screens/number_dialog.h"
#include "rpg/shell/text_ids.h"

#include "plinth/plinth.h"
#include "core/text.h"
#include "widgets/label.h"
#include "widgets/slider.h"
#include "widgets/text_button.h"
#include "widgets/widget.h"
#include "widgets/window.h"

namespace bramblet {

namespace {

// Lays out the picker once in the constructor and then polls it on each tick. `update()` copies
// the slider's value into the label and turns a pressed button into an answer, while
// `handle_event()` answers for the back binding. Both go through `answer()`, and both stop once
// the reply is given, so the callback gets a single result.
constexpr int text_cancel = 164;

} // namespace

Get_Number_GUI::Get_Number_GUI(std::string caption, int stops, int initial, void (*callback)(void *), void *data)
	: reply(callback, data)
{
	set_transition(true);
	use_shrink_transition(true);
	transition_duration = 200;
	started_transition_timer = false;

	auto *root = new Widget(1.0f, 1.0f);
	root->set_background_colour(dim_colour());

	auto *caption_label = new Widget_Label(caption, 100, bold_font());
	caption_label->set_centre_x(true);
	caption_label->set_padding(5);

	slider = new Widget_Slider(100, stops, initial);
	slider->set_centre_x(true);
	slider->set_clear_float_x(true);
	slider->set_break_line(true);
	slider->set_padding_left(5);
	slider->set_padding_right(5);

	value_label = new Widget_Label("", 50, bold_font());
	value_label->set_centre_x(true);
	value_label->set_clear_float_x(true);
	value_label->set_break_line(true);
	value_label->set_padding(5);

	ok_button = new Widget_Text_Button(translate(text_ok));
	ok_button->set_centre_x(true);
	ok_button->set_padding_bottom(5);
	ok_button->set_padding_right(2);
	cancel_button = new Widget_Text_Button(translate(text_cancel));
	cancel_button->set_centre_x(true);
	cancel_button->set_padding_left(20);
	slider->set_down_widget(ok_button);
	slider->set_action_button(ok_button);

	// The value label is empty now; a line of the bold font is kept for it.
	zin::gfx::Font *font = bold_font();
	const int value_h = font != nullptr ? font->get_height() - 1 : 0;
	// The width is the caption's 100 pixels, its padding of 5 on both sides and the inner widget's
	// 5 on both sides: 100 + 10 + 10 = 120.
	auto *window = new Widget_Window(120, caption_label->get_height() + slider->get_height() + value_h +
			ok_button->get_height() + 30);
	window->set_centre_x(true);
	window->set_centre_y(true);
	window->set_parent(root);
	auto *inner = new Widget(1.0f, 1.0f);
	inner->set_padding(5);
	inner->set_parent(window);
	caption_label->set_parent(inner);
	slider->set_parent(inner);
	value_label->set_parent(inner);
	auto *row = new Widget(1.0f, ok_button->get_height());
	row->set_float_bottom(true);
	row->set_parent(inner);
	ok_button->set_parent(row);
	cancel_button->set_parent(row);

	gui = new Lattice(root, zin::plinth::screen_size.w, zin::plinth::screen_size.h);
	gui->set_focus(slider);
}

Get_Number_GUI::~Get_Number_GUI() = default;

void Get_Number_GUI::answer(int choice)
{
	// The caller's datum travels inside the result. A choice of -1 can't be mistaken for a value,
	// since slider positions start at 0.
	Choice_Result result{choice, reply.get_data()};
	reply.give(*this, result);
}

void Get_Number_GUI::handle_event(Lattice_Event *event)
{
	// OK and then the back key within the closing transition must not answer twice: the first
	// answer may have freed what the callback's datum points at.
	if (reply.given() || is_transitioning_out()) {
		return;
	}
	// Taken before the widgets see the event, so the back binding cancels whichever widget has the
	// focus.
	if (is_back_binding(event)) {
		play_button_sound();
		answer(-1);
		return;
	}
	GUI::handle_event(event);
}

void Get_Number_GUI::update()
{
	GUI::update();
	if (reply.given()) {
		return;
	}
	// The label is empty until the first tick fills it. Its text can change width, as from "9" to
	// "10", so the layout is done again to keep it centred.
	value_label->set_text(zin::util::itos(slider->get_value()));
	gui->layout();
	// If both buttons were pressed within one tick, OK wins.
	if (ok_button->pressed()) {
		answer(slider->get_value());
	}
	else if (cancel_button->pressed()) {
		answer(-1);
	}
}

} // namespace bramblet
