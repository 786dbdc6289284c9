// Where font drawing meets the graphics layer. `Font::draw` hands every glyph to the renderer in
// use, sheet by sheet; the renderer turns a sheet's pixels into a texture when they change and
// batches the glyph quads. Fonts never call the graphics layer for glyphs themselves, so their
// layout runs (and is tested) without a window; the engine installs the renderer that draws,
// tests install recording ones. Extra-glyph images go through the image drawer of
// gfx/image_drawer.h like any other image.
#pragma once

#include "content/font.h"
#include "core/geometry.h"

#include <SDL2/SDL.h>

namespace zin::gfx {

class Font_Renderer {
public:
	virtual ~Font_Renderer() = default;

	// Every glyph of one sheet in one draw call: `start_sheet`, the glyphs, `end_sheet`.
	virtual void start_sheet(Font::Sheet &sheet);
	virtual void end_sheet(Font::Sheet &sheet);
	// The `region` of the sheet (y counted from the top) with its top-left at `position`, every
	// texel multiplied by `tint`.
	virtual void draw_glyph(Font::Sheet &sheet, util::Rectangle<int> region, SDL_Color tint,
		util::Point<float> position);
};

// The renderer in use; the built-in one draws nothing.
Font_Renderer &font_renderer();
// Installs a renderer (not owned); null puts the built-in one back.
void set_font_renderer(Font_Renderer *renderer);

} // namespace zin::gfx
