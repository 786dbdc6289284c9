// The base class of every screen on the engine's screen stack.
#pragma once

#include "core/geometry.h"
#include "lattice/lattice.h"

#include <cstddef>

namespace zin::gui {

class GUI {
public:
	GUI();
	virtual ~GUI();

	virtual void handle_event(Lattice_Event *event);
	virtual void update();
	virtual void update_background();
	virtual void draw_back();
	virtual void draw();
	virtual void draw_fore();
	virtual void resize(util::Size<int> new_size);
	virtual bool is_fullscreen();
	virtual void lost_device();
	virtual void found_device();

	// Starts the engine-wide transition clock the first time it is called after a reset.
	void pre_draw();
	bool is_transitioning_out();
	bool is_transition_out_finished();

	// Screens hold matrices: allocate them on 16-byte boundaries.
	static void *operator new(std::size_t size) noexcept;
	static void operator delete(void *p);

	Lattice *gui = nullptr;                  // the screen's layout, or null
	Lattice_Widget *focus = nullptr;         // saved focus while not the top screen

protected:
	bool transitioning_out = false;
};

} // namespace zin::gui
