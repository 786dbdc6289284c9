// Lattice: the widget-layout library of the engine games (widget tree, layout, focus, routing).
#pragma once

#include "lattice/lattice_event.h"

class Lattice_Widget {
public:
	virtual ~Lattice_Widget() = default;
};

class Lattice {
public:
	virtual ~Lattice() = default;

	Lattice_Widget *get_focus() const { return focus; }
	void set_focus(Lattice_Widget *widget) { focus = widget; }

private:
	Lattice_Widget *focus = nullptr;
};
