// The front end's graphics stages: the graphics module together with the content that lives in
// its context (the class-wide lists of fonts, tile maps, sprites and models, the font library and
// the engine font, the drawers of images, glyphs and models, the screens' drawing seam) and the
// video listeners through which the screens, the fonts, the tile sheets and the frame-rate text
// follow the video. The start stages call these as "graphics" (`Module_Calls::gfx_static_start`,
// `gfx_start` and `gfx_end`).
#pragma once

namespace zin::plinth::internal {

// `zin::gfx::static_start`, then the static starts of fonts, tile maps, sprites and models.
// Always true.
bool static_start_graphics();
// The listeners, `zin::gfx::start` with the five arguments, the font library, the drawers and
// the seam, the engine font; notifications still queued from an earlier run are dropped. False
// when video or the font library cannot start (the window may then be up: `end_graphics` closes
// it).
bool start_graphics(int scr_w, int scr_h, bool force_integer_scaling, int window_w, int window_h);
// The tile sheets, the engine font, the drawers and the seam, the font library and the listeners,
// then `zin::gfx::end`.
void end_graphics();

} // namespace zin::plinth::internal
