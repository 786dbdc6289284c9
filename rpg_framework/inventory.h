// The party's inventory: a fixed array of 50 object slots inside the running game. Items stack up
// to 99 in one slot, every other kind takes one slot per unit; the slots are kept sorted by name
// (kinds 1 to 3 mixed, then kind 4, then the empty slots); equipment is taken off party members
// when the pieces they wear leave; the whole array is saved as kind, id and quantity triples.
//
// An add answers how many units it put in, and callers compare that with what they asked for.
// Items go whole or not at all (a stack is never split; the answer is then the room left in the
// stack), every other kind fills the empty slots it finds, so three weapons into two free slots
// put two in and answer 2. Whoever hands over an object keeps exactly the rest: a chest keeps
// what did not fit, and the shop asks for the room before it takes any gold.
#pragma once

#include "rpg_framework/name_order.h"
#include "rpg_framework/object.h"

#include "core/json.h"

#include <array>
#include <string>
#include <vector>

namespace zin::audio {
class Sound;
}

namespace trestle {

// What an inventory asks of the running game it belongs to. The framework's globals answer it
// while a game runs (their catalogue, party, item sounds, language and translation); these
// defaults stand for a game with none of them: the framework's own catalogue, no party, no
// sounds, English and no description text.
class Inventory_Context {
public:
	virtual ~Inventory_Context() = default;
	virtual Object_Interface &catalogue();
	// The party whose worn equipment a removal may take off, in party order; null when none.
	virtual std::vector<Player_Stats> *party();
	// The sound played when the item of that id is used, or null.
	virtual zin::audio::Sound *item_sound(int id);
	// The language names sort for (see `Name_Order::for_language`).
	virtual std::string language();
	// What an empty slot's description reads (text 0 of the translation).
	virtual std::string blank_description();
};

class Inventory {
public:
	static constexpr int SIZE = 50;
	static constexpr int MAX_STACK = 99;

	// 50 empty slots. The context must outlive the inventory; null uses the defaults above.
	explicit Inventory(Inventory_Context *context = nullptr);
	// 50 slots, the first ones (up to 50) made by the catalogue from the kind, id and quantity of
	// the node's children in order. A kind the framework doesn't know or a quantity below 1 reads
	// as an empty slot, and an item stack is held to 99. Left unsorted.
	Inventory(zin::util::JSON::Node *node, Inventory_Context *context = nullptr);

	// The 50 slots' texts joined by "," (without the brackets the running game writes around).
	std::string save() const;

	// Adds `object` (see above): an item onto the first stack of the same id, or the first empty
	// slot, whole or not at all, never past 99 (answering the room when it doesn't fit); other kinds
	// one unit per empty slot while there are any, answering the units put in. A quantity below 1
	// changes nothing and is answered as it is. Sorts after adding.
	int add(Object object);
	// Takes `count` units from the slot (and as many reserved ones, not below 0); a slot left
	// without units becomes empty, keeping its id and texts. When weapons or armour go, party
	// members wearing more of that id than the inventory still holds take theirs off, from the
	// last member back, at most two. An index outside the slots is logged and changes nothing.
	void remove(int index, int count);
	// Uses the item in the slot on `stats` through the catalogue and plays its sound; then takes
	// one unit when `remove_one` is set, else releases one reserved unit. Answers the catalogue's
	// amount; 0 for a slot holding no item. An index outside the slots is logged and answers 0.
	int use(int index, Base_Stats *stats, bool remove_one);
	// The index of the first slot of the same kind and id, or -1.
	int find(const Object &object) const;
	// Slots (not units) of that kind.
	int count(Object_Type type) const;
	std::array<Object, SIZE> &get_all() { return slots; }
	const std::array<Object, SIZE> &get_all() const { return slots; }
	// Bubble sort of at most 49 passes, ending after a pass without a swap, in the order of the
	// context's language.
	void sort();
	void sort(const Name_Order &order);
	void unuse_all();

private:
	// The first slot an add puts `object` into, or -1.
	int target_slot(const Object &object) const;
	// Units of that kind and id in every slot.
	int units_of(Object_Type type, int id) const;
	void take_off_excess(Object_Type type, int id);

	Inventory_Context *context;
	std::array<Object, SIZE> slots;
};

} // namespace trestle
