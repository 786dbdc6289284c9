// Objects and the framework's own bare catalogue (see object.h).
#include "rpg_framework/object.h"

#include "core/text.h"

namespace trestle {

bool is_object_type(int type)
{
	// A range test, which works because the kinds are numbered from 0 to 4 without gaps: -1 and 5
	// are refused.
	return type >= OBJECT_NONE && type <= OBJECT_OTHER;
}

std::string Object::save() const
{
	return zin::util::string_format("{ \"type\": %d, \"id\": %d, \"quantity\": %d }", int(type), id, quantity);
}

Object Object_Interface::make_object(Object_Type type, int id, int quantity)
{
	// Name, description, value and used count keep their defaults, empty or 0, until a game's own
	// catalogue overrides this.
	return Object(type, id, quantity);
}

int Object_Interface::use(Object, Base_Stats *)
{
	return 0;
}

zin::gfx::Sprite *Object_Interface::get_sprite(Object)
{
	return nullptr;
}

Fixed_Stats Object_Interface::get_weapon_stats(int)
{
	return Fixed_Stats();
}

Fixed_Stats Object_Interface::get_armour_stats(int)
{
	return Fixed_Stats();
}

} // namespace trestle
