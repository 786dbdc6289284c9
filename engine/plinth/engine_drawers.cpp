// The image drawer of the notification, nine-patch and extra-glyph code, the fonts' glyph
// renderer and the models' textures and draws, connected to images and the vertex cache: glyph
// sheets become textures when their pixels change, each sheet's glyphs are drawn in one batch,
// and textured models draw through the model shader one texture span at a time.
#include "plinth/engine_seam.h"

#include "content/font_renderer.h"
#include "content/model.h"
#include "core/plinth_state.h"
#include "gfx/image.h"
#include "gfx/image_drawer.h"
#include "gfx/projection.h"
#include "gfx/shader.h"
#include "gfx/vertex_cache.h"

#include <cmath>
#include <memory>

namespace zin::plinth::internal {

using gfx::Font;
using gfx::Font_Renderer;
using gfx::Image;
using gfx::Image_Drawer;
using gfx::Model;
using gfx::Shader;
using gfx::Vertex_Cache;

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

// Texture paths come from the model file as full data paths.
Image *load_model_texture(const std::string &path)
{
	return new Image(path, true, false);
}

void free_model_texture(Image *image)
{
	delete image;
}

void make_current(Shader *shader)
{
	plinth::current_shader = shader;
	if (shader) {
		shader->use();
	}
	gfx::update_projection();
}

void draw_model_batches(const Model::Draw_List &list)
{
	Vertex_Cache *cache = Vertex_Cache::instance();
	if (!list.textured) {
		for (const Model::Draw_Batch &batch : list.batches) {
			cache->start(false);
			cache->cache_3d_immediate(batch.vertices, batch.triangles);
		}
		return;
	}
	Shader *previous = plinth::current_shader;
	make_current(plinth::model_shader);
	if (plinth::model_shader) {
		plinth::model_shader->set_colour("tint", list.tint);
	}
	for (const Model::Draw_Batch &batch : list.batches) {
		cache->start(batch.texture, false);
		cache->cache_3d_immediate(batch.vertices, batch.triangles);
	}
	make_current(previous);
}

Engine_Image_Drawer engine_image_drawer;
Engine_Font_Renderer engine_font_renderer;

} // namespace

void install_engine_drawers()
{
	gfx::set_image_drawer(&engine_image_drawer);
	gfx::set_font_renderer(&engine_font_renderer);
	Model::load_texture = load_model_texture;
	Model::free_texture = free_model_texture;
	Model::draw_batches = draw_model_batches;
}

void remove_engine_drawers()
{
	gfx::set_image_drawer(nullptr);
	gfx::set_font_renderer(nullptr);
	Model::load_texture = nullptr;
	Model::free_texture = nullptr;
	Model::draw_batches = nullptr;
}

} // namespace zin::plinth::internal
