// Glimmerfall's members of the widget set (see widgets/widget.h): a transparent background for
// every widget, no default window panel, buttons on the shooter's bindings and button sound, and
// its text button and check box drawn in yellow on a pulsing cyan bar, a layout unit high.
#include "widgets/shooter/checkbox.h"

#include "core/clock.h"
#include "plinth/plinth.h"
#include "gfx/nine_patch.h"
#include "gfx/primitives.h"
#include "lattice/lattice.h"
#include "widgets/button.h"
#include "widgets/colours.h"
#include "widgets/text_button.h"
#include "widgets/widget_config.h"
#include "widgets/window.h"

#include "content/font.h"

namespace {

// Gives the shared widgets their shooter look and input. Heights come from unit(), a tenth of the
// screen height, and widths from the measured caption unless a fixed width is given. The text
// button and the check box store that size in set_size, which their constructors and set_text
// call, while draw centres the content in the stored size over a bar from bar_colour. Buttons
// leave press tracking to track_press; the check box handles its events itself and needs focus for
// all of them.
constexpr SDL_Color transparent{0, 0, 0, 0};
constexpr SDL_Color yellow{255, 216, 0, 255};

// The fraction is dropped: a screen 480 high gives 48, one 275 high gives 27. The screen size is
// read at each call, but a widget's stored height stays as it was until its set_size runs again.
int unit()
{
	return static_cast<int>(zin::plinth::screen_size.h / 10.0f);
}

// Without a configured font no text is drawn, while the bars and boxes still are.
void draw_text(SDL_Color colour, const std::string &text, float x, float y)
{
	if (zin::gfx::Font *font = widgets::font()) {
		font->draw(colour, text, {x, y}, true, false, true, false);
	}
}

} // namespace

namespace widgets {

SDL_Color bar_colour(bool focussed, uint32_t ticks)
{
	if (!focussed) {
		return transparent;
	}
	// t runs from 0 to just under 1 within each second, and p climbs to 1 at its middle and falls
	// back. At 250 ticks t is 0.25 and p 0.5, giving {0, 108, 127, 127}; at 500 ticks p is 1,
	// giving {0, 216, 255, 255}. The colour channels shrink together with alpha, so the bar fades
	// out completely at the start of each second.
	const float t = (ticks % 1000) / 1000.0f;
	const float p = t <= 0.5f ? 2 * t : 1 - 2 * (t - 0.5f);
	return SDL_Color{0, static_cast<uint8_t>(216 * p), static_cast<uint8_t>(255 * p), static_cast<uint8_t>(255 * p)};
}

} // namespace widgets

// As in the other constructors here, the colour is set after the engine's part is built, so it
// replaces whatever background that part began with.
Widget::Widget(int w, int h) : zin::gui::Widget(w, h)
{
	background_colour = transparent;
}

Widget::Widget(float percent_w, float percent_h) : zin::gui::Widget(percent_w, percent_h)
{
	background_colour = transparent;
}

Widget::Widget(int w, float percent_h) : zin::gui::Widget(w, percent_h)
{
	background_colour = transparent;
}

Widget::Widget(float percent_w, int h) : zin::gui::Widget(percent_w, h)
{
	background_colour = transparent;
}

Widget::Widget(Fit fit, int size) : zin::gui::Widget(fit, size)
{
	background_colour = transparent;
}

Widget::Widget(Fit fit, float percent) : zin::gui::Widget(fit, percent)
{
	background_colour = transparent;
}

Widget::Widget()
{
	background_colour = transparent;
}

void Widget::start()
{
	background_colour = transparent;
}

Widget_Window::Widget_Window(int w, int h) : Widget(w, h) {}
Widget_Window::Widget_Window(float percent_w, float percent_h) : Widget(percent_w, percent_h) {}
Widget_Window::Widget_Window(int w, float percent_h) : Widget(w, percent_h) {}
Widget_Window::Widget_Window(float percent_w, int h) : Widget(percent_w, h) {}
Widget_Window::Widget_Window(Fit fit, int size) : Widget(fit, size) {}
Widget_Window::Widget_Window(Fit fit, float percent) : Widget(fit, percent) {}

void Widget_Window::draw()
{
	// The shooter has no default panel: only a window given its own image draws.
	if (image) {
		zin::gfx::draw_9patch_tinted(make_translucent(zin::plinth::white, alpha), image, {float(x), float(y)},
			{get_width(), get_height()});
	}
}

// A button must accept focus from the start, or focus moves could not reach it; each size form
// sets this for itself.
Widget_Button::Widget_Button(int w, int h) : Widget(w, h)
{
	accepts_focus = true;
}

Widget_Button::Widget_Button(float percent_w, float percent_h) : Widget(percent_w, percent_h)
{
	accepts_focus = true;
}

Widget_Button::Widget_Button(int w, float percent_h) : Widget(w, percent_h)
{
	accepts_focus = true;
}

Widget_Button::Widget_Button(float percent_w, int h) : Widget(percent_w, h)
{
	accepts_focus = true;
}

// The bindings are read at each event, so a rebound key or button counts from the next event on.
// The shared track_press does the rest with the keys and sound passed here.
void Widget_Button::handle_event(Lattice_Event *event)
{
	const widgets::Config &config = widgets::config();
	track_press(event, config.key_action, config.joy_action, config.button_sound);
}

Widget_Text_Button::Widget_Text_Button(const std::string &text) : Widget_Text_Button(text, 0) {}

// The base starts as 0 x 0 because the caption has to be stored before set_size can measure it.
Widget_Text_Button::Widget_Text_Button(const std::string &text, int fixed_width) :
	Widget_Button(0, 0), text(text), fixed_width(fixed_width)
{
	set_size();
}

Widget_Text_Button::~Widget_Text_Button() = default;

void Widget_Text_Button::set_size()
{
	// A fixed width above 0 wins, even over a wider caption. Otherwise the 20 extra pixels become
	// 10 on each side once draw centres the text: a caption 60 wide makes a button 80 wide.
	set_width(fixed_width > 0 ? fixed_width : widgets::text_width(text) + 20);
	set_height(unit());
}

void Widget_Text_Button::set_text(const std::string &caption)
{
	text = caption;
	// The width may depend on the caption, so it is worked out again; with a fixed width it stays
	// the same.
	set_size();
}

void Widget_Text_Button::draw()
{
	const zin::util::Point<int> p = get_position();
	const int w = get_width();
	const int h = get_height();
	// Bar and caption both move one pixel right and down while the button is held with the pointer
	// over it.
	const int o = held && hover ? 1 : 0;
	zin::gfx::draw_filled_rectangle(widgets::bar_colour(is_focussed(), zin::util::get_ticks()),
		{float(p.x + o), float(p.y + o)}, {float(w), float(h)});
	const int tw = widgets::text_width(text);
	const int fh = widgets::font_height();
	// A caption wider than a fixed width gives a negative offset and sticks out at both sides
	// about equally.
	draw_text(yellow, text, float(p.x + o + (w / 2 - tw / 2)), float(p.y + o + (h / 2 - fh / 2)));
}

Widget_Checkbox::Widget_Checkbox(bool checked, const std::string &text, int fixed_width) :
	Widget(0, 0), text(text), fixed_width(fixed_width), checked(checked)
{
	accepts_focus = true;
	set_size();
}

Widget_Checkbox::~Widget_Checkbox() = default;

void Widget_Checkbox::set_size()
{
	const int u = unit();
	// With a unit of 48 and a caption 60 wide this is 48 + 10 + 60 = 118. draw uses the same cell
	// and gap, so the two must change together.
	set_width(fixed_width > 0 ? fixed_width : u + 10 + widgets::text_width(text));
	set_height(u);
}

void Widget_Checkbox::set_text(const std::string &caption)
{
	text = caption;
	set_size();
}

void Widget_Checkbox::set_enabled(bool on)
{
	enabled = on;
	set_accepts_focus(on);
}

void Widget_Checkbox::draw()
{
	const int u = unit();
	const int w = get_width();
	const int h = get_height();
	zin::gfx::draw_filled_rectangle(widgets::bar_colour(is_focussed(), zin::util::get_ticks()),
		{float(x), float(y)}, {float(w), float(h)});
	const int tw = widgets::text_width(text);
	const int fh = widgets::font_height();
	// Centres box cell, gap and caption as one group. In a fixed width of 200 with a unit of 48
	// and a caption 60 wide, left is x + 100 - 30 - 29 = x + 41; the caption then runs from x + 99
	// to x + 159, leaving 41 pixels at the right too.
	const int left = x + w / 2 - tw / 2 - (u + 10) / 2;
	draw_text(yellow, text, float(left + u + 10), float(y + h / 2 - fh / 2));
	// The box takes the middle half of its cell: with a unit of 48 it is 24 pixels wide and starts
	// 12 pixels in.
	const float box_x = float(left + u / 4);
	const float box_y = float(y + u / 4);
	zin::gfx::draw_filled_rectangle(yellow, {box_x, box_y}, {float(u / 2), float(u / 2)});
	if (checked) {
		// The dot is a third of the box: with a unit of 48, 8 pixels wide with 8 pixels of yellow
		// around it.
		zin::gfx::draw_filled_rectangle(zin::plinth::black, {box_x + u / 6, box_y + u / 6},
			{float(u / 6), float(u / 6)});
	}
}

void Widget_Checkbox::handle_event(Lattice_Event *event)
{
	// This holds for the pointer too: a press inside the box toggles it only if the box already
	// has focus when the event arrives.
	if (!is_focussed()) {
		return;
	}
	const widgets::Config &config = widgets::config();
	// The event type is tested first, so the keyboard, joystick and mouse fields are read just for
	// their own kind of event.
	const bool action = (event->type == EVENT_KEY_DOWN && event->keyboard.code == config.key_action) ||
		(event->type == EVENT_JOY_DOWN && event->joystick.button == config.joy_action);
	// The right and bottom edges are outside: with x 10 and w 100, columns 10 to 109 count.
	const bool click = event->type == EVENT_MOUSE_DOWN && event->mouse.x >= x && event->mouse.x < x + w &&
		event->mouse.y >= y && event->mouse.y < y + h;
	if (action || click) {
		widgets::play_button_sound();
		checked = !checked;
	}
}
