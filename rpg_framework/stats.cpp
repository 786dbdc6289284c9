// Stats records and their save fragments (see stats.h).
#include "rpg_framework/stats.h"

#include "rpg_framework/object.h"
#include "rpg_framework/save_text.h"

#include "core/text.h"

namespace trestle {

namespace {

using Node = zin::util::JSON::Node;

// Stores the integer at `key` into `field` when the node has it.
void read_int(Node *node, const char *key, int &field)
{
	// A missing key leaves the field untouched, which is how the member defaults survive a save
	// that lacks it.
	if (Node *child = node->find(key)) {
		field = child->as_int();
	}
}

void read_ints(Node *list, std::vector<int> &into)
{
	// Values are appended, not replaced, so the constructors rely on their list still being empty
	// here.
	for (Node *child : list->children) {
		into.push_back(child->as_int());
	}
}

std::string join_ints(const std::vector<int> &values)
{
	// The values 1, 2, 3 give "1,2,3" with no trailing comma; an empty list gives "", which the
	// callers' brackets turn into an empty JSON list.
	std::string out;
	for (size_t i = 0; i < values.size(); i++) {
		if (i > 0) {
			out += ',';
		}
		out += zin::util::itos(values[i]);
	}
	return out;
}

int extra_at(const std::vector<int> &extra, int i)
{
	// The sign is tested before the cast, as a negative index would become a huge unsigned one. A
	// stored -1 looks the same to the caller as a missing entry.
	return i >= 0 && size_t(i) < extra.size() ? extra[size_t(i)] : -1;
}

void set_extra_at(std::vector<int> &extra, int i, int value)
{
	if (i < 0) {
		return;
	}
	// With two values, setting index 4 grows the list to five: 2 and 3 become 0 and 4 takes the
	// value. Reading index 3 then gives 0, no longer -1.
	if (size_t(i) >= extra.size()) {
		extra.resize(size_t(i) + 1, 0);
	}
	extra[size_t(i)] = value;
}

} // namespace

Fixed_Stats::Fixed_Stats(Node *node)
{
	read_int(node, "max_hp", max_hp);
	read_int(node, "max_mp", max_mp);
	read_int(node, "attack", attack);
	read_int(node, "defence", defence);
	read_int(node, "weakness", weakness);
	read_int(node, "strength", strength);
	if (Node *list = node->find("extra")) {
		read_ints(list, extra);
	}
}

std::string Fixed_Stats::save() const
{
	// The keys must match those the constructor reads; one renamed on a single side would load as
	// its default. The first part ends in a comma because the extras always follow.
	return zin::util::string_format(
			   "{\"max_hp\": %d, \"max_mp\": %d, \"attack\": %d, \"defence\": %d, \"weakness\": %d, \"strength\": %d,",
			   max_hp, max_mp, attack, defence, weakness, strength) +
		"\"extra\": [" + join_ints(extra) + "]}";
}

int Fixed_Stats::get_extra(int i) const
{
	return extra_at(extra, i);
}

void Fixed_Stats::set_extra(int i, int value)
{
	set_extra_at(extra, i, value);
}

Fixed_Stats &Fixed_Stats::operator+=(const Fixed_Stats &other)
{
	max_hp += other.max_hp;
	max_mp += other.max_mp;
	attack += other.attack;
	defence += other.defence;
	// Adding {10, 20, 30} to {1, 2} gives {11, 22}, and adding {10} to {1, 2, 3} gives {11, 2, 3}.
	for (size_t i = 0; i < extra.size() && i < other.extra.size(); i++) {
		extra[i] += other.extra[i];
	}
	return *this;
}

Base_Stats::Base_Stats(Node *node, Spell_Interface *ranks)
{
	if (Node *child = node->find("name")) {
		name = child->as_string();
	}
	read_int(node, "status", status);
	read_int(node, "hp", hp);
	read_int(node, "mp", mp);
	if (Node *child = node->find("fixed")) {
		fixed = Fixed_Stats(child);
	}
	if (Node *list = node->find("spells")) {
		for (Node *child : list->children) {
			// Each name is inserted by rank, so the list is sorted by the ranks in force at
			// loading, whatever order the save had. Repeated names are all kept.
			add_spell(child->as_string(), ranks);
		}
	}
	if (Node *list = node->find("extra")) {
		read_ints(list, extra);
	}
}

std::string Base_Stats::save() const
{
	// The name and the spells are free text and go through `json_quote`; the numbers need no
	// quoting.
	std::string out = "{\"name\": " + json_quote(name) +
		zin::util::string_format(", \"status\": %d, \"hp\": %d, \"mp\": %d, \"fixed\": ", status, hp, mp) + fixed.save() +
		",\"spells\": [";
	for (size_t i = 0; i < spells.size(); i++) {
		if (i > 0) {
			out += ',';
		}
		out += json_quote(spells[i]);
	}
	return out + "],\"extra\": [" + join_ints(extra) + "]}";
}

void Base_Stats::add_spell(const std::string &spell_name, Spell_Interface *ranks)
{
	auto rank = [ranks](const std::string &s) { return ranks ? ranks->get_rank(s) : 0; };
	const int new_rank = rank(spell_name);
	auto at = spells.begin();
	for (; at != spells.end(); ++at) {
		int r = rank(*at);
		// Stops at the first entry that belongs after the new one. With Fire (rank 2), Cure (1)
		// and Heal (1), adding Dart (1) passes Fire and Cure and stops at Heal, giving Fire, Cure,
		// Dart, Heal. An equal name does not stop the loop, so a duplicate lands behind it.
		if (new_rank > r || (new_rank == r && *at > spell_name)) {
			break;
		}
	}
	// If nothing stopped the loop, `at` is the end and the name is appended, as it is to an empty
	// list.
	spells.insert(at, spell_name);
}

std::string Base_Stats::spell(int i) const
{
	return i >= 0 && size_t(i) < spells.size() ? spells[size_t(i)] : "";
}

int Base_Stats::num_spells() const
{
	return int(spells.size());
}

std::vector<std::string> Base_Stats::get_spells() const
{
	return spells;
}

int Base_Stats::get_extra(int i) const
{
	return extra_at(extra, i);
}

void Base_Stats::set_extra(int i, int value)
{
	set_extra_at(extra, i, value);
}

void Base_Stats::set_name(const std::string &new_name)
{
	name = new_name;
}

std::string Base_Stats::get_name() const
{
	return name;
}

std::string Equipment_Stats::save() const
{
	return zin::util::string_format("{ \"id\": %d }", id);
}

int Equipment_Stats::saved_id(Node *node)
{
	int id = 0;
	read_int(node, "id", id);
	return id;
}

// The id and the stats looked up for it go to the base together, so a new record starts with the
// two in agreement.
Weapon_Stats::Weapon_Stats(int id, Object_Interface &catalogue) : Equipment_Stats(id, catalogue.get_weapon_stats(id))
{
}

// Delegates to the id constructor, so a saved weapon gets the stats its id has in the catalogue
// now. Without an "id" key it becomes id 0.
Weapon_Stats::Weapon_Stats(Node *node, Object_Interface &catalogue) : Weapon_Stats(saved_id(node), catalogue)
{
}

Armour_Stats::Armour_Stats(int id, Object_Interface &catalogue) : Equipment_Stats(id, catalogue.get_armour_stats(id))
{
}

Armour_Stats::Armour_Stats(Node *node, Object_Interface &catalogue) : Armour_Stats(saved_id(node), catalogue)
{
}

// Weapon and armour start as id 0 looked up in `catalogue`, so a save without those keys gets this
// catalogue's stats for id 0. The other members start from their defaults, and each key found then
// replaces its part.
Player_Stats::Player_Stats(Node *node, Object_Interface &catalogue, Spell_Interface *spells) :
	weapon(0, catalogue),
	armour(0, catalogue)
{
	read_int(node, "level", level);
	read_int(node, "experience", experience);
	if (Node *child = node->find("stats")) {
		base = Base_Stats(child, spells);
	}
	if (Node *child = node->find("weapon")) {
		weapon = Weapon_Stats(child, catalogue);
	}
	read_int(node, "weapon_index", weapon_index);
	if (Node *child = node->find("armour")) {
		armour = Armour_Stats(child, catalogue);
	}
	if (Node *child = node->find("sprite")) {
		sprite = json_to_sprite(child);
	}
}

std::string Player_Stats::save() const
{
	// The nested `save` calls supply their own braces, so only the separators are written here.
	// The base record goes under "stats", the key the constructor looks for.
	return zin::util::string_format("{\"level\": %d,\"experience\": %d,", level, experience) + "\"stats\": " + base.save() +
		",\"weapon\": " + weapon.save() + ",\"weapon_index\": " + zin::util::itos(weapon_index) +
		",\"armour\": " + armour.save() + ",\"sprite\": " + sprite_to_string(sprite) + "}";
}

} // namespace trestle
