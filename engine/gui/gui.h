// The base class of every screen and dialog on the engine's screen stack: an optional widget
// tree, input and logic ticks from the stack, three drawing passes, and an opening and a closing
// transition (fade, enlarge, shrink, appear, slide, vertical slide) timed on one clock shared by
// every screen.
#pragma once

#include "core/geometry.h"
#include "lattice/lattice.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>

namespace zin::gui {

class GUI {
public:
	// The one start time of every screen's transition, and whether it has been set since the
	// clock was last re-armed. Dialogs clear the flag to open with a fresh timer.
	static uint32_t transition_start_time;
	static bool started_transition_timer;

	GUI();
	// Deletes the widget tree; re-arms the transition clock when the stack is empty.
	virtual ~GUI();

	GUI(const GUI &) = delete;
	GUI &operator=(const GUI &) = delete;

	// Passes the event to the widget tree; a focus move plays the widget sound.
	virtual void handle_event(Lattice_Event *event);
	// Once per logic tick while this is the top screen.
	virtual void update();
	// Once per logic tick while a screen lies above this one.
	virtual void update_background();
	// Derived screens call the base `draw_back` before and the base `draw_fore` after their own
	// drawing: the transition wraps what is drawn between them.
	virtual void draw_back();
	virtual void draw();
	virtual void draw_fore();
	virtual void resize(util::Size<int> new_size);
	// True for a screen that covers everything: the screens below are then not drawn.
	virtual bool is_fullscreen();
	// Called with true when the opening ends and with false when the closing's time is up; an
	// answer of true to false keeps the screen on the stack.
	virtual bool transition_done(bool opening);
	virtual void transition_start(float p);
	virtual void transition_end();
	virtual void lost_device();
	virtual void found_device();
	virtual void transition_in_done();

	// Starts the closing transition (and restarts the shared clock for every screen).
	void exit();
	// True once the closing has run; the stack then deletes the screen.
	bool is_transition_out_finished();
	void set_transition(bool enabled) { transition = enabled; }
	void use_enlarge_transition(bool v) { use_enlarge = v; }
	void use_shrink_transition(bool v) { use_shrink = v; }
	void use_appear_transition(bool v) { use_appear = v; }
	void use_slide_transition(bool v) { use_slide = v; }
	void use_slide_vertical_transition(bool v) { use_slide_vertical = v; }
	bool is_transitioning_in() const { return transitioning_in; }
	bool is_transitioning_out() const { return transitioning_out; }
	// Starts the shared transition clock the first time any screen is drawn after a re-arm.
	void pre_draw();

	// Screens hold matrices (and derived screens may hold more): 16-byte aligned storage.
	// A failed allocation answers null, so `new` of a screen yields null instead of throwing.
	static void *operator new(std::size_t size) noexcept;
	static void operator delete(void *p);

	Lattice *gui = nullptr;            // owned
	Lattice_Widget *focus = nullptr;   // focus saved while not the top screen

protected:
	enum Kind { FADE, ENLARGE, SHRINK, APPEAR, SLIDE, SLIDE_VERTICAL };
	Kind kind() const;
	// The window's default projection, uploaded.
	void default_projection();

	bool transition = false;
	bool transitioning_in = true;
	bool transitioning_out = false;
	bool use_enlarge = false;
	bool use_shrink = false;
	bool use_appear = false;
	bool use_slide = false;
	bool use_slide_vertical = false;
	glm::mat4 saved_modelview{1.0f};
	float fade = 0.0f;
	float appear_progress = 0.0f;
	int32_t transition_duration = 500;
	float slide_progress = 0.0f;
};

} // namespace zin::gui
