// The list's navigation and activation: header rows skipped, wrapping, scrolling by wheel and
// drag, activation on release only, disabled rows, the scroll arrows' hit areas and empty lists.
#include "widget_fixtures.h"

#include "gfx/image.h"
#include "widgets/list.h"

namespace {

using namespace widget_test;

// A list 100 pixels wide at (0, 0) whose rows are 8 pixels high (the font's height).
class List : public Widget_Test {
protected:
	Widget_List *make(std::vector<std::string> rows, int view_rows)
	{
		auto *root = new Lattice_Widget(240, 135);
		list = new Widget_List(100, 8 * view_rows);
		list->set_parent(root);
		list->set_items(std::move(rows));
		// The list keeps the focus on up and down, as screens set it.
		list->set_up_widget(list);
		list->set_down_widget(list);
		lattice = show(root);
		return list;
	}
	// A pointer position on visible row `r`.
	static float row_y(int r) { return 8.0f * r + 3.0f; }

	Widget_List *list = nullptr;
	Lattice *lattice = nullptr;
};

struct Navigation {
	const char *name;
	std::vector<std::string> rows;
	int view_rows;
	bool wrap;
	int selected, top;
	std::vector<Lattice_Focus_Direction> moves;
	int expected_selected, expected_top;
	int sounds;
};

TEST_F(List, FocusMovesSkipHeadersWrapAndScroll)
{
	const std::vector<std::string> abc = {"A", "-----B", "C"};
	const std::vector<std::string> five = {"1", "2", "3", "4", "5"};
	const Navigation cases[] = {
		{"up over a header", abc, 5, false, 2, 0, {FOCUS_UP}, 0, 0, 2},
		{"up from the first row wraps to the last", abc, 5, true, 0, 0, {FOCUS_UP}, 2, 0, 1},
		{"up at the first row without wrap does nothing", abc, 5, false, 0, 0, {FOCUS_UP}, 0, 0, 0},
		{"a header on top: up lands back on the row below", {"-----X", "Y"}, 5, false, 1, 0, {FOCUS_UP}, 1, 0, 1},
		{"a lone header row stays selected", {"-----X"}, 5, false, 0, 0, {FOCUS_UP}, 0, 0, 0},
		{"down over a header", abc, 5, false, 0, 0, {FOCUS_DOWN}, 2, 0, 2},
		{"down from the last row wraps past headers to the top", {"-----H", "A", "B"}, 2, true, 2, 1, {FOCUS_DOWN}, 1,
			0, 1},
		{"down at the last row without wrap does nothing", abc, 5, false, 2, 0, {FOCUS_DOWN}, 2, 0, 0},
		{"fewer rows than the view: wrap up keeps top at 0", {"1", "2", "3"}, 5, true, 0, 0, {FOCUS_UP}, 2, 0, 1},
		{"down past the view scrolls one row", five, 3, false, 2, 0, {FOCUS_DOWN}, 3, 1, 1},
		{"up past the view scrolls back", five, 3, false, 1, 1, {FOCUS_UP, FOCUS_UP}, 0, 0, 1},
		{"wrap up in a long list shows the last rows", five, 3, true, 0, 0, {FOCUS_UP}, 4, 2, 1},
		{"left and right do nothing", five, 3, false, 1, 0, {FOCUS_LEFT, FOCUS_RIGHT}, 1, 0, 0},
	};
	for (const Navigation &c : cases) {
		SCOPED_TRACE(c.name);
		zin::gui::delete_screens();
		make(c.rows, c.view_rows);
		list->set_wrap(c.wrap);
		list->set_selected(c.selected);
		list->set_top(c.top);
		widget_sound.take();
		for (Lattice_Focus_Direction d : c.moves) {
			send(focus(d));
		}
		EXPECT_EQ(list->get_selected(), c.expected_selected);
		EXPECT_EQ(list->get_top(), c.expected_top);
		EXPECT_EQ(widget_sound.take(), c.sounds);
		EXPECT_EQ(lattice->get_focus(), list);
	}
}

TEST_F(List, TheActionKeyActivatesTheSelectedRowOnReleaseOnce)
{
	make({"a", "b", "c", "d"}, 4);
	list->set_selected(2);
	send(key(EVENT_KEY_DOWN, SDLK_RETURN));
	EXPECT_EQ(list->pressed(), -1);
	EXPECT_EQ(button_sound.take(), 0);
	send(key(EVENT_KEY_UP, SDLK_RETURN));
	EXPECT_EQ(button_sound.take(), 1);
	EXPECT_EQ(list->pressed(), 2);
	EXPECT_EQ(list->pressed(), -1);

	// A release without a press on the same row.
	send(key(EVENT_KEY_DOWN, SDLK_RETURN));
	send(focus(FOCUS_DOWN));
	send(key(EVENT_KEY_UP, SDLK_RETURN));
	EXPECT_EQ(list->pressed(), -1);
	send(key(EVENT_KEY_UP, SDLK_RETURN));
	EXPECT_EQ(list->pressed(), -1);

	// The controller's action button.
	send(joy(EVENT_JOY_DOWN, 0));
	send(joy(EVENT_JOY_UP, 0));
	EXPECT_EQ(list->pressed(), 3);
}

TEST_F(List, DisabledRowsAreNeverActivated)
{
	make({"a", "b", "c"}, 3);
	list->set_disabled(1, true);
	list->set_selected(1);
	send(key(EVENT_KEY_DOWN, SDLK_RETURN));
	send(key(EVENT_KEY_UP, SDLK_RETURN));
	EXPECT_EQ(list->pressed(), -1);
	send(joy(EVENT_JOY_DOWN, 0));
	send(joy(EVENT_JOY_UP, 0));
	EXPECT_EQ(list->pressed(), -1);

	// A click selects the row but releasing activates nothing.
	list->set_selected(0);
	send(mouse(EVENT_MOUSE_DOWN, 10, row_y(1)));
	EXPECT_EQ(list->get_selected(), 1);
	send(mouse(EVENT_MOUSE_UP, 10, row_y(1)));
	EXPECT_EQ(list->pressed(), -1);
	EXPECT_EQ(button_sound.take(), 0);

	list->set_disabled(1, false);
	EXPECT_FALSE(list->is_disabled(1));
	send(mouse(EVENT_MOUSE_DOWN, 10, row_y(1)));
	send(mouse(EVENT_MOUSE_UP, 10, row_y(1)));
	EXPECT_EQ(list->pressed(), 1);
}

TEST_F(List, AClickActivatesOnReleaseUnlessThePointerDraggedARowHeight)
{
	make({"0", "1", "2", "3", "4", "5", "6", "7"}, 4);
	// Less than a row height of motion: still a click.
	send(mouse(EVENT_MOUSE_DOWN, 10, row_y(3)));
	EXPECT_EQ(list->get_selected(), 3);
	send(mouse(EVENT_MOUSE_AXIS, 12, row_y(3) + 4));
	send(mouse(EVENT_MOUSE_UP, 12, row_y(3) + 4));
	EXPECT_EQ(list->pressed(), 3);

	// A row height up turns the press into a drag: the list scrolls by a row, nothing activates.
	widget_sound.take();
	send(mouse(EVENT_MOUSE_DOWN, 10, row_y(3)));
	send(mouse(EVENT_MOUSE_AXIS, 10, row_y(2)));
	EXPECT_EQ(list->get_top(), 1);
	EXPECT_EQ(widget_sound.take(), 1);
	send(mouse(EVENT_MOUSE_AXIS, 10, row_y(3)));
	send(mouse(EVENT_MOUSE_UP, 10, row_y(3)));
	EXPECT_EQ(list->pressed(), -1);

	// Releasing on another row than the one pressed.
	send(mouse(EVENT_MOUSE_DOWN, 10, row_y(0)));
	send(mouse(EVENT_MOUSE_UP, 10, row_y(1)));
	EXPECT_EQ(list->pressed(), -1);

	// A press on a header row, released below the last row, activates nothing.
	zin::gui::delete_screens();
	make({"-----H", "a"}, 4);
	send(mouse(EVENT_MOUSE_DOWN, 10, row_y(0)));
	send(mouse(EVENT_MOUSE_UP, 10, row_y(3)));
	EXPECT_EQ(list->pressed(), -1);
	EXPECT_EQ(list->get_selected(), 0);
}

TEST_F(List, TheWheelScrollsTowardsTheFirstRowUpwardsAndStopsAtTheEnds)
{
	make({"0", "1", "2", "3", "4", "5"}, 3);
	send(mouse(EVENT_MOUSE_AXIS, 10, 10));
	list->set_top(2);
	list->set_selected(3);
	widget_sound.take();
	send(wheel(1));
	EXPECT_EQ(list->get_top(), 1);
	EXPECT_EQ(list->get_selected(), 3);
	EXPECT_EQ(widget_sound.take(), 1);
	send(wheel(1));
	send(wheel(1));
	EXPECT_EQ(list->get_top(), 0);
	EXPECT_EQ(list->get_selected(), 2);
	EXPECT_EQ(widget_sound.take(), 1);
	send(wheel(-5));
	EXPECT_EQ(list->get_top(), 3);
	EXPECT_EQ(list->get_selected(), 3);

	// Over another place the wheel does nothing; the game's pointer position wins over the
	// list's own record.
	send(mouse(EVENT_MOUSE_AXIS, 200, 10));
	send(wheel(1));
	EXPECT_EQ(list->get_top(), 3);
	widgets::Config config = widgets::config();
	config.mouse_position = [] { return zin::util::Point<float>(10, 10); };
	widgets::set_config(config);
	send(wheel(1));
	EXPECT_EQ(list->get_top(), 2);
}

TEST_F(List, ScrollingOntoAHeaderMovesTheSelectionToTheNearestRowInView)
{
	make({"0", "1", "-----2", "3", "4", "5"}, 2);
	send(mouse(EVENT_MOUSE_AXIS, 10, 5));
	list->set_selected(1);
	send(wheel(-2));
	EXPECT_EQ(list->get_top(), 2);
	EXPECT_EQ(list->get_selected(), 3);
	// Scrolling by one row searches upwards first, then downwards.
	list->set_top(1);
	list->set_selected(1);
	send(wheel(-1));
	EXPECT_EQ(list->get_top(), 2);
	EXPECT_EQ(list->get_selected(), 3);
}

TEST_F(List, TheArrowsScrollWhileTheirAreasShow)
{
	zin::gfx::Image up, down;
	up.size = down.size = {8, 4};
	widgets::Config config = widgets::config();
	config.up_arrow = &up;
	config.down_arrow = &down;
	widgets::set_config(config);
	make({"0", "1", "2", "3", "4"}, 3);
	EXPECT_EQ(list->top_arrow_pos(), (zin::util::Point<int>(46, 0)));
	EXPECT_EQ(list->bottom_arrow_pos(), (zin::util::Point<int>(46, 20)));

	// At the top only the bottom arrow is there; holding the button on it keeps moving down.
	list->set_selected(0);
	send(mouse(EVENT_MOUSE_DOWN, 50, 1));
	EXPECT_EQ(list->get_selected(), 0);
	send(mouse(EVENT_MOUSE_DOWN, 50, 22));
	send(mouse(EVENT_MOUSE_DOWN, 50, 22, 1, true));
	send(mouse(EVENT_MOUSE_DOWN, 50, 22, 1, true));
	EXPECT_EQ(list->get_selected(), 3);
	EXPECT_EQ(list->get_top(), 1);
	send(mouse(EVENT_MOUSE_DOWN, 50, 1));
	EXPECT_EQ(list->get_selected(), 2);
	EXPECT_EQ(list->pressed(), -1);
}

TEST_F(List, AnEmptyListTakesNoFocusAndNeverReportsARow)
{
	auto *root = new Lattice_Widget(240, 135);
	list = new Widget_List(100, 40);
	auto *other = new Widget_List(100, 40);
	list->set_parent(root);
	other->set_parent(root);
	other->set_items({"x"});
	list->set_items({"a"});
	lattice = show(root);
	ASSERT_EQ(lattice->get_focus(), list);
	list->set_items({});
	EXPECT_EQ(list->get_selected(), -1);
	EXPECT_FALSE(list->get_accepts_focus());
	EXPECT_EQ(lattice->get_focus(), other);
	list->resize();
	EXPECT_EQ(list->get_selected(), 0);
	EXPECT_EQ(list->get_item(list->get_selected()), "");
	EXPECT_EQ(list->get_item(-1), "");

	// Even focused by hand, the empty list neither holds nor activates a row.
	lattice->set_focus(list);
	send(key(EVENT_KEY_DOWN, SDLK_RETURN));
	send(key(EVENT_KEY_UP, SDLK_RETURN));
	send(mouse(EVENT_MOUSE_DOWN, 10, 3));
	send(mouse(EVENT_MOUSE_UP, 10, 3));
	EXPECT_EQ(list->pressed(), -1);
	EXPECT_EQ(button_sound.take(), 0);
}

TEST_F(List, ReservedSizeFitsWholeRowsAndKeepsTheSelectionInView)
{
	zin::plinth::screen_size = {240, 135};
	make({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17"}, 3);
	list->set_selected(17);
	list->set_reserved_size(50);
	// 135 - 50 - 4 = 81 pixels: 10 rows of 8 and the 4 pixels back.
	EXPECT_EQ(list->get_height(), 84);
	EXPECT_EQ(list->visible_rows(), 10);
	EXPECT_EQ(list->get_top(), 8);
}

} // namespace

TEST(List_Headers, AHeaderShowsItsCaptionWithoutTheDashesRoundIt)
{
	const std::pair<const char *, const char *> cases[] = {
		{"-----Main:-----", "Main:"},
		{"-----Combos:-----", "Combos:"},
		{"-----Misc:", "Misc:"},
		{"-----A-B-----", "A-B"},
		{"---------", ""},
		{"", ""},
	};
	for (const auto &[row, caption] : cases) {
		EXPECT_EQ(Widget_List::header_caption(row), caption) << row;
	}
}
