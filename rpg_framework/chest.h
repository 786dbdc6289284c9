// `trestle::Chest`: a map entity that gives the party gold or one object, once, when it is
// activated. Opening it plays the chest sound, shows its "open" animation, completes its
// milestone (if any), unlocks its achievement, counts the chest in the running game and shows a
// message naming what was found. Its state is saved with its area, so an opened chest stays open.
// A chest may remove itself from the map once activated, as things picked up from the ground do;
// the give-object step hands objects over through a chest that never stands on a map.
//
// What doesn't fit into the inventory stays in the chest: the chest gives what fits (an item
// stack goes whole or not at all, weapons, armour and other pieces one a slot), keeps exactly
// the rest, says there is no room and stays closed (its milestone open) so it can be opened
// later; a chest that removes itself stays on the map until it has really been opened. Nothing
// is lost or doubled, across saving and loading too.
// Main thread only.
#pragma once

#include "core/json.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/object.h"

#include <memory>
#include <string>

namespace trestle {

class Chest : public Map_Entity {
public:
	// A chest holding `object`; with a sprite name, a new sprite of that name (owned, throwing the
	// sprite's load errors), else none. `milestone` below 0: none.
	Chest(std::string name, std::string sprite_name, Object object, int milestone, Dialogue_Position position);
	// A chest holding `gold` (only an amount above 0 counts as gold; otherwise the chest holds an
	// empty object).
	Chest(std::string name, std::string sprite_name, int gold, int milestone, Dialogue_Position position);
	// From a saved entry: the entity's members, then the chest's; the object is made again by the
	// game's catalogue. A kind of object the framework doesn't know, or a quantity below 0, reads
	// as an empty object; an unknown message position as automatic. An open chest shows "open".
	explicit Chest(zin::util::JSON::Node *saved);
	~Chest() override;

	// Opens a closed chest (see the top of the file); an open one does nothing more. Afterwards,
	// when the chest removes itself after activation and is open, a step of the exploration mode
	// removes and deletes it after the current tick. Needs a running game; always true.
	bool activate(Map_Entity *activator) override;
	// "type", "chest_open", "chest_type", "chest_object_id", "chest_quantity", "chest_gold",
	// "chest_milestone", "chest_dialogue_position", "remove_when_activated" and, when set,
	// "achievement", in front of the entity's own members.
	std::string save() override;

	void set_remove_when_activated(bool remove) { remove_when_activated = remove; }
	bool get_remove_when_activated() const { return remove_when_activated; }
	// `id` names the achievement as text; the chest keeps the pointer, which must live as long as
	// the chest (identifiers the game passes live as long as the program).
	void set_achievement(void *id) { achievement = id; }
	void *get_achievement() const { return achievement; }
	bool is_open() const { return open; }
	const Object &get_object() const { return object; }
	int get_gold() const { return gold; }
	int get_milestone() const { return milestone; }
	Dialogue_Position get_dialogue_position() const { return dialogue_position; }

protected:
	bool open = false;
	Object object;
	int gold = -1;
	int milestone = -1;
	Dialogue_Position dialogue_position = DIALOGUE_AUTO;
	bool remove_when_activated = false;
	void *achievement = nullptr;
	// The chest's own copy of an identifier read from a save, which `achievement` then points at.
	std::unique_ptr<char[]> owned_achievement;

private:
	// Hands the contents over; false (after saying so, and keeping the part that didn't fit) when
	// not all of the object fitted.
	bool give_contents(Globals::Instance *game);
	// Removes and deletes the chest from its area after the current tick.
	void schedule_removal();
};

} // namespace trestle
