// Everything the party can carry: `Object`, a small value record of kind, id and quantity with the
// display texts the game's catalogue fills in, and `Object_Interface`, the catalogue itself, which
// the game derives to make objects, apply items and give the stats of equipment. The framework's
// own catalogue makes bare objects and knows no effects or stats.
#pragma once

#include "rpg_framework/stats.h"

#include <cstdint>
#include <string>

namespace zin::gfx {
class Sprite;
}

namespace trestle {

enum Object_Type : int32_t {
	OBJECT_NONE = 0,   // empty slot
	OBJECT_ITEM = 1,   // usable; up to 99 stack in one slot
	OBJECT_WEAPON = 2, // one per slot; can be worn
	OBJECT_ARMOUR = 3, // one per slot; can be worn
	OBJECT_OTHER = 4,  // one per slot; sorted after every other kind
};

// Whether `type` is one of the kinds above.
bool is_object_type(int type);

struct Object {
	Object() = default;
	Object(Object_Type type, int id, int quantity) : type(type), id(id), quantity(quantity) {}

	// `{ "type": %d, "id": %d, "quantity": %d }`: the texts and the used count come back from the
	// catalogue and the game.
	std::string save() const;

	Object_Type type = OBJECT_NONE;
	int id = 0;       // within the kind, as the catalogue numbers it
	int quantity = 0;
	int used = 0;     // units reserved (for a battle turn not yet run); never below 0
	std::string name; // from the catalogue
	int value = 0;    // price, from the catalogue
	std::string description;
};

class Object_Interface {
public:
	virtual ~Object_Interface() = default;
	// The object of that kind and id, with its texts and value; the framework's is bare.
	virtual Object make_object(Object_Type type, int id, int quantity);
	// Applies an item to a fighter and answers an amount for the caller (such as the hit points
	// restored); the framework's does nothing and answers 0.
	virtual int use(Object object, Base_Stats *stats);
	// The object's picture (the catalogue keeps it), or null.
	virtual zin::gfx::Sprite *get_sprite(Object object);
	virtual Fixed_Stats get_weapon_stats(int id);
	virtual Fixed_Stats get_armour_stats(int id);
};

} // namespace trestle
