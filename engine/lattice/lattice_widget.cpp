// Lattice widgets: construction, tree building and the settings the layout reads.
#include "lattice/lattice.h"

#include <algorithm>

namespace {

// A size or padding is either pixels or a fraction; setting one switches the kind.
void set_pixels(int &pixels, bool &is_fraction, int value)
{
	// The fraction last set stays stored; only the flag says which of the two values counts.
	pixels = value;
	is_fraction = false;
}

void set_fraction(float &fraction, bool &is_fraction, float value)
{
	fraction = value;
	is_fraction = true;
}

} // namespace

Lattice_Widget::Lattice_Widget(int w, int h) : w(w), h(h)
{
}

Lattice_Widget::Lattice_Widget(float percent_w, float percent_h)
	: use_percent_x(true), use_percent_y(true), percent_x(percent_w), percent_y(percent_h)
{
}

// The argument types choose the constructor: (100, 0.5f) means 100 pixels wide and half in height.
// A double such as 0.5 converts equally well to int and float, so the call would be ambiguous and
// not compile.
Lattice_Widget::Lattice_Widget(int w, float percent_h) : use_percent_y(true), percent_y(percent_h), w(w)
{
}

Lattice_Widget::Lattice_Widget(float percent_w, int h) : use_percent_x(true), percent_x(percent_w), h(h)
{
}

// The fit applies to one axis and the size to the other: FIT_X with 40 fits the width and makes h
// 40 pixels. Any value but FIT_X is taken as a vertical fit.
Lattice_Widget::Lattice_Widget(Fit fit, int size)
{
	if (fit == FIT_X) {
		fit_x = true;
		h = size;
	}
	else {
		fit_y = true;
		w = size;
	}
}

Lattice_Widget::Lattice_Widget(Fit fit, float percent)
{
	if (fit == FIT_X) {
		fit_x = true;
		use_percent_y = true;
		percent_y = percent;
	}
	else {
		fit_y = true;
		use_percent_x = true;
		percent_x = percent;
	}
}

Lattice_Widget::Lattice_Widget() : fit_x(true), fit_y(true)
{
}

Lattice_Widget::~Lattice_Widget() = default;

void Lattice_Widget::draw()
{
}

void Lattice_Widget::end_draw()
{
}

void Lattice_Widget::handle_event(Lattice_Event *)
{
}

void Lattice_Widget::resize()
{
}

// A null parent only detaches the widget. Passing the present parent again moves the widget to the
// end of its children, since it is taken out and then appended.
void Lattice_Widget::set_parent(Lattice_Widget *new_parent)
{
	if (parent != nullptr) {
		auto &siblings = parent->children;
		auto it = std::find(siblings.begin(), siblings.end(), this);
		// Erasing the end iterator is undefined, so a widget absent from its parent's list is
		// passed over.
		if (it != siblings.end()) {
			siblings.erase(it);
		}
	}
	parent = new_parent;
	if (parent != nullptr) {
		parent->children.push_back(this);
	}
}

void Lattice_Widget::set_width(int value)
{
	set_pixels(w, use_percent_x, value);
}

void Lattice_Widget::set_height(int value)
{
	set_pixels(h, use_percent_y, value);
}

void Lattice_Widget::set_width(float percent)
{
	set_fraction(percent_x, use_percent_x, percent);
}

void Lattice_Widget::set_height(float percent)
{
	set_fraction(percent_y, use_percent_y, percent);
}

void Lattice_Widget::set_padding_left(int p)
{
	set_pixels(padding_left, padding_left_is_percent, p);
}

void Lattice_Widget::set_padding_right(int p)
{
	set_pixels(padding_right, padding_right_is_percent, p);
}

void Lattice_Widget::set_padding_top(int p)
{
	set_pixels(padding_top, padding_top_is_percent, p);
}

void Lattice_Widget::set_padding_bottom(int p)
{
	set_pixels(padding_bottom, padding_bottom_is_percent, p);
}

// Goes through the four side setters so that each side's own flag switches to pixels along with
// its value.
void Lattice_Widget::set_padding(int p)
{
	set_padding_left(p);
	set_padding_right(p);
	set_padding_top(p);
	set_padding_bottom(p);
}

void Lattice_Widget::set_padding_left(float p)
{
	set_fraction(padding_left_percent, padding_left_is_percent, p);
}

void Lattice_Widget::set_padding_right(float p)
{
	set_fraction(padding_right_percent, padding_right_is_percent, p);
}

void Lattice_Widget::set_padding_top(float p)
{
	set_fraction(padding_top_percent, padding_top_is_percent, p);
}

void Lattice_Widget::set_padding_bottom(float p)
{
	set_fraction(padding_bottom_percent, padding_bottom_is_percent, p);
}

void Lattice_Widget::set_padding(float p)
{
	set_padding_left(p);
	set_padding_right(p);
	set_padding_top(p);
	set_padding_bottom(p);
}

// Even (0, 0) switches relative positioning on; the flag, not the offset, decides.
void Lattice_Widget::set_relative_position(int rx, int ry)
{
	relative_x = rx;
	relative_y = ry;
	use_relative_position = true;
}

void Lattice_Widget::set_accepts_focus(bool accepts)
{
	accepts_focus = accepts;
	// Focus moves on only when the widget stops accepting it while holding it. The null test on
	// gui must stay ahead of the calls through it.
	if (accepts || gui == nullptr || gui->get_focus() != this || gui->get_main_widget() == nullptr) {
		return;
	}
	gui->focus_something();
}
