// Stand-in for the sprite and image pieces of save fragments (save_media.cpp), which load through
// the graphics modules: the save target links this instead. Saved names get the real checks, and
// then fail as they would in a game without that data file.
#include "rpg_framework/save_text.h"

#include "core/error.h"

namespace trestle {

std::string sprite_to_string(zin::gfx::Sprite *sprite)
{
	if (sprite != nullptr) {
		__builtin_trap(); // no sprite is ever made here
	}
	return "null";
}

std::string image_to_string(zin::gfx::Image *)
{
	__builtin_trap();
}

zin::gfx::Sprite *json_to_sprite(zin::util::JSON::Node *node)
{
	if (std::optional<Saved_Sprite> saved = read_saved_sprite(node)) {
		throw zin::util::FileNotFoundError(saved->image_directory + "/sprite.json");
	}
	return nullptr;
}

zin::gfx::Image *json_to_image(zin::util::JSON::Node *node)
{
	if (std::optional<std::string> name = read_saved_image(node)) {
		throw zin::util::FileNotFoundError(*name);
	}
	return nullptr;
}

} // namespace trestle
