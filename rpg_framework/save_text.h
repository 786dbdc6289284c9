// The small pieces every class of the framework writes its save fragment from, and the readers
// that take them back: quoted names, points, sizes, booleans, sprites and images.
//
// Every text a fragment writes inside quotes goes through `json_quote`, so that a name holding a
// quote or a backslash still reads back as written; fragments are built as whole strings, never
// through a fixed-size buffer. Sprite and image names read from a save are data names only: an
// absolute path or a ".." component is refused with `LoadError`.
#pragma once

#include "core/geometry.h"
#include "core/json.h"

#include <optional>
#include <string>

namespace zin::gfx {
class Image;
class Sprite;
} // namespace zin::gfx

namespace trestle {

// `text` in double quotes, with the two characters the engine's JSON reader unescapes (the quote
// and the backslash) escaped.
std::string json_quote(const std::string &text);
// Whether `name` survives as a member name when the engine's JSON writer prints a document: the
// writer leaves out names that are empty or begin with '[' (the keys it gives array elements and
// the root), so such a member could not be read back.
bool is_member_name(const std::string &name);

// "{ \"x\": %d, \"y\": %d }" and the like; floats with six decimals.
std::string integer_point_to_string(zin::util::Point<int> p);
std::string float_point_to_string(zin::util::Point<float> p);
std::string integer_size_to_string(zin::util::Size<int> s);
std::string float_size_to_string(zin::util::Size<float> s);
std::string bool_to_string(bool b);
// Appends one member of an entity's saved entry, `"key": value,` (the value as it is written).
void add_member(std::string &out, const std::string &key, const std::string &value);
// The sprite's two file names and its current animation; a missing sprite is written as null.
std::string sprite_to_string(zin::gfx::Sprite *sprite);
// "{ \"filename\": ... }" with the image's data name.
std::string image_to_string(zin::gfx::Image *image);

// A member whose child is missing reads as 0.
zin::util::Point<int> json_to_integer_point(zin::util::JSON::Node *node);
zin::util::Point<float> json_to_float_point(zin::util::JSON::Node *node);
zin::util::Size<int> json_to_integer_size(zin::util::JSON::Node *node);
zin::util::Size<float> json_to_float_size(zin::util::JSON::Node *node);

// A new sprite (the caller owns it) from "json_filename" and "image_directory", playing
// "animation"; null for a node written for a missing sprite. Throws `LoadError` for a name that
// is not a data name and the sprite's own errors when it can't be loaded.
zin::gfx::Sprite *json_to_sprite(zin::util::JSON::Node *node);
// A new image (the caller owns it) loaded from "filename", or null when the node has none.
// Throws `LoadError` for a name that is not a data name and the image's errors.
zin::gfx::Image *json_to_image(zin::util::JSON::Node *node);

// What the two readers above take from their node before loading anything: the names checked to
// be data names (else `LoadError`), or nothing for a missing sprite or image.
struct Saved_Sprite {
	std::string json_filename;
	std::string image_directory;
	std::string animation;
};
std::optional<Saved_Sprite> read_saved_sprite(zin::util::JSON::Node *node);
std::optional<std::string> read_saved_image(zin::util::JSON::Node *node);

// Throws `LoadError` naming `what` unless `name` is a data name (relative, no ".." component).
void check_saved_data_name(const std::string &name, const std::string &what);

} // namespace trestle
