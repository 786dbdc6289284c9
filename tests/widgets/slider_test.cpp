// Sliders: the value under the pointer, focus moves and their sounds, dragging, and the action
// press forwarded to a button.
#include "widget_fixtures.h"

#include "widgets/button.h"
#include "widgets/slider.h"

namespace {

using namespace widget_test;

// Checks the arithmetic between pointer position, slider value and filled length, then the slider
// widgets that react to focus moves, dragging and the action input. The first test calls free
// functions and needs no screen; the others use a fixture with a horizontal slider, a vertical one
// and a button in a row. Expected sound counts follow the changes of value, so a move that changes
// nothing must be silent.
TEST(Slider_Value, FromThePointerPosition)
{
	struct Case {
		const char *name;
		int value;
		int expected;
	};
	// A bar of 40 pixels from x (or y) 10.
	const Case cases[] = {
		{"first column of 5 stops", widgets::slider_value(10, 10, 40, 5), 0},
		{"last column of 5 stops", widgets::slider_value(49, 10, 40, 5), 4},
		{"far right is the last stop (0.999 of the bar)", widgets::slider_value(1000, 10, 40, 5), 4},
		{"far left is the first stop", widgets::slider_value(-1000, 10, 40, 5), 0},
		{"the middle of 5 stops", widgets::slider_value(30, 10, 40, 5), 2},
		{"1 stop is always 0", widgets::slider_value(49, 10, 40, 1), 0},
		{"vertical top row of 11 stops", widgets::vertical_slider_value(10, 10, 40, 11), 10},
		{"vertical anywhere on the top row", widgets::vertical_slider_value(10.9f, 10, 40, 11), 10},
		{"vertical one pixel lower", widgets::vertical_slider_value(11, 10, 40, 11), 9},
		{"vertical bottom row", widgets::vertical_slider_value(49, 10, 40, 11), 0},
		{"vertical far below", widgets::vertical_slider_value(1000, 10, 40, 11), 0},
		{"vertical far above", widgets::vertical_slider_value(-1000, 10, 40, 11), 10},
		{"vertical 1 stop", widgets::vertical_slider_value(10, 10, 40, 1), 0},
		{"fill of value 2 of 5 on 40 pixels", widgets::slider_fill(40, 2, 5), 20},
		{"full fill", widgets::slider_fill(40, 4, 5), 40},
		{"no fill below 2 stops", widgets::slider_fill(40, 0, 1), 0},
		{"no fill with no stops", widgets::slider_fill(40, 0, 0), 0},
	};
	// The functions already ran while the table was built, so the loop only compares and the name
	// tells which case failed.
	for (const Case &c : cases) {
		EXPECT_EQ(c.value, c.expected) << c.name;
	}
}

// Holds a 5-stop slider at value 0, an 11-stop vertical one at 5 and a button. The tests use fixed
// screen coordinates, so they depend on the layout made here.
class Sliders : public Widget_Test {
protected:
	void SetUp() override
	{
		Widget_Test::SetUp();
		auto *root = new Lattice_Widget(240, 135);
		slider = new Widget_Slider(40, 5, 0);
		vertical = new Widget_Vertical_Slider(40, 11, 5);
		ok = new Widget_Button(20, 10);
		// The order matters: the first widget gets the focus and sits at x 0, and its width of 40
		// puts the vertical slider at x 40.
		for (Lattice_Widget *w : std::initializer_list<Lattice_Widget *>{slider, vertical, ok}) {
			w->set_parent(root);
		}
		// Each slider is its own neighbour along its axis, so a focus move that way steps the
		// value without moving the focus elsewhere.
		slider->set_left_widget(slider);
		slider->set_right_widget(slider);
		vertical->set_up_widget(vertical);
		vertical->set_down_widget(vertical);
		lattice = show(root);
		ASSERT_EQ(lattice->get_focus(), slider);
		ASSERT_EQ(vertical->get_x(), 40);
	}

	Lattice *lattice = nullptr;
	Widget_Slider *slider = nullptr;
	Widget_Vertical_Slider *vertical = nullptr;
	Widget_Button *ok = nullptr;
};

TEST_F(Sliders, FocusMovesStepTheValueWithASoundUntilTheEnds)
{
	send(focus(FOCUS_LEFT));
	EXPECT_EQ(slider->get_value(), 0);
	EXPECT_EQ(widget_sound.take(), 0);
	// Six moves from 0 over 5 stops: four change the value and sound, the last two meet the end in
	// silence.
	for (int i = 0; i < 6; i++) {
		send(focus(FOCUS_RIGHT));
	}
	EXPECT_EQ(slider->get_value(), 4);
	EXPECT_EQ(widget_sound.take(), 4);

	// From 5 the value goes to 6, back to 5 and to 4, which makes three sounds.
	lattice->set_focus(vertical);
	send(focus(FOCUS_UP));
	EXPECT_EQ(vertical->get_value(), 6);
	send(focus(FOCUS_DOWN));
	send(focus(FOCUS_DOWN));
	EXPECT_EQ(vertical->get_value(), 4);
	EXPECT_EQ(widget_sound.take(), 3);
	// An unfocused slider ignores focus moves.
	EXPECT_EQ(slider->get_value(), 4);
}

TEST_F(Sliders, DraggingSetsTheValueUntilTheButtonGoesUpAnywhere)
{
	// 39 / 40 of the bar times 5 stops is 4.875, rounded down to 4.
	send(mouse(EVENT_MOUSE_DOWN, 39, 2));
	EXPECT_EQ(slider->get_value(), 4);
	EXPECT_EQ(widget_sound.take(), 1);
	// The pointer is far outside the slider, yet the drag goes on and the value is held at the
	// first stop.
	send(mouse(EVENT_MOUSE_AXIS, -500, 100));
	EXPECT_EQ(slider->get_value(), 0);
	send(mouse(EVENT_MOUSE_UP, 300, 100));
	// The same point that gave 4 before has no effect now, as the release ended the drag.
	send(mouse(EVENT_MOUSE_AXIS, 39, 2));
	EXPECT_EQ(slider->get_value(), 0);

	// The vertical one: a click focuses it and takes the row under the pointer.
	send(mouse(EVENT_MOUSE_DOWN, 42, 0));
	EXPECT_EQ(lattice->get_focus(), vertical);
	EXPECT_EQ(vertical->get_value(), 10);
	// Row 39 is the last of the 40 and gives 0; values grow upwards.
	send(mouse(EVENT_MOUSE_AXIS, 42, 39));
	EXPECT_EQ(vertical->get_value(), 0);
	send(mouse(EVENT_MOUSE_UP, 42, 39));
}

TEST_F(Sliders, ASliderOfOneStopStaysAtZero)
{
	auto *root = new Lattice_Widget(240, 135);
	auto *one = new Widget_Slider(40, 1, 0);
	one->set_parent(root);
	show(root);
	// The only value is 0, so neither the step nor the press changes anything and no sound is due.
	send(focus(FOCUS_RIGHT));
	send(mouse(EVENT_MOUSE_DOWN, 39, 1));
	EXPECT_EQ(one->get_value(), 0);
	EXPECT_EQ(widget_sound.take(), 0);
}

TEST_F(Sliders, TheActionPressOnTheFocusedSliderPressesItsButton)
{
	// No action button is set yet, so the press goes nowhere.
	send(key(EVENT_KEY_DOWN, SDLK_RETURN));
	EXPECT_FALSE(ok->pressed());
	slider->set_action_button(ok);
	// The last argument marks an auto-repeat, which is not forwarded.
	send(key(EVENT_KEY_DOWN, SDLK_RETURN, true));
	EXPECT_FALSE(ok->pressed());
	// The press alone is enough; no release is sent before the button reports it.
	send(joy(EVENT_JOY_DOWN, 0));
	EXPECT_EQ(button_sound.take(), 1);
	EXPECT_TRUE(ok->pressed());
	EXPECT_FALSE(ok->pressed());
	// The vertical slider was given no action button, so the focus decides whether a press is
	// forwarded.
	lattice->set_focus(vertical);
	send(key(EVENT_KEY_DOWN, SDLK_RETURN));
	EXPECT_FALSE(ok->pressed());
}

} // namespace
