// The game's two modal message dialogs: `Yes_No_GUI`, a question with two buttons, and
// `Notification_GUI`, a message with one OK button. Each grows from nothing in 200 ms over a
// dimmed screen, answers through its callback (see dialog_parts.h) and shrinks away. Callers
// construct one, optionally choose its button and its drawing through the overlay, and push it
// onto `zin::plinth::guis`; a dialog never pushes itself. The texts are the caller's, already
// translated; the buttons' captions are texts 60 and 61 ("Yes", "No") and 69 ("OK").
#pragma once

#include "rpg/screens/bramblet_gui.h"
#include "rpg/screens/dialog_parts.h"

#include <string>

class Widget;
class Widget_Text_Button;

namespace bramblet {

// What a question answers.
struct Yes_No_Result {
	bool choice;    // the first button; false for the second and for a cancel
	bool cancelled; // dismissed with the back binding
	void *data;
};

// What a notice answers. A notice has no choice: both flags are false, so a callback written for
// questions, which reads the first two members, reads "no, not cancelled".
struct Notification_Result {
	bool choice = false;
	bool cancelled = false;
	void *data;
};

// The window widths of a question: three quarters of the screen, or with `shrink` narrowed to
// the buttons (`buttons_w`, both together) or to the widest line of the text, when that is
// narrower.
int yes_no_window_width(int screen_w, int buttons_w, int widest_line, bool shrink);

// A notice's label and window widths for its text wrapped at 180 pixels: 180 and 200, or with
// `shrink` the widest line or the OK button (`button_w`), whichever is wider, and 20 more, while
// that stays within 200.
struct Notice_Width {
	int label;
	int window;
};
Notice_Width notice_width(int widest_line, int button_w, bool shrink);

// What the question and the notice share: the 200 ms growing and shrinking over a dimmed screen,
// input only while settled and unanswered, the back binding, and the drawing through the
// overlay's hook.
class Message_Dialog : public Bramblet_GUI {
public:
	~Message_Dialog() override;

	void handle_event(Lattice_Event *event) override;
	void update() override;
	void draw_back() override;
	void draw() override;
	void draw_fore() override;

	// Draw through the overlay mode's hook: its last one (above the screen fade) with `last`,
	// else its front one.
	void hook_omnipresent(bool hook, bool last);
	Lattice_Widget *get_window() const { return window; }

protected:
	Message_Dialog(void (*callback)(void *), void *data);
	// The root widget, dimming the whole screen.
	Widget *make_root();
	// The panel `w` x `h` centred on the screen, and its inner layout widget 5 pixels in.
	Lattice_Widget *make_window(Widget *root, int w, int h);
	// Answers the back binding (after the button sound) and says true; false passes it on to the
	// widgets like any other event.
	virtual bool answer_back() = 0;
	// Answers a button pressed since the last tick, if any.
	virtual void poll_buttons() = 0;

	Lattice_Widget *window = nullptr;
	Dialog_Reply reply;
	Overlay_Drawing overlay;
};

class Yes_No_GUI : public Message_Dialog {
public:
	// `escape_cancels`: the back binding cancels; otherwise it is an event like any other.
	// `shrink` narrows the window to its content. The first button has the focus.
	Yes_No_GUI(std::string text, bool escape_cancels, void (*callback)(void *), void *data, bool shrink);
	~Yes_No_GUI() override;

	// The focus on the first button (true) or the second.
	void set_selected(bool first);
	// New captions; the window keeps its size.
	void set_b1_text(std::string text);
	void set_b2_text(std::string text);
	bool get_escape_cancels() const { return escape_cancels; }

	// For tests and layout checks.
	Widget_Text_Button *get_b1() const { return b1; }
	Widget_Text_Button *get_b2() const { return b2; }

private:
	bool answer_back() override;
	void poll_buttons() override;
	void answer(bool choice, bool cancelled);

	Widget_Text_Button *b1;
	Widget_Text_Button *b2;
	bool escape_cancels;
};

class Notification_GUI : public Message_Dialog {
public:
	// `shrink` narrows the window to its content. The OK button has the focus.
	Notification_GUI(std::string text, void (*callback)(void *), void *data, bool shrink);
	~Notification_GUI() override;

	Widget_Text_Button *get_ok_button() const { return ok_button; }

private:
	bool answer_back() override;
	void poll_buttons() override;
	void answer();

	Widget_Text_Button *ok_button;
};

} // namespace bramblet
