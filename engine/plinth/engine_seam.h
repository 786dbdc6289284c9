// The adapters the front end connects while video is up: the screens' drawing seam and the
// drawers of images, glyphs and models, forwarded to the graphics module.
#pragma once

namespace zin::plinth::internal {

// The screens' drawing calls (engine_seam.cpp).
void install_engine_seam();
void remove_engine_seam();
// The image drawer, the glyph renderer and the models' textures and draws (engine_drawers.cpp).
void install_engine_drawers();
void remove_engine_drawers();

} // namespace zin::plinth::internal
