// The frame and tick steps that span modules (see frame.h).
#include "plinth/frame.h"

#include "content/font.h"
#include "content/model.h"
#include "content/sprite.h"
#include "content/tilemap.h"
#include "core/plinth_state.h"
#include "gui/gui.h"
#include "gui/screen_stack.h"

#include <string>

namespace zin::gfx {

// Gathers work that needs several modules at once. Drawing and animation pass straight on to the
// screen stack and the content classes, while news of the video walks the stack through
// tell_screens. The frame-rate and screen functions are registered as video listeners in
// graphics.cpp, so the video decides when they run.
void draw_guis()
{
	gui::draw_screens();
}

void update_animations()
{
	Tilemap::update_all();
	Sprite::update_all();
	Model::update_all();
}

} // namespace zin::gfx

namespace zin::plinth::internal {

namespace {

template <typename Call>
void tell_screens(Call call)
{
	// Goes by index because a call that adds a screen may invalidate iterators into the stack.
	for (size_t i = 0; i < guis.size(); i++) {
		call(guis[i]);
	}
}

} // namespace

void draw_frame_rate(int fps)
{
	if (font == nullptr) {
		return;
	}
	const std::string text = std::to_string(fps);
	for (int y = 0; y < 4; y++) {
		for (int x = 0; x < 4; x++) {
			font->draw(white, text, {float(x), float(y)}, true, false, true, false);
		}
	}
	// Rows 1 and 2 turn black across the same four columns, leaving white from rows 0 and 3 as an
	// edge.
	for (int y = 1; y <= 2; y++) {
		for (int x = 0; x < 4; x++) {
			font->draw(black, text, {float(x), float(y)}, true, false, true, false);
		}
	}
}

void announce_screen_size(util::Size<int> size)
{
	tell_screens([size](gui::GUI *screen) {
		if (screen && screen->gui) {
			screen->resize(size);
		}
	});
}

void tell_screens_lost_device()
{
	tell_screens([](gui::GUI *screen) { screen->lost_device(); });
}

void tell_screens_found_device()
{
	tell_screens([](gui::GUI *screen) { screen->found_device(); });
}

} // namespace zin::plinth::internal
