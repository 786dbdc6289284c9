// The dialogs' shared parts (see dialog_parts.h).
#include "rpg/screens/dialog_parts.h"

#include "rpg/shell/gui_drawing_hook_step.h"

#include "content/font.h"
#include "plinth/plinth.h"
#include "gui/gui.h"

namespace bramblet {

void Dialog_Reply::close(zin::gui::GUI &screen)
{
	if (done) {
		return;
	}
	done = true;
	close_screen(screen);
}

void Dialog_Reply::close_screen(zin::gui::GUI &screen)
{
	// A callback that quit everything has closed the dialog already.
	if (!screen.is_transitioning_out()) {
		screen.exit();
	}
}

bool dialog_accepts_input(const zin::gui::GUI &screen, const Dialog_Reply &reply)
{
	return !screen.is_transitioning_in() && !screen.is_transitioning_out() && !reply.given();
}

Overlay_Drawing::Overlay_Drawing(zin::gui::GUI &owner) : owner(owner)
{
}

Overlay_Drawing::~Overlay_Drawing() = default;

void Overlay_Drawing::set_hooked(bool hook, bool hook_last)
{
	hooked = hook;
	last = hook_last;
	// A step made for the other hook would register in the wrong list.
	hook_step.reset();
	draw_count = 0;
}

bool Overlay_Drawing::draw_now()
{
	if (hook_step == nullptr) {
		hook_step = std::make_unique<GUI_Drawing_Hook_Step>(&owner, last);
	}
	return draw_through_overlay(draw_count, *hook_step, last);
}

SDL_Color dim_colour()
{
	const SDL_Color b = zin::plinth::black;
	return SDL_Color{Uint8(b.r * 0.5f), Uint8(b.g * 0.5f), Uint8(b.b * 0.5f), Uint8(b.a * 0.5f)};
}

Text_Size measure_wrapped(zin::gfx::Font *font, const std::string &text, int width, int line_height)
{
	Text_Size size;
	if (font == nullptr) {
		return size;
	}
	bool full = false;
	font->draw_wrapped(zin::plinth::white, text, {0.0f, 0.0f}, width, line_height, -1, -1, 0, true, full, size.lines,
		size.widest);
	return size;
}

} // namespace bramblet
