// The decisions Glimmerfall makes before its window exists, as plain functions over the command
// line and the desktop: the engine's argument list, the display to open on, the audio driver,
// the window and font sizes, and the glyph sheet of its fonts.
#pragma once

#include "core/geometry.h"
#include "core/launch.h"

#include <optional>
#include <string>
#include <vector>

namespace glimmerfall {

// The engine's argument list and the audio driver from the command line (core/launch.h).
using zin::util::orig_args;
using zin::util::plinth_args;

// The display "+adapter N" asks for: 0 without the switch, when its value is missing (a trailing
// "+adapter" reads nothing past the list) or when N is not a display from 0 to `displays` - 1.
int adapter_from_args(const std::vector<std::string> &args, int displays);

using zin::util::audio_driver_from_args;
using zin::util::choose_audio_driver;

struct Display_Choice {
	bool supported = false; // the desktop is at least 1280 x 720
	zin::util::Size<int> window;
	int font_size = 0;      // the engine font: a tenth of the window height
};
// The window for a desktop: 2560 x 1440, 1920 x 1080 or 1280 x 720.
Display_Choice choose_display(zin::util::Size<int> desktop);

// The largest power of two from 512 up to the smaller side of the screen (512 when that is
// smaller): the glyph sheet size of the screens' fonts.
int glyph_sheet_size(zin::util::Size<int> screen);
// The heading font's and the small font's pixel sizes for a screen height.
int title_font_size(int screen_h);
int small_font_size(int screen_h);

} // namespace glimmerfall
