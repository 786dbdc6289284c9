// Glimmerfall's `Widget_Checkbox`: a caption beside a yellow box with a black dot while checked,
// on the pulsing bar of the focused control. It toggles on a press (not a release) of the action
// key or button while focused, auto-repeats included, and on any pointer press inside it.
// Bramblet has a check box class of its own under the same name (widgets/rpg/checkbox.h); a
// program includes one of them: this one comes with zin_widgets_shooter.
#pragma once

#include "widgets/widget.h"

#include <string>

class Widget_Checkbox : public Widget {
public:
	// Focusable and enabled; sized by `set_size`. A `fixed_width` of 0 fits the content.
	Widget_Checkbox(bool checked, const std::string &text, int fixed_width = 0);
	~Widget_Checkbox() override;

	void draw() override;
	void handle_event(Lattice_Event *event) override;

	// Width: the fixed width, or a box cell, a 10-pixel gap and the caption; height: the layout
	// unit (a tenth of the screen height).
	void set_size();
	void set_text(const std::string &text);
	// A disabled box takes no focus, and so never toggles from keys.
	void set_enabled(bool enabled);
	bool is_enabled() const { return enabled; }
	bool is_checked() const { return checked; }
	// Plays no sound.
	void set_checked(bool value) { checked = value; }

private:
	std::string text;
	bool enabled = true;
	int fixed_width = 0;
	bool checked = false;
};

namespace widgets {

// The bar behind a control: the pulsing cyan of the focused one (up and down once a second by
// `ticks`), transparent for the others.
SDL_Color bar_colour(bool focussed, uint32_t ticks);

} // namespace widgets
