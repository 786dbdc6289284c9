// Save fragment pieces and their readers (see save_text.h); the sprite and image forms, which
// need the graphics modules, are in save_media.cpp.
#include "rpg_framework/save_text.h"

#include "core/data.h"
#include "core/error.h"
#include "core/text.h"

namespace trestle {

namespace {

// A null node or a missing key reads as 0, so a point saved as { "x": 3 } comes back as (3, 0).
int child_int(zin::util::JSON::Node *node, const char *key)
{
	zin::util::JSON::Node *child = node ? node->find(key) : nullptr;
	return child ? child->as_int() : 0;
}

float child_float(zin::util::JSON::Node *node, const char *key)
{
	zin::util::JSON::Node *child = node ? node->find(key) : nullptr;
	return child ? float(child->as_double()) : 0.0f;
}

// `node` must not be null here, unlike in the two number readers; `read_saved_sprite` rules that
// out before calling. A missing key gives an empty string.
std::string child_string(zin::util::JSON::Node *node, const char *key)
{
	zin::util::JSON::Node *child = node->find(key);
	return child ? child->as_string() : "";
}

} // namespace

std::string json_quote(const std::string &text)
{
	std::string out;
	// Room for the text and its two quotes; each escaped character adds one more.
	out.reserve(text.size() + 2);
	out += '"';
	for (char c : text) {
		// The text a"b is written as "a\"b". Every other character, a line break included, goes
		// out unchanged.
		if (c == '"' || c == '\\') {
			out += '\\';
		}
		out += c;
	}
	out += '"';
	return out;
}

bool is_member_name(const std::string &name)
{
	// The empty test must come first, as it guards the look at the first character. "[0]" is
	// refused, "a[0]" is accepted.
	return !name.empty() && name[0] != '[';
}

std::string integer_point_to_string(zin::util::Point<int> p)
{
	return zin::util::string_format("{ \"x\": %d, \"y\": %d }", p.x, p.y);
}

// Six decimals are kept, so 1.5 is written as 1.500000 and 0.0000001 comes back as 0.
std::string float_point_to_string(zin::util::Point<float> p)
{
	return zin::util::string_format("{ \"x\": %f, \"y\": %f }", double(p.x), double(p.y));
}

std::string integer_size_to_string(zin::util::Size<int> s)
{
	return zin::util::string_format("{ \"w\": %d, \"h\": %d }", s.w, s.h);
}

std::string float_size_to_string(zin::util::Size<float> s)
{
	return zin::util::string_format("{ \"w\": %f, \"h\": %f }", double(s.w), double(s.h));
}

std::string bool_to_string(bool b)
{
	return b ? "true" : "false";
}

// Key and value go in unescaped, so a text value must already have been through `json_quote`: key
// type with the quoted value "npc" appends "type": "npc", and the trailing comma is left for the
// caller to deal with.
void add_member(std::string &out, const std::string &key, const std::string &value)
{
	out += '"';
	out += key;
	out += "\": ";
	out += value;
	out += ',';
}

zin::util::Point<int> json_to_integer_point(zin::util::JSON::Node *node)
{
	return {child_int(node, "x"), child_int(node, "y")};
}

zin::util::Point<float> json_to_float_point(zin::util::JSON::Node *node)
{
	return {child_float(node, "x"), child_float(node, "y")};
}

zin::util::Size<int> json_to_integer_size(zin::util::JSON::Node *node)
{
	return {child_int(node, "w"), child_int(node, "h")};
}

zin::util::Size<float> json_to_float_size(zin::util::JSON::Node *node)
{
	return {child_float(node, "w"), child_float(node, "h")};
}

std::optional<Saved_Sprite> read_saved_sprite(zin::util::JSON::Node *node)
{
	// This matches the bare null that `sprite_to_string` writes for a missing sprite; a node with
	// children is always read as a sprite.
	if (node == nullptr || (node->children.empty() && node->value == "null")) {
		return std::nullopt;
	}
	Saved_Sprite saved{child_string(node, "json_filename"), child_string(node, "image_directory"), child_string(node, "animation")};
	// Both names are checked before the result is handed back, so `json_to_sprite` never builds a
	// sprite from a refused name.
	check_saved_data_name(saved.json_filename, "sprite");
	check_saved_data_name(saved.image_directory, "sprite");
	return saved;
}

std::optional<std::string> read_saved_image(zin::util::JSON::Node *node)
{
	// A null node and an object without "filename" end the same way, as no image rather than an
	// error.
	zin::util::JSON::Node *filename = node ? node->find("filename") : nullptr;
	if (filename == nullptr) {
		return std::nullopt;
	}
	std::string name = filename->as_string();
	check_saved_data_name(name, "image");
	return name;
}

void check_saved_data_name(const std::string &name, const std::string &what)
{
	if (!zin::util::internal::is_safe_data_name(name)) {
		throw zin::util::LoadError("Bad " + what + " name in save: \"" + name + "\"");
	}
}

} // namespace trestle
