// Quantity lists: the width of the quantity column, the long press that shows a row's
// description instead of activating it, the action press on a disabled row; combo lists disable
// what the active fighter cannot pay for.
#include "widget_fixtures.h"

#include "widgets/autosaves_list.h"
#include "widgets/quantity_list.h"

namespace {

using namespace widget_test;

// Drives list widgets with synthetic mouse, key and tick events and checks the selection, the
// reported press, the shown messages and the sound count. Time is the fixture's `now`, which moves
// only when a test sets it, so a hold is simulated by a press, a later `now` and a tick. `make`
// builds one list on a shown screen; tests that need two lists, or another list class, build their
// own root. The last tests cover rows disabled by cost and a list that is empty.
class Quantity_List : public Widget_Test {
protected:
	template <typename List>
	List *make()
	{
		auto *root = new Lattice_Widget(240, 135);
		auto *made = new List(120, 32);
		made->set_parent(root);
		// Row 1 is Nut with quantity 12, row 2 is Key with -1; the tests rely on these indices and
		// texts.
		made->set_items_extra({3, 12, -1}, {"Apple", "Nut", "Key"}, {"A red apple.", "A hard nut.", "Opens a door."});
		// The list is its own neighbour above and below, so a vertical focus move has no other
		// widget to go to.
		made->set_up_widget(made);
		made->set_down_widget(made);
		lattice = show(root);
		return made;
	}
	// One logic tick at `t` ms.
	void tick_at(uint32_t t)
	{
		// The time has to be set before the tick is sent, because the hold is measured when the
		// tick is handled.
		now = t;
		send(tick());
	}

	Lattice *lattice = nullptr;
};

class Column_Width : public Widget_Quantity_List {
public:
	using Widget_Quantity_List::Widget_Quantity_List;
	// Exposes the inherited `quantity_width`, so the test can check it without drawing.
	int column() const { return quantity_width; }
};

TEST_F(Quantity_List, TheQuantityColumnIsAsWideAsTheWidestNumberMinusOneIncluded)
{
	auto *list = make<Column_Width>();
	// "12" and "-1" are both two glyphs of 6 pixels.
	EXPECT_EQ(list->column(), 11);
	// One glyph gives 6 - 1 = 5, as two gave 12 - 1 = 11: the last glyph's spacing is not counted.
	// The narrower result also shows that the width is computed afresh for new items.
	list->set_items_extra({5}, {"x"}, {""});
	EXPECT_EQ(list->column(), 5);
	list->set_items_extra({}, {}, {});
	EXPECT_EQ(list->column(), 0);
	EXPECT_EQ(list->get_selected(), -1);
}

TEST_F(Quantity_List, HoldingTheMouseStillFor500MsShowsTheDescriptionAndActivatesNothing)
{
	auto *list = make<Widget_Quantity_List>();
	now = 2000;
	send(mouse(EVENT_MOUSE_DOWN, 10, 11));
	EXPECT_EQ(list->get_selected(), 1);
	tick_at(2499);
	EXPECT_TRUE(messages.empty());
	// The pointer moves 3 right and 4 down, a distance of 5, which still counts as holding still.
	send(mouse(EVENT_MOUSE_AXIS, 13, 15));
	// 501 ms after the press; the tick at 499 ms showed nothing.
	tick_at(2501);
	ASSERT_EQ(messages, std::vector<std::string>{"A hard nut."});
	EXPECT_EQ(button_sound.take(), 1);
	send(mouse(EVENT_MOUSE_UP, 13, 15));
	EXPECT_EQ(list->pressed(), -1);
	// A late tick after the release must not show the description a second time.
	tick_at(4000);
	EXPECT_EQ(messages.size(), 1u);
}

TEST_F(Quantity_List, MovingSixPixelsCancelsTheLongPressAndTheReleaseActivates)
{
	auto *list = make<Widget_Quantity_List>();
	now = 2000;
	send(mouse(EVENT_MOUSE_DOWN, 10, 11));
	// Six pixels from the press point is enough to cancel, so the tick a full second after the
	// press stays silent.
	send(mouse(EVENT_MOUSE_AXIS, 16, 11));
	tick_at(3000);
	EXPECT_TRUE(messages.empty());
	send(mouse(EVENT_MOUSE_UP, 16, 11));
	EXPECT_EQ(list->pressed(), 1);
}

TEST_F(Quantity_List, HoldingTheActionKeyShowsTheDescriptionAndTheReleaseActivatesNothing)
{
	auto *list = make<Widget_Quantity_List>();
	list->set_selected(2);
	now = 5000;
	send(key(EVENT_KEY_DOWN, SDLK_RETURN));
	tick_at(5400);
	EXPECT_TRUE(messages.empty());
	// Exactly 500 ms after the press is already long enough; 400 ms was not.
	tick_at(5500);
	EXPECT_EQ(messages, std::vector<std::string>{"Opens a door."});
	send(key(EVENT_KEY_UP, SDLK_RETURN));
	EXPECT_EQ(list->pressed(), -1);

	// A short press activates.
	send(key(EVENT_KEY_DOWN, SDLK_RETURN));
	// Held for 100 ms only, since `now` was still 5500 at the press.
	tick_at(5600);
	send(key(EVENT_KEY_UP, SDLK_RETURN));
	EXPECT_EQ(list->pressed(), 2);
}

TEST_F(Quantity_List, TheActionPressOnADisabledRowShowsItsDescriptionAtOnceWhenFocused)
{
	auto *root = new Lattice_Widget(240, 135);
	auto *list = new Widget_Quantity_List(120, 32);
	auto *other = new Widget_Quantity_List(120, 32);
	list->set_parent(root);
	other->set_parent(root);
	list->set_items_extra({1, 2}, {"a", "b"}, {"first", "second"});
	other->set_items_extra({1}, {"c"}, {"third"});
	list->set_disabled(0, true);
	// Both first rows are disabled, so an unfocused list that reacted as well would add "third" to
	// the messages.
	other->set_disabled(0, true);
	show(root);
	send(key(EVENT_KEY_DOWN, SDLK_RETURN));
	EXPECT_EQ(messages, std::vector<std::string>{"first"});
	send(key(EVENT_KEY_UP, SDLK_RETURN));
	EXPECT_EQ(list->pressed(), -1);
	EXPECT_EQ(other->pressed(), -1);
}

TEST_F(Quantity_List, ACombosCostAboveTheActiveFightersMagicPointsDisablesIt)
{
	auto *root = new Lattice_Widget(240, 135);
	auto *combos = new Widget_Combo_List(120, 32);
	combos->set_parent(root);
	combos->set_items_extra({4, 2}, {"Kick", "Jab"}, {"", ""});
	show(root);
	widgets::Party_Magic party;
	party.magic_points = {9, 3};
	// Fighter 1 has 3 points: Kick at 4 is too dear, Jab at 2 is not. Fighter 0's 9 points would
	// pay for both, so using the wrong fighter fails the test.
	party.active = 1;
	combos->update_affordable(party);
	EXPECT_TRUE(combos->is_disabled(0));
	EXPECT_FALSE(combos->is_disabled(1));
	// A cost equal to the points, 4 against 4, is affordable.
	party.magic_points[1] = 4;
	combos->update_affordable(party);
	EXPECT_FALSE(combos->is_disabled(0));
	party.magic_points[1] = 1;
	// The second call with unchanged points must leave the rows disabled, not flip them back.
	combos->update_affordable(party);
	combos->update_affordable(party);
	EXPECT_TRUE(combos->is_disabled(0));
	EXPECT_TRUE(combos->is_disabled(1));

	// No active fighter (an index outside the party) leaves the rows as they are.
	party.active = 2;
	// Enough for both combos, so falling back to fighter 0 for the index 2 or -1 would enable the
	// rows and be noticed.
	party.magic_points[0] = 100;
	combos->update_affordable(party);
	party.active = -1;
	combos->update_affordable(party);
	EXPECT_TRUE(combos->is_disabled(0));

	// A disabled combo is not activated.
	combos->set_selected(0);
	send(key(EVENT_KEY_DOWN, SDLK_RETURN));
	send(key(EVENT_KEY_UP, SDLK_RETURN));
	EXPECT_EQ(combos->pressed(), -1);
}

TEST_F(Quantity_List, AutosavesListsSelectRowZeroEvenWhenEmpty)
{
	auto *root = new Lattice_Widget(240, 135);
	auto *autosaves = new Widget_Autosaves_List(120, 32);
	autosaves->set_parent(root);
	show(root);
	// With no items the selection is still 0, unlike the quantity list's -1, so `get_item` must
	// accept a row that does not exist and the action press must report nothing.
	autosaves->set_items_extra({}, {});
	EXPECT_EQ(autosaves->get_selected(), 0);
	EXPECT_EQ(autosaves->get_item(autosaves->get_selected()), "");
	send(key(EVENT_KEY_DOWN, SDLK_RETURN));
	send(key(EVENT_KEY_UP, SDLK_RETURN));
	EXPECT_EQ(autosaves->pressed(), -1);
	autosaves->set_items_extra({"1", "2"}, {"today", "yesterday"});
	EXPECT_EQ(autosaves->get_item(1), "2");
}

} // namespace
