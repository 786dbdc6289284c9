// `Widget_Slider` and `Widget_Vertical_Slider`: bars of n stops moved by focus moves or by
// dragging. The horizontal one can forward the action press to a button of its screen; the
// vertical one fills from the bottom.
#pragma once

#include "widgets/widget.h"

#include <memory>

class Widget_Button;

namespace zin::math {
class I_Sin;
}

namespace widgets {

// The value under a pointer at `pointer` on a bar starting at `start`, `length` pixels long, of
// `stops` stops, taking the pixel the pointer is on. Horizontal: 0 at the left edge up to
// stops - 1; the pointer is clamped to the bar, its last pixel column included.
int slider_value(float pointer, int start, int length, int stops);
// Vertical: stops - 1 on the top row down to 0 on the bottom row.
int vertical_slider_value(float pointer, int start, int length, int stops);
// How many pixels of a bar `length` long the fill covers (0 for fewer than 2 stops).
int slider_fill(int length, int value, int stops);

} // namespace widgets

class Widget_Slider : public Widget {
public:
	// `width` x 4 pixels; the value is taken as given (the caller keeps it in 0 .. stops - 1).
	Widget_Slider(int width, int stops, int value);
	~Widget_Slider() override;

	void draw() override;
	void handle_event(Lattice_Event *event) override;

	int get_value() const { return value; }
	// Not owned; the action press on the focused slider makes that button report a press.
	void set_action_button(Widget_Button *button) { action_button = button; }

protected:
	void set_value_from_pointer(float pointer_x);

	int stops;
	int value;
	bool dragging = false;
	std::unique_ptr<zin::math::I_Sin> highlight;
	Widget_Button *action_button = nullptr;
};

class Widget_Vertical_Slider : public Widget {
public:
	// 6 x `height` pixels.
	Widget_Vertical_Slider(int height, int stops, int value);
	~Widget_Vertical_Slider() override;

	void draw() override;
	void handle_event(Lattice_Event *event) override;

	int get_value() const { return value; }

protected:
	void set_value_from_pointer(float pointer_y);

	int stops;
	int value;
	bool dragging = false;
	std::unique_ptr<zin::math::I_Sin> highlight;
};
