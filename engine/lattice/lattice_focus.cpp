// Lattice input: event routing, event owners and focus movement.
//
// No widget consumes an event: every widget sees every event and decides by itself, by asking
// whether it is the focus or the event's owner, whether the event is meant for it.
#include "lattice/lattice.h"

#include <climits>
#include <cmath>
#include <utility>

namespace {

bool is_pointer_event(const Lattice_Event *event)
{
	return event->type == EVENT_MOUSE_DOWN || event->type == EVENT_MOUSE_UP || event->type == EVENT_MOUSE_AXIS;
}

// The direction a focus event moves in; anything else searches downwards.
std::pair<int, int> direction_vector(int direction)
{
	switch (direction) {
		case FOCUS_LEFT: return {-1, 0};
		case FOCUS_RIGHT: return {1, 0};
		case FOCUS_UP: return {0, -1};
		default: return {0, 1};
	}
}

} // namespace

Lattice_Event lattice_get_relative_event(Lattice_Widget *widget, Lattice_Event *event)
{
	Lattice_Event copy = *event;
	if (!is_pointer_event(event)) {
		return copy;
	}
	copy.mouse.x -= widget->get_x();
	copy.mouse.y -= widget->get_y();
	if (copy.mouse.x < 0 || copy.mouse.y < 0 || copy.mouse.x >= widget->get_width() || copy.mouse.y >= widget->get_height()) {
		copy.mouse.x = -1;
		copy.mouse.y = -1;
	}
	return copy;
}

void Lattice::handle_event(Lattice_Event *event)
{
	if (main_widget == nullptr) {
		return;
	}
	if (event->type == EVENT_MOUSE_DOWN) {
		Lattice_Widget *owner = get_event_owner(event);
		if (owner != nullptr && owner->accepts_focus) {
			focus = owner;
		}
	}
	handle_event(event, main_widget);
	// After the widgets have seen the event with the old focus still set.
	if (event->type == EVENT_FOCUS) {
		move_focus(event->focus.direction);
	}
}

void Lattice::handle_event(Lattice_Event *event, Lattice_Widget *widget)
{
	widget->handle_event(event);
	// By index: a widget may add children while it handles the event.
	for (size_t i = 0; i < widget->children.size(); i++) {
		handle_event(event, widget->children[i]);
	}
}

void Lattice::move_focus(int direction)
{
	if (focus != nullptr) {
		Lattice_Widget *neighbour = nullptr;
		switch (direction) {
			case FOCUS_LEFT: neighbour = focus->left_widget; break;
			case FOCUS_RIGHT: neighbour = focus->right_widget; break;
			case FOCUS_UP: neighbour = focus->up_widget; break;
			case FOCUS_DOWN: neighbour = focus->down_widget; break;
			default: break;
		}
		if (neighbour != nullptr) {
			focus = neighbour;
			return;
		}
	}

	Lattice_Widget *start = focus != nullptr ? focus : main_widget;
	auto [dx, dy] = direction_vector(direction);

	Lattice_Widget *best = start;
	int best_distance = INT_MAX;
	int score = 2;
	find_focus(start, best, main_widget, dx, dy, best_distance, score);

	if (focus_sloppiness > 0 && score == 2) {
		// Nothing ahead: look at right angles (left turns up, right down, up right, down left).
		int dx2 = dx != 0 ? 0 : (dy < 0 ? 1 : -1);
		int dy2 = dx != 0 ? dx : 0;
		Lattice_Widget *best2 = start;
		int best_distance2 = INT_MAX;
		find_focus(start, best2, main_widget, dx2, dy2, best_distance2, score);
		if (score == 0) {
			focus = best2;
			return;
		}
	}
	if (focus_sloppiness >= score) {
		focus = best;
	}
}

void Lattice::find_focus(Lattice_Widget *start, Lattice_Widget *&best, Lattice_Widget *widget, int dx, int dy, int &best_distance, int &best_score)
{
	if (widget->accepts_focus && widget != start) {
		int distance, score;
		focus_distance(start, widget, dx, dy, distance, score);
		if (score < best_score || (score == best_score && distance < best_distance)) {
			best = widget;
			best_distance = distance;
			best_score = score;
		}
	}
	for (Lattice_Widget *c : widget->children) {
		find_focus(start, best, c, dx, dy, best_distance, best_score);
	}
}

void Lattice::focus_distance(Lattice_Widget *a, Lattice_Widget *b, int dx, int dy, int &distance, int &score)
{
	const int ax = a->get_x(), ay = a->get_y(), aw = a->get_width(), ah = a->get_height();
	const int bx0 = b->get_x(), by0 = b->get_y(), bw = b->get_width(), bh = b->get_height();
	const int cx = ax + aw / 2;
	const int cy = ay + ah / 2;
	const int bx = (2 * bx0 + bw) / 2;
	const int by = (2 * by0 + bh) / 2;

	// The beam: the start widget's band, reaching far in the direction of the move.
	long long x1, x2, y1, y2;
	if (dx != 0) {
		x1 = cx;
		x2 = cx + dx * 1000000LL;
		y1 = ay;
		y2 = ay + ah;
	}
	else {
		x1 = ax;
		x2 = ax + aw;
		y1 = cy;
		y2 = cy + dy * 1000000LL;
	}
	if (x1 > x2) {
		std::swap(x1, x2);
	}
	if (y1 > y2) {
		std::swap(y1, y2);
	}

	const double ddx = static_cast<double>(bx) - cx;
	const double ddy = static_cast<double>(by) - cy;
	distance = static_cast<int>(std::sqrt(ddx * ddx + ddy * ddy));

	const bool in_beam = x2 > bx0 && x1 < bx0 + bw && y2 > by0 && y1 < by0 + bh;
	const bool ahead = (dx < 0 && bx < cx) || (dx > 0 && bx > cx) || (dy < 0 && by < cy) || (dy > 0 && by > cy);
	score = in_beam ? 0 : ahead ? 1 : 2;
}

Lattice_Widget *Lattice::get_event_owner(Lattice_Event *event)
{
	if (main_widget == nullptr || event->type == EVENT_NONE) {
		return nullptr;
	}
	// The root is never the owner: it is the background every screen lays its widgets on.
	auto &children = main_widget->children;
	for (auto it = children.rbegin(); it != children.rend(); ++it) {
		if (Lattice_Widget *owner = get_event_owner(event, *it)) {
			return owner;
		}
	}
	return nullptr;
}

Lattice_Widget *Lattice::get_event_owner(Lattice_Event *event, Lattice_Widget *widget)
{
	if (event->type == EVENT_NONE) {
		return nullptr;
	}
	auto &children = widget->children;
	for (auto it = children.rbegin(); it != children.rend(); ++it) {
		if (Lattice_Widget *owner = get_event_owner(event, *it)) {
			return owner;
		}
	}
	if (!is_pointer_event(event)) {
		return widget == focus ? widget : nullptr;
	}
	const float px = event->mouse.x;
	const float py = event->mouse.y;
	const int wx = widget->use_relative_position ? widget->relative_x : widget->x;
	const int wy = widget->use_relative_position ? widget->relative_y : widget->y;
	if (px >= wx && px < wx + widget->calculated_w && py >= wy && py < wy + widget->calculated_h) {
		return widget;
	}
	return nullptr;
}

void Lattice::focus_something()
{
	if (main_widget != nullptr) {
		focus_something(main_widget);
	}
}

bool Lattice::focus_something(Lattice_Widget *widget)
{
	if (widget->accepts_focus) {
		focus = widget;
		return true;
	}
	for (Lattice_Widget *c : widget->children) {
		if (focus_something(c)) {
			return true;
		}
	}
	return false;
}
