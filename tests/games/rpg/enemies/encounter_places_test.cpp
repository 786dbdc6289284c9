// Every one of the thirty encounters, row by row: the kinds it creates in their order with the place
// each stands at the game's tile size, and the chances and items of what may be found after it.
#include "rpg/enemies/encounter_table.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace bramblet;

namespace {

// Compares two hand-written tables, keyed by encounter name, with what the encounter table yields.
// One test turns each encounter's enemies into kind and pixel position through place_position; the
// other copies out the loot draws and then runs draw_found_item with a scripted number source.
// Both go from the expected name to the encounter through find_encounter. Placed is the comparable
// and printable form of one enemy, so a whole encounter can be checked in a single vector
// comparison.
struct Placed {
	std::string kind;
	int x, y;

	bool operator==(const Placed &) const = default;
};

// GoogleTest finds this operator through Placed's own namespace, so it has to stay beside the
// struct. Without it a failed comparison would print the raw bytes of each element.
std::ostream &operator<<(std::ostream &out, const Placed &p)
{
	return out << p.kind << " (" << p.x << ", " << p.y << ")";
}

// What each encounter places, in pixels at a tile size of 16.
const std::map<std::string, std::vector<Placed>> &expected_places()
{
	// Built on the first call and shared afterwards, so returning a reference is sound. The order
	// of the rows is irrelevant because the map sorts by name, but the order inside a row counts,
	// since vectors compare position by position.
	static const std::map<std::string, std::vector<Placed>> table = {
		{"Battle_2Puddle", {{"puddle", 64, 40}, {"puddle", 16, 32}}},
		{"Battle_1Wrath1Puddle", {{"puddle", 84, 40}, {"wrath", 12, 32}}},
		{"Battle_2Wrath", {{"wrath", 68, 40}, {"wrath", 16, 32}}},
		{"Battle_1Coinman1Puddle", {{"puddle", 80, 40}, {"coinman", 16, 32}}},
		{"Battle_2Coinman", {{"coinman", 64, 24}, {"coinman", 16, 32}}},
		{"Battle_3Unicorn", {{"unicorn", 88, 32}, {"unicorn", 56, 56}, {"unicorn", 24, 36}}},
		{"Battle_Sensei1", {{"sensei1", 40, 44}}},
		{"Battle_Octo",
			{{"tentacle", 100, 20}, {"tentacle", 84, 5}, {"tentacle", 60, -6}, {"tentacle", 28, -4},
				{"tentacle", 0, 23}, {"tentacle", 82, 36}, {"tentacle", 63, 48}, {"tentacle", 26, 45},
				{"octo", 36, 8}}},
		{"Battle_3FlameFrog", {{"flame_frog", 80, 16}, {"flame_frog", 48, 40}, {"flame_frog", 16, 20}}},
		{"Battle_2Bot", {{"bot", 56, 20}, {"bot", 8, 28}}},
		{"Battle_1FlameFrog1Bot", {{"bot", 60, 16}, {"flame_frog", 16, 32}}},
		{"Battle_3Goblin", {{"goblin", 72, 32}, {"goblin", 44, 56}, {"goblin", 16, 36}}},
		{"Battle_4Goblin", {{"goblin", 80, 28}, {"goblin", 56, 52}, {"goblin", 40, 28}, {"goblin", 16, 52}}},
		{"Battle_2RedWasp", {{"red_wasp", 72, 20}, {"red_wasp", 16, 12}}},
		{"Battle_1RedWasp2Goblin", {{"goblin", 92, 28}, {"goblin", 76, 52}, {"red_wasp", 16, 16}}},
		{"Battle_Chilly", {{"chilly", 5, 5}}},
		{"Battle_6Snapper",
			{{"snapper", 84, 32}, {"snapper", 76, 4}, {"snapper", 52, 20}, {"snapper", 48, -4}, {"snapper", 28, 36},
				{"snapper", 16, 12}}},
		{"Battle_4Snapper", {{"snapper", 68, 12}, {"snapper", 48, 36}, {"snapper", 40, 4}, {"snapper", 16, 20}}},
		{"Battle_1Aura2Snapper", {{"snapper", 88, 16}, {"snapper", 64, -4}, {"aura", 16, 28}}},
		{"Battle_1Thirsty", {{"thirsty", 24, 28}}},
		{"Battle_2Aura", {{"aura", 72, 20}, {"aura", 16, 28}}},
		{"Battle_3Bone", {{"bone", 80, 24}, {"bone", 48, 12}, {"bone", 16, 32}}},
		{"Battle_2Bone", {{"bone", 64, 24}, {"bone", 24, 12}}},
		{"Battle_1Clone2Bone", {{"clone", 88, 40}, {"bone", 48, 12}, {"bone", 16, 32}}},
		{"Battle_1Aura1Bone", {{"bone", 76, 16}, {"aura", 16, 28}}},
		{"Battle_1CutiePie1Bone", {{"bone", 76, 16}, {"cutie_pie", 20, 44}}},
		{"Battle_2CutiePie", {{"cutie_pie", 68, 44}, {"cutie_pie", 16, 32}}},
		{"Battle_1CutiePie1Clone", {{"cutie_pie", 52, 48}, {"clone", 20, 32}}},
		{"Battle_Bumper", {{"bumper", 16, 32}, {"kiddie", 56, 12}, {"kiddie", 88, 20}, {"kiddie", 72, 44}}},
		{"Battle_BigTuna", {{"bigtuna", 24, 16}}},
	};
	return table;
}

// What may be found after each ordinary encounter: the draws tried in order, (1 in n, item). The
// bosses give prizes instead and draw nothing.
const std::map<std::string, std::vector<std::pair<int, int>>> &expected_loot()
{
	// Each pair is (one_in, item), and the order of pairs is the order of draws: Battle_3Bone
	// tries 1 in 10 for item 9, then 1 in 12 for item 3. Encounters without loot keep an empty
	// row, so that their having no draws is checked too.
	static const std::map<std::string, std::vector<std::pair<int, int>>> table = {
		{"Battle_2Puddle", {{5, 1}}},
		{"Battle_1Wrath1Puddle", {{15, 1}}},
		{"Battle_1Coinman1Puddle", {{15, 1}}},
		{"Battle_2Wrath", {{10, 3}}},
		{"Battle_2Coinman", {{15, 4}}},
		{"Battle_2Bone", {{15, 4}}},
		{"Battle_3Unicorn", {{10, 1}}},
		{"Battle_3FlameFrog", {{15, 9}}},
		{"Battle_2Bot", {{15, 9}}},
		{"Battle_1FlameFrog1Bot", {{15, 9}}},
		{"Battle_3Goblin", {{35, 7}}},
		{"Battle_4Goblin", {{25, 7}}},
		{"Battle_2RedWasp", {{10, 4}}},
		{"Battle_1RedWasp2Goblin", {{10, 4}}},
		{"Battle_2Aura", {{12, 4}}},
		{"Battle_1Clone2Bone", {{12, 11}}},
		{"Battle_4Snapper", {{20, 4}}},
		{"Battle_1Aura2Snapper", {{10, 9}}},
		{"Battle_1Aura1Bone", {{8, 4}}},
		{"Battle_1CutiePie1Bone", {{15, 3}}},
		{"Battle_1Thirsty", {{10, 11}}},
		{"Battle_2CutiePie", {{8, 12}}},
		{"Battle_1CutiePie1Clone", {{10, 12}}},
		{"Battle_3Bone", {{10, 9}, {12, 3}}},
		{"Battle_6Snapper", {{10, 9}, {10, 11}}},
		{"Battle_Sensei1", {}},
		{"Battle_Octo", {}},
		{"Battle_Chilly", {}},
		{"Battle_Bumper", {}},
		{"Battle_BigTuna", {}},
	};
	return table;
}

} // namespace

TEST(Encounter_Places, EveryEncounterCreatesItsKindsInOrderWhereItsRowPlacesThem)
{
	// A map silently drops a repeated key from its initializer, so this count also catches a row
	// pasted twice under one name.
	ASSERT_EQ(expected_places().size(), 30u);
	for (const auto &[name, want] : expected_places()) {
		const Encounter *e = find_encounter(name);
		// Ends the test at the first unknown name, because the pointer is dereferenced just below.
		ASSERT_NE(e, nullptr) << name;
		std::vector<Placed> got;
		for (const Enemy_Place &p : e->enemies) {
			const zin::util::Point<int> at = place_position(*e, p, 16);
			got.push_back({p.kind, at.x, at.y});
		}
		EXPECT_EQ(got, want) << name;
	}
}

TEST(Encounter_Places, EveryEncounterDrawsForItsOwnItemsAtItsOwnChances)
{
	ASSERT_EQ(expected_loot().size(), 30u);
	for (const auto &[name, want] : expected_loot()) {
		const Encounter *e = find_encounter(name);
		ASSERT_NE(e, nullptr) << name;
		std::vector<std::pair<int, int>> got;
		for (const Loot_Draw &draw : e->loot) {
			got.push_back({draw.one_in, draw.item});
		}
		EXPECT_EQ(got, want) << name;
		// Each failed draw goes on to the next; the last one given finds its item, none draws nothing.
		size_t draws = 0;
		const int item = draw_found_item(*e, [&](int, int) { return ++draws == want.size() ? 1 : 2; });
		// The empty case is split off because back() on an empty vector is undefined.
		EXPECT_EQ(item, want.empty() ? 0 : want.back().second) << name;
		EXPECT_EQ(draws, want.size()) << name;
	}
}
