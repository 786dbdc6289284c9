// The font renderer in use. The built-in one draws nothing until the engine installs its own.
#include "content/font_renderer.h"

namespace zin::gfx {

namespace {

Font_Renderer built_in;
Font_Renderer *current = &built_in;

} // namespace

void Font_Renderer::start_sheet(Font::Sheet &)
{
}

void Font_Renderer::end_sheet(Font::Sheet &)
{
}

void Font_Renderer::draw_glyph(Font::Sheet &, util::Rectangle<int>, SDL_Color, util::Point<float>)
{
}

Font_Renderer &font_renderer()
{
	return *current;
}

void set_font_renderer(Font_Renderer *renderer)
{
	current = renderer ? renderer : &built_in;
}

} // namespace zin::gfx
