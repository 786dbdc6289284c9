// The engine font: the sheet size from the screen and the TrueType-then-pixel-font fallback.
#include "content/engine_font.h"

#include "content/pixel_font.h"
#include "content/ttf.h"
#include "core/error.h"
#include "core/log.h"
#include "core/plinth_state.h"

namespace zin::gfx {

namespace {

constexpr int smallest_sheet = 512;

} // namespace

int engine_font_sheet_size(util::Size<int> screen_size)
{
	const int w = screen_size.w, h = screen_size.h;
	if (w <= smallest_sheet || h <= smallest_sheet) {
		return smallest_sheet;
	}
	long long size = smallest_sheet;
	// For 1920 by 1080 the side goes 512, 1024, 2048 and stops there, since 2048 has reached the
	// width; the halving below then gives 1024.
	while (size < h) {
		size *= 2;
		if (size >= w) {
			break;
		}
	}
	if (size > w || size > h) {
		size /= 2;
	}
	return int(size);
}

void load_fonts()
{
	int sheet_size = engine_font_sheet_size(plinth::screen_size);
	try {
		// When this constructor throws, nothing is assigned, so the pixel font can be tried next.
		plinth::font = new TTF(plinth::font_name, plinth::font_size, sheet_size);
	}
	catch (util::Error &) {
		try {
			plinth::font = new Pixel_Font("font");
		}
		catch (util::Error &e) {
			plinth::font = nullptr;
			util::infomsg(e.error_message + "\n");
		}
	}
}

void destroy_fonts()
{
	delete plinth::font;
	plinth::font = nullptr;
}

void reload_fonts()
{
	// load_fonts overwrites the pointer without deleting the old font, so this has to come first.
	destroy_fonts();
	load_fonts();
}

} // namespace zin::gfx
