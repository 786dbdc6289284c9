// The engine's interface font, made at every video start: the TrueType font
// `zin::plinth::font_name` at `zin::plinth::font_size`, else the pixel font "font", else none.
#pragma once

#include "core/geometry.h"

namespace zin::gfx {

// Creates `zin::plinth::font`; with no font to be had it stays null and the reason is logged.
void load_fonts();
// Deletes the engine font and loads it again.
void reload_fonts();
// Deletes the engine font (null afterwards).
void destroy_fonts();

// The glyph sheet side for a logical screen: the largest power of two no larger than either side,
// but never below 512.
int engine_font_sheet_size(util::Size<int> screen_size);

} // namespace zin::gfx
