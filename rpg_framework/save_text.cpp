// Save fragment pieces and their readers (see save_text.h); the sprite and image forms, which
// need the graphics modules, are in save_media.cpp.
#include "rpg_framework/save_text.h"

#include "core/data.h"
#include "core/error.h"
#include "core/text.h"

namespace trestle {

namespace {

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

} // namespace

std::string json_quote(const std::string &text)
{
	std::string out;
	out.reserve(text.size() + 2);
	out += '"';
	for (char c : text) {
		if (c == '"' || c == '\\') {
			out += '\\';
		}
		out += c;
	}
	out += '"';
	return out;
}

std::string integer_point_to_string(zin::util::Point<int> p)
{
	return zin::util::string_format("{ \"x\": %d, \"y\": %d }", p.x, p.y);
}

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

void check_saved_data_name(const std::string &name, const std::string &what)
{
	if (!zin::util::internal::is_safe_data_name(name)) {
		throw zin::util::LoadError("Bad " + what + " name in save: \"" + name + "\"");
	}
}

} // namespace trestle
