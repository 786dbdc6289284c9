// Lattice layout: sizes, paddings and positions of every widget of the tree.
//
// A run resets every calculated value, then repeats passes (sizes top-down, then positions from
// the root) until no fitting widget is left to resolve. A fitting widget learns its size from its
// placed children, so each level of nested fitting widgets costs one more pass. Fractions are
// multiplied in single precision and truncated, and the quirks of the share walks are kept as
// they are because existing screens were laid out with them.
#include "lattice/lattice.h"

#include <algorithm>
#include <climits>

namespace {

int fraction_of(float fraction, int size)
{
	return static_cast<int>(fraction * static_cast<float>(size));
}

int padding(bool is_percent, float percent, int pixels, int size)
{
	return is_percent ? fraction_of(percent, size) : pixels;
}

bool in_horizontal_flow(const Lattice_Widget *w)
{
	return !w->get_float_right() && !w->get_centre_x();
}

} // namespace

bool Lattice::fits_x(Lattice_Widget *widget) const
{
	// The root always fills the Lattice, whatever it asks for.
	return widget->fit_x && widget->parent != nullptr;
}

bool Lattice::fits_y(Lattice_Widget *widget) const
{
	return widget->fit_y && widget->parent != nullptr;
}

int Lattice::parent_width(Lattice_Widget *widget)
{
	Lattice_Widget *p = widget->parent;
	return p->calculated_w < 0 ? p->w : p->calculated_w;
}

int Lattice::parent_height(Lattice_Widget *widget)
{
	Lattice_Widget *p = widget->parent;
	return p->calculated_h < 0 ? p->h : p->calculated_h;
}

Lattice::Paddings Lattice::paddings_of(Lattice_Widget *wd)
{
	int pw = wd->parent ? parent_width(wd) : width;
	int ph = wd->parent ? parent_height(wd) : height;
	return {
		padding(wd->padding_left_is_percent, wd->padding_left_percent, wd->padding_left, pw),
		padding(wd->padding_right_is_percent, wd->padding_right_percent, wd->padding_right, pw),
		padding(wd->padding_top_is_percent, wd->padding_top_percent, wd->padding_top, ph),
		padding(wd->padding_bottom_is_percent, wd->padding_bottom_percent, wd->padding_bottom, ph),
	};
}

int Lattice::width_of(Lattice_Widget *wd)
{
	return size_of(wd, true);
}

int Lattice::height_of(Lattice_Widget *wd)
{
	return size_of(wd, false);
}

// One dimension of a widget: the calculated size, else the root's share of the Lattice, the set
// pixels (also while a fit is unresolved), a share of the line, or a fraction of the parent less
// the widget's own paddings.
int Lattice::size_of(Lattice_Widget *wd, bool horizontal)
{
	const int calculated = horizontal ? wd->calculated_w : wd->calculated_h;
	if (calculated >= 0) {
		return calculated;
	}
	const Paddings p = paddings_of(wd);
	const int paddings = horizontal ? p.left + p.right : p.top + p.bottom;
	if (wd->parent == nullptr) {
		return (horizontal ? width : height) - paddings;
	}
	const bool use_percent = horizontal ? wd->use_percent_x : wd->use_percent_y;
	const bool fit = horizontal ? wd->fit_x : wd->fit_y;
	if (!use_percent || fit) {
		return horizontal ? wd->w : wd->h;
	}
	if (takes_share(wd, horizontal)) {
		return horizontal ? share_width(wd) : share_height(wd);
	}
	const float percent = horizontal ? wd->percent_x : wd->percent_y;
	return fraction_of(percent, horizontal ? parent_width(wd) : parent_height(wd)) - paddings;
}

bool Lattice::takes_share(Lattice_Widget *wd, bool horizontal) const
{
	if (horizontal) {
		return wd->use_percent_x && !wd->fit_x && wd->percent_x < 0.0f;
	}
	return wd->use_percent_y && !wd->fit_y && wd->percent_y < 0.0f;
}

// The widget's share of the width its line leaves over. Siblings that take a share themselves
// count as 0 wide.
int Lattice::share_width(Lattice_Widget *wd)
{
	const int pw = parent_width(wd);
	int x = 0;
	bool passed = false;
	for (Lattice_Widget *s : wd->parent->children) {
		if (s == wd) {
			passed = true;
			if (x > pw) {
				break;
			}
			continue;
		}
		int sw = takes_share(s, true) ? 0 : width_of(s);
		int t = x + sw;
		if (in_horizontal_flow(s) && !s->use_relative_position) {
			// The flow advances twice here; screens were laid out with this.
			x = t;
			t = x + sw;
		}
		if (t > pw) {
			if (passed) {
				break;
			}
			x = 0;
		}
	}
	return pw - x >= 1 ? fraction_of(-wd->percent_x, pw - x) : 0;
}

// The widget's share of the height that the tallest widget of its line leaves.
int Lattice::share_height(Lattice_Widget *wd)
{
	const int pw = parent_width(wd);
	const int ph = parent_height(wd);
	int x = 0;
	int lh = 0;
	bool passed = false;
	for (Lattice_Widget *s : wd->parent->children) {
		if (s == wd) {
			passed = true;
			if (x > pw) {
				lh = 0;
				break;
			}
			if (x >= pw) {
				break;
			}
			continue;
		}
		const int sw = width_of(s);
		const int th = takes_share(s, false) ? 0 : height_of(s);
		int t = x + sw;
		bool test = false;
		if (t <= pw) {
			lh = std::max(lh, th);
			if (s->float_right) {
				if (t < pw) {
					continue;
				}
				if (passed) {
					break;
				}
				x = 0;
				lh = 0;
				passed = false;
				continue;
			}
			if (!s->centre_x && !s->use_relative_position) {
				x = t;
				t = x + sw;
			}
			test = true;
		}
		else if (s->float_right || s->centre_x) {
			lh = th;
			if (passed) {
				break;
			}
			x = sw;
		}
		else {
			lh = th;
			if (!s->use_relative_position) {
				x = t;
				t = x + sw;
			}
			test = true;
		}
		if (test && t >= pw) {
			if (passed) {
				break;
			}
			if (t == pw) {
				x = 0;
				lh = 0;
				passed = false;
			}
			else {
				x = sw;
			}
		}
	}
	return ph - lh >= 1 ? fraction_of(-wd->percent_y, ph - lh) : 0;
}

// Where a right float or a horizontally centred widget sits, from its parent's left edge.
int Lattice::right_position(Lattice_Widget *c)
{
	if (c->float_left || (!c->float_right && !c->centre_x)) {
		return 0;
	}
	auto outer_w = [](Lattice_Widget *s) {
		return s->get_width() + s->calculated_padding_left + s->calculated_padding_right;
	};
	// Centred widgets are grouped by their vertical placement.
	auto kind = [](Lattice_Widget *s) { return s->centre_y ? 0 : s->float_bottom ? 1 : 2; };
	const int pw = parent_width(c);
	int right_sum = 0;
	int centre_sum[3] = {0, 0, 0};
	int before = 0;
	bool counted = false;
	bool centring_ended = false;
	for (Lattice_Widget *s : c->parent->children) {
		if (s->clear_float_x) {
			if (!counted) {
				right_sum = 0;
				centre_sum[kind(s)] = 0;
			}
			else {
				centring_ended = true;
			}
		}
		if (s == c) {
			if (c->float_right) {
				break;
			}
			before = centre_sum[kind(c)];
			centre_sum[kind(c)] += outer_w(c);
			counted = true;
			continue;
		}
		if (s->float_right) {
			right_sum += outer_w(s);
		}
		else if (s->centre_x && !centring_ended) {
			// Centred bottom floats stack vertically, each centred on its own.
			bool stacked = s->float_bottom && c->centre_x && c->float_bottom;
			if (!stacked) {
				centre_sum[kind(s)] += outer_w(s);
			}
		}
	}
	if (c->float_right) {
		return pw - (outer_w(c) + right_sum);
	}
	return pw - pw / 2 - centre_sum[kind(c)] / 2 + before;
}

// Where a bottom float or a vertically centred widget sits, from its parent's top edge.
int Lattice::bottom_position(Lattice_Widget *c)
{
	if (!c->float_bottom && !c->centre_y) {
		return 0;
	}
	auto outer_h = [](Lattice_Widget *s) {
		return s->get_height() + s->calculated_padding_top + s->calculated_padding_bottom;
	};
	const int ph = parent_height(c);
	const int oh = outer_h(c);
	if (!c->centre_y) {
		int sum = 0;
		for (Lattice_Widget *s : c->parent->children) {
			if (s->clear_float_y) {
				sum = 0;
			}
			if (s == c) {
				break;
			}
			if (s->float_bottom) {
				sum += outer_h(s);
			}
		}
		return ph - (oh + sum);
	}
	const int pt = c->parent->calculated_padding_top;
	const int pb = c->parent->calculated_padding_bottom;
	return (ph + pt + pb) - ((ph + pb) / 2 + pt) - oh / 2 - pt;
}

void Lattice::reset(Lattice_Widget *wd)
{
	wd->calculated_w = -1;
	wd->calculated_h = -1;
	wd->fit_x_done = false;
	wd->fit_y_done = false;
	for (Lattice_Widget *c : wd->children) {
		reset(c);
	}
}

void Lattice::calculate(Lattice_Widget *wd)
{
	wd->gui = this;
	Paddings p = paddings_of(wd);
	wd->calculated_padding_left = p.left;
	wd->calculated_padding_right = p.right;
	wd->calculated_padding_top = p.top;
	wd->calculated_padding_bottom = p.bottom;
	wd->calculated_w = width_of(wd);
	wd->calculated_h = height_of(wd);
	for (Lattice_Widget *c : wd->children) {
		calculate(c);
	}
}

// Places the widget and its subtree; answers how many more passes its fitting widgets need.
int Lattice::set_positions(Lattice_Widget *wd, int px, int py)
{
	wd->x = px + wd->offset_x;
	wd->y = py + wd->offset_y;
	const int X = wd->x;
	const int Y = wd->y;
	const int limit = (fits_x(wd) && !wd->fit_x_done) ? INT_MAX : wd->calculated_padding_left + wd->calculated_w + wd->calculated_padding_right;

	int cursor = 0, line_h = 0, lines_h = 0, widest = 0, changes = 0;
	for (Lattice_Widget *c : wd->children) {
		if (c->use_relative_position) {
			changes = std::max(changes, set_positions(c, X + c->relative_x + c->calculated_padding_left, Y + c->relative_y + c->calculated_padding_top));
			continue;
		}
		const int ow = c->calculated_padding_left + c->calculated_w + c->calculated_padding_right;
		const int oh = c->calculated_padding_top + c->calculated_h + c->calculated_padding_bottom;
		int after;
		if (static_cast<long long>(cursor) + ow > limit || c->break_line) {
			lines_h += line_h;
			cursor = 0;
			line_h = 0;
			after = ow;
		}
		else {
			after = cursor + ow;
		}
		widest = std::max(widest, after);

		int cx;
		if (c->float_left) {
			cx = X + c->calculated_padding_left;
		}
		else if (c->float_right) {
			cx = X + right_position(c) + c->calculated_padding_left;
		}
		else {
			cx = X + cursor + (c->centre_x ? right_position(c) : 0) + c->calculated_padding_left;
		}
		int cy;
		if (c->float_bottom) {
			cy = Y + bottom_position(c) + c->calculated_padding_top;
		}
		else {
			cy = Y + lines_h + (c->centre_y ? bottom_position(c) : 0) + c->calculated_padding_top;
		}
		changes = std::max(changes, set_positions(c, cx, cy));

		if (!c->float_left && !c->float_right && !c->centre_x) {
			cursor = after;
		}
		if (!c->float_bottom && !c->centre_y) {
			line_h = std::max(line_h, oh);
		}
	}

	if (fits_x(wd) && !wd->fit_x_done) {
		if (changes == 0) {
			wd->calculated_w = widest;
			wd->fit_x_done = true;
			if (fits_y(wd) && !wd->fit_y_done) {
				wd->calculated_h = lines_h + line_h;
				wd->fit_y_done = true;
			}
			changes = 1;
		}
		else {
			changes++;
		}
	}
	else if (fits_y(wd) && !wd->fit_y_done) {
		if (changes == 0) {
			wd->calculated_h = lines_h + line_h;
			wd->fit_y_done = true;
			changes = 1;
		}
		else {
			changes++;
		}
	}

	wd->resize();
	return changes;
}

void Lattice::layout()
{
	if (main_widget == nullptr) {
		return;
	}
	reset(main_widget);
	int changes;
	do {
		calculate(main_widget);
		changes = set_positions(main_widget, offset_x + main_widget->calculated_padding_left, offset_y + main_widget->calculated_padding_top);
	} while (changes != 0);
}
