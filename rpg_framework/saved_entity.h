// The framework's own kinds of map entity, made again from their saved entries. An area restoring
// its saved entities asks the exploration mode's factory first (the game's own kinds) and these
// after it; a kind nobody makes becomes a plain map entity.
#pragma once

#include "core/json.h"

#include <string>

namespace trestle {

class Map_Entity;

// The entry's "type" text, empty when it has none.
std::string saved_entity_type(zin::util::JSON::Node *entry);
// A new entity of the framework's kind `type` read from `entry` (not started): "chest" a `Chest`,
// "npc" an `NPC`, and every kind this framework doesn't make a plain `Map_Entity`. Throws what the entity's reading throws.
Map_Entity *make_saved_entity(const std::string &type, zin::util::JSON::Node *entry);

} // namespace trestle
