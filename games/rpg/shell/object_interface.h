// Bramblet's object catalogue: fifteen items (kind 1), ten karate belts worn as armour (kind 3,
// white to black) and two keepsakes of the fourth kind. It names objects in the current
// language when they are made, applies items to a fighter, and gives a belt's defence. Belts are
// known by their English names, shown in the player's language.
#pragma once

#include "rpg_framework/object.h"

namespace zin::util {
class Translation;
}

namespace bramblet {

class Object_Interface : public trestle::Object_Interface {
public:
	// The current and the English tables are read through these pointers whenever an object is
	// made, so a language change reaches later objects; a null table names nothing ("").
	Object_Interface(zin::util::Translation *const *current, zin::util::Translation *const *english);

	// The object with its name, value and description; an unknown kind or id is nameless, worth
	// nothing and described "Unknown...".
	trestle::Object make_object(trestle::Object_Type type, int id, int quantity) override;
	// An item's effect on `target` (healing only the living, except item 3, which revives) and
	// the amount to show, its nominal amount; 0 for anything else.
	int use(trestle::Object object, trestle::Base_Stats *target) override;
	// Belt n defends 5 x n; anything else nothing.
	trestle::Fixed_Stats get_armour_stats(int id) override;

private:
	std::string text(int id) const;

	zin::util::Translation *const *current;
	zin::util::Translation *const *english;
};

} // namespace bramblet
