// Engine widgets: background fills of the top screen only, labels, and the developer list's row
// drawing (clamped texts, the marquee, the edit field with its caret and window).
#include "gui/devsettings_list.h"
#include "gui/widget.h"

#include "gui_fixtures.h"
#include "settings_fixture.h"

#include "support/plinth_state.h"

#include <gtest/gtest.h>

namespace {

using gui_test::now;
using gui_test::Test_Node;
using namespace zin::gui;

// Sets the colours and list sizes that widgets read from global state, and records drawing through
// the seam as text. Tests draw something, then compare what take() returns with the expected
// calls; taking also empties the record, so each comparison covers only the drawing since the last
// one.
class Widgets : public test_support::Plinth_Test {
protected:
	void SetUp() override
	{
		zin::plinth::transparent = {0, 0, 0, 0};
		zin::plinth::interface_bg = {10, 10, 10, 255};
		zin::plinth::interface_highlight = {20, 20, 20, 255};
		zin::plinth::devsettings_num_rows = 6;
		zin::plinth::devsettings_max_width = 100;
	}
	void TearDown() override { gui_test::clear_stack(); }

	// As a member the seam exists before SetUp and until after TearDown, so it is still in place
	// while the screens are cleared away.
	gui_test::Recording_Seam seam;
};

TEST_F(Widgets, every_shape_starts_transparent)
{
	// A red of 1 differs from the fixture's 0, which shows that the colour is read from the global
	// when a widget is made.
	zin::plinth::transparent = {1, 2, 3, 0};
	std::vector<Widget *> shapes = {new Widget(1, 2), new Widget(0.5f, 0.5f), new Widget(1, 0.5f), new Widget(0.5f, 1), new Widget(Lattice_Widget::FIT_X, 3), new Widget(Lattice_Widget::FIT_Y, 0.5f), new Widget()};
	for (Widget *w : shapes) {
		SDL_Color c = w->get_background_colour();
		EXPECT_EQ(c.r, 1);
		EXPECT_EQ(c.a, 0);
		// Any other colour will do here: start() has to bring the transparent one back, which the
		// red of 1 below shows.
		w->set_background_colour({9, 9, 9, 9});
		w->start();
		EXPECT_EQ(w->get_background_colour().r, 1);
		delete w;
	}
}

TEST_F(Widgets, only_the_top_screens_widgets_fill_their_background)
{
	// The screen pushed last is the top one, so the order of the two calls below decides which
	// panel may fill. The panel is placed relative to a root at the origin, hence the fill at 4,6.
	auto make_screen = [](Widget *&panel) {
		auto *screen = new GUI;
		auto *root = new Widget(1.0f, 1.0f);
		panel = new Widget(30, 20);
		panel->set_relative_position(4, 6);
		panel->set_background_colour({200, 0, 0, 255});
		panel->set_parent(root);
		screen->gui = new Lattice(root, 100, 100);
		zin::plinth::guis.push_back(screen);
		return screen;
	};
	Widget *below_panel, *top_panel;
	GUI *below = make_screen(below_panel);
	GUI *top = make_screen(top_panel);
	below->draw();
	EXPECT_TRUE(seam.take().empty());
	// Neither matrix is the identity, so a fill that left its own transform behind would show in
	// the comparison below.
	glm::mat4 mv(3.0f), proj(5.0f);
	seam.set_matrices(mv, proj);
	top->draw();
	EXPECT_EQ(seam.take(), (std::vector<std::string>{"fill 200 4,6 30x20"}));
	// The fill ignores the screen's transform, which is put back afterwards.
	glm::mat4 mv2, proj2;
	seam.get_matrices(mv2, proj2);
	EXPECT_EQ(mv2, mv);
	EXPECT_EQ(proj2, proj);

	// With an alpha of 0 the fill is left out altogether, even on the top screen.
	top_panel->set_background_colour({200, 0, 0, 0});
	top->draw();
	EXPECT_TRUE(seam.take().empty());
	(void)below_panel;
}

TEST_F(Widgets, labels_follow_their_text)
{
	// Three bytes of 6 pixels make 18 and six make 36; the height stays at the font's 8.
	seam.char_width = 6;
	DevSettings_Label label("abc");
	EXPECT_EQ(label.get_width(), 18);
	EXPECT_EQ(label.get_height(), 8);
	label.set_text("abcdef");
	EXPECT_EQ(label.get_width(), 36);
	EXPECT_EQ(label.get_height(), 8);
	EXPECT_EQ(label.get_text(), "abcdef");
}

TEST_F(Widgets, clamped_text)
{
	DevSettings_List list; // no configuration: draws nothing of its own
	// A byte is 1 pixel wide here. Text that fits exactly is left whole; otherwise the three dots
	// count towards the limit, so 10 pixels leave 7 bytes of text. Below 3 pixels the dots are
	// drawn all the same and run past the limit.
	struct Case {
		const char *text;
		int max;
		const char *drawn; // null: nothing drawn
	} cases[] = {
		{"", 10, nullptr},
		{"exactly10!", 10, "exactly10!"},
		{"eleven wide", 10, "eleven ..."},
		{"abcdef", 4, "a..."},
		{"abcdef", 3, "..."},
		{"abcdef", 1, "..."},
	};
	for (const Case &c : cases) {
		list.draw_text_clamped({}, c.text, {2, 3}, c.max);
		auto calls = seam.take();
		if (c.drawn == nullptr) {
			EXPECT_TRUE(calls.empty());
		}
		else {
			EXPECT_EQ(calls, (std::vector<std::string>{std::string("text ") + c.drawn + " @2,3"})) << c.text << " " << c.max;
		}
	}
}

TEST_F(Widgets, marquee_cycles)
{
	now = 0;
	DevSettings_List list;
	const std::string text = "abcdefghijklmnopqrstuvwxyz0123"; // 30 bytes in 26 pixels: S = 10
	// Sets the clock, draws once and returns the call made. No call or several give "?", which
	// matches none of the expected strings.
	auto drawn_at = [&](uint32_t t) {
		now = t;
		list.draw_text_scroll({}, text, {0, 0}, 26);
		auto calls = seam.take();
		return calls.size() == 1 ? calls[0] : std::string("?");
	};
	// The expected times fit a cycle of 4000: 1000 of rest at the start, ten steps of 200, and
	// 1000 of rest at the end. So 2999 is still at step 9, as (2999 - 1000) / 200 rounds down, and
	// 10000 lies 2000 into its cycle, at step 5.
	const std::string start = "text " + text.substr(0, 19) + "... @4,0";
	EXPECT_EQ(drawn_at(0), start);
	EXPECT_EQ(drawn_at(1199), start);
	EXPECT_EQ(drawn_at(1200), "text ..." + text.substr(1, 19) + "... @0,0");
	EXPECT_EQ(drawn_at(1400), "text ..." + text.substr(2, 19) + "... @0,0");
	EXPECT_EQ(drawn_at(2999), "text ..." + text.substr(9, 19) + "... @0,0");
	EXPECT_EQ(drawn_at(3000), "text ..." + text.substr(10) + " @0,0");
	EXPECT_EQ(drawn_at(3999), "text ..." + text.substr(10) + " @0,0");
	EXPECT_EQ(drawn_at(4000), start);
	EXPECT_EQ(drawn_at(9000), start);
	EXPECT_EQ(drawn_at(10000), "text ..." + text.substr(5, 19) + "... @0,0");
	// Short texts stand still.
	now = 0;
	list.draw_text_scroll({}, "short", {7, 8}, 26);
	EXPECT_EQ(seam.take(), (std::vector<std::string>{"text short @7,8"}));
}

TEST_F(Widgets, edit_window_keeps_the_caret_visible)
{
	DevSettings_List list; // value column 25 pixels, 1 pixel per byte
	list.insert_text("0123456789");
	EXPECT_EQ(list.get_edit_offset(), 0);
	list.insert_text("0123456789abcde"); // 25 wide now
	EXPECT_EQ(list.get_cursor(), 25);
	// The first i (from the caret back) whose bytes to the caret are 23 wide is 2: offset 3.
	EXPECT_EQ(list.get_edit_offset(), 3);
	list.insert_text("XY"); // 24 wide from the window's start: still fits
	EXPECT_EQ(list.get_edit_offset(), 3);
	// The 25 bytes from offset 3 to the caret no longer fit, so the window moves by the same rule
	// as before: 28 - 23 = 5, and the offset is one more, 6.
	list.insert_text("Z");
	EXPECT_EQ(list.get_edit_offset(), 6);
	EXPECT_EQ(list.get_cursor(), 28);
	EXPECT_EQ(list.get_edit_text(), "01234567890123456789abcdeXYZ");
}

TEST_F(Widgets, edit_field_and_caret_blink)
{
	zin::plinth::interface_edit_bg = {30, 0, 0, 255};
	DevSettings_List list;
	// Inserting the text puts the caret after its third byte. The text starts one pixel inside the
	// field, at 11, and the caret stands one pixel past its end: 11 + 3 + 1 = 15.
	list.insert_text("abc");
	now = 1499;
	list.draw_edit("abc", {10, 20}, 25);
	EXPECT_EQ(seam.take(), (std::vector<std::string>{"fill 30 10,21 25x7", "scissor 10,21 25x7", "text abc @11,20", "line 15,22 15,25", "unscissor"}));
	// From 1500 on the caret is in the dark half of its blink, so only its line is missing. The
	// clipping is still undone at the end, as later drawing would otherwise be cut to the field.
	now = 1500;
	list.draw_edit("abc", {10, 20}, 25);
	EXPECT_EQ(seam.take(), (std::vector<std::string>{"fill 30 10,21 25x7", "scissor 10,21 25x7", "text abc @11,20", "unscissor"}));
}

// Adds a tree of eight integers, two more than the six rows, so that a list has to stop before the
// end of its keys.
class List_Drawing : public Widgets {
protected:
	void SetUp() override
	{
		Widgets::SetUp();
		for (int i = 0; i < 8; i++) {
			root.bind("key" + std::to_string(i), Settings_Node::TYPE_INT, &values[i]);
		}
		// The lambda captures nothing and reaches the tree through this static pointer, which is
		// therefore set before a list can ask for the root.
		the_root = &root;
		get_settings_root = [] { return static_cast<Settings_Node *>(the_root); };
	}
	// The tree dies with the fixture, so the hook to it is removed here, before a later test could
	// follow it.
	void TearDown() override
	{
		get_settings_root = nullptr;
		Widgets::TearDown();
	}
	static inline Test_Node *the_root = nullptr;
	Test_Node root{"[root]", "[hash]"};
	int values[8] = {0, 1, 2, 3, 4, 5, 6, 7};
};

TEST_F(List_Drawing, rows_of_keys_and_values)
{
	now = 0;
	DevSettings_List list;
	EXPECT_EQ(list.get_rows(), 6);
	list.draw();
	auto calls = seam.take();
	// Two fills come first, the background and the highlight of the first row, then a key and a
	// value for each row. Row 5 thus has its key at index 2 + 5 * 2 = 12, and at 9 pixels a row it
	// stands at -1 + 5 * 9 = 44.
	ASSERT_EQ(calls.size(), 2u + 6 * 2);
	EXPECT_EQ(calls[0], "fill 10 -1,-1 100x54");
	EXPECT_EQ(calls[1], "fill 20 -1,-1 100x9");
	EXPECT_EQ(calls[2], "text key0 @0,-1");
	EXPECT_EQ(calls[3], "text 0 @72,-1");
	EXPECT_EQ(calls[12], "text key5 @0,44");
}

TEST_F(Widgets, set_value_writes_numbers_by_type)
{
	Test_Node root{"[root]", "[hash]"};
	double d = 0;
	root.bind("d", Settings_Node::TYPE_DOUBLE, &d);
	// Static for the same reason as in List_Drawing: the lambda has no captures. The tree is
	// local, so the hook is cleared again before the test ends.
	static Test_Node *r = nullptr;
	r = &root;
	get_settings_root = [] { return static_cast<Settings_Node *>(r); };
	DevSettings_List list;
	// The text passes through a float on its way to the double, so the result is the double
	// nearest to neither 0.1 nor its text but exactly the value of 0.1f.
	list.set_value("0.1");
	EXPECT_EQ(d, static_cast<double>(0.1f)); // rounded to float
	get_settings_root = nullptr;
}

} // namespace
