// The framework's saved entity kinds (see saved_entity.h).
#include "rpg_framework/saved_entity.h"

#include "rpg_framework/chest.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/npc.h"

namespace trestle {

// `entry` must not be null.
std::string saved_entity_type(zin::util::JSON::Node *entry)
{
	zin::util::JSON::Node *type = entry->find("type");
	return type ? type->as_string() : std::string();
}

Map_Entity *make_saved_entity(const std::string &type, zin::util::JSON::Node *entry)
{
	if (type == "chest") {
		return new Chest(entry);
	}
	if (type == "npc") {
		return new NPC(entry);
	}
	// An empty type lands here too, so an entry saved without "type" still becomes an entity
	// instead of being dropped.
	return new Map_Entity(entry);
}

} // namespace trestle
