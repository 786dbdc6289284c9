// Glimmerfall's controls drawn into a render target: the focused control's cyan bar (none behind
// the others), the check box's yellow box with its black dot only while checked, the text button's
// bar pushed one pixel right and down while the action key holds it, and a window without an
// image of its own drawing nothing.
#include "widgets/widget_fixtures.h"

#include "support/clock.h"
#include "support/gl.h"
#include "support/image.h"

#include "widgets/shooter/checkbox.h"
#include "widgets/text_button.h"
#include "widgets/window.h"

namespace {

using gl_test::Pixel;
using namespace widget_test;

const Pixel cyan{0, 216, 255, 255}; // the bar at the top of its pulse
const Pixel yellow{255, 216, 0, 255};
const Pixel black{0, 0, 0, 255};
const Pixel nothing{0, 0, 0, 0};

class Shooter_Widget_Drawing : public Widget_Test {
protected:
	static void SetUpTestSuite() { ASSERT_TRUE(gl_test::start_video(240, 135, false, 960, 540)); }
	static void TearDownTestSuite() { gl_test::stop_video(); }
	// Draws the top screen's widgets into a cleared 240 x 135 target and reads it back.
	image_test::Picture draw(std::initializer_list<Lattice_Widget *> widgets)
	{
		image_test::Canvas canvas(240, 135);
		canvas.begin();
		for (Lattice_Widget *w : widgets) {
			w->draw();
		}
		return canvas.read();
	}

	test_support::Test_Clock clock{500}; // the pulse at its top
};

TEST_F(Shooter_Widget_Drawing, TheFocusedBoxHasTheBarAndTheDotOnlyWhileChecked)
{
	auto *root = new Lattice_Widget(240, 135);
	auto *box = new Widget_Checkbox(true, "M", 100);
	auto *other = new Widget_Checkbox(false, "M", 100);
	box->set_parent(root);
	other->set_parent(root);
	other->set_break_line(true);
	Lattice *lattice = show(root);
	ASSERT_EQ(lattice->get_focus(), box);
	const int u = 13; // a tenth of 135
	ASSERT_EQ(box->get_height(), u);

	auto left = [&](Widget_Checkbox *b) { return b->get_x() + 100 / 2 - widgets::text_width("M") / 2 - (u + 10) / 2; };
	image_test::Picture p = draw({box, other});
	const int bx = box->get_x(), by = box->get_y(), ox = other->get_x(), oy = other->get_y();
	EXPECT_EQ(p.get(bx + 98, by + 1), cyan) << "the focused box's bar";
	EXPECT_EQ(p.get(ox + 98, oy + 1), nothing) << "no bar behind the other";
	EXPECT_EQ(p.get(left(box) + u / 4, by + u / 4), yellow) << "the box";
	EXPECT_EQ(p.get(left(box) + u / 4 + u / 6, by + u / 4 + u / 6), black) << "the dot while checked";
	EXPECT_EQ(p.get(left(other) + u / 4 + u / 6, oy + u / 4 + u / 6), yellow) << "no dot while not";
}

TEST_F(Shooter_Widget_Drawing, AHeldTextButtonIsPushedOnePixelRightAndDown)
{
	auto *root = new Lattice_Widget(240, 135);
	auto *button = new Widget_Text_Button("B", 60);
	button->set_parent(root);
	show(root);
	const int x = button->get_x(), y = button->get_y(), w = button->get_width(), h = button->get_height();

	image_test::Picture up = draw({button});
	EXPECT_EQ(up.get(x, y), cyan);
	EXPECT_EQ(up.get(x + w - 1, y + h - 1), cyan);
	EXPECT_EQ(up.get(x + w, y + h), nothing);

	send(key(EVENT_KEY_DOWN, SDLK_RETURN));
	image_test::Picture held = draw({button});
	EXPECT_EQ(held.get(x, y), nothing);
	EXPECT_EQ(held.get(x + w, y + h), cyan);

	send(key(EVENT_KEY_UP, SDLK_RETURN));
	EXPECT_TRUE(button->pressed());
	EXPECT_EQ(draw({button}).get(x, y), cyan) << "back in place once released";
}

TEST_F(Shooter_Widget_Drawing, AWindowWithoutAnImageOfItsOwnDrawsNothing)
{
	auto *root = new Lattice_Widget(240, 135);
	auto *window = new Widget_Window(100, 50);
	window->set_parent(root);
	show(root);
	const image_test::Picture p = draw({window});
	for (int y = 0; y < 135; y += 5) {
		for (int x = 0; x < 240; x += 5) {
			ASSERT_EQ(p.get(x, y), nothing) << x << ", " << y;
		}
	}
}

} // namespace
