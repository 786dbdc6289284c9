// The inventory's rules (see inventory.h).
#include "rpg_framework/inventory.h"

#include "audio/sound.h"
#include "core/log.h"

#include <algorithm>
#include <utility>

namespace trestle {

namespace {

// Keeps 50 object slots in order while units come and go, asking the context for what belongs to
// the running game. An add finds a target slot, writes into it and sorts, so an index held across
// an add may point at something else. A removal moves no slots but, for weapons and armour,
// compares the units left with the party's wearers. The stored context pointer is never null:
// inventories given none share the one built here.
Inventory_Context *default_context()
{
	static Inventory_Context context;
	return &context;
}

int child_int(zin::util::JSON::Node *node, const char *key)
{
	zin::util::JSON::Node *child = node->find(key);
	return child ? child->as_int() : 0;
}

// The kind alone decides, since a removal leaves the id and texts of an emptied slot behind.
bool is_empty(const Object &o)
{
	return o.type == OBJECT_NONE;
}

// The sort's rule for two neighbours: empty slots go to the back, kind 4 behind the other kinds,
// names in order within each group.
bool must_swap(const Object &front, const Object &back, const Name_Order &order)
{
	// Two empty slots also answer true, so they keep swapping in each pass and the limit on passes
	// is what ends the sort.
	if (is_empty(front)) {
		return true;
	}
	if (is_empty(back)) {
		return false;
	}
	bool front_other = front.type == OBJECT_OTHER;
	bool back_other = back.type == OBJECT_OTHER;
	if (front_other != back_other) {
		return front_other;
	}
	return order.must_swap(front.name, back.name);
}

} // namespace

Object_Interface &Inventory_Context::catalogue()
{
	// Built on the first call and shared by the contexts that don't override this.
	static Object_Interface framework_catalogue;
	return framework_catalogue;
}

std::vector<Player_Stats> *Inventory_Context::party()
{
	return nullptr;
}

zin::audio::Sound *Inventory_Context::item_sound(int)
{
	return nullptr;
}

std::string Inventory_Context::language()
{
	return "English";
}

std::string Inventory_Context::blank_description()
{
	return "";
}

Inventory::Inventory(Inventory_Context *context) : context(context ? context : default_context())
{
	std::string blank = this->context->blank_description();
	for (Object &slot : slots) {
		slot.description = blank;
	}
}

Inventory::Inventory(zin::util::JSON::Node *node, Inventory_Context *context) : Inventory(context)
{
	size_t n = std::min(node->children.size(), size_t(SIZE));
	for (size_t i = 0; i < n; i++) {
		zin::util::JSON::Node *child = node->children[i];
		int type = child_int(child, "type");
		int quantity = child_int(child, "quantity");
		// Child i belongs to slot i, so a skipped child leaves its slot empty as a gap; a missing
		// quantity reads as 0 and is skipped too.
		if (!is_object_type(type) || type == OBJECT_NONE || quantity < 1) {
			continue;
		}
		if (type == OBJECT_ITEM) {
			quantity = std::min(quantity, int(MAX_STACK));
		}
		slots[i] = this->context->catalogue().make_object(Object_Type(type), child_int(child, "id"), quantity);
	}
}

std::string Inventory::save() const
{
	std::string out;
	for (size_t i = 0; i < slots.size(); i++) {
		if (i > 0) {
			out += ',';
		}
		out += slots[i].save();
	}
	return out;
}

int Inventory::target_slot(const Object &object) const
{
	// The first stack of the id is answered even when it is full, so an add never opens a second
	// one: at 99 the room is 0 and nothing goes in.
	if (object.type == OBJECT_ITEM) {
		for (size_t i = 0; i < slots.size(); i++) {
			if (slots[i].type == OBJECT_ITEM && slots[i].id == object.id) {
				return int(i);
			}
		}
	}
	for (size_t i = 0; i < slots.size(); i++) {
		if (is_empty(slots[i])) {
			return int(i);
		}
	}
	return -1;
}

int Inventory::add(Object object)
{
	const int asked = object.quantity;
	if (asked < 1) {
		return asked;
	}
	const bool stacks = object.type == OBJECT_ITEM;
	if (stacks) {
		const int t = target_slot(object);
		if (t < 0) {
			return 0;
		}
		const int room = MAX_STACK - slots[size_t(t)].quantity;
		// With 95 in the stack and 10 asked, the answer is 4 and the stack stays at 95.
		if (asked > room) {
			return room;
		}
	}
	else {
		object.quantity = 1;
	}
	int added = 0;
	// An item goes in with its whole quantity in one turn, other kinds one unit a turn. The slot
	// is looked up anew each turn because the sort moves objects.
	while (added < asked) {
		const int t = target_slot(object);
		if (t < 0) {
			break;
		}
		Object &slot = slots[size_t(t)];
		slot.type = object.type;
		slot.id = object.id;
		slot.name = object.name;
		slot.value = object.value;
		slot.description = object.description;
		slot.quantity += object.quantity;
		added += object.quantity;
		sort();
	}
	return added;
}

int Inventory::units_of(Object_Type type, int id) const
{
	int units = 0;
	for (const Object &slot : slots) {
		if (slot.type == type && slot.id == id) {
			units += std::max(slot.quantity, 0);
		}
	}
	return units;
}

void Inventory::take_off_excess(Object_Type type, int id)
{
	std::vector<Player_Stats> *party = context->party();
	if (party == nullptr) {
		return;
	}
	auto worn_id = [type](const Player_Stats &p) { return type == OBJECT_WEAPON ? p.weapon.id : p.armour.id; };
	int wearers = int(std::count_if(party->begin(), party->end(), [&](const Player_Stats &p) { return worn_id(p) == id; }));
	// With three wearers and two units left the excess is 1, and the last wearer in party order
	// loses the piece. An excess of 0 or less leaves the loop below idle.
	int excess = wearers - units_of(type, id);
	int changes = std::min(excess, 2);
	for (auto p = party->rbegin(); p != party->rend() && changes > 0; ++p) {
		if (worn_id(*p) != id) {
			continue;
		}
		if (type == OBJECT_WEAPON) {
			p->weapon = Weapon_Stats(0, context->catalogue());
		}
		else {
			p->armour = Armour_Stats(0, context->catalogue());
		}
		changes--;
	}
}

void Inventory::remove(int index, int n)
{
	if (index < 0 || index >= SIZE) {
		zin::util::errormsg("Inventory::remove index out of bounds!\n");
		return;
	}
	Object &slot = slots[size_t(index)];
	// Read before the slot is emptied. Emptying must come before the wearer check, because
	// units_of matches on kind and would otherwise still find this slot.
	const Object_Type kind = slot.type;
	slot.quantity -= n;
	slot.used = std::max(slot.used - n, 0);
	if (slot.quantity < 1) {
		slot.type = OBJECT_NONE;
		slot.quantity = 0;
	}
	if (kind == OBJECT_WEAPON || kind == OBJECT_ARMOUR) {
		take_off_excess(kind, slot.id);
	}
}

int Inventory::use(int index, Base_Stats *stats, bool remove_one)
{
	if (index < 0 || index >= SIZE) {
		zin::util::errormsg("Inventory::use index out of bounds!\n");
		return 0;
	}
	// A copy, so the id used for the sound holds even if the catalogue's work changes the slots.
	const Object object = slots[size_t(index)];
	if (object.type != OBJECT_ITEM) {
		return 0;
	}
	int result = context->catalogue().use(object, stats);
	if (zin::audio::Sound *sound = context->item_sound(object.id)) {
		sound->play(false);
	}
	if (remove_one) {
		remove(index, 1);
	}
	else {
		Object &slot = slots[size_t(index)];
		slot.used = std::max(slot.used - 1, 0);
	}
	return result;
}

int Inventory::find(const Object &object) const
{
	for (size_t i = 0; i < slots.size(); i++) {
		if (slots[i].type == object.type && slots[i].id == object.id) {
			return int(i);
		}
	}
	return -1;
}

int Inventory::count(Object_Type type) const
{
	return int(std::count_if(slots.begin(), slots.end(), [type](const Object &o) { return o.type == type; }));
}

void Inventory::sort()
{
	sort(Name_Order::for_language(context->language()));
}

void Inventory::sort(const Name_Order &order)
{
	// Each pass carries the rearmost object to the end, so 49 passes settle 50 slots.
	for (int pass = 0; pass < SIZE - 1; pass++) {
		bool swapped = false;
		for (size_t i = 0; i + 1 < slots.size(); i++) {
			if (must_swap(slots[i], slots[i + 1], order)) {
				std::swap(slots[i], slots[i + 1]);
				swapped = true;
			}
		}
		if (!swapped) {
			break;
		}
	}
}

void Inventory::unuse_all()
{
	for (Object &slot : slots) {
		slot.used = 0;
	}
}

} // namespace trestle
