// The font renderer in use. The built-in one draws: a sheet becomes an image whenever its pixels
// have changed since the last upload, and its glyphs are drawn as one vertex-cache batch.
#include "content/font_renderer.h"

#include "gfx/image.h"

namespace zin::gfx {

namespace {

Font_Renderer built_in;
Font_Renderer *current = &built_in;

} // namespace

void Font_Renderer::start_sheet(Font::Sheet &sheet)
{
	if (sheet.texture == nullptr || sheet.texture_revision != sheet.revision) {
		sheet.texture.reset();
		sheet.texture.reset(new Image(sheet.pixels.data(), sheet.size));
		sheet.texture_revision = sheet.revision;
	}
	sheet.texture->start_batch();
}

void Font_Renderer::end_sheet(Font::Sheet &sheet)
{
	if (sheet.texture) {
		sheet.texture->end_batch();
	}
}

void Font_Renderer::draw_glyph(Font::Sheet &sheet, util::Rectangle<int> region, SDL_Color tint,
	util::Point<float> position)
{
	if (sheet.texture) {
		sheet.texture->draw_region_tinted(tint, {float(region.x), float(region.y)}, {region.w, region.h}, position, 0);
	}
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
