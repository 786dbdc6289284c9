// The object catalogue (see object_interface.h).
#include "rpg/shell/object_interface.h"
#include "rpg/shell/save_checks.h"

#include "core/translation.h"

#include <algorithm>

namespace bramblet {

namespace {

// Holds the fixed tables of items, belts and keepsakes and answers from them what an object is
// called, what it is worth and what it does. Ids start at 1 and the tables at 0, so lookups use id
// - 1 after a range check. Names pass through the translation tables at the time an object is
// made. Using an item changes the target's stats in place, and the returned number is for display.
enum Effect { RESTORE_HP, RESTORE_MP, REVIVE, NOTHING, MORE_TURNS, BETTER_CHANCES, ATTACK };

// `name` and `description` are text ids, not strings. Item 2, for example, is named by text 25, is
// worth 20, is described by text 150 and restores 25 magic points.
struct Item {
	int name, value, description;
	Effect effect;
	int amount;
};

// Items 1 to 15.
const Item items[] = {
	{14, 5, 149, RESTORE_HP, 50}, {25, 20, 150, RESTORE_MP, 25}, {40, 25, 151, REVIVE, 0},
	{232, 15, 233, RESTORE_HP, 100}, {243, 100, 244, NOTHING, 0}, {300, 40, 301, RESTORE_MP, 50},
	{333, 250, 334, NOTHING, 0}, {349, 250, 350, MORE_TURNS, 0}, {351, 25, 352, RESTORE_HP, 150},
	{363, 250, 364, BETTER_CHANCES, 0}, {444, 75, 445, RESTORE_MP, 100}, {446, 40, 447, RESTORE_HP, 200},
	{501, 250, 502, NOTHING, 0}, {505, 400, 506, ATTACK, 0}, {554, 100, 555, RESTORE_MP, 200},
};

// Belts 1 to 10 by their English names.
const char *const belts[] = {"White", "Yellow", "Gold", "Orange", "Green", "Blue", "Purple", "Brown", "Red",
	"Black"};
constexpr int belt_value = 25;

// The fourth kind, ids 1 and 2: name and description texts.
const int keepsakes[][2] = {{317, 318}, {496, 497}};

// A negative extra counts as 0 before the raise, so -1 becomes 1 and 2 becomes 3.
void raise_extra(trestle::Fixed_Stats &fixed, int i)
{
	fixed.set_extra(i, std::max(fixed.get_extra(i), 0) + 1);
}

} // namespace

Object_Interface::Object_Interface(zin::util::Translation *const *current, zin::util::Translation *const *english) :
	current(current), english(english)
{
}

std::string Object_Interface::text(int id) const
{
	return current && *current ? (*current)->translate(id) : std::string();
}

trestle::Object Object_Interface::make_object(trestle::Object_Type type, int id, int quantity)
{
	trestle::Object o(type, id, quantity);
	o.description = "Unknown...";
	// This check also keeps the id - 1 lookups below inside their tables, so its ranges and the
	// table sizes must change together.
	if (!is_known_object(type, id)) {
		return o;
	}
	if (type == trestle::OBJECT_ITEM) {
		const Item &item = items[id - 1];
		o.name = text(item.name);
		o.value = item.value;
		o.description = text(item.description);
	}
	else if (type == trestle::OBJECT_ARMOUR) {
		const std::string colour = belts[id - 1];
		const std::string english_name = colour + " Belt";
		// The belt's text id is found through its English name: id 3 gives "Gold Belt", which is
		// looked up in the English table and then shown from the current one.
		const int text_id = english && *english ? (*english)->get_id(english_name) : -1;
		o.name = text(text_id);
		o.value = belt_value;
		std::string lower = colour;
		// Taking the character as unsigned char matters because `std::tolower` is undefined for
		// negative values other than EOF.
		std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
		o.description = "A " + lower + " karate belt.";
	}
	else if (type == trestle::OBJECT_OTHER) {
		o.name = text(keepsakes[id - 1][0]);
		o.value = 0;
		o.description = text(keepsakes[id - 1][1]);
	}
	return o;
}

// Works on a copy of the object and doesn't lower its quantity, so using up the item is left to
// the caller.
int Object_Interface::use(trestle::Object object, trestle::Base_Stats *target)
{
	if (object.type != trestle::OBJECT_ITEM || object.id < 1 || object.id > 15 || target == nullptr) {
		return 0;
	}
	const Item &item = items[object.id - 1];
	trestle::Fixed_Stats &fixed = target->fixed;
	switch (item.effect) {
		case RESTORE_HP:
		case RESTORE_MP:
			if (target->hp <= 0) {
				return 0;
			}
			if (item.effect == RESTORE_HP) {
				target->hp = std::min(target->hp + item.amount, fixed.max_hp);
			}
			else {
				target->mp = std::min(target->mp + item.amount, fixed.max_mp);
			}
			// The nominal amount is returned even when the maximum cuts it short: item 1 on a
			// member with 80 of 100 hit points leaves 100 and returns 50.
			return item.amount;
		// This case skips the test for a living target, since a member at 0 hit points must be
		// able to receive it.
		case REVIVE: target->hp = fixed.max_hp; return 0;
		case MORE_TURNS: raise_extra(fixed, 1); return 0;
		case BETTER_CHANCES: raise_extra(fixed, 0); return 0;
		case ATTACK: fixed.attack += 1; return 0;
		case NOTHING: return 0;
	}
	return 0;
}

trestle::Fixed_Stats Object_Interface::get_armour_stats(int id)
{
	trestle::Fixed_Stats stats;
	if (is_known_object(trestle::OBJECT_ARMOUR, id)) {
		stats.defence = 5 * id;
	}
	return stats;
}

} // namespace bramblet
