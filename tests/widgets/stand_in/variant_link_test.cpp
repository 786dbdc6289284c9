// The split between the shared widget set and a game's own members: this program links every
// object of the shared library together with a stand-in for the members Glimmerfall replaces
// (constructors and `start` of `Widget`, constructors and `draw` of `Widget_Window`,
// constructors and `handle_event` of `Widget_Button`, the text button's own members and a whole
// check box class of its own), and checks that the shared members work on top of them.
#include "widgets/button.h"
#include "widgets/list.h"
#include "widgets/text_button.h"
#include "widgets/widget_config.h"
#include "widgets/window.h"

#include "audio/sound.h"
#include "gfx/image.h"
#include "gui/gui.h"
#include "gui/screen_stack.h"
#include "plinth/plinth.h"
#include "lattice/lattice.h"

#include <gtest/gtest.h>

namespace {

// What the stand-in members leave behind, for the checks.
const SDL_Color stand_in_background = {1, 2, 3, 4};
int window_draws = 0;
int stand_in_button_presses = 0;

// A silent sound that counts how often it is played. Both `play` overloads count, so the result
// does not depend on which one the caller uses.
class Stand_In_Sound : public zin::audio::Sound {
public:
	void play(float, bool) override { stand_in_button_presses++; }
	void play(bool) override { stand_in_button_presses++; }
	bool is_done() override { return true; }
	void stop() override {}
} stand_in_sound;

} // namespace

// The stand-in variant.

Widget::Widget(int w, int h) : zin::gui::Widget(w, h)
{
	// Each constructor sets the same colour, so whichever one a derived class calls, the trace is
	// there.
	background_colour = stand_in_background;
}
Widget::Widget(float w, float h) : zin::gui::Widget(w, h)
{
	background_colour = stand_in_background;
}
Widget::Widget(int w, float h) : zin::gui::Widget(w, h)
{
	background_colour = stand_in_background;
}
Widget::Widget(float w, int h) : zin::gui::Widget(w, h)
{
	background_colour = stand_in_background;
}
Widget::Widget(Fit fit, int size) : zin::gui::Widget(fit, size)
{
	background_colour = stand_in_background;
}
Widget::Widget(Fit fit, float percent) : zin::gui::Widget(fit, percent)
{
	background_colour = stand_in_background;
}
Widget::Widget()
{
	background_colour = stand_in_background;
}
void Widget::start()
{
	// Puts the colour back, so a derived class that calls this from its own `start` loses a colour
	// set earlier.
	background_colour = stand_in_background;
}

Widget_Window::Widget_Window(int w, int h) : Widget(w, h) {}
Widget_Window::Widget_Window(float w, float h) : Widget(w, h) {}
Widget_Window::Widget_Window(int w, float h) : Widget(w, h) {}
Widget_Window::Widget_Window(float w, int h) : Widget(w, h) {}
Widget_Window::Widget_Window(Fit fit, int size) : Widget(fit, size) {}
Widget_Window::Widget_Window(Fit fit, float percent) : Widget(fit, percent) {}
void Widget_Window::draw()
{
	// Counts only when an image is set, which makes the effect of `set_image` and `start` on the
	// shared pointer observable without any graphics.
	if (image != nullptr) {
		window_draws++;
	}
}

Widget_Button::Widget_Button(int w, int h) : Widget(w, h)
{
	// Set in each constructor, because the press handling needs a button that can take the focus.
	accepts_focus = true;
}
Widget_Button::Widget_Button(float w, float h) : Widget(w, h)
{
	accepts_focus = true;
}
Widget_Button::Widget_Button(int w, float h) : Widget(w, h)
{
	accepts_focus = true;
}
Widget_Button::Widget_Button(float w, int h) : Widget(w, h)
{
	accepts_focus = true;
}
void Widget_Button::handle_event(Lattice_Event *event)
{
	// Space and joystick button 1 are the bindings here. Return is left out on purpose of the
	// test, which expects it to do nothing.
	track_press(event, SDLK_SPACE, 1, &stand_in_sound);
}

// A width of 0 means that the button fits its caption.
Widget_Text_Button::Widget_Text_Button(const std::string &caption) : Widget_Text_Button(caption, 0) {}
Widget_Text_Button::Widget_Text_Button(const std::string &caption, int width) : Widget_Button(0, 0), text(caption)
{
	// The base starts at 0 x 0; `fixed_width` has to be stored before `set_size` reads it.
	fixed_width = width;
	set_size();
}
Widget_Text_Button::~Widget_Text_Button() = default;
void Widget_Text_Button::draw() {}
void Widget_Text_Button::set_size()
{
	// Counts one unit per byte of the caption, so no font is needed: "Go" without a fixed width
	// gives 2 + 20 = 22.
	set_width(fixed_width > 0 ? fixed_width : int(text.size()) + 20);
	set_height(10);
}
void Widget_Text_Button::set_text(const std::string &caption)
{
	// The text must change before `set_size`, which measures it; a fixed width stays as it was.
	text = caption;
	set_size();
}

// A check box class of the stand-in's own, as a game that replaces the whole class declares it.
class Widget_Checkbox : public Widget {
public:
	explicit Widget_Checkbox(bool state) : Widget(10, 10), checked(state) { accepts_focus = true; }
	void handle_event(Lattice_Event *event) override
	{
		// Any key toggles the box on its press, whatever the code, but only while it has the
		// focus.
		if (event->type == EVENT_KEY_DOWN && is_focussed()) {
			checked = !checked;
		}
	}
	bool checked;
};

namespace {

Lattice_Event key(Lattice_Event_Type type, int code)
{
	Lattice_Event e;
	e.type = type;
	e.keyboard.code = code;
	return e;
}

class Stand_In_Variant : public testing::Test {
protected:
	// Removes the screens after each test, so `guis.back()` in the next one is the screen it has
	// shown itself.
	void TearDown() override { zin::gui::delete_screens(); }

	Lattice *show(Lattice_Widget *root)
	{
		auto *screen = new zin::gui::GUI;
		screen->gui = new Lattice(root, 240, 135);
		zin::plinth::guis.push_back(screen);
		return screen->gui;
	}
	// The event is a local copy, so its address is valid only during this call.
	void send(Lattice_Event e) { zin::plinth::guis.back()->handle_event(&e); }
};

TEST_F(Stand_In_Variant, SharedClassesAreBuiltOnTheVariantsConstructors)
{
	Widget_List list(50, 50);
	EXPECT_EQ(list.get_background_colour().b, stand_in_background.b);
	list.set_background_colour({0, 0, 0, 0});
	list.start();
	EXPECT_EQ(list.get_background_colour().a, 0);
	EXPECT_TRUE(list.get_accepts_focus());
}

TEST_F(Stand_In_Variant, TheSharedPressReportingRunsOnTheVariantsBindingsAndSound)
{
	auto *root = new Lattice_Widget(240, 135);
	auto *button = new Widget_Text_Button("Go", 60);
	auto *box = new Widget_Checkbox(false);
	button->set_parent(root);
	box->set_parent(root);
	EXPECT_EQ(button->get_width(), 60);
	show(root);

	// The button is added first and has the focus, yet Return is not its binding, so no press is
	// reported.
	send(key(EVENT_KEY_DOWN, SDLK_RETURN));
	send(key(EVENT_KEY_UP, SDLK_RETURN));
	EXPECT_FALSE(button->pressed());
	send(key(EVENT_KEY_DOWN, SDLK_SPACE));
	send(key(EVENT_KEY_UP, SDLK_SPACE));
	EXPECT_EQ(stand_in_button_presses, 1);
	EXPECT_TRUE(button->pressed());
	EXPECT_FALSE(button->pressed());
	// The box toggles on any key it receives, so this proves that none of the four events reached
	// it.
	EXPECT_FALSE(box->checked);

	// Disabling the focused button hands the focus to the box, which the next key press then
	// toggles.
	button->set_enabled(false);
	EXPECT_FALSE(button->is_enabled());
	EXPECT_FALSE(button->get_accepts_focus());
	send(key(EVENT_KEY_DOWN, SDLK_a));
	EXPECT_TRUE(box->checked);
}

TEST_F(Stand_In_Variant, TheSharedWindowMembersFeedTheVariantsDraw)
{
	zin::gfx::Image panel;
	auto *root = new Widget_Window(100, 100);
	Lattice *lattice = show(root);
	// No image is set yet, so `draw` runs without counting.
	lattice->draw();
	EXPECT_EQ(window_draws, 0);
	root->set_image(&panel);
	root->set_alpha(0.5f);
	lattice->draw();
	EXPECT_EQ(window_draws, 1);
	// `start` drops the image, so the draw after it leaves the count at 1.
	root->start();
	lattice->draw();
	EXPECT_EQ(window_draws, 1);
}

} // namespace
