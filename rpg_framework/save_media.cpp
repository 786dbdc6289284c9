// The sprite and image pieces of save fragments (see save_text.h). A save names sprites and
// images by their data names, so a save passed around can never make the game read a file
// outside its data.
#include "rpg_framework/save_text.h"

#include "content/sprite.h"
#include "gfx/image.h"

namespace trestle {

std::string sprite_to_string(zin::gfx::Sprite *sprite)
{
	if (sprite == nullptr) {
		return "null";
	}
	std::string json_filename, image_directory;
	sprite->get_filenames(json_filename, image_directory);
	return "{ \"json_filename\": " + json_quote(json_filename) + ", \"image_directory\": " + json_quote(image_directory) +
		", \"animation\": " + json_quote(sprite->get_animation()) + " }";
}

std::string image_to_string(zin::gfx::Image *image)
{
	return "{ \"filename\": " + json_quote(image->filename) + " }";
}

zin::gfx::Sprite *json_to_sprite(zin::util::JSON::Node *node)
{
	std::optional<Saved_Sprite> saved = read_saved_sprite(node);
	if (!saved) {
		return nullptr;
	}
	auto sprite = new zin::gfx::Sprite(saved->json_filename, saved->image_directory, true);
	sprite->set_animation(saved->animation);
	return sprite;
}

zin::gfx::Image *json_to_image(zin::util::JSON::Node *node)
{
	std::optional<std::string> name = read_saved_image(node);
	return name ? new zin::gfx::Image(*name, true, false) : nullptr;
}

} // namespace trestle
