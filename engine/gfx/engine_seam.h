// The seams through which the GUI layer, fonts and the notification and nine-patch code draw,
// connected to the graphics module while video is up.
#pragma once

namespace zin::gfx::internal {

// The screens' drawing calls (engine_seam.cpp).
void install_engine_seam();
void remove_engine_seam();
// The image drawer, the glyph renderer and the models' textures and draws (engine_drawers.cpp).
void install_engine_drawers();
void remove_engine_drawers();

} // namespace zin::gfx::internal
