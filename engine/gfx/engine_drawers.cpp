// The image drawer of the notification, nine-patch and extra-glyph code and the fonts' glyph
// renderer, connected to images: glyph sheets become textures when their pixels change, and each
// sheet's glyphs are drawn in one batch.
#include "gfx/engine_seam.h"

#include "content/font_renderer.h"
#include "gfx/image.h"
#include "gfx/image_drawer.h"

#include <cmath>
#include <memory>

namespace zin::gfx::internal {

namespace {

util::Size<int> whole(util::Size<float> size)
{
	return {int(std::lround(size.w)), int(std::lround(size.h))};
}

class Engine_Image_Drawer : public Image_Drawer {
public:
	void start_batch(Image *image) override { image->start_batch(); }
	void end_batch(Image *image) override { image->end_batch(); }
	void draw_region_tinted(Image *image, SDL_Color tint, util::Point<float> source_position,
		util::Size<float> source_size, util::Point<float> position, int flags) override
	{
		image->draw_region_tinted(tint, source_position, whole(source_size), position, flags);
	}
	void stretch_region_tinted(Image *image, SDL_Color tint, util::Point<float> source_position,
		util::Size<float> source_size, util::Point<float> position, util::Size<float> size, int flags) override
	{
		image->stretch_region_tinted(tint, source_position, whole(source_size), position, whole(size), flags);
	}
};

// A glyph sheet's texture, and the revision of the pixels it was made from.
class Sheet_Texture : public Image {
public:
	explicit Sheet_Texture(Font::Sheet &sheet)
		: Image(sheet.pixels.data(), sheet.size, false), revision(sheet.revision)
	{
	}
	const uint32_t revision;
};

class Engine_Font_Renderer : public Font_Renderer {
public:
	void start_sheet(Font::Sheet &sheet) override
	{
		auto *texture = static_cast<Sheet_Texture *>(sheet.texture.get());
		if (texture == nullptr || texture->revision != sheet.revision) {
			sheet.texture.reset();
			sheet.texture = std::make_unique<Sheet_Texture>(sheet);
		}
		sheet.texture->start_batch();
	}
	void end_sheet(Font::Sheet &sheet) override { sheet.texture->end_batch(); }
	void draw_glyph(Font::Sheet &sheet, util::Rectangle<int> region, SDL_Color tint,
		util::Point<float> position) override
	{
		sheet.texture->draw_region_tinted(tint, {float(region.x), float(region.y)}, {region.w, region.h}, position, 0);
	}
};

Engine_Image_Drawer engine_image_drawer;
Engine_Font_Renderer engine_font_renderer;

} // namespace

void install_engine_drawers()
{
	set_image_drawer(&engine_image_drawer);
	set_font_renderer(&engine_font_renderer);
}

void remove_engine_drawers()
{
	set_image_drawer(nullptr);
	set_font_renderer(nullptr);
}

} // namespace zin::gfx::internal
