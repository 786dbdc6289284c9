// Lattice widgets: construction, tree building and the settings the layout reads.
#include "lattice/lattice.h"

#include <algorithm>

Lattice_Widget::Lattice_Widget(int w, int h) : w(w), h(h)
{
}

Lattice_Widget::Lattice_Widget(float percent_w, float percent_h)
	: use_percent_x(true), use_percent_y(true), percent_x(percent_w), percent_y(percent_h)
{
}

Lattice_Widget::Lattice_Widget(int w, float percent_h) : use_percent_y(true), percent_y(percent_h), w(w)
{
}

Lattice_Widget::Lattice_Widget(float percent_w, int h) : use_percent_x(true), percent_x(percent_w), h(h)
{
}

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

void Lattice_Widget::set_parent(Lattice_Widget *new_parent)
{
	if (parent != nullptr) {
		auto &siblings = parent->children;
		auto it = std::find(siblings.begin(), siblings.end(), this);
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
	w = value;
	use_percent_x = false;
}

void Lattice_Widget::set_height(int value)
{
	h = value;
	use_percent_y = false;
}

void Lattice_Widget::set_width(float percent)
{
	percent_x = percent;
	use_percent_x = true;
}

void Lattice_Widget::set_height(float percent)
{
	percent_y = percent;
	use_percent_y = true;
}

void Lattice_Widget::set_padding_left(int p)
{
	padding_left = p;
	padding_left_is_percent = false;
}

void Lattice_Widget::set_padding_right(int p)
{
	padding_right = p;
	padding_right_is_percent = false;
}

void Lattice_Widget::set_padding_top(int p)
{
	padding_top = p;
	padding_top_is_percent = false;
}

void Lattice_Widget::set_padding_bottom(int p)
{
	padding_bottom = p;
	padding_bottom_is_percent = false;
}

void Lattice_Widget::set_padding(int p)
{
	set_padding_left(p);
	set_padding_right(p);
	set_padding_top(p);
	set_padding_bottom(p);
}

void Lattice_Widget::set_padding_left(float p)
{
	padding_left_percent = p;
	padding_left_is_percent = true;
}

void Lattice_Widget::set_padding_right(float p)
{
	padding_right_percent = p;
	padding_right_is_percent = true;
}

void Lattice_Widget::set_padding_top(float p)
{
	padding_top_percent = p;
	padding_top_is_percent = true;
}

void Lattice_Widget::set_padding_bottom(float p)
{
	padding_bottom_percent = p;
	padding_bottom_is_percent = true;
}

void Lattice_Widget::set_padding(float p)
{
	set_padding_left(p);
	set_padding_right(p);
	set_padding_top(p);
	set_padding_bottom(p);
}

void Lattice_Widget::set_relative_position(int rx, int ry)
{
	relative_x = rx;
	relative_y = ry;
	use_relative_position = true;
}

void Lattice_Widget::set_accepts_focus(bool accepts)
{
	accepts_focus = accepts;
	if (accepts || gui == nullptr || gui->get_focus() != this || gui->get_main_widget() == nullptr) {
		return;
	}
	gui->focus_something();
}
