// Screens: the exit protocol with the stack, the shared transition clock, each transition kind
// frame by frame on a hand-driven clock, and the screens' aligned allocation.
#include "gui/gui.h"
#include "gui/screen_stack.h"
#include "gui/transition.h"

#include "gui_fixtures.h"

#include "support/plinth_state.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstdint>

namespace {

using gui_test::now;
using zin::gui::GUI;

// A screen that counts the hooks called on it and opens up the transition state of its base. Of
// its overrides just transition_start goes on to GUI, so transitions still draw while updates do
// nothing but count.
class Probe_Screen : public GUI {
public:
	explicit Probe_Screen(bool transitions = true) { set_transition(transitions); }
	// Counts through a static, because the tests ask about a screen after it has been deleted.
	~Probe_Screen() override { (*deleted)++; }
	// The answer matters for a closing: true calls the exit off and the screen stays. An opening
	// gets false whatever cancel_closing says.
	bool transition_done(bool opening) override
	{
		(opening ? opened : closed)++;
		return !opening && cancel_closing;
	}
	// Runs for a frame that is still in transition. Without the call to the base no fade, slide or
	// zoom would be drawn, and the frame tests would see nothing.
	void transition_start(float p) override
	{
		last_p = p;
		starts++;
		GUI::transition_start(p);
	}
	void update() override { updates++; }
	void update_background() override { background_updates++; }

	float get_fade() const { return fade; }
	float get_slide() const { return slide_progress; }
	float get_appear() const { return appear_progress; }
	const glm::mat4 &get_saved() const { return saved_modelview; }

	static inline int deleted_count = 0;
	int *deleted = &deleted_count;
	int opened = 0, closed = 0, starts = 0, updates = 0, background_updates = 0;
	// Lies outside 0..1, so a first frame at progress 0 can be told from no frame at all.
	float last_p = -1;
	bool cancel_closing = false;
};

class Screens : public test_support::Plinth_Test {
protected:
	// A 320x180 logical screen at scale 4 fills the 1280x720 window exactly, with no offset. The
	// matrix expectations further down are worked out from these numbers.
	void SetUp() override
	{
		zin::plinth::screen_size = {320, 180};
		zin::plinth::real_screen_size = {1280, 720};
		zin::plinth::screen_offset = {0, 0};
		zin::plinth::scale = 4.0f;
		zin::plinth::white = {255, 255, 255, 255};
		zin::plinth::transparent = {0, 0, 0, 0};
		// Static, so it outlives a test. False makes the next frame drawn start the transition
		// clock at the current time.
		GUI::started_transition_timer = false;
		Probe_Screen::deleted_count = 0;
	}
	void TearDown() override
	{
		// Runs before the fixture's members are destroyed, so the screens are deleted while the
		// seam is still installed.
		gui_test::clear_stack();
	}

	// The stack owns the screen from here on: clear_stack() or a finished exit deletes it. The
	// transition clock is not re-armed, so a test that pushes onto a running clock must do so
	// itself.
	Probe_Screen *push(bool transitions = true)
	{
		auto *s = new Probe_Screen(transitions);
		zin::plinth::guis.push_back(s);
		return s;
	}

	// Carries the hand clock too. GoogleTest builds a new fixture for each test, so both the
	// record and the time start afresh.
	gui_test::Recording_Seam seam;
};

TEST_F(Screens, without_transitions_exit_removes_the_screen_on_the_next_tick)
{
	Probe_Screen *s = push(false);
	now = 1000;
	gui_test::draw_stack();
	EXPECT_FALSE(s->is_transitioning_in());
	EXPECT_EQ(s->starts, 0);
	gui_test::update_stack();
	EXPECT_EQ(s->updates, 1);
	s->exit();
	EXPECT_TRUE(s->is_transitioning_out());
	// The clock still stands at 1000: without transitions the exit has no duration to wait for.
	gui_test::update_stack();
	EXPECT_EQ(Probe_Screen::deleted_count, 1);
	EXPECT_TRUE(zin::plinth::guis.empty());
	EXPECT_TRUE(seam.take().empty()); // nothing of a transition was drawn
}

TEST_F(Screens, opening_and_closing_run_on_the_shared_clock)
{
	now = 5000;
	Probe_Screen *s = push();
	gui_test::draw_stack(); // starts the clock
	EXPECT_EQ(GUI::transition_start_time, 5000u);
	EXPECT_FLOAT_EQ(s->last_p, 0.0f);
	now = 5250;
	gui_test::draw_stack();
	// 250 of the 500 ms have passed since the start at 5000.
	EXPECT_FLOAT_EQ(s->last_p, 0.5f);
	EXPECT_FLOAT_EQ(s->get_fade(), 0.5f);
	EXPECT_TRUE(s->is_transitioning_in());
	now = 5500;
	// Noted before the frame that ends the opening, to show that this frame calls transition_done
	// but not transition_start.
	int starts = s->starts;
	gui_test::draw_stack();
	EXPECT_FALSE(s->is_transitioning_in());
	EXPECT_EQ(s->opened, 1);
	EXPECT_EQ(s->starts, starts); // the last frame is drawn plainly

	now = 6000;
	s->exit();
	gui_test::update_stack();
	EXPECT_EQ(s->updates, 0); // a closing screen gets no updates
	now = 6400;
	gui_test::draw_stack();
	// The exit at 6000 restarted the clock, so 400 of 500 ms are gone. Closing runs the fade
	// backwards, from 1 down to 0.
	EXPECT_FLOAT_EQ(s->get_fade(), 1.0f - 0.8f);
	gui_test::update_stack();
	EXPECT_EQ(Probe_Screen::deleted_count, 0);
	// Exactly 500 ms after the exit counts as finished. The tick at 6400 had to leave the screen
	// in place.
	now = 6500;
	gui_test::update_stack();
	EXPECT_EQ(Probe_Screen::deleted_count, 1);
	// The stack is empty again: the clock is re-armed for the next screen.
	EXPECT_FALSE(GUI::started_transition_timer);
}

TEST_F(Screens, transition_done_can_cancel_the_closing)
{
	now = 100;
	Probe_Screen *s = push();
	gui_test::draw_stack();
	s->cancel_closing = true;
	s->exit();
	now = 700;
	// Asking has a side effect: with the 500 ms over, the question itself calls transition_done,
	// and its true clears the closing state. Hence the screen is no longer on its way out on the
	// next line.
	EXPECT_FALSE(s->is_transition_out_finished());
	EXPECT_FALSE(s->is_transitioning_out());
	EXPECT_EQ(s->closed, 1);
	gui_test::update_stack();
	EXPECT_EQ(s->updates, 1);
	s->cancel_closing = false;
	s->exit();
	// The second exit was at 700, so this is its 500th millisecond. It gets the full duration
	// again, not what was left of the first.
	now = 1200;
	gui_test::update_stack();
	EXPECT_EQ(Probe_Screen::deleted_count, 1);
}

TEST_F(Screens, an_exit_restarts_the_opening_of_another_screen)
{
	now = 0;
	Probe_Screen *bottom = push();
	gui_test::draw_stack();
	now = 600;
	gui_test::draw_stack(); // bottom has opened
	Probe_Screen *top = push();
	now = 700;
	gui_test::draw_stack();
	// Pushed without re-arming: measured from the last start, long past, so open at once.
	EXPECT_FALSE(top->is_transitioning_in());
	EXPECT_EQ(top->starts, 0);

	Probe_Screen *dialog = push();
	// Makes the next frame, at 800, the start of the dialog's opening. Otherwise it would be open
	// at once, like `top` before it.
	GUI::started_transition_timer = false; // as the games' dialogs do
	now = 800;
	gui_test::draw_stack();
	EXPECT_TRUE(dialog->is_transitioning_in());
	EXPECT_FLOAT_EQ(dialog->last_p, 0.0f);
	now = 1000;
	top->exit(); // restarts the clock: the dialog's opening starts over
	gui_test::draw_stack();
	// Without the restart the dialog would stand at (1000 - 800) / 500 = 0.4 here, and at 0.6 in
	// the frame after.
	EXPECT_FLOAT_EQ(dialog->last_p, 0.0f);
	now = 1100;
	gui_test::draw_stack();
	EXPECT_FLOAT_EQ(dialog->last_p, 0.2f);
	(void)bottom;
}

// Being in the middle of the stack does not keep a closing screen alive, and from its exit on it
// gets no background updates either.
TEST_F(Screens, closing_screens_below_the_top_leave_and_closing_tops_get_no_events)
{
	now = 0;
	Probe_Screen *bottom = push();
	Probe_Screen *middle = push();
	Probe_Screen *top = push();
	middle->exit();
	gui_test::update_stack();
	EXPECT_EQ(top->updates, 1);
	EXPECT_EQ(bottom->background_updates, 1);
	EXPECT_EQ(middle->background_updates, 0);
	now = 500;
	gui_test::update_stack();
	// The tick alone removed `middle`, 500 ms after its exit; no frame was drawn in between. The
	// order of the others is kept.
	EXPECT_EQ(zin::plinth::guis, (std::vector<GUI *>{bottom, top}));

	struct Counting : Probe_Screen {
		void handle_event(Lattice_Event *) override { events++; }
		int events = 0;
	};
	auto *counting = new Counting;
	zin::plinth::guis.push_back(counting);
	Lattice_Event ev;
	ev.type = EVENT_KEY_DOWN;
	zin::gui::route_to_top_screen(&ev);
	counting->exit();
	zin::gui::route_to_top_screen(&ev);
	// The first key arrived, the second came after the exit and was dropped.
	EXPECT_EQ(counting->events, 1);
}

// The screen below is not merely painted over: its transition_start is not called, so drawing
// skips it altogether.
TEST_F(Screens, a_full_screen_top_hides_the_rest)
{
	struct Full : Probe_Screen {
		bool is_fullscreen() override { return true; }
	};
	Probe_Screen *below = push();
	auto *full = new Full;
	zin::plinth::guis.push_back(full);
	now = 10;
	gui_test::draw_stack();
	EXPECT_EQ(below->starts, 0);
	EXPECT_EQ(full->starts, 1);
}

TEST_F(Screens, background_screens_keep_their_focus_aside)
{
	Probe_Screen *bottom = push();
	// The root accepts no focus, so the button is the one widget that can hold it.
	auto *root = new Lattice_Widget(0, 0);
	auto *button = new Lattice_Widget(10, 10);
	button->set_accepts_focus(true);
	button->set_parent(root);
	bottom->gui = new Lattice(root, 100, 100);
	push();
	gui_test::update_stack();
	EXPECT_EQ(bottom->gui->get_focus(), nullptr);
	// While covered, the tree has no focus and the screen remembers the widget in `focus`.
	EXPECT_EQ(bottom->focus, button);
	EXPECT_EQ(bottom->background_updates, 1);
	GUI *top = zin::plinth::guis.back();
	// Taken off by hand, without the exit protocol, so the test has to delete the screen itself.
	zin::plinth::guis.pop_back();
	delete top;
	gui_test::update_stack();
	// On top again, the screen gets the remembered focus back during the tick.
	EXPECT_EQ(bottom->gui->get_focus(), button);
}

// The roles of a tick are settled before the top's update runs. If they were read afterwards, the
// opener would count as covered in the same tick: it would get a background update as well and
// lose its focus.
TEST_F(Screens, a_screen_opened_by_the_top_during_its_update_waits_for_the_next_tick)
{
	struct Opener : Probe_Screen {
		void update() override
		{
			Probe_Screen::update();
			if (dialog == nullptr) {
				dialog = new Probe_Screen;
				zin::plinth::guis.push_back(dialog);
			}
		}
		Probe_Screen *dialog = nullptr;
	};
	auto *opener = new Opener;
	auto *root = new Lattice_Widget(0, 0);
	auto *button = new Lattice_Widget(10, 10);
	button->set_accepts_focus(true);
	button->set_parent(root);
	opener->gui = new Lattice(root, 100, 100);
	zin::plinth::guis.push_back(opener);

	gui_test::update_stack();
	ASSERT_NE(opener->dialog, nullptr);
	EXPECT_EQ(opener->updates, 1);
	EXPECT_EQ(opener->background_updates, 0);
	EXPECT_EQ(opener->gui->get_focus(), button);
	EXPECT_EQ(opener->dialog->updates, 0);

	// Now the dialog is the top: it gets its first update, and the opener turns into a background
	// screen.
	gui_test::update_stack();
	EXPECT_EQ(opener->updates, 1);
	EXPECT_EQ(opener->background_updates, 1);
	EXPECT_EQ(opener->gui->get_focus(), nullptr);
	EXPECT_EQ(opener->focus, button);
	EXPECT_EQ(opener->dialog->updates, 1);
}

// The tick must not touch a screen that vanished while the top was updating. The victim lies
// between `bottom` and the closer, so the pass over the background screens would meet it.
TEST_F(Screens, a_screen_the_top_takes_off_the_stack_during_its_update_is_left_alone)
{
	struct Closer : Probe_Screen {
		void update() override
		{
			Probe_Screen::update();
			auto &guis = zin::plinth::guis;
			// Off the stack first, then deleted, so the stack holds no pointer to a dead screen.
			guis.erase(std::find(guis.begin(), guis.end(), victim));
			delete victim;
		}
		GUI *victim = nullptr;
	};
	Probe_Screen *bottom = push();
	auto *closer = new Closer;
	closer->victim = push();
	zin::plinth::guis.push_back(closer);
	gui_test::update_stack();
	EXPECT_EQ(Probe_Screen::deleted_count, 1);
	// The pass still reaches the screens below the one that is gone.
	EXPECT_EQ(bottom->background_updates, 1);
	EXPECT_EQ(zin::plinth::guis, (std::vector<GUI *>{bottom, closer}));
}

// What each kind draws around a screen, frame by frame.
TEST_F(Screens, fade_frames)
{
	now = 0;
	Probe_Screen *s = push();
	gui_test::draw_stack();
	// Drops the frame at progress 0, so the next take() holds a single frame.
	seam.take();
	now = 200;
	gui_test::draw_stack();
	// 200 / 500 = 0.4, and 0.4 x 255 = 102. The colour channels are scaled along with alpha.
	EXPECT_EQ(seam.take(), (std::vector<std::string>{"target work", "clear 0", "target back", "work 102,102,102,102"}));
	// An exit while still opening restarts the clock but keeps playing the opening.
	s->exit();
	now = 300;
	gui_test::draw_stack();
	// The clock restarted at 200: 100 / 500 = 0.2 gives 51. A closing would have shown 0.8, or
	// 204.
	EXPECT_EQ(seam.take(), (std::vector<std::string>{"target work", "clear 0", "target back", "work 51,51,51,51"}));
	now = 700;
	gui_test::draw_stack(); // opened
	seam.take();
	s->exit();
	now = 850;
	gui_test::draw_stack();
	// 150 ms into the closing: 1 - 0.3 = 0.7, and 178.5 is cut down to 178.
	EXPECT_EQ(seam.take(), (std::vector<std::string>{"target work", "clear 0", "target back", "work 178,178,178,178"}));
}

TEST_F(Screens, zoom_frames)
{
	glm::mat4 mv, proj;
	// Enlarging opens from 10 down to 1, so halfway it stands at 10 - 9 x 0.5 = 5.5, and closes
	// the same way back. Shrinking grows from 0 to 1 on opening: 125 / 500 = 0.25, and 1 - 0.25 =
	// 0.75 on closing.
	struct Case {
		bool enlarge;
		bool closing;
		uint32_t at;
		float scale; // of the logical screen, on top of the window scale
	} cases[] = {
		{true, false, 0, 10.0f},
		{true, false, 250, 5.5f},
		{true, true, 250, 5.5f},
		{true, true, 500, 10.0f},
		{false, false, 0, 0.0f},
		{false, false, 125, 0.25f},
		{false, true, 125, 0.75f},
	};
	for (const Case &c : cases) {
		gui_test::clear_stack();
		GUI::started_transition_timer = false;
		now = 0;
		Probe_Screen *s = push();
		c.enlarge ? s->use_enlarge_transition(true) : s->use_shrink_transition(true);
		glm::mat4 before = glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3));
		// Recognisable matrices, set before pre_draw(), so the checks can tell a restored matrix
		// from a default one.
		seam.set_matrices(before, glm::mat4(2.0f));
		s->pre_draw();
		// The opening has to end first, since an exit during it would keep playing the opening.
		// Turning the time back to 0 before the exit makes `at` count from the exit.
		if (c.closing) {
			now = 600;
			s->draw_back(); // opened
			now = 0;
			s->exit();
		}
		now = c.at;
		s->draw_back();
		seam.get_matrices(mv, proj);
		float S = c.scale * 4.0f;
		SCOPED_TRACE(testing::Message() << "enlarge " << c.enlarge << " closing " << c.closing << " at " << c.at);
		EXPECT_FLOAT_EQ(mv[0][0], S);
		// Keeps the picture centred in the window. At scale 5.5, S is 22 and the picture 7040
		// wide, so it moves by -(7040 - 1280) / 2 = -2880. At scale 0 it shrinks to the window's
		// centre, 640.
		EXPECT_FLOAT_EQ(mv[3][0], static_cast<float>(-((static_cast<int>(320 * S) - 1280) / 2)));
		EXPECT_FLOAT_EQ(mv[3][1], static_cast<float>(-((static_cast<int>(180 * S) - 720) / 2)));
		EXPECT_EQ(proj, glm::mat4(2.0f)); // the projection is kept
		s->draw_fore();
		seam.get_matrices(mv, proj);
		EXPECT_EQ(mv, before);
	}
}

TEST_F(Screens, zoom_follows_a_raised_screen)
{
	zin::plinth::allow_dpad_below = true;
	zin::plinth::screen_offset = {0, 40};
	// A 720 pixel picture in an 800 pixel window leaves 80 spare. Half of that equals the offset
	// of 40, so the second term is 0 and the centring alone remains.
	glm::mat4 m = zin::gui::zoom_modelview(1.0f, {320, 180}, {1280, 800}, 4.0f, true, {0, 40});
	// Vertical: -(((720 - 800) / 2) + trunc((800 - 720) * 0.5 - 40)) = 40
	EXPECT_FLOAT_EQ(m[3][1], 40.0f);
	EXPECT_FLOAT_EQ(m[3][0], 0.0f);
}

TEST_F(Screens, slide_frames)
{
	glm::mat4 mv, proj;
	now = 0;
	Probe_Screen *s = push();
	s->use_slide_transition(true);
	s->pre_draw();
	now = 100;
	s->draw_back();
	// Opening slides in from the left, from -1 to 0: after 100 of 500 ms it is at -1 + 0.2.
	EXPECT_FLOAT_EQ(s->get_slide(), -0.8f);
	seam.get_matrices(mv, proj);
	EXPECT_FLOAT_EQ(mv[3][0], 320 * -0.8f * 4.0f); // default projection, then the shift
	s->draw_fore();
	now = 500;
	s->draw_back();
	EXPECT_FLOAT_EQ(s->get_slide(), 0.0f); // reset when the opening ends
	s->exit();
	now = 2000;
	s->draw_back();
	// 1500 ms after the exit the progress is held at 1. Drawing does not remove the screen; that
	// is left to the tick, so it has to stay out of sight meanwhile.
	EXPECT_FLOAT_EQ(s->get_slide(), 1.0f); // off to the right until the stack removes it
	seam.get_matrices(mv, proj);
	EXPECT_FLOAT_EQ(mv[3][0], 320 * 4.0f);
}

TEST_F(Screens, vertical_slide_and_appear_frames)
{
	now = 0;
	Probe_Screen *s = push();
	s->use_slide_vertical_transition(true);
	s->pre_draw();
	seam.take();
	now = 250;
	s->draw_back();
	s->draw_fore();
	// Halfway the tint is 0.5 x 255 = 127.5, cut to 127: a vertical slide fades as well.
	EXPECT_EQ(seam.take(), (std::vector<std::string>{"target work", "clear 0", "target back", "work 127,127,127,127"}));

	gui_test::clear_stack();
	now = 0;
	GUI::started_transition_timer = false;
	s = push();
	s->use_appear_transition(true);
	s->use_slide_transition(true); // appear comes first
	s->pre_draw();
	now = 250;
	s->draw_back();
	s->draw_fore();
	EXPECT_FLOAT_EQ(s->get_appear(), 0.5f);
	EXPECT_EQ(seam.take(), (std::vector<std::string>{"target work", "clear 0", "clear 0", "target back", "dissolve 0.500000"}));
	now = 500;
	s->draw_back();
	s->exit();
	now = 600;
	s->draw_back();
	s->draw_fore();
	// The frame at 500 ended the opening and recorded nothing, so this is the closing frame alone.
	// 100 / 500 = 0.2 leaves an alpha of 0.8 x 255 = 204. The picture is stretched over the square
	// (-1, -1)..(1, 1), the one fall_back_projection() works on, with culling off meanwhile.
	EXPECT_EQ(seam.take(), (std::vector<std::string>{"target work", "clear 0", "clear buffers", "target back", "clear buffers", "cull none", "stretch 204 1280x720 to -1,-1 2x2", "cull back"}));
}

TEST(Transition_Math, progress_and_fall_back)
{
	EXPECT_FLOAT_EQ(zin::gui::transition_progress(100, 100, 500), 0.0f);
	EXPECT_FLOAT_EQ(zin::gui::transition_progress(350, 100, 500), 0.5f);
	EXPECT_FLOAT_EQ(zin::gui::transition_progress(5000, 100, 500), 1.0f);
	EXPECT_FLOAT_EQ(zin::gui::transition_progress(50, 100, 500), 1.0f); // unsigned: long past
	EXPECT_FLOAT_EQ(zin::gui::transition_progress(100, 100, 0), 1.0f);  // no division by zero

	// At p = 0 the square (-1, -1)..(1, 1) fills clip space exactly, y downwards.
	glm::mat4 m = zin::gui::fall_back_projection(0.0f);
	// The projection is a perspective one, so positions are compared after dividing by w.
	glm::vec4 tl = m * glm::vec4(-1, -1, 0, 1);
	glm::vec4 br = m * glm::vec4(1, 1, 0, 1);
	EXPECT_NEAR(tl.x / tl.w, -1.0f, 1e-5);
	EXPECT_NEAR(tl.y / tl.w, 1.0f, 1e-5);
	EXPECT_NEAR(br.x / br.w, 1.0f, 1e-5);
	EXPECT_NEAR(br.y / br.w, -1.0f, 1e-5);
	// The picture tips about its bottom edge, which stays put; its top edge falls towards it.
	for (float p : {0.5f, 1.0f}) {
		m = zin::gui::fall_back_projection(p);
		glm::vec4 bottom = m * glm::vec4(1, 1, 0, 1);
		glm::vec4 top = m * glm::vec4(1, -1, 0, 1);
		EXPECT_NEAR(bottom.x / bottom.w, 1.0f, 1e-5);
		EXPECT_NEAR(bottom.y / bottom.w, -1.0f, 1e-5);
		// The top edge starts at 1 for p = 0. It must have sunk below 0.5 halfway and nearly reach
		// the bottom edge, at -1, by the end.
		EXPECT_LT(top.y / top.w, p == 1.0f ? -0.8f : 0.5f);
	}
}

TEST(Screen_Allocation, screens_are_16_byte_aligned_and_freed_whole)
{
	// The 13 bytes give the class an awkward size, so its blocks differ from those of a plain GUI.
	struct Odd : GUI {
		char extra[13];
		glm::mat4 more;
	};
	std::vector<GUI *> screens;
	// All 500 stay allocated together, in two alternating sizes, so alignment by mere luck is
	// unlikely to pass.
	for (int i = 0; i < 500; i++) {
		GUI *g = (i % 2) ? static_cast<GUI *>(new Odd) : new GUI;
		ASSERT_NE(g, nullptr);
		EXPECT_EQ(reinterpret_cast<uintptr_t>(g) % 16, 0u);
		screens.push_back(g);
	}
	for (GUI *g : screens) {
		delete g;
	}
	// Called directly, because a delete expression on a null pointer need not reach the class's
	// operator at all.
	GUI::operator delete(nullptr);
}

} // namespace
