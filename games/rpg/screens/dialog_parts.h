// What the game's modal dialogs share: the one answer a dialog gives through its plain callback,
// the drawing through the overlay mode's hook, the dimmed backdrop and the measuring of wrapped
// text.
//
// The callback protocol: the callback takes one untyped pointer, the address of the dialog's
// result record, which lives only during the call (a callback that needs the values later copies
// them); the record's last member is the datum the caller gave the dialog. A dialog calls back at
// most once and closes right after; the screen stack deletes it when its closing transition is
// over. A callback may push further screens: they land above the closing dialog.
#pragma once

#include "core/geometry.h"

#include <SDL2/SDL.h>

#include <memory>
#include <string>

namespace zin::gfx {
class Font;
}
namespace zin::gui {
class GUI;
}

namespace bramblet {

class GUI_Drawing_Hook_Step;

// A dialog's one answer. Whatever arrives once it is given (a second press in the same tick, the
// back key during the closing transition) changes nothing.
class Dialog_Reply {
public:
	// `callback` may be null: the dialog then only closes.
	Dialog_Reply(void (*callback)(void *), void *data) : callback(callback), data(data) {}

	bool given() const { return done; }
	void *get_data() const { return data; }

	// The first time: calls back with `record` and closes `screen`. Later: nothing.
	template <typename Record>
	void give(zin::gui::GUI &screen, Record &record)
	{
		if (done) {
			return;
		}
		done = true;
		if (callback != nullptr) {
			callback(&record);
		}
		close_screen(screen);
	}
	// The first time: closes `screen` without calling back. Later: nothing.
	void close(zin::gui::GUI &screen);

private:
	static void close_screen(zin::gui::GUI &screen);

	void (*callback)(void *);
	void *data;
	bool done = false;
};

// Whether a dialog takes input now: neither opening nor closing, and not yet answered.
bool dialog_accepts_input(const zin::gui::GUI &screen, const Dialog_Reply &reply);

// A dialog drawn in the overlay mode's front pass instead of the screen stack's. Each frame the
// stack's pass registers the hook and draws nothing; the overlay's pass, later in the same frame,
// draws the whole dialog. Without an overlay mode the dialog draws in the stack's pass.
class Overlay_Drawing {
public:
	explicit Overlay_Drawing(zin::gui::GUI &owner);
	~Overlay_Drawing();

	// Whether to draw through the overlay from now on, and through its last hook (above the
	// screen fade) or its front hook (below).
	void set_hooked(bool hooked, bool last);
	bool is_hooked() const { return hooked; }
	// For the owner's `draw_fore` while hooked: whether to draw the whole dialog in this call.
	bool draw_now();

private:
	zin::gui::GUI &owner;
	bool hooked = false;
	bool last = false;
	// Calls of `draw_fore` while hooked: even ones come from the stack, odd ones from the overlay.
	int draw_count = 0;
	std::unique_ptr<GUI_Drawing_Hook_Step> hook_step;
};

// The backdrop of a dimming dialog: the engine's black at half strength, each channel halved.
SDL_Color dim_colour();

// The lines and widest line of `text` word-wrapped at `width` pixels.
struct Text_Size {
	int lines = 0;
	int widest = 0;
};
Text_Size measure_wrapped(zin::gfx::Font *font, const std::string &text, int width, int line_height);

} // namespace bramblet
