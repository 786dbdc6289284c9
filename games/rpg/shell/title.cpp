// The placeholder first screen (see title.h).
#include "rpg/shell/title.h"

#include "rpg/shell/globals.h"

#include "content/font.h"
#include "content/ttf.h"
#include "plinth/plinth.h"
#include "gfx/image.h"
#include "gfx/primitives.h"
#include "lattice/lattice_event.h"

namespace bramblet {

// Paints the backdrop, then the logo and window title down the middle, and turns a back press into
// a quit request on the shared globals followed by its own exit. Without globals, input is ignored
// and only the backdrop appears.
Title_GUI::Title_GUI()
{
	set_transition(false);
}

SDL_Color Title_GUI::background()
{
	return zin::plinth::palette[18];
}

void Title_GUI::handle_event(Lattice_Event *event)
{
	Globals *g = game_globals();
	if (g == nullptr || is_transitioning_out()) {
		return;
	}
	// Auto-repeats of a held key don't count, only a fresh press.
	const bool back = (event->type == EVENT_KEY_DOWN && !event->keyboard.is_repeat && event->keyboard.code == g->key_back) ||
		(event->type == EVENT_JOY_DOWN && event->joystick.button == g->joy_back);
	if (back) {
		g->quit_requested = true;
		exit();
	}
}

void Title_GUI::draw()
{
	const auto screen = zin::plinth::screen_size;
	zin::gfx::draw_filled_rectangle(background(), zin::util::Point<float>(0.0f, 0.0f),
		zin::util::Size<float>(float(screen.w), float(screen.h)));
	Globals *g = game_globals();
	if (g == nullptr) {
		return;
	}
	// Top of the next item: a logo 100 high moves the title to 20 + 100 + 12 = 132.
	float y = 20.0f;
	if (g->logo) {
		const auto size = g->logo->size;
		g->logo->draw(zin::util::Point<float>(float((screen.w - size.w) / 2), y), 0);
		y += float(size.h) + 12.0f;
	}
	// With neither font loaded the title is skipped.
	if (zin::gfx::Font *font = g->bold_font ? static_cast<zin::gfx::Font *>(g->bold_font) : zin::plinth::font) {
		font->draw(zin::plinth::white, zin::plinth::window_title, zin::util::Point<float>(screen.w / 2.0f, y), true, true);
	}
}

} // namespace bramblet
