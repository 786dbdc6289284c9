// Bramblet's check box: its size, toggling by a click inside it and by the release of the action
// input while focused, with the button sound.
#include "widgets/widget_fixtures.h"

#include "widgets/rpg/checkbox.h"

namespace {

using namespace widget_test;

// Builds two check boxes on one screen and checks the size of the first and how mouse, key and
// joystick events toggle it. `make` must run before a test touches the pointers, and calling it
// again replaces them. The second box starts unchecked and serves as a control: it must stay so
// while the first is operated.
class Checkbox : public Widget_Test {
protected:
	void make(const std::string &caption, bool state)
	{
		auto *root = new Lattice_Widget(240, 135);
		box = new Widget_Checkbox(caption, state);
		other = new Widget_Checkbox("Other", false);
		box->set_parent(root);
		other->set_parent(root);
		lattice = show(root);
	}

	Widget_Checkbox *box = nullptr;
	Widget_Checkbox *other = nullptr;
	Lattice *lattice = nullptr;
};

TEST_F(Checkbox, IsAsWideAsItsCaptionAndTheBoxAndAtLeastFivePixelsHigh)
{
	make("Rumble", false);
	// Six letters of 6 pixels less the last gap make 35, plus 11 for the box: 46.
	EXPECT_EQ(box->get_width(), 6 * 6 - 1 + 11);
	EXPECT_EQ(box->get_height(), 8);
	// The first screen goes before the font is swapped, so no widget measured with the old font is
	// left on it.
	zin::gui::delete_screens();
	// Both font dimensions are below 5, so the height of 5 can only come from the minimum.
	font_test::Fake_Font tiny(1, 4);
	widgets::Config config = widgets::config();
	config.font = &tiny;
	widgets::set_config(config);
	make("Rumble", false);
	EXPECT_EQ(box->get_height(), 5);
}

TEST_F(Checkbox, AClickInsideTogglesOnceOnRelease)
{
	make("Rumble", false);
	send(mouse(EVENT_MOUSE_DOWN, 3, 3));
	EXPECT_FALSE(box->is_checked());
	send(mouse(EVENT_MOUSE_UP, 3, 3));
	EXPECT_TRUE(box->is_checked());
	EXPECT_EQ(button_sound.take(), 1);
	EXPECT_FALSE(other->is_checked());

	// Released outside: nothing.
	send(mouse(EVENT_MOUSE_DOWN, 3, 3));
	// The pointer leaves the box while the button is down, so the release lands outside and must
	// not toggle or sound. `take` starts the count anew, hence 0 here after the 1 above.
	send(mouse(EVENT_MOUSE_AXIS, 200, 100));
	send(mouse(EVENT_MOUSE_UP, 200, 100));
	EXPECT_TRUE(box->is_checked());
	EXPECT_EQ(button_sound.take(), 0);
}

TEST_F(Checkbox, TheActionInputTogglesOnReleaseOnlyWhileFocused)
{
	make("Rumble", true);
	// The box added first gets the focus, which the key and joystick events below depend on.
	ASSERT_EQ(lattice->get_focus(), box);
	send(key(EVENT_KEY_DOWN, SDLK_RETURN));
	EXPECT_TRUE(box->is_checked());
	send(key(EVENT_KEY_UP, SDLK_RETURN));
	EXPECT_FALSE(box->is_checked());
	send(joy(EVENT_JOY_DOWN, 0));
	send(joy(EVENT_JOY_UP, 0));
	EXPECT_TRUE(box->is_checked());
	// One sound for each release, keyboard and joystick; the presses add none.
	EXPECT_EQ(button_sound.take(), 2);
	EXPECT_FALSE(other->is_checked());
}

} // namespace
