// Glimmerfall's text button and check box: their sizes from the caption, the fixed width and the
// screen height, the check box's toggling (on a press while focused, auto-repeats included, and
// on a pointer press that also gives it the focus), the text button's press on the shooter's
// action input, and the pulsing bar behind the focused control.
#include "widgets/widget_fixtures.h"

#include "widgets/shooter/checkbox.h"
#include "widgets/text_button.h"
#include "widgets/widget_config.h"

namespace {

using namespace widget_test;

class Shooter_Widgets : public Widget_Test {
protected:
	void SetUp() override
	{
		Widget_Test::SetUp();
		saved_screen = zin::plinth::screen_size;
		zin::plinth::screen_size = {1280, 720}; // a layout unit of 72
	}
	void TearDown() override
	{
		Widget_Test::TearDown();
		zin::plinth::screen_size = saved_screen;
	}
	// Two boxes in a column on a 1280 x 720 screen: `box` first (focused), `other` below it.
	void make_boxes()
	{
		auto *root = new Lattice_Widget(1280, 720);
		box = new Widget_Checkbox(false, "Music", 400);
		other = new Widget_Checkbox(false, "Rumble", 400);
		box->set_parent(root);
		other->set_parent(root);
		other->set_break_line(true);
		lattice = show(root, 1280, 720);
	}

	zin::util::Size<int> saved_screen;
	Widget_Checkbox *box = nullptr;
	Widget_Checkbox *other = nullptr;
	Lattice *lattice = nullptr;
};

TEST_F(Shooter_Widgets, ControlsAreTheirFixedWidthOrFitTheirCaptionAndALayoutUnitHigh)
{
	Widget_Text_Button fixed("Start", 640);
	Widget_Text_Button fitted("Start");
	Widget_Checkbox fixed_box(true, "Music", 500);
	Widget_Checkbox fitted_box(true, "Music");
	const int caption = widgets::text_width("Start");
	EXPECT_EQ(fixed.get_width(), 640);
	EXPECT_EQ(fitted.get_width(), caption + 20);
	EXPECT_EQ(fixed_box.get_width(), 500);
	EXPECT_EQ(fitted_box.get_width(), 72 + 10 + widgets::text_width("Music"));
	for (Lattice_Widget *w : std::initializer_list<Lattice_Widget *>{&fixed, &fitted, &fixed_box, &fitted_box}) {
		EXPECT_EQ(w->get_height(), 72);
	}

	// A new caption keeps a fixed width; a new screen height reaches every control at set_size.
	fixed.set_text("A much longer caption than before");
	EXPECT_EQ(fixed.get_width(), 640);
	fitted.set_text("Go");
	EXPECT_EQ(fitted.get_width(), widgets::text_width("Go") + 20);
	zin::plinth::screen_size = {1920, 1080};
	fixed.set_size();
	fitted_box.set_size();
	EXPECT_EQ(fixed.get_height(), 108);
	EXPECT_EQ(fitted_box.get_height(), 108);
	EXPECT_EQ(fitted_box.get_width(), 108 + 10 + widgets::text_width("Music"));
}

TEST_F(Shooter_Widgets, AFocusedBoxTogglesOnEveryPressOfTheActionInputRepeatsIncluded)
{
	make_boxes();
	ASSERT_EQ(lattice->get_focus(), box);
	send(key(EVENT_KEY_DOWN, SDLK_RETURN));
	EXPECT_TRUE(box->is_checked());
	send(key(EVENT_KEY_UP, SDLK_RETURN));
	EXPECT_TRUE(box->is_checked()) << "not on the release";
	send(key(EVENT_KEY_DOWN, SDLK_RETURN, true));
	EXPECT_FALSE(box->is_checked()) << "an auto-repeat toggles again";
	send(joy(EVENT_JOY_DOWN, SDL_CONTROLLER_BUTTON_A));
	EXPECT_TRUE(box->is_checked());
	send(key(EVENT_KEY_DOWN, SDLK_SPACE));
	EXPECT_TRUE(box->is_checked()) << "another key does nothing";
	EXPECT_EQ(button_sound.take(), 3);
	EXPECT_FALSE(other->is_checked()) << "the unfocused box ignores the action input";

	// Setting the state plays nothing; a disabled box gives up the focus.
	box->set_checked(false);
	EXPECT_EQ(button_sound.take(), 0);
	box->set_enabled(false);
	EXPECT_FALSE(box->is_enabled());
	EXPECT_FALSE(box->get_accepts_focus());
}

TEST_F(Shooter_Widgets, APointerPressOnAnUnfocusedBoxFocusesAndTogglesItAtOnce)
{
	make_boxes();
	ASSERT_EQ(lattice->get_focus(), box);
	const float x = other->get_x() + 5.0f, y = other->get_y() + 5.0f;
	send(mouse(EVENT_MOUSE_DOWN, x, y));
	EXPECT_EQ(lattice->get_focus(), other);
	EXPECT_TRUE(other->is_checked());
	send(mouse(EVENT_MOUSE_UP, x, y));
	EXPECT_TRUE(other->is_checked()) << "the release does nothing";
	EXPECT_FALSE(box->is_checked());
	EXPECT_EQ(button_sound.take(), 1);
}

TEST_F(Shooter_Widgets, ATextButtonReportsAPressOnTheReleaseOfTheActionInputWithTheButtonSound)
{
	auto *root = new Lattice_Widget(1280, 720);
	auto *button = new Widget_Text_Button("Start", 640);
	button->set_parent(root);
	show(root, 1280, 720);
	send(key(EVENT_KEY_DOWN, SDLK_RETURN));
	EXPECT_FALSE(button->pressed());
	send(key(EVENT_KEY_UP, SDLK_RETURN));
	EXPECT_TRUE(button->pressed());
	EXPECT_FALSE(button->pressed()) << "one report per press";
	EXPECT_EQ(button_sound.take(), 1);
}

TEST_F(Shooter_Widgets, TheBarPulsesCyanOnceASecondBehindTheFocusedControlOnly)
{
	struct Case {
		bool focussed;
		uint32_t ticks;
		SDL_Color colour;
	};
	const Case cases[] = {
		{false, 500, {0, 0, 0, 0}},
		{true, 0, {0, 0, 0, 0}},
		{true, 250, {0, 108, 127, 127}},
		{true, 500, {0, 216, 255, 255}},
		{true, 750, {0, 108, 127, 127}},
		{true, 1500, {0, 216, 255, 255}},
	};
	for (const Case &c : cases) {
		const SDL_Color got = widgets::bar_colour(c.focussed, c.ticks);
		EXPECT_EQ((std::array<int, 4>{got.r, got.g, got.b, got.a}),
			(std::array<int, 4>{c.colour.r, c.colour.g, c.colour.b, c.colour.a}))
			<< c.focussed << " at " << c.ticks;
	}
}

} // namespace
