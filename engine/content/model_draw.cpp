// Models meet the video core here: their batches go through the vertex cache (textured ones with
// the model shader and the tint), and their material textures are file images read from
// "gfx/textures/" in the data.
#include "content/model.h"

#include "core/error.h"
#include "core/plinth.h"
#include "gfx/image.h"
#include "gfx/projection.h"
#include "gfx/shader.h"
#include "gfx/vertex_cache.h"

#include <filesystem>

namespace zin::gfx {

namespace {

const std::string texture_folder = "gfx/textures/";

void draw_untextured(const Model::Draw_List &list)
{
	Vertex_Cache *cache = Vertex_Cache::instance();
	for (const Model::Draw_Batch &batch : list.batches) {
		cache->start(false);
		cache->cache_3d_immediate(batch.vertices, batch.triangles);
	}
}

void use_shader(Shader *shader)
{
	plinth::current_shader = shader;
	if (shader) {
		shader->use();
	}
	update_projection();
}

void draw_textured(const Model::Draw_List &list)
{
	Shader *model_shader = plinth::model_shader;
	if (model_shader == nullptr) {
		return;
	}
	Shader *previous = plinth::current_shader;
	use_shader(model_shader);
	model_shader->set_colour("tint", list.tint);
	Vertex_Cache *cache = Vertex_Cache::instance();
	for (const Model::Draw_Batch &batch : list.batches) {
		// A material whose texture could not be had is left out rather than drawn unbound.
		if (batch.texture) {
			cache->start(batch.texture, false);
			cache->cache_3d_immediate(batch.vertices, batch.triangles);
		}
	}
	use_shader(previous);
}

void draw_model_batches(const Model::Draw_List &list)
{
	if (list.textured) {
		draw_textured(list);
	}
	else {
		draw_untextured(list);
	}
}

// Texture names come from model files, which are data: only plain names below the texture folder
// are read, never a path that climbs out of it.
Image *load_model_texture(const std::string &path)
{
	const std::filesystem::path name(path);
	bool inside = path.compare(0, texture_folder.size(), texture_folder) == 0 && path.size() > texture_folder.size() &&
		!name.is_absolute();
	for (const auto &part : name) {
		inside = inside && part != "..";
	}
	if (!inside) {
		throw util::LoadError("Model texture outside " + texture_folder + ": " + path);
	}
	return new Image(path, true);
}

void free_model_texture(Image *image)
{
	delete image;
}

} // namespace

void Model::connect_video()
{
	draw_batches = draw_model_batches;
	load_texture = load_model_texture;
	free_texture = free_model_texture;
}

} // namespace zin::gfx
