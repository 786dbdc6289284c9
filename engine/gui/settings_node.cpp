// Value conversions shared by every kind of settings node.
#include "gui/settings_node.h"

#include <cstdlib>

namespace zin::gui {

int Settings_Node::as_int()
{
	return std::atoi(get_value().c_str());
}

bool Settings_Node::as_bool()
{
	return get_value() == "true";
}

double Settings_Node::as_double()
{
	return std::atof(get_value().c_str());
}

unsigned char Settings_Node::as_byte()
{
	return static_cast<unsigned char>(std::atoi(get_value().c_str()) & 0xff);
}

bool Settings_Node::is_level()
{
	const std::string v = get_value();
	return v == "[hash]" || v == "[array]";
}

} // namespace zin::gui
