// Lattice layout: each sizing rule, paddings, line breaking, fitting, floats, centring, relative
// positions, draw order and ownership of the tree.
#include "lattice/lattice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds small widget trees, lets a Lattice lay them out and compares the rectangles with numbers
// worked out by hand. The order in which children are attached is the order in which they flow, so
// it is part of each case. Widgets are set up before the Lattice is constructed, because its
// constructor already runs the layout and the checks follow directly. The Lattice owns the tree
// and deletes it when it goes out of scope, so widgets made with new are not freed by the tests.
struct Box {
	int x, y, w, h;
	bool operator==(const Box &) const = default;
};

// GoogleTest prints values through this operator, so a failed comparison shows both rectangles in
// readable form.
std::ostream &operator<<(std::ostream &os, const Box &b)
{
	return os << "(" << b.x << ", " << b.y << ", " << b.w << " x " << b.h << ")";
}

Box box(Lattice_Widget *w)
{
	// The position is that of the area inside the paddings, and the size leaves them out: a
	// 20-pixel widget with a left padding of 3 gives x 3 and width 20.
	return {w->get_x(), w->get_y(), w->get_width(), w->get_height()};
}

// Builds a child of `parent` in one line.
template <typename A, typename B>
Lattice_Widget *child(Lattice_Widget *parent, A a, B b)
{
	// The argument types are kept because they select the sizing rule: an int is a size in pixels,
	// a positive float a fraction of the parent, and a negative float a share of the space left
	// over.
	auto *w = new Lattice_Widget(a, b);
	w->set_parent(parent);
	return w;
}

// Counts layout passes through `resize`, and records drawing and deletion.
class Probe : public Lattice_Widget {
public:
	// The log is borrowed and the destructor still writes to it, so the vector must be declared
	// before the Lattice that owns the probe.
	Probe(std::string name, std::vector<std::string> *log, int w = 10, int h = 10) : Lattice_Widget(w, h), name(std::move(name)), log(log) {}
	~Probe() override { log->push_back("delete " + name); }
	void draw() override { log->push_back("draw " + name); }
	void end_draw() override { log->push_back("end " + name); }
	void resize() override { resizes++; }

	std::string name;
	std::vector<std::string> *log;
	int resizes = 0;
};

TEST(Lattice_Layout, lattice_without_root_does_nothing)
{
	Lattice gui(nullptr, 100, 100);
	gui.layout();
	gui.draw();
	Lattice_Event ev;
	ev.type = EVENT_FOCUS;
	gui.handle_event(&ev);
	EXPECT_EQ(gui.get_focus(), nullptr);
	EXPECT_EQ(gui.get_event_owner(&ev), nullptr);
}

TEST(Lattice_Layout, root_fills_the_lattice_inside_its_paddings_whatever_it_asks_for)
{
	std::vector<Lattice_Widget *> roots = {new Lattice_Widget(10, 10), new Lattice_Widget(0.5f, 0.5f), new Lattice_Widget(), new Lattice_Widget(Lattice_Widget::FIT_Y, 0.2f)};
	for (Lattice_Widget *root : roots) {
		root->set_padding(5);
		Lattice gui(root, 240, 135);
		// 240 - 5 - 5 = 230 and 135 - 5 - 5 = 125, for pixel, fraction and fitting roots alike.
		EXPECT_EQ(box(root), (Box{5, 5, 230, 125}));
	}
	// Fractional paddings of the root are taken of the Lattice size.
	auto *root = new Lattice_Widget(1, 1);
	root->set_padding_left(0.1f);
	root->set_padding_top(0.2f);
	Lattice gui(root, 200, 100);
	// The left padding is 0.1 * 200 = 20 and the top one 0.2 * 100 = 20, which leaves 180 x 80.
	EXPECT_EQ(box(root), (Box{20, 20, 180, 80}));
}

TEST(Lattice_Layout, pixel_fraction_and_padding_sizes)
{
	auto *root = new Lattice_Widget(0, 0);
	auto *frac = child(root, 0.5f, 0.25f);
	frac->set_padding(10);
	auto *mixed = child(root, 30, 0.5f);
	auto *mixed2 = child(root, 0.1f, 7);
	mixed2->set_padding_left(0.1f); // 10% of the parent's width
	Lattice gui(root, 300, 200);
	// A fraction includes the widget's own paddings: 0.5 * 300 - 20 = 130 wide and 0.25 * 200 - 20
	// = 30 high. The outer width is 150 again, which is where the next widget starts.
	EXPECT_EQ(box(frac), (Box{10, 10, 130, 30}));
	EXPECT_EQ(box(mixed), (Box{150, 0, 30, 100}));
	EXPECT_EQ(box(mixed2), (Box{180 + 30, 0, 0, 7})); // 10% of 300 less its 30-pixel padding
	// The getter returns the padding resolved to pixels, not the fraction that was set.
	EXPECT_EQ(mixed2->get_padding_left(), 30);
}

TEST(Lattice_Layout, shares_of_the_space_left_on_a_line)
{
	auto *root = new Lattice_Widget(0, 0);
	// The fixed sibling takes 100 of the 300 pixels although it comes later, and each share is
	// half of the remaining 200.
	auto *a = child(root, -0.5f, 10);
	auto *b = child(root, -0.5f, 10);
	auto *c = child(root, 100, 10);
	Lattice gui(root, 300, 200);
	EXPECT_EQ(box(a), (Box{0, 0, 100, 10}));
	EXPECT_EQ(box(b), (Box{100, 0, 100, 10}));
	EXPECT_EQ(box(c), (Box{200, 0, 100, 10}));
}

TEST(Lattice_Layout, share_walk_counts_each_flowed_sibling_twice)
{
	// A 200-pixel sibling counts as 400 and wraps the walk, so the share is taken of the whole
	// width; screens were laid out with this.
	auto *root = new Lattice_Widget(0, 0);
	child(root, 200, 10);
	auto *share = child(root, -1.0f, 10);
	Lattice gui(root, 300, 200);
	EXPECT_EQ(share->get_width(), 300);
	EXPECT_EQ(share->get_y(), 10); // and so it starts a new line
}

TEST(Lattice_Layout, negative_height_fractions_count_each_other_as_zero)
{
	auto *root = new Lattice_Widget(0, 0);
	// Only the fixed 40 is taken off the parent's 200, so this one gets 1.0 * 160 and the next 0.5
	// * 160 = 80. Together they may ask for more than the parent has.
	auto *a = child(root, 100, -1.0f);
	auto *b = child(root, 100, -0.5f);
	auto *c = child(root, 100, 40);
	Lattice gui(root, 300, 200);
	EXPECT_EQ(a->get_height(), 160);
	EXPECT_EQ(b->get_height(), 80);
	EXPECT_EQ(c->get_height(), 40);
}

TEST(Lattice_Layout, lines_wrap_and_break)
{
	struct Case {
		const char *name;
		// Children are 10 high in a root 100 wide, so y 10 is the second line. A child wraps only
		// if it would pass the edge: 40 + 40 + 40 = 120 moves the third, while 50 + 50 = 100 still
		// fits.
		std::vector<int> widths;
		int break_at; // index of a break_line child, or -1
		std::vector<Box> expected;
	} cases[] = {
		{"wrap when the next does not fit", {40, 40, 40}, -1, {{0, 0, 40, 10}, {40, 0, 40, 10}, {0, 10, 40, 10}}},
		{"exactly full line", {50, 50, 10}, -1, {{0, 0, 50, 10}, {50, 0, 50, 10}, {0, 10, 10, 10}}},
		{"a too wide first child stays on top", {150, 20}, -1, {{0, 0, 150, 10}, {0, 10, 20, 10}}},
		{"break_line starts a new line", {20, 20, 20}, 1, {{0, 0, 20, 10}, {0, 10, 20, 10}, {20, 10, 20, 10}}},
	};
	for (const Case &c : cases) {
		auto *root = new Lattice_Widget(0, 0);
		std::vector<Lattice_Widget *> kids;
		for (int w : c.widths) {
			kids.push_back(child(root, w, 10));
		}
		if (c.break_at >= 0) {
			kids[c.break_at]->set_break_line(true);
		}
		Lattice gui(root, 100, 100);
		for (size_t i = 0; i < kids.size(); i++) {
			EXPECT_EQ(box(kids[i]), c.expected[i]) << c.name << " child " << i;
		}
	}
}

TEST(Lattice_Layout, paddings_are_margins_in_the_flow)
{
	auto *root = new Lattice_Widget(0, 0);
	auto *a = child(root, 20, 10);
	a->set_padding_left(3);
	a->set_padding_right(4);
	a->set_padding_bottom(6);
	auto *b = child(root, 20, 10);
	b->set_padding_top(2);
	auto *c = child(root, 60, 10); // 27 + 20 + 60 > 100: new line below a's 16-pixel outer height
	Lattice gui(root, 100, 100);
	// The outer width is 3 + 20 + 4 = 27, the x at which b starts. The outer height 10 + 6 = 16
	// exceeds b's 2 + 10 = 12 and so sets the height of the line.
	EXPECT_EQ(box(a), (Box{3, 0, 20, 10}));
	EXPECT_EQ(box(b), (Box{27, 2, 20, 10}));
	EXPECT_EQ(box(c), (Box{0, 16, 60, 10}));
}

TEST(Lattice_Layout, fitting_widgets_take_their_content_size_in_extra_passes)
{
	std::vector<std::string> log;
	auto *root = new Probe("root", &log);
	auto *fit = new Lattice_Widget();
	fit->set_parent(root);
	child(fit, 20, 20);
	auto *second = child(fit, 20, 20);
	Lattice gui(root, 300, 200);
	EXPECT_EQ(box(fit), (Box{0, 0, 40, 20}));
	EXPECT_EQ(box(second), (Box{20, 0, 20, 20}));
	// The content size is known only after the children have been placed, so one fitting level
	// costs a second pass.
	EXPECT_EQ(root->resizes, 2);

	auto *root2 = new Probe("root2", &log);
	auto *outer = new Lattice_Widget();
	outer->set_parent(root2);
	outer->set_padding(1);
	auto *inner = new Lattice_Widget();
	inner->set_parent(outer);
	child(inner, 20, 20);
	child(inner, 20, 20);
	auto *after = child(outer, 5, 30);
	Lattice gui2(root2, 300, 200);
	// Each nested fitting level adds a pass: inner has to settle before outer can measure it.
	EXPECT_EQ(root2->resizes, 3);
	EXPECT_EQ(box(inner), (Box{1, 1, 40, 20}));
	EXPECT_EQ(box(after), (Box{41, 1, 5, 30}));
	// 40 + 5 = 45 wide, and as high as the taller child, 30. Its own padding of 1 moves it but is
	// not part of the size.
	EXPECT_EQ(box(outer), (Box{1, 1, 45, 30}));
}

TEST(Lattice_Layout, fit_with_one_fixed_dimension)
{
	auto *root = new Lattice_Widget(0, 0);
	// With no fixed width to limit the line, both children stay side by side and give 30 + 30 =
	// 60. The fixed height stays 15 over content that is 5 high.
	auto *fx = new Lattice_Widget(Lattice_Widget::FIT_X, 15); // fits width, 15 high
	fx->set_parent(root);
	child(fx, 30, 5);
	child(fx, 30, 5);
	auto *fy = new Lattice_Widget(Lattice_Widget::FIT_Y, 25); // 25 wide, fits height
	fy->set_parent(root);
	fy->set_break_line(true);
	child(fy, 20, 5);
	child(fy, 20, 5); // wraps: the line limit is the fixed width
	Lattice gui(root, 300, 200);
	EXPECT_EQ(box(fx), (Box{0, 0, 60, 15}));
	// 20 + 20 = 40 exceeds the fixed 25, so there are two lines of 5. The y of 15 comes from the
	// line break below fx.
	EXPECT_EQ(box(fy), (Box{0, 15, 25, 10}));
}

TEST(Lattice_Layout, fraction_child_of_a_fitting_parent)
{
	auto *root = new Lattice_Widget(0, 0);
	auto *fit = new Lattice_Widget();
	fit->set_parent(root);
	auto *plain = child(fit, 1.0f, 1.0f);
	auto *padded = child(fit, 1.0f, 1.0f);
	// Starting from a parent size of 0 this gives 0 - 2 - 2 = -4, the negative size that triggers
	// the second calculation: 20 - 2 - 2 = 16.
	padded->set_padding(2);
	child(fit, 20, 20);
	Lattice gui(root, 300, 200);
	// Only the 20 x 20 child determines the fitted size; the two fraction children add nothing to
	// it.
	EXPECT_EQ(box(fit), (Box{0, 0, 20, 20}));
	// Sized from the parent's starting size 0 and kept...
	EXPECT_EQ(plain->get_width(), 0);
	EXPECT_EQ(plain->get_height(), 0);
	// ...unless the paddings made it negative: then it is worked out again from the fitted size.
	EXPECT_EQ(padded->get_width(), 16);
	EXPECT_EQ(padded->get_height(), 16);
}

TEST(Lattice_Layout, right_floats_stack_leftwards_and_clear_restarts)
{
	auto *root = new Lattice_Widget(0, 0);
	auto *a = child(root, 50, 10);
	a->set_float_right(true);
	auto *b = child(root, 30, 10);
	b->set_float_right(true);
	auto *c = child(root, 20, 10);
	c->set_float_right(true);
	// Starts again from the right edge, 300 - 20 = 280, and not at the next free place. The widget
	// therefore shares its x range with a, which covers 250 to 300.
	c->set_clear_float_x(true);
	auto *flow = child(root, 10, 10);
	Lattice gui(root, 300, 200);
	EXPECT_EQ(a->get_x(), 250);
	EXPECT_EQ(b->get_x(), 220);
	EXPECT_EQ(c->get_x(), 280);
	EXPECT_EQ(flow->get_x(), 0); // floats leave the line cursor alone
	EXPECT_EQ(flow->get_y(), 0);
}

TEST(Lattice_Layout, bottom_floats_stack_upwards_and_clear_restarts)
{
	auto *root = new Lattice_Widget(0, 0);
	auto *a = child(root, 10, 30);
	a->set_float_bottom(true);
	auto *b = child(root, 10, 20);
	b->set_float_bottom(true);
	auto *c = child(root, 10, 10);
	c->set_float_bottom(true);
	c->set_clear_float_y(true);
	auto *left = child(root, 10, 10);
	left->set_float_left(true);
	Lattice gui(root, 300, 200);
	// The y values count up from the bottom, 200 - 30 = 170 and then 170 - 20 = 150, while x still
	// advances by each width. Clearing resets y alone, so c is at x 20 and y 200 - 10 = 190.
	EXPECT_EQ(box(a), (Box{0, 170, 10, 30}));
	EXPECT_EQ(box(b), (Box{10, 150, 10, 20}));
	EXPECT_EQ(box(c), (Box{20, 190, 10, 10}));
	EXPECT_EQ(box(left), (Box{0, 0, 10, 10})); // float_left sits at the left edge
}

TEST(Lattice_Layout, centred_widgets_sit_side_by_side_as_a_block)
{
	auto *root = new Lattice_Widget(0, 0);
	auto *a = child(root, 40, 10);
	a->set_centre_x(true);
	auto *b = child(root, 60, 10);
	b->set_centre_x(true);
	auto *v = child(root, 10, 50);
	v->set_centre_y(true);
	// Centred bottom floats stack vertically and are centred each on its own.
	auto *s1 = child(root, 30, 10);
	s1->set_centre_x(true);
	s1->set_float_bottom(true);
	auto *s2 = child(root, 50, 10);
	s2->set_centre_x(true);
	s2->set_float_bottom(true);
	Lattice gui(root, 300, 200);
	// The block is 40 + 60 = 100 wide and starts at (300 - 100) / 2 = 100, with b directly after
	// a.
	EXPECT_EQ(box(a), (Box{100, 0, 40, 10}));
	EXPECT_EQ(box(b), (Box{140, 0, 60, 10}));
	// Still at x 0, so the centred widgets before it did not advance the line.
	EXPECT_EQ(box(v), (Box{0, 75, 10, 50}));
	// 135 is (300 - 30) / 2, and 125 below is (300 - 50) / 2. The 10 added to both equals the
	// width of v, which comes before them in the flow.
	EXPECT_EQ(box(s1), (Box{135 + 10, 190, 30, 10}));
	EXPECT_EQ(box(s2), (Box{125 + 10, 180, 50, 10}));
}

TEST(Lattice_Layout, vertical_centring_inside_parent_paddings)
{
	auto *root = new Lattice_Widget(0, 0);
	auto *parent = child(root, 100, 100);
	parent->set_padding_top(10);
	parent->set_padding_bottom(20);
	// Ends up 35 pixels below the parent's y, which for these paddings is also (100 - 30) / 2, the
	// centre of the parent's height.
	auto *v = child(parent, 10, 30);
	v->set_centre_y(true);
	Lattice gui(root, 300, 200);
	// (100 + 30) - (120 / 2 + 10) - 15 - 10
	EXPECT_EQ(v->get_y() - parent->get_y(), 35);
}

TEST(Lattice_Layout, relative_children_stay_out_of_the_flow)
{
	auto *root = new Lattice_Widget(0, 0);
	root->set_padding(4);
	auto *fit = new Lattice_Widget();
	fit->set_parent(root);
	auto *rel = child(fit, 100, 100);
	rel->set_relative_position(5, 6);
	rel->set_padding_left(1);
	auto *flow = child(fit, 20, 20);
	Lattice gui(root, 300, 200);
	// Had the relative child counted, its 100 pixels would have stretched the fitted size far
	// beyond 20 x 20.
	EXPECT_EQ(box(fit), (Box{4, 4, 20, 20}));
	// The position is measured from the parent's corner at (4, 4), and the widget's own left
	// padding is added on top.
	EXPECT_EQ(box(rel), (Box{4 + 5 + 1, 4 + 6, 100, 100}));
	EXPECT_EQ(box(flow), (Box{4, 4, 20, 20}));
}

TEST(Lattice_Layout, offsets_move_the_tree)
{
	auto *root = new Lattice_Widget(0, 0);
	auto *a = child(root, 20, 20);
	a->set_offset_x(3);
	a->set_offset_y(-2);
	auto *inner = child(a, 5, 5);
	auto *b = child(root, 20, 20);
	Lattice gui(root, 300, 200);
	// Takes effect at once: the new positions are read without a call to layout, and the same
	// holds for resize below.
	gui.set_offset(10, 20);
	EXPECT_EQ(box(root), (Box{10, 20, 300, 200}));
	EXPECT_EQ(box(a), (Box{13, 18, 20, 20}));
	// A child follows its parent's offset, so it lands at 10 + 3 and 20 - 2 without one of its
	// own.
	EXPECT_EQ(box(inner), (Box{13, 18, 5, 5}));
	EXPECT_EQ(box(b), (Box{30, 20, 20, 20})); // the offset does not move the cursor
	gui.resize(100, 50);
	// Resizing keeps the offset set earlier.
	EXPECT_EQ(box(root), (Box{10, 20, 100, 50}));
}

TEST(Lattice_Layout, draw_order_and_deletion_order)
{
	std::vector<std::string> log;
	auto *root = new Probe("root", &log);
	auto *a = new Probe("a", &log);
	a->set_parent(root);
	(new Probe("a1", &log))->set_parent(a);
	(new Probe("b", &log))->set_parent(root);
	{
		// The inner block ends the life of the Lattice while the log can still be read.
		Lattice gui(root, 100, 100);
		gui.draw();
		// A parent is drawn before its children and ended after them, so its two calls enclose the
		// whole subtree.
		EXPECT_EQ(log, (std::vector<std::string>{"draw root", "draw a", "draw a1", "end a1", "end a", "draw b", "end b", "end root"}));
		log.clear();
	}
	// Children go before their parent, siblings in the order they were attached.
	EXPECT_EQ(log, (std::vector<std::string>{"delete a1", "delete a", "delete b", "delete root"}));
}

TEST(Lattice_Layout, set_parent_moves_a_widget)
{
	Lattice_Widget p1(0, 0), p2(0, 0), w(1, 1);
	w.set_parent(&p1);
	// Attaching to a new parent also removes the widget from the old one's list, so it is never a
	// child of both.
	w.set_parent(&p2);
	EXPECT_TRUE(p1.get_children().empty());
	ASSERT_EQ(p2.get_children().size(), 1u);
	EXPECT_EQ(w.get_parent(), &p2);
	// A null parent detaches the widget without attaching it elsewhere.
	w.set_parent(nullptr);
	EXPECT_TRUE(p2.get_children().empty());
	EXPECT_EQ(w.get_parent(), nullptr);
}

} // namespace
