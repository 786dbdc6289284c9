// Lattice input: focus movement by explicit neighbours and by the nearest-widget rules at each
// sloppiness, click focus, event owners and routing to every widget.
#include "lattice/lattice.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Remembers the events it saw and which widget had the focus at that moment.
class Spy : public Lattice_Widget {
public:
	Spy(int w, int h) : Lattice_Widget(w, h) {}
	void handle_event(Lattice_Event *event) override
	{
		seen.push_back(event->type);
		focus_when_seen = get_gui() ? get_gui()->get_focus() : nullptr;
	}
	std::vector<int> seen;
	Lattice_Widget *focus_when_seen = nullptr;
};

Spy *place(Lattice_Widget *parent, int x, int y, int w = 20, int h = 20, bool focusable = true)
{
	auto *s = new Spy(w, h);
	s->set_relative_position(x, y);
	s->set_accepts_focus(focusable);
	s->set_parent(parent);
	return s;
}

Lattice_Event focus_event(int direction)
{
	Lattice_Event ev;
	ev.type = EVENT_FOCUS;
	ev.focus.direction = direction;
	return ev;
}

Lattice_Event pointer(Lattice_Event_Type type, float x, float y)
{
	Lattice_Event ev;
	ev.type = type;
	ev.mouse.x = x;
	ev.mouse.y = y;
	return ev;
}

class Lattice_Focus : public testing::Test {
protected:
	// A (0,0)  B (100,0)  D (200,50)  C (0,100), all 20 x 20, on a root that does not take focus.
	void SetUp() override
	{
		root = new Spy(0, 0);
		a = place(root, 0, 0);
		b = place(root, 100, 0);
		c = place(root, 0, 100);
		d = place(root, 200, 50);
		names = {{a, "A"}, {b, "B"}, {c, "C"}, {d, "D"}, {root, "root"}, {nullptr, "none"}};
		gui = std::make_unique<Lattice>(root, 300, 300);
	}
	void TearDown() override { Lattice::set_focus_sloppiness(2); }

	std::string move(Lattice_Widget *from, int direction, int sloppiness)
	{
		Lattice::set_focus_sloppiness(sloppiness);
		gui->set_focus(from);
		Lattice_Event ev = focus_event(direction);
		gui->handle_event(&ev);
		return names[gui->get_focus()];
	}

	Spy *root, *a, *b, *c, *d;
	std::map<Lattice_Widget *, std::string> names;
	std::unique_ptr<Lattice> gui;
};

TEST_F(Lattice_Focus, first_focus_is_the_first_accepting_widget)
{
	EXPECT_EQ(gui->get_focus(), a);
}

TEST_F(Lattice_Focus, moves_by_sloppiness)
{
	struct Case {
		const char *from;
		int direction;
		int sloppiness;
		const char *to;
	} cases[] = {
		// Straight ahead, in the beam, at every sloppiness.
		{"A", FOCUS_RIGHT, 0, "B"},
		{"A", FOCUS_DOWN, 0, "C"},
		{"B", FOCUS_LEFT, 0, "A"},
		// Nothing in B's downward beam: only centres ahead (C and D; D is nearer).
		{"B", FOCUS_DOWN, 0, "B"},
		{"B", FOCUS_DOWN, 1, "D"},
		{"B", FOCUS_DOWN, 2, "D"},
		// Nothing left of C at all: the search turns up and finds A in that beam.
		{"C", FOCUS_LEFT, 0, "C"},
		{"C", FOCUS_LEFT, 1, "A"},
		{"C", FOCUS_LEFT, 2, "A"},
		// Nothing above B; turning right finds D only by its centre. The nearest widget anywhere
		// (A) is taken, also at sloppiness 1 because the turned search lowered the score.
		{"B", FOCUS_UP, 0, "B"},
		{"B", FOCUS_UP, 1, "A"},
		{"B", FOCUS_UP, 2, "A"},
		// Nothing right of D, nothing in the beam below; C's centre lies below, so sloppiness 1
		// is enough to take the nearest widget anywhere.
		{"D", FOCUS_RIGHT, 0, "D"},
		{"D", FOCUS_RIGHT, 1, "B"},
		{"D", FOCUS_RIGHT, 2, "B"},
	};
	for (const Case &c : cases) {
		Lattice_Widget *from = nullptr;
		for (auto &[w, name] : names) {
			if (name == c.from) {
				from = w;
			}
		}
		EXPECT_EQ(move(from, c.direction, c.sloppiness), c.to) << c.from << " dir " << c.direction << " sloppiness " << c.sloppiness;
	}
}

TEST_F(Lattice_Focus, explicit_neighbours_win_even_without_accepting_focus)
{
	auto *n = place(root, 250, 250, 10, 10, false);
	gui->layout();
	a->set_right_widget(n);
	a->set_down_widget(b);
	move(a, FOCUS_RIGHT, 0);
	EXPECT_EQ(gui->get_focus(), n);
	EXPECT_EQ(move(a, FOCUS_DOWN, 0), "B");
	// No neighbour up and nothing above: B and C tie as nearest, B comes first (and lies in the
	// beam of the turned search).
	EXPECT_EQ(move(a, FOCUS_UP, 2), "B");
}

TEST_F(Lattice_Focus, equal_distances_keep_the_earlier_widget)
{
	auto *root2 = new Lattice_Widget(0, 0);
	auto *top = place(root2, 0, 0);
	auto *first = place(root2, 10, 100);
	auto *second = place(root2, -10, 100);
	Lattice gui2(root2, 300, 300);
	gui2.set_focus(top);
	Lattice_Event ev = focus_event(FOCUS_DOWN);
	gui2.handle_event(&ev);
	EXPECT_EQ(gui2.get_focus(), first);
	(void)second;
}

TEST_F(Lattice_Focus, without_a_focus_the_search_starts_at_the_root)
{
	EXPECT_EQ(move(nullptr, FOCUS_RIGHT, 0), "D"); // the root's band covers D
	// A root that accepts focus is the start, never a candidate.
	root->set_accepts_focus(true);
	EXPECT_EQ(move(nullptr, FOCUS_LEFT, 2), "B");
}

TEST(Lattice_Focus_Empty, focus_less_lattice_takes_the_root_at_sloppiness_two)
{
	auto *root = new Lattice_Widget(0, 0);
	place(root, 0, 0, 20, 20, false);
	Lattice gui(root, 100, 100);
	EXPECT_EQ(gui.get_focus(), nullptr);
	Lattice::set_focus_sloppiness(1);
	Lattice_Event ev = focus_event(FOCUS_DOWN);
	gui.handle_event(&ev);
	EXPECT_EQ(gui.get_focus(), nullptr);
	Lattice::set_focus_sloppiness(2);
	gui.handle_event(&ev);
	EXPECT_EQ(gui.get_focus(), root);
}

TEST_F(Lattice_Focus, widgets_see_focus_events_before_the_focus_moves)
{
	gui->set_focus(a);
	Lattice_Event ev = focus_event(FOCUS_RIGHT);
	gui->handle_event(&ev);
	EXPECT_EQ(gui->get_focus(), b);
	for (Spy *s : {root, a, b, c, d}) {
		ASSERT_EQ(s->seen.size(), 1u);
		EXPECT_EQ(s->focus_when_seen, a);
	}
}

TEST_F(Lattice_Focus, clicks_focus_their_owner_before_anyone_sees_them)
{
	gui->set_focus(a);
	Lattice_Event click = pointer(EVENT_MOUSE_DOWN, 105, 5);
	gui->handle_event(&click);
	EXPECT_EQ(gui->get_focus(), b);
	EXPECT_EQ(a->focus_when_seen, b);

	// A widget that does not take focus still receives the click.
	auto *label = place(root, 150, 150, 20, 20, false);
	gui->layout();
	click = pointer(EVENT_MOUSE_DOWN, 155, 155);
	gui->handle_event(&click);
	EXPECT_EQ(gui->get_focus(), b);
	EXPECT_EQ(label->seen.size(), 1u);

	// Only a press moves the focus.
	Lattice_Event up = pointer(EVENT_MOUSE_UP, 5, 105);
	gui->handle_event(&up);
	EXPECT_EQ(gui->get_focus(), b);
}

TEST_F(Lattice_Focus, switching_focus_off_moves_the_focus)
{
	gui->set_focus(c);
	c->set_accepts_focus(false);
	EXPECT_EQ(gui->get_focus(), a);
	for (Spy *s : {a, b, d}) {
		s->set_accepts_focus(false);
	}
	// Nothing accepts focus any more: the focus stays where it was.
	EXPECT_EQ(gui->get_focus(), d);
}

TEST(Lattice_Owner, deepest_last_drawn_widget_owns_pointer_events)
{
	auto *root = new Lattice_Widget(0, 0);
	auto *panel = place(root, 50, 50, 100, 100);
	auto *inner = place(panel, 10, 10, 20, 20); // laid out at (60, 60), hit at (10, 10)
	auto *over = place(root, 80, 80, 30, 30);   // drawn after the panel
	Lattice gui(root, 300, 300);
	ASSERT_EQ(inner->get_x(), 60);

	struct Case {
		float x, y;
		Lattice_Widget *owner;
	} cases[] = {
		{55, 55, panel},
		{85, 85, over},
		{149.9f, 149.9f, panel},
		{150, 100, nullptr}, // right edge is outside
		{100, 150, nullptr}, // bottom edge too
		{15, 15, inner},     // a relatively positioned widget is hit at its relative position
		{65, 65, panel},
		{250, 250, nullptr}, // the root is never the owner
	};
	for (const Case &c : cases) {
		for (Lattice_Event_Type type : {EVENT_MOUSE_DOWN, EVENT_MOUSE_UP, EVENT_MOUSE_AXIS}) {
			Lattice_Event ev = pointer(type, c.x, c.y);
			EXPECT_EQ(gui.get_event_owner(&ev), c.owner) << c.x << ", " << c.y;
		}
	}

	gui.set_focus(inner);
	for (Lattice_Event_Type type : {EVENT_KEY_DOWN, EVENT_MOUSE_WHEEL, EVENT_JOY_DOWN, EVENT_FOCUS, EVENT_TEXT, EVENT_TICK, EVENT_QUIT}) {
		Lattice_Event ev;
		ev.type = type;
		EXPECT_EQ(gui.get_event_owner(&ev), inner) << type;
	}
	Lattice_Event none;
	EXPECT_EQ(gui.get_event_owner(&none), nullptr);
}

TEST(Lattice_Owner, relative_event)
{
	Lattice_Widget w(20, 10);
	auto *root = new Lattice_Widget(0, 0);
	auto *target = place(root, 30, 40, 20, 10);
	Lattice gui(root, 300, 300);
	struct Case {
		float x, y, rx, ry;
	} cases[] = {{30, 40, 0, 0}, {49.5f, 49.5f, 19.5f, 9.5f}, {50, 45, -1, -1}, {35, 50, -1, -1}, {29, 45, -1, -1}};
	for (const Case &c : cases) {
		Lattice_Event ev = pointer(EVENT_MOUSE_AXIS, c.x, c.y);
		Lattice_Event rel = lattice_get_relative_event(target, &ev);
		EXPECT_EQ(rel.mouse.x, c.rx);
		EXPECT_EQ(rel.mouse.y, c.ry);
	}
	Lattice_Event wheel = pointer(EVENT_MOUSE_WHEEL, 1, 2);
	EXPECT_EQ(lattice_get_relative_event(target, &wheel).mouse.x, 1.0f);
}

} // namespace
