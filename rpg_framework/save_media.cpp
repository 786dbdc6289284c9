// The sprite and image pieces of save fragments (see save_text.h). A save names sprites and
// images by their data names, so a save passed around can never make the game read a file
// outside its data.
#include "rpg_framework/save_text.h"

#include "content/sprite.h"
#include "gfx/image.h"

namespace trestle {

namespace {

std::string child_string(zin::util::JSON::Node *node, const char *key)
{
	zin::util::JSON::Node *child = node->find(key);
	return child ? child->as_string() : "";
}

} // namespace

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
	if (node == nullptr || (node->children.empty() && node->value == "null")) {
		return nullptr;
	}
	std::string json_filename = child_string(node, "json_filename");
	std::string image_directory = child_string(node, "image_directory");
	check_saved_data_name(json_filename, "sprite");
	check_saved_data_name(image_directory, "sprite");
	auto sprite = new zin::gfx::Sprite(json_filename, image_directory, true);
	sprite->set_animation(child_string(node, "animation"));
	return sprite;
}

zin::gfx::Image *json_to_image(zin::util::JSON::Node *node)
{
	zin::util::JSON::Node *filename = node ? node->find("filename") : nullptr;
	if (filename == nullptr) {
		return nullptr;
	}
	std::string name = filename->as_string();
	check_saved_data_name(name, "image");
	return new zin::gfx::Image(name, true, false);
}

} // namespace trestle
