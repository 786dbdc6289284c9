// Lattice: the widget-layout library of the engine games. A `Lattice` owns one tree of
// `Lattice_Widget`s, lays it out from a few declarative settings (pixels, fractions of the parent,
// shares of what a line leaves, sizes fitted to the content, paddings, floats, centring, line
// breaks, fixed positions), draws it in child order, passes every event to every widget and moves
// the focus between widgets. Widgets draw and react by themselves through their virtual calls.
#pragma once

#include "lattice/lattice_event.h"

#include <vector>

class Lattice;

class Lattice_Widget {
public:
	enum Fit {
		FIT_X = 0, // the width fits the content
		FIT_Y = 1, // the height fits the content
	};

	Lattice_Widget(int w, int h);
	Lattice_Widget(float percent_w, float percent_h);
	Lattice_Widget(int w, float percent_h);
	Lattice_Widget(float percent_w, int h);
	// FIT_X: the width fits and `h` is the height; FIT_Y: the height fits and `h` is the width.
	Lattice_Widget(Fit fit, int h);
	Lattice_Widget(Fit fit, float percent_h);
	// Both dimensions fit the content.
	Lattice_Widget();
	// Frees the child list only: the `Lattice` deletes the tree.
	virtual ~Lattice_Widget();

	Lattice_Widget(const Lattice_Widget &) = delete;
	Lattice_Widget &operator=(const Lattice_Widget &) = delete;

	// Before the children are drawn.
	virtual void draw();
	// After the children are drawn.
	virtual void end_draw();
	// Every event the `Lattice` routes, whether or not this widget is the focus.
	virtual void handle_event(Lattice_Event *event);
	// Each time a layout pass has placed the widget and its subtree.
	virtual void resize();

	// Detaches from the old parent and becomes the new parent's last child; null only detaches.
	void set_parent(Lattice_Widget *parent);

	void set_width(int w);
	void set_height(int h);
	void set_width(float percent);
	void set_height(float percent);
	void set_padding_left(int p);
	void set_padding_right(int p);
	void set_padding_top(int p);
	void set_padding_bottom(int p);
	void set_padding(int p);
	void set_padding_left(float p);
	void set_padding_right(float p);
	void set_padding_top(float p);
	void set_padding_bottom(float p);
	void set_padding(float p);
	void set_relative_position(int x, int y);
	void set_offset_x(int x) { offset_x = x; }
	void set_offset_y(int y) { offset_y = y; }
	void set_left_widget(Lattice_Widget *w) { left_widget = w; }
	void set_right_widget(Lattice_Widget *w) { right_widget = w; }
	void set_up_widget(Lattice_Widget *w) { up_widget = w; }
	void set_down_widget(Lattice_Widget *w) { down_widget = w; }
	void set_float_left(bool v) { float_left = v; }
	void set_float_right(bool v) { float_right = v; }
	void set_float_bottom(bool v) { float_bottom = v; }
	void set_centre_x(bool v) { centre_x = v; }
	void set_centre_y(bool v) { centre_y = v; }
	void set_clear_float_x(bool v) { clear_float_x = v; }
	void set_clear_float_y(bool v) { clear_float_y = v; }
	void set_break_line(bool v) { break_line = v; }
	// Switching it off on the focused widget moves the focus to another widget that accepts it.
	void set_accepts_focus(bool accepts);

	Lattice_Widget *get_parent() const { return parent; }
	std::vector<Lattice_Widget *> &get_children() { return children; }
	int get_x() const { return x; }
	int get_y() const { return y; }
	// The laid-out size, or the set pixel size while no layout has worked it out.
	int get_width() const { return calculated_w < 0 ? w : calculated_w; }
	int get_height() const { return calculated_h < 0 ? h : calculated_h; }
	int get_padding_left() const { return calculated_padding_left; }
	int get_padding_right() const { return calculated_padding_right; }
	int get_padding_top() const { return calculated_padding_top; }
	int get_padding_bottom() const { return calculated_padding_bottom; }
	int get_offset_x() const { return offset_x; }
	int get_offset_y() const { return offset_y; }
	bool get_float_left() const { return float_left; }
	bool get_float_right() const { return float_right; }
	bool get_float_bottom() const { return float_bottom; }
	bool get_centre_x() const { return centre_x; }
	bool get_centre_y() const { return centre_y; }
	bool get_clear_float_x() const { return clear_float_x; }
	bool get_clear_float_y() const { return clear_float_y; }
	bool get_break_line() const { return break_line; }
	bool get_accepts_focus() const { return accepts_focus; }
	// The `Lattice` whose layout last reached this widget, or null.
	Lattice *get_gui() const { return gui; }

protected:
	friend class Lattice;

	Lattice *gui = nullptr;
	Lattice_Widget *parent = nullptr;
	bool fit_x = false, fit_y = false;
	bool fit_x_done = false, fit_y_done = false;
	bool use_percent_x = false, use_percent_y = false;
	float percent_x = 0.0f, percent_y = 0.0f; // negative: a share of the space left
	int w = 0, h = 0;
	std::vector<Lattice_Widget *> children;
	bool padding_left_is_percent = false, padding_right_is_percent = false;
	bool padding_top_is_percent = false, padding_bottom_is_percent = false;
	float padding_left_percent = 0.0f, padding_right_percent = 0.0f;
	float padding_top_percent = 0.0f, padding_bottom_percent = 0.0f;
	int padding_left = 0, padding_right = 0, padding_top = 0, padding_bottom = 0;
	bool float_left = false, float_right = false, float_bottom = false;
	bool centre_x = false, centre_y = false;
	bool accepts_focus = false;
	bool clear_float_x = false, clear_float_y = false;
	bool break_line = false;
	bool use_relative_position = false;
	int relative_x = 0, relative_y = 0;
	int offset_x = 0, offset_y = 0;
	int x = -1, y = -1;
	int calculated_w = -1, calculated_h = -1;
	int calculated_padding_left = 0, calculated_padding_right = 0;
	int calculated_padding_top = 0, calculated_padding_bottom = 0;
	Lattice_Widget *left_widget = nullptr, *right_widget = nullptr;
	Lattice_Widget *up_widget = nullptr, *down_widget = nullptr;
};

class Lattice {
public:
	// Lays the tree out in `width` x `height` and focuses the first widget that accepts focus.
	Lattice(Lattice_Widget *main_widget, int width, int height);
	// Deletes the whole tree.
	virtual ~Lattice();

	Lattice(const Lattice &) = delete;
	Lattice &operator=(const Lattice &) = delete;

	// Works out every size and position again; run it after changing a live tree.
	void layout();
	void resize(int width, int height);
	void set_offset(int x, int y);
	// Each widget's draw, then its children's, then its end_draw; later children draw on top.
	void draw();

	// Passes the event to every widget; clicks and focus events move the focus first or after.
	void handle_event(Lattice_Event *event);
	void handle_event(Lattice_Event *event, Lattice_Widget *widget);
	// The deepest, last-drawn widget under a pointer event, or the focus for any other event.
	Lattice_Widget *get_event_owner(Lattice_Event *event);
	Lattice_Widget *get_event_owner(Lattice_Event *event, Lattice_Widget *widget);

	// Focuses the first widget (root first, then depth first) that accepts focus, if any.
	void focus_something();
	bool focus_something(Lattice_Widget *widget);

	Lattice_Widget *get_main_widget() const { return main_widget; }
	Lattice_Widget *get_focus() const { return focus; }
	// Stores the widget unchecked: it need not accept focus, nor belong to this tree.
	void set_focus(Lattice_Widget *widget) { focus = widget; }
	int get_width() const { return width; }
	int get_height() const { return height; }

	// How far a focus move may stray from the pressed direction, for every `Lattice`: 0 only
	// into widgets straight ahead, 1 also into widgets whose centre lies ahead, 2 anywhere.
	static void set_focus_sloppiness(int sloppiness) { focus_sloppiness = sloppiness; }
	static int get_focus_sloppiness() { return focus_sloppiness; }

	// The best candidate for a focus move from `start` in direction (dx, dy) within `widget`.
	void find_focus(Lattice_Widget *start, Lattice_Widget *&best, Lattice_Widget *widget, int dx, int dy, int &best_distance, int &best_score);
	// Centre distance from `start` to `candidate`, and the score 0 (in the beam straight ahead),
	// 1 (centre ahead) or 2 (elsewhere).
	void focus_distance(Lattice_Widget *start, Lattice_Widget *candidate, int dx, int dy, int &distance, int &score);

private:
	static int focus_sloppiness;

	struct Paddings {
		int left, right, top, bottom;
	};

	// Layout: sizes by the rules of a widget's settings (already calculated sizes win).
	int width_of(Lattice_Widget *widget);
	int height_of(Lattice_Widget *widget);
	int size_of(Lattice_Widget *widget, bool horizontal);
	// A negative fraction: a share of what the widget's line leaves.
	bool takes_share(Lattice_Widget *widget, bool horizontal) const;
	int parent_width(Lattice_Widget *widget);
	int parent_height(Lattice_Widget *widget);
	Paddings paddings_of(Lattice_Widget *widget);
	int share_width(Lattice_Widget *widget);
	int share_height(Lattice_Widget *widget);
	int right_position(Lattice_Widget *widget);
	int bottom_position(Lattice_Widget *widget);
	bool fits_x(Lattice_Widget *widget) const;
	bool fits_y(Lattice_Widget *widget) const;

	void reset(Lattice_Widget *widget);
	void calculate(Lattice_Widget *widget);
	int set_positions(Lattice_Widget *widget, int x, int y);
	void draw(Lattice_Widget *widget);
	void move_focus(int direction);
	void delete_tree(Lattice_Widget *widget);

	Lattice_Widget *main_widget;
	Lattice_Widget *focus = nullptr;
	int width, height;
	int offset_x = 0, offset_y = 0;
};

// A copy of the event (base record only) with a pointer position relative to the widget's
// laid-out box; a point outside the box reads (-1, -1). Other events are copied unchanged.
Lattice_Event lattice_get_relative_event(Lattice_Widget *widget, Lattice_Event *event);
