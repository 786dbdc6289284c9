// The question and the notice (see message_dialogs.h).
#include "rpg/screens/message_dialogs.h"
#include "rpg/shell/text_ids.h"

#include "content/font.h"
#include "plinth/plinth.h"
#include "widgets/label.h"
#include "widgets/text_button.h"
#include "widgets/widget.h"
#include "widgets/window.h"

#include <algorithm>

namespace bramblet {

namespace {

constexpr int text_yes = 60;
constexpr int text_no = 61;
// 20 less than `notice_window`, the same margin `notice_width` keeps when it shrinks the window.
constexpr int notice_wrap = 180;
constexpr int notice_window = 200;

int line_height()
{
	zin::gfx::Font *font = bold_font();
	return font != nullptr ? font->get_height() + 1 : 0;
}

} // namespace

int yes_no_window_width(int screen_w, int buttons_w, int widest_line, bool shrink)
{
	const int w = int(screen_w * 0.75f);
	if (!shrink) {
		return w;
	}
	// The 22 equals the padding of 2 and 20 that the constructor puts between the buttons. Buttons
	// of 60 and a line of 100 give 120; buttons of 100 and a line of 80 give 122. The result is
	// capped at three quarters of the screen.
	const int candidate = buttons_w + 1 >= widest_line ? buttons_w + 22 : widest_line + 20;
	return candidate <= w ? candidate : w;
}

Notice_Width notice_width(int widest_line, int button_w, bool shrink)
{
	const int m = std::max(widest_line, button_w);
	// A widest part of 150 gives a label of 150 in a window of 170; 181 would need 201 and falls
	// back to the full size.
	if (!shrink || m + 20 > notice_window) {
		return {notice_wrap, notice_window};
	}
	return {m, m + 20};
}

Message_Dialog::Message_Dialog(void (*callback)(void *), void *data) : reply(callback, data), overlay(*this)
{
	// Grows from nothing and shrinks away, with a fresh transition clock.
	use_shrink_transition(true);
	transition_duration = 200;
	started_transition_timer = false;
}

Message_Dialog::~Message_Dialog() = default;

Widget *Message_Dialog::make_root()
{
	auto *root = new Widget(1.0f, 1.0f);
	root->set_background_colour(dim_colour());
	return root;
}

Lattice_Widget *Message_Dialog::make_window(Widget *root, int w, int h)
{
	auto *panel = new Widget_Window(w, h);
	panel->set_centre_x(true);
	panel->set_centre_y(true);
	panel->set_parent(root);
	auto *inner = new Widget(1.0f, 1.0f);
	inner->set_padding(5);
	inner->set_parent(panel);
	window = panel;
	// Callers get the padded inner widget to fill, while the framed panel itself is kept in
	// `window`.
	return inner;
}

void Message_Dialog::hook_omnipresent(bool hook, bool last)
{
	overlay.set_hooked(hook, last);
}

void Message_Dialog::handle_event(Lattice_Event *event)
{
	if (!dialog_accepts_input(*this, reply)) {
		return;
	}
	// The back binding is tried before the widgets see the event. If `answer_back` declines, the
	// event goes on to them like any other.
	if (is_back_binding(event) && answer_back()) {
		return;
	}
	Bramblet_GUI::handle_event(event);
}

void Message_Dialog::update()
{
	Bramblet_GUI::update();
	// Asked after the base update, so a change of state made there is respected before a button
	// can answer. `handle_event` applies the same test to the other route.
	if (dialog_accepts_input(*this, reply)) {
		poll_buttons();
	}
}

void Message_Dialog::draw_back()
{
	// While hooked, this pass and `draw` do nothing; `draw_fore` then runs all three passes in one
	// go when the overlay says it is time, keeping their order.
	if (!overlay.is_hooked()) {
		Bramblet_GUI::draw_back();
	}
}

void Message_Dialog::draw()
{
	if (!overlay.is_hooked()) {
		Bramblet_GUI::draw();
	}
}

void Message_Dialog::draw_fore()
{
	if (!overlay.is_hooked()) {
		Bramblet_GUI::draw_fore();
	}
	else if (overlay.draw_now()) {
		Bramblet_GUI::draw_back();
		Bramblet_GUI::draw();
		Bramblet_GUI::draw_fore();
	}
}

Yes_No_GUI::Yes_No_GUI(std::string text, bool escape_cancels, void (*callback)(void *), void *data, bool shrink)
	: Message_Dialog(callback, data), escape_cancels(escape_cancels)
{
	Widget *root = make_root();
	const zin::util::Size<int> screen = zin::plinth::screen_size;
	const int lh = line_height();
	// Wrapped at the label width of the unshrunk window. A shrunken window's label, `w - 20`, is
	// no narrower than the widest line, so the measured line count still fits.
	const Text_Size measured = measure_wrapped(bold_font(), text, int(screen.w * 0.75f) - 20, lh);

	// The buttons are made before the window because their widths and height decide its size.
	b1 = new Widget_Text_Button(translate(text_yes));
	b2 = new Widget_Text_Button(translate(text_no));
	const int w = yes_no_window_width(screen.w, b1->get_width() + b2->get_width(), measured.widest, shrink);
	// Two lines of 17 and a button 20 high give 34 + 20 + 20 = 74.
	Lattice_Widget *inner = make_window(root, w, measured.lines * lh + 20 + b1->get_height());

	auto *label = new Widget_Label(text, w - 20, bold_font());
	label->set_centre_x(true);
	label->set_padding(5);
	label->set_parent(inner);

	auto *row = new Widget(1.0f, b1->get_height());
	row->set_float_bottom(true);
	row->set_parent(inner);
	b1->set_centre_x(true);
	b1->set_padding_right(2);
	b1->set_parent(row);
	b2->set_centre_x(true);
	b2->set_padding_left(20);
	b2->set_parent(row);
	// The focus wraps between the two.
	b1->set_left_widget(b2);
	b2->set_right_widget(b1);

	// Built once the tree is complete; the focus can only be set after that, as it is held by the
	// lattice.
	gui = new Lattice(root, screen.w, screen.h);
	gui->set_focus(b1);
}

Yes_No_GUI::~Yes_No_GUI() = default;

void Yes_No_GUI::set_selected(bool first)
{
	gui->set_focus(first ? b1 : b2);
}

void Yes_No_GUI::set_b1_text(std::string text)
{
	b1->set_text(text);
	// The new caption may change the button's width, so the row is laid out again;
	// `yes_no_window_width` is not asked again.
	gui->layout();
}

void Yes_No_GUI::set_b2_text(std::string text)
{
	b2->set_text(text);
	gui->layout();
}

void Yes_No_GUI::answer(bool choice, bool cancelled)
{
	Yes_No_Result result{choice, cancelled, reply.get_data()};
	reply.give(*this, result);
}

bool Yes_No_GUI::answer_back()
{
	if (!escape_cancels) {
		// False sends the event on to the widgets, so the question stays open.
		return false;
	}
	play_button_sound();
	// The second flag tells backing out from choosing the second button, which also answers with
	// `choice` false.
	answer(false, true);
	return true;
}

void Yes_No_GUI::poll_buttons()
{
	// At most one answer is given per poll; if both were pressed, the first button wins.
	if (b1->pressed()) {
		answer(true, false);
	}
	else if (b2->pressed()) {
		answer(false, false);
	}
}

Notification_GUI::Notification_GUI(std::string text, void (*callback)(void *), void *data, bool shrink)
	: Message_Dialog(callback, data)
{
	Widget *root = make_root();
	const zin::util::Size<int> screen = zin::plinth::screen_size;
	const int lh = line_height();
	// Measured at the widest label a notice can have, so shrinking to the widest line does not add
	// lines.
	const Text_Size measured = measure_wrapped(bold_font(), text, notice_wrap, lh);

	ok_button = new Widget_Text_Button(translate(text_ok));
	const Notice_Width width = notice_width(measured.widest, ok_button->get_width(), shrink);
	Lattice_Widget *inner = make_window(root, width.window, measured.lines * lh + 20 + ok_button->get_height());

	auto *label = new Widget_Label(text, width.label, bold_font());
	label->set_centre_x(true);
	label->set_padding(5);
	label->set_parent(inner);
	ok_button->set_centre_x(true);
	ok_button->set_float_bottom(true);
	ok_button->set_parent(inner);

	gui = new Lattice(root, screen.w, screen.h);
	gui->set_focus(ok_button);
}

Notification_GUI::~Notification_GUI() = default;

void Notification_GUI::answer()
{
	Notification_Result result;
	result.data = reply.get_data();
	reply.give(*this, result);
}

bool Notification_GUI::answer_back()
{
	play_button_sound();
	answer();
	// A notice has nothing to refuse, so the back binding counts as OK and the event is used up
	// here.
	return true;
}

void Notification_GUI::poll_buttons()
{
	if (ok_button->pressed()) {
		answer();
	}
}

} // namespace bramblet
