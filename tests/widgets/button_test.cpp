// The press state machine of every button, as tables of event sequences: a press completes once,
// on the release of the input that began it on the same button, and `pressed()` re-arms it.
#include "widget_fixtures.h"

#include "widgets/button.h"
#include "widgets/text_button.h"

#include <functional>
#include <variant>

namespace {

using namespace widget_test;

// One step of a sequence: an event for the screen, or a poll of button A's `pressed()`.
struct Poll {};
using Step = std::variant<Lattice_Event, Poll>;

// One row of the table: the steps to run and what must be seen afterwards.
struct Sequence {
	const char *name;
	std::vector<Step> steps;
	std::vector<bool> reports; // what each poll answered
	int sounds;                // button sounds over the whole sequence
	bool held, hover;          // button A's state at the end
};

// Two buttons of 20 x 10 side by side under one root. Button A has the focus and is the one that
// `run` polls; button B is the neighbour that must not be confused with it.
class Button_Press : public Widget_Test {
protected:
	void SetUp() override
	{
		Widget_Test::SetUp();
		auto *root = new Lattice_Widget(240, 135);
		a = new Widget_Button(20, 10);
		b = new Widget_Button(20, 10);
		a->set_parent(root);
		b->set_parent(root);
		lattice = show(root);
		// The event constants rely on this layout: keys reach A through the focus, (5, 5) lies on
		// A and (25, 5) on B. If it changed, the tables would test something else, so the set-up
		// stops here.
		ASSERT_EQ(lattice->get_focus(), a);
		ASSERT_EQ(a->get_x(), 0);
		ASSERT_EQ(b->get_x(), 20);
	}

	// Plays the steps in order and returns one answer per poll, so a sequence without a poll gives
	// an empty vector.
	std::vector<bool> run(const std::vector<Step> &steps)
	{
		std::vector<bool> reports;
		for (const Step &step : steps) {
			if (std::holds_alternative<Poll>(step)) {
				// A poll changes the button as well as reading it: a completed press is answered
				// with true once, and the next poll says false.
				reports.push_back(a->pressed());
			}
			else {
				send(std::get<Lattice_Event>(step));
			}
		}
		return reports;
	}

	Lattice *lattice = nullptr;
	Widget_Button *a = nullptr, *b = nullptr;
};

const Lattice_Event action_down = key(EVENT_KEY_DOWN, SDLK_RETURN);
const Lattice_Event action_up = key(EVENT_KEY_UP, SDLK_RETURN);
const Lattice_Event on_a_down = mouse(EVENT_MOUSE_DOWN, 5, 5);
const Lattice_Event on_a_up = mouse(EVENT_MOUSE_UP, 5, 5);
const Poll poll;

TEST_F(Button_Press, EventSequences)
{
	// Sounds are counted apart from reports. Two presses before a poll give one report and one
	// sound, so the second does not count at all; with a poll between them there are two of each.
	const Sequence sequences[] = {
		{"action key down and up: one press", {action_down, action_up, poll, poll}, {true, false}, 1, false, false},
		{"a second press before the poll reports nothing more",
			{action_down, action_up, action_down, action_up, poll, poll}, {true, false}, 1, false, false},
		{"after the poll a second press completes",
			{action_down, action_up, poll, action_down, action_up, poll}, {true, true}, 2, false, false},
		{"key up without key down", {action_up, poll}, {false}, 0, false, false},
		{"another key down while held cancels the press",
			{action_down, key(EVENT_KEY_DOWN, SDLK_a), action_up, poll}, {false}, 0, false, false},
		{"a repeated action key down changes nothing",
			{key(EVENT_KEY_DOWN, SDLK_RETURN, true), action_up, poll}, {false}, 0, false, false},
		{"action controller button", {joy(EVENT_JOY_DOWN, 0), joy(EVENT_JOY_UP, 0), poll}, {true}, 1, false, false},
		{"another controller button cancels",
			{joy(EVENT_JOY_DOWN, 0), joy(EVENT_JOY_DOWN, 3), joy(EVENT_JOY_UP, 0), poll}, {false}, 0, false, false},
		{"left button down and up on the button: hover stays until the poll",
			{on_a_down, on_a_up}, {}, 1, true, true},
		{"left button press reported once", {on_a_down, on_a_up, poll, poll}, {true, false}, 1, false, true},
		{"down on it, off it, up off it: nothing",
			{on_a_down, mouse(EVENT_MOUSE_AXIS, 100, 100), mouse(EVENT_MOUSE_UP, 100, 100), poll}, {false}, 0, false,
			false},
		{"down on it, off and back on, up on it: a press",
			{on_a_down, mouse(EVENT_MOUSE_AXIS, 100, 100), mouse(EVENT_MOUSE_AXIS, 6, 6), on_a_up, poll}, {true}, 1,
			false, true},
		{"moving off while held clears hover but keeps the press",
			{on_a_down, mouse(EVENT_MOUSE_AXIS, 100, 100)}, {}, 0, true, false},
		{"down on A, up on B: nothing", {on_a_down, mouse(EVENT_MOUSE_UP, 25, 5), poll}, {false}, 0, false, false},
		{"right button sets hover, never presses",
			{mouse(EVENT_MOUSE_DOWN, 5, 5, 3), mouse(EVENT_MOUSE_UP, 5, 5, 3), poll}, {false}, 0, false, true},
		{"auto-repeated mouse down and up change nothing",
			{mouse(EVENT_MOUSE_DOWN, 5, 5, 1, true), mouse(EVENT_MOUSE_UP, 5, 5, 1, true), poll}, {false}, 0, false,
			false},
	};
	for (const Sequence &s : sequences) {
		SCOPED_TRACE(s.name);
		// All rows share one button and some leave it held or hovered, so each begins with
		// `start()`. The `take()` whose result is dropped clears the sounds counted before the
		// row.
		a->start();
		button_sound.take();
		EXPECT_EQ(run(s.steps), s.reports);
		EXPECT_EQ(button_sound.take(), s.sounds);
		// Read after the steps, since a poll changes it: a mouse press that was completed but not
		// polled still counts as held.
		EXPECT_EQ(a->is_held(), s.held);
		EXPECT_EQ(a->is_hover(), s.hover);
	}
}

TEST_F(Button_Press, MouseOnlyButtonsIgnoreTheActionKeyAndButton)
{
	a->set_mouse_only(true);
	// One poll after both pairs is enough, because a press from either the key or the controller
	// button would still be waiting for it.
	EXPECT_EQ(run({action_down, action_up, joy(EVENT_JOY_DOWN, 0), joy(EVENT_JOY_UP, 0), poll}), std::vector<bool>{false});
	EXPECT_EQ(run({on_a_down, on_a_up, poll}), std::vector<bool>{true});
}

TEST_F(Button_Press, TheFocusedButtonTakesTheKeysAndTheBindingsComeFromTheGame)
{
	lattice->set_focus(b);
	// `run` polls A, which sees nothing. The press went to B and waits there until B itself is
	// polled.
	EXPECT_EQ(run({action_down, action_up, poll}), std::vector<bool>{false});
	EXPECT_TRUE(b->pressed());

	// Starts from the current settings so that only the action key differs. Return must then do
	// nothing and z must press, without the button being made anew.
	widgets::Config config = widgets::config();
	config.key_action = SDLK_z;
	widgets::set_config(config);
	lattice->set_focus(a);
	EXPECT_EQ(run({action_down, action_up, poll}), std::vector<bool>{false});
	EXPECT_EQ(run({key(EVENT_KEY_DOWN, SDLK_z), key(EVENT_KEY_UP, SDLK_z), poll}), std::vector<bool>{true});
}

TEST_F(Button_Press, SetPressedReportsOnceAndSoundCanBeSwitchedOff)
{
	// Stands for a completed press without any event, and is used up by the first poll like a real
	// one.
	a->set_pressed(true);
	EXPECT_EQ(run({poll, poll}), (std::vector<bool>{true, false}));
	a->set_sound_enabled(false);
	EXPECT_EQ(run({action_down, action_up, poll}), std::vector<bool>{true});
	// Nothing in this test took the count earlier, so zero covers `set_pressed(true)` as well as
	// the key press with the sound off.
	EXPECT_EQ(button_sound.take(), 0);
}

TEST_F(Button_Press, ARelativePositionIsWhereTheButtonIsHit)
{
	b->set_relative_position(100, 50);
	// The layout is run again after the move and before the clicks. B then covers x 100 to 119 and
	// y 50 to 59, so (105, 55) hits it and its old place at (25, 5) does not.
	lattice->layout();
	send(mouse(EVENT_MOUSE_DOWN, 105, 55));
	send(mouse(EVENT_MOUSE_UP, 105, 55));
	EXPECT_TRUE(b->pressed());
	send(mouse(EVENT_MOUSE_DOWN, 25, 5));
	send(mouse(EVENT_MOUSE_UP, 25, 5));
	EXPECT_FALSE(b->pressed());
}

class Text_Button : public Widget_Test {};

TEST_F(Text_Button, IsSizedToItsCaptionAndADisabledOneTakesNoFocusAndNoPress)
{
	auto *root = new Lattice_Widget(240, 135);
	auto *first = new Widget_Text_Button("Load");
	auto *second = new Widget_Text_Button("Quit");
	first->set_parent(root);
	second->set_parent(root);
	// Each letter takes 6 pixels and the gap after the last is dropped: 4 * 6 - 1 = 23 for "Load",
	// and 47 once the text is "New game".
	EXPECT_EQ(first->get_width(), 4 * 6 - 1);
	EXPECT_EQ(first->get_height(), 8);
	first->set_text("New game");
	EXPECT_EQ(first->get_width(), 8 * 6 - 1);

	// Disabled before the screen is shown, so the first focus has to pass over it to `second`.
	first->set_enabled(false);
	Lattice *lattice = show(root);
	EXPECT_EQ(lattice->get_focus(), second);
	send(mouse(EVENT_MOUSE_DOWN, 2, 2));
	send(mouse(EVENT_MOUSE_UP, 2, 2));
	EXPECT_FALSE(first->pressed());
	EXPECT_EQ(lattice->get_focus(), second);
	// Moving the focus by direction must not reach the disabled button either.
	send(focus(FOCUS_LEFT));
	EXPECT_EQ(lattice->get_focus(), second);

	// The same click at the same place now presses the button and takes the focus, with no new
	// layout or screen.
	first->set_enabled(true);
	EXPECT_TRUE(first->is_enabled());
	send(mouse(EVENT_MOUSE_DOWN, 2, 2));
	send(mouse(EVENT_MOUSE_UP, 2, 2));
	EXPECT_TRUE(first->pressed());
	EXPECT_EQ(lattice->get_focus(), first);
}

} // namespace
