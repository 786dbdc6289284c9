// The Lattice itself: ownership of the tree, layout triggers and drawing order.
#include "lattice/lattice.h"

int Lattice::focus_sloppiness = 2;

Lattice::Lattice(Lattice_Widget *main_widget, int width, int height)
	: main_widget(main_widget), width(width), height(height)
{
	layout();
	focus_something();
}

Lattice::~Lattice()
{
	if (main_widget != nullptr) {
		delete_tree(main_widget);
	}
}

void Lattice::delete_tree(Lattice_Widget *widget)
{
	// Copied: a widget's destructor may detach itself from its parent.
	std::vector<Lattice_Widget *> children = widget->children;
	for (Lattice_Widget *c : children) {
		delete_tree(c);
	}
	delete widget;
}

void Lattice::resize(int new_width, int new_height)
{
	width = new_width;
	height = new_height;
	layout();
}

void Lattice::set_offset(int x, int y)
{
	offset_x = x;
	offset_y = y;
	layout();
}

void Lattice::draw()
{
	if (main_widget == nullptr) {
		return;
	}
	draw(main_widget);
}

void Lattice::draw(Lattice_Widget *widget)
{
	widget->draw();
	for (Lattice_Widget *c : widget->children) {
		draw(c);
	}
	widget->end_draw();
}
