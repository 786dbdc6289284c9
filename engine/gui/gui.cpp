// Screen base class. Transitions arrive with the GUI module proper.
#include "gui/gui.h"

#include <new>

namespace zin::gui {

GUI::GUI() = default;

GUI::~GUI()
{
	delete gui;
}

void GUI::handle_event(Lattice_Event *)
{
}

void GUI::update()
{
}

void GUI::update_background()
{
}

void GUI::draw_back()
{
}

void GUI::draw()
{
}

void GUI::draw_fore()
{
}

void GUI::resize(util::Size<int>)
{
}

bool GUI::is_fullscreen()
{
	return false;
}

void GUI::lost_device()
{
}

void GUI::found_device()
{
}

void GUI::pre_draw()
{
}

bool GUI::is_transitioning_out()
{
	return transitioning_out;
}

bool GUI::is_transition_out_finished()
{
	return transitioning_out;
}

void *GUI::operator new(std::size_t size) noexcept
{
	if (size == 0) {
		return nullptr;
	}
	return ::operator new(size, std::align_val_t(16), std::nothrow);
}

void GUI::operator delete(void *p)
{
	::operator delete(p, std::align_val_t(16));
}

} // namespace zin::gui
