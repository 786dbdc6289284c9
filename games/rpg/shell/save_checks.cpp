// The checks of a save read for play (see save_checks.h).
#include "rpg/shell/save_checks.h"

#include "core/error.h"
#include "core/log.h"
#include "core/text.h"

#include <algorithm>
#include <cstdint>

namespace bramblet {

// Decides whether a save can be played, in two stages: `missing_from_save` looks at the document's
// structure, and `check_loaded_party` looks at the party made from it. The first returns a
// description and changes nothing, while the second corrects values in place and throws for what
// it can't correct. `is_known_object` gives the valid id ranges, which the object catalogue relies
// on as well.
bool is_known_object(trestle::Object_Type type, int id)
{
	switch (type) {
	case trestle::OBJECT_ITEM: return id >= 1 && id <= 15;
	case trestle::OBJECT_ARMOUR: return id >= 1 && id <= 10;
	case trestle::OBJECT_OTHER: return id == 1 || id == 2;
	default: return false;
	}
}

// Stops at the first thing lacking and returns a phrase that fits after "it has no" in the log
// line.
std::string missing_from_save(zin::util::JSON::Node *root)
{
	if (root == nullptr || root->value != "[hash]") {
		return "object at its root";
	}
	if (root->find("game") == nullptr) {
		return "\"game\"";
	}
	if (root->find("game>play_time") == nullptr) {
		return "\"game\" > \"play_time\"";
	}
	zin::util::JSON::Node *areas = root->find("areas");
	if (areas == nullptr || areas->children.empty()) {
		return "area in \"areas\"";
	}
	if (root->find("difficulty") == nullptr) {
		return "\"difficulty\"";
	}
	return "";
}

// `low` must not exceed `high`, as `std::clamp` is undefined otherwise.
void clamp_loaded(int &value, int low, int high, const std::string &what)
{
	const int read = value;
	value = std::clamp(read, low, high);
	if (value != read) {
		zin::util::infomsg("The save's %s is %d, outside %d to %d; using %d\n", what.c_str(), read, low, high, value);
	}
}

void check_loaded_party(std::vector<trestle::Player_Stats> &players)
{
	if (players.empty() || players.size() > max_party_members) {
		throw zin::util::LoadError(zin::util::string_printf("The save's party has %zu members", players.size()));
	}
	for (trestle::Player_Stats &member : players) {
		trestle::Base_Stats &base = member.base;
		const std::string name = base.get_name();
		// Tested before the clamps, because a maximum below 0 would give the hit point clamp an
		// inverted range.
		if (base.fixed.max_hp <= 0) {
			throw zin::util::LoadError(zin::util::string_printf("%s has a max hp of %d", name.c_str(), base.fixed.max_hp));
		}
		clamp_loaded(base.hp, 0, base.fixed.max_hp, name + "'s hp");
		// The maximum must be mended before the magic points are clamped to it: a maximum of -5
		// becomes 0, and 30 magic points then become 0 too.
		clamp_loaded(base.fixed.max_mp, 0, INT32_MAX, name + "'s max mp");
		clamp_loaded(base.mp, 0, base.fixed.max_mp, name + "'s mp");
	}
	// Runs after the clamps, so a member read with negative hit points stands at 0 here and counts
	// as down.
	if (std::none_of(players.begin(), players.end(), [](const trestle::Player_Stats &p) { return p.base.hp > 0; })) {
		throw zin::util::LoadError("Every member of the save's party is down");
	}
}

} // namespace bramblet
