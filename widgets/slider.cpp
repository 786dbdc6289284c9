// The two sliders.
#include "widgets/slider.h"

#include "core/interpolator.h"
#include "plinth/plinth.h"
#include "gfx/primitives.h"
#include "lattice/lattice.h"
#include "widgets/button.h"
#include "widgets/colours.h"
#include "widgets/widget_config.h"

#include <algorithm>
#include <cmath>

namespace widgets {

namespace {

// The pointer is taken in whole logical pixels: a pointer anywhere on a bar's pixel row or column
// counts as that row or column, so the whole top row of a vertical bar gives its top value.
float fraction_along(float pointer, int start, int length)
{
	if (length <= 0) {
		return 0.0f;
	}
	return std::clamp((std::floor(pointer) - float(start)) / float(length), 0.0f, 0.999f);
}

} // namespace

int slider_value(float pointer, int start, int length, int stops)
{
	return int(float(stops) * fraction_along(pointer, start, length));
}

int vertical_slider_value(float pointer, int start, int length, int stops)
{
	return int(float(stops - 1) - float(stops) * fraction_along(pointer, start, length));
}

int slider_fill(int length, int value, int stops)
{
	if (stops < 2) {
		return 0;
	}
	return int(float(length) * float(value) / float(stops - 1));
}

} // namespace widgets

namespace {

struct Slider_Colours {
	SDL_Color line, fill1, fill2;
};

Slider_Colours slider_colours(bool focussed, zin::math::I_Sin &highlight)
{
	using zin::plinth::palette;
	if (!focussed) {
		return {zin::plinth::black, palette[28], palette[27]};
	}
	// One glow value for both fill colours.
	const uint32_t now = widgets::ticks();
	return {palette[38], widgets::highlight_glow(highlight, palette[28], now),
		widgets::highlight_glow(highlight, palette[27], now)};
}

// A focus move in `down` or `up` steps the value by one within the stops, with the widget sound.
void step_by_focus(const Lattice_Event *e, int down, int up, int &value, int stops)
{
	if (e->type != EVENT_FOCUS) {
		return;
	}
	if (e->focus.direction == down && value > 0) {
		widgets::play_widget_sound();
		value--;
	}
	else if (e->focus.direction == up && value < stops - 1) {
		widgets::play_widget_sound();
		value++;
	}
}

// The pointer rules of both sliders: while focused, a press inside starts a drag (a press while
// dragging sets the value too) and motion while dragging sets the value; any release ends it.
template <typename Set_Value>
void drag_by_pointer(Widget *slider, bool focussed, Lattice_Event *e, bool vertical, bool &dragging,
	Set_Value set_value)
{
	const float along = vertical ? e->mouse.y : e->mouse.x;
	if (focussed && e->type == EVENT_MOUSE_DOWN && !e->mouse.is_repeat) {
		if (!dragging) {
			const Lattice_Event relative = lattice_get_relative_event(slider, e);
			dragging = (vertical ? relative.mouse.y : relative.mouse.x) >= 0;
		}
		if (dragging) {
			set_value(along);
		}
	}
	else if (focussed && e->type == EVENT_MOUSE_AXIS && dragging) {
		set_value(along);
	}
	else if (e->type == EVENT_MOUSE_UP && !e->mouse.is_repeat) {
		dragging = false;
	}
}

} // namespace

Widget_Slider::Widget_Slider(int width, int slider_stops, int slider_value)
	: Widget(width, 4), stops(slider_stops), value(slider_value), highlight(std::make_unique<zin::math::I_Sin>())
{
	accepts_focus = true;
}

Widget_Slider::~Widget_Slider() = default;

void Widget_Slider::set_value_from_pointer(float pointer_x)
{
	const int old = value;
	value = widgets::slider_value(pointer_x, x, get_width(), stops);
	if (value != old) {
		widgets::play_widget_sound();
	}
}

void Widget_Slider::handle_event(Lattice_Event *e)
{
	const bool focussed = is_focussed();
	if (focussed) {
		step_by_focus(e, FOCUS_LEFT, FOCUS_RIGHT, value, stops);
	}
	drag_by_pointer(this, focussed, e, false, dragging, [this](float p) { set_value_from_pointer(p); });
	if (widgets::is_action_down(e) && focussed && action_button != nullptr) {
		widgets::play_button_sound();
		action_button->set_pressed(true);
	}
}

void Widget_Slider::draw()
{
	const Slider_Colours c = slider_colours(is_focussed(), *highlight);
	const float fx = float(x), fy = float(y);
	const int w = get_width();
	zin::gfx::draw_line(c.line, {fx - 0.5f, fy}, {fx - 0.5f, fy + 4.0f}, 1.0f);
	zin::gfx::draw_line(c.line, {fx + w + 0.5f, fy}, {fx + w + 0.5f, fy + 4.0f}, 1.0f);
	zin::gfx::draw_filled_rectangle(c.line, {fx, fy - 1.0f}, {float(w), 6.0f});
	const int fill = widgets::slider_fill(w, value, stops);
	if (fill != 0) {
		zin::gfx::draw_filled_rectangle(c.fill1, {fx, fy}, {float(fill), 2.0f});
		zin::gfx::draw_filled_rectangle(c.fill2, {fx, fy + 2.0f}, {float(fill), 2.0f});
	}
}

Widget_Vertical_Slider::Widget_Vertical_Slider(int height, int slider_stops, int slider_value)
	: Widget(6, height), stops(slider_stops), value(slider_value), highlight(std::make_unique<zin::math::I_Sin>())
{
	accepts_focus = true;
}

Widget_Vertical_Slider::~Widget_Vertical_Slider() = default;

void Widget_Vertical_Slider::set_value_from_pointer(float pointer_y)
{
	const int old = value;
	value = widgets::vertical_slider_value(pointer_y, y, get_height(), stops);
	if (value != old) {
		widgets::play_widget_sound();
	}
}

void Widget_Vertical_Slider::handle_event(Lattice_Event *e)
{
	const bool focussed = is_focussed();
	if (focussed) {
		step_by_focus(e, FOCUS_DOWN, FOCUS_UP, value, stops);
	}
	drag_by_pointer(this, focussed, e, true, dragging, [this](float p) { set_value_from_pointer(p); });
}

void Widget_Vertical_Slider::draw()
{
	const Slider_Colours c = slider_colours(is_focussed(), *highlight);
	const float fx = float(x), fy = float(y);
	const int h = get_height();
	zin::gfx::draw_line(c.line, {fx - 0.5f, fy}, {fx - 0.5f, fy + h}, 1.0f);
	zin::gfx::draw_line(c.line, {fx + 4.5f, fy}, {fx + 4.5f, fy + h}, 1.0f);
	zin::gfx::draw_filled_rectangle(c.line, {fx, fy - 1.0f}, {4.0f, float(h + 2)});
	const int fill = widgets::slider_fill(h, value, stops);
	if (fill != 0) {
		zin::gfx::draw_filled_rectangle(c.fill1, {fx, fy + h - fill}, {2.0f, float(fill)});
		zin::gfx::draw_filled_rectangle(c.fill2, {fx + 2.0f, fy + h - fill}, {2.0f, float(fill)});
	}
	// The level mark across the bar, reaching past its sides, so the level shows at either end
	// too (a full bar and an empty one look alike without it).
	const float level = fy + float(std::min(h - fill, h - 1)); // an empty bar's mark on its last row
	zin::gfx::draw_filled_rectangle(c.line, {fx - 3.0f, level - 1.0f}, {10.0f, 3.0f});
	zin::gfx::draw_filled_rectangle(c.fill1, {fx - 2.0f, level}, {8.0f, 1.0f});
}
