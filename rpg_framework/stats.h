// The numbers of every fighter as plain value records: the values equipment and levels change
// (`Fixed_Stats`), the values that change in play (`Base_Stats`), worn equipment tied to the
// catalogue's stats for its id (`Weapon_Stats`, `Armour_Stats`), and one party member of the
// running game (`Player_Stats`). Each writes its fragment of the save document and reads it back;
// reading never fails: missing keys keep their defaults and non-numbers read as 0.
#pragma once

#include "core/json.h"

#include <string>
#include <vector>

namespace zin::gfx {
class Sprite;
}

namespace trestle {

class Object_Interface;

// Ranks spell names for `Base_Stats::add_spell`; the game supplies one when it has spells.
class Spell_Interface {
public:
	virtual ~Spell_Interface() = default;
	// Spells of higher rank come first in a fighter's list.
	virtual int get_rank(const std::string &name) = 0;
};

struct Fixed_Stats {
	Fixed_Stats() = default;
	explicit Fixed_Stats(zin::util::JSON::Node *node);

	std::string save() const;

	// Extra value `i`, or -1 when the list has none there.
	int get_extra(int i) const;
	// Grows the list with zeros up to `i` when needed; a negative index changes nothing.
	void set_extra(int i, int value);

	// Sums maxima, attack and defence; extras index by index over the shorter list, so the left
	// side keeps its length. `weakness` and `strength` are codes and stay as they are.
	Fixed_Stats &operator+=(const Fixed_Stats &other);

	bool operator==(const Fixed_Stats &) const = default;

	int max_hp = 0;
	int max_mp = 0;
	int attack = 0;
	int defence = 0;
	int weakness = 0;
	int strength = 0;
	std::vector<int> extra;
};

struct Base_Stats {
	Base_Stats() = default;
	// Spells read are ranked by `spells` (byte order when null, as `add_spell`).
	explicit Base_Stats(zin::util::JSON::Node *node, Spell_Interface *spells = nullptr);

	std::string save() const;

	// Inserts `name` by rank, highest first, and by byte order within a rank, after any equal
	// names already there. Without `spells` every name has rank 0.
	void add_spell(const std::string &name, Spell_Interface *spells = nullptr);
	// Spell `i`, or "" when the list has none there.
	std::string spell(int i) const;
	int num_spells() const;
	std::vector<std::string> get_spells() const;

	// Extra value `i`, or -1 when the list has none there (the list may come from a save).
	int get_extra(int i) const;
	void set_extra(int i, int value);

	void set_name(const std::string &new_name);
	std::string get_name() const;

	bool operator==(const Base_Stats &) const = default;

	Fixed_Stats fixed;
	int status = 0; // 0 none; the game gives the other codes meanings
	int hp = 0;     // below 1: dead
	int mp = 0;
	std::vector<std::string> spells;
	std::vector<int> extra;
	std::string name;
};

// A worn piece of equipment: its object id (0 = none) and the stats the game's catalogue gives for
// that id. The stats are never saved: they come from the catalogue whenever the record is made.
struct Equipment_Stats {
	// `{ "id": n }`.
	std::string save() const;

	bool operator==(const Equipment_Stats &) const = default;

	int id = 0;
	Fixed_Stats stats;

protected:
	Equipment_Stats() = default;
	Equipment_Stats(int id, Fixed_Stats stats) : id(id), stats(std::move(stats)) {}
	// The "id" child of a saved record, 0 when missing.
	static int saved_id(zin::util::JSON::Node *node);
};

struct Weapon_Stats : Equipment_Stats {
	// Nothing worn, with the stats of the framework's own catalogue for id 0 (all zero).
	Weapon_Stats() = default;
	Weapon_Stats(int id, Object_Interface &catalogue);
	Weapon_Stats(zin::util::JSON::Node *node, Object_Interface &catalogue);
};

struct Armour_Stats : Equipment_Stats {
	Armour_Stats() = default;
	Armour_Stats(int id, Object_Interface &catalogue);
	Armour_Stats(zin::util::JSON::Node *node, Object_Interface &catalogue);
};

struct Player_Stats {
	Player_Stats() = default;
	// Missing keys keep the defaults; equipment stats come from `catalogue`. A saved sprite is
	// loaded again (the running game owns it); a name that leaves the data throws `LoadError`.
	Player_Stats(zin::util::JSON::Node *node, Object_Interface &catalogue, Spell_Interface *spells = nullptr);

	std::string save() const;

	int level = 0;
	int experience = 0;
	Base_Stats base; // saved under "stats"
	Weapon_Stats weapon;
	int weapon_index = 0; // the game's own value, kept and saved as it is
	Armour_Stats armour;
	zin::gfx::Sprite *sprite = nullptr; // not owned
};

} // namespace trestle
