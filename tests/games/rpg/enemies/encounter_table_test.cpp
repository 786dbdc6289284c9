// The encounters' table: every class named once, the bosses' settings and prizes, the backdrops the
// areas choose, water, enemy places in pixels at the game's tile size (negative and pixel-origin
// places included) and the found-object draws.
#include "rpg/enemies/encounter_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace bramblet;
using Pixel = zin::util::Point<int>;

namespace {

// Checks the encounter table both as a whole, by walking encounters(), and by chosen rows, through
// find_encounter(). The tests only read the table, so they depend on no order among themselves.
// Expected names are gathered in sets where table order is irrelevant, and in vectors where the
// order of enemies or draws is part of the rule. This helper gives an encounter's enemy positions
// in table order, and an empty vector for an unknown name, so a misspelt name fails a whole-list
// comparison instead of dereferencing null.
std::vector<Pixel> places(const std::string &name, int tile = 16)
{
	const Encounter *e = find_encounter(name);
	std::vector<Pixel> out;
	if (e != nullptr) {
		for (const Enemy_Place &p : e->enemies) {
			out.push_back(place_position(*e, p, tile));
		}
	}
	return out;
}

} // namespace

TEST(Encounter_Table, ThirtyClassesEachWithKnownKindsAndAtLeastOneEnemy)
{
	// A kind used by an encounter but absent from this set fails the test, so a new kind has to be
	// added here as well.
	const std::set<std::string> kinds = {"puddle", "wrath", "coinman", "unicorn", "sensei1", "tentacle", "octo",
		"flame_frog", "bot", "goblin", "red_wasp", "chilly", "snapper", "aura", "thirsty", "bone", "clone", "cutie_pie",
		"bumper", "kiddie", "bigtuna"};
	std::set<std::string> names;
	for (const Encounter &e : encounters()) {
		names.insert(e.name);
		// Compares addresses, not contents: the lookup must return the very element being walked.
		// Two entries with one name would fail here, since a lookup by that name can return only
		// one of them.
		EXPECT_EQ(find_encounter(e.name), &e);
		EXPECT_FALSE(e.enemies.empty()) << e.name;
		for (const Enemy_Place &p : e.enemies) {
			EXPECT_TRUE(kinds.count(p.kind)) << e.name << ": " << p.kind;
		}
		// Unequal booleans mean exactly one holds: an encounter with both a backdrop of its own
		// and the area's fails, and so does one with neither.
		EXPECT_NE(e.takes_background, !e.background.empty()) << e.name << ": a backdrop of its own or the area's";
		EXPECT_EQ(e.boss, e.loot.empty()) << e.name << ": bosses give prizes, the others draw for loot";
	}
	EXPECT_EQ(encounters().size(), 30u);
	// The set merges equal names, so 30 here together with 30 entries above proves that no name
	// repeats.
	EXPECT_EQ(names.size(), 30u);
	EXPECT_EQ(find_encounter("Battle_2puddle"), nullptr) << "exact names only";
}

TEST(Encounter_Table, BossesBringTheirMusicRewardsAndPrizes)
{
	struct Case {
		const char *name;
		const char *background;
		int frame_time;
		const char *music;
		int attack, magic, belt, quantity;
	};
	// Fields follow the order of Case: Battle_Octo has no frame time, rewards of 15 attack and 25
	// magic, and belt 3 in a quantity of 2.
	for (const Case &c : {Case{"Battle_Sensei1", "cave1-", 0, "music/sensei.mml", 0, 0, 1, 2},
			 Case{"Battle_Octo", "boss1-", 0, "music/boss.mml", 15, 25, 3, 2},
			 Case{"Battle_Chilly", "lavaboss-", 500, "music/boss.mml", 10, 50, 6, 3},
			 Case{"Battle_Bumper", "cave3-", 0, "music/boss.mml", 15, 50, 9, 3},
			 Case{"Battle_BigTuna", "endboss-", 500, "music/boss.mml", 0, 0, 0, 0}}) {
		const Encounter *e = find_encounter(c.name);
		ASSERT_NE(e, nullptr) << c.name;
		EXPECT_TRUE(e->boss) << c.name;
		EXPECT_EQ(e->background, c.background) << c.name;
		EXPECT_EQ(e->frame_time, c.frame_time) << c.name;
		EXPECT_EQ(e->music, c.music) << c.name;
		EXPECT_EQ(e->attack_reward, c.attack) << c.name;
		EXPECT_EQ(e->magic_reward, c.magic) << c.name;
		EXPECT_EQ(e->belt, c.belt) << c.name;
		EXPECT_EQ(e->belt_quantity, c.quantity) << c.name;
		EXPECT_EQ(e->darkness, std::string(c.name) == "Battle_Octo") << c.name;
		const bool tutorial = std::string(c.name) == "Battle_Sensei1";
		EXPECT_EQ(e->game_over_on_defeat, !tutorial) << c.name << ": losing the tutorial offers a retry";
		EXPECT_EQ(e->pays_gold, !tutorial) << c.name;
	}
	int bosses = 0;
	for (const Encounter &e : encounters()) {
		// The flag adds 0 or 1. The total must match the five rows above, so another boss in the
		// table fails the test until this count is raised.
		bosses += e.boss;
		if (!e.boss) {
			EXPECT_EQ(e.music, "") << e.name << ": the framework's ordinary battle music";
			EXPECT_EQ(e.attack_reward + e.magic_reward, 0) << e.name;
		}
	}
	EXPECT_EQ(bosses, 5);
}

TEST(Encounter_Table, TheAreasChooseTheBackdropsOfTheSecondCavesEncountersAndTheAura)
{
	std::set<std::string> chosen;
	for (const Encounter &e : encounters()) {
		if (e.takes_background) {
			chosen.insert(e.name);
		}
	}
	// Set equality works both ways: an encounter missing from the chosen ones fails, and so does
	// an extra one.
	EXPECT_EQ(chosen, (std::set<std::string>{"Battle_3FlameFrog", "Battle_2Bot", "Battle_1FlameFrog1Bot",
						  "Battle_3Goblin", "Battle_4Goblin", "Battle_2RedWasp", "Battle_1RedWasp2Goblin",
						  "Battle_2Aura"}));
}

TEST(Encounter_Table, WaterComesWithTheWaterCavesBackdropOnly)
{
	std::set<std::string> wet;
	for (const Encounter &e : encounters()) {
		// Asks with the encounter's own backdrop field. Battle_2Aura takes its backdrop from the
		// area, so it is not expected in this set and is asked about separately below.
		if (in_water(e, e.background)) {
			wet.insert(e.name);
		}
		// Even when handed the water backdrop these stay dry, so the backdrop's name alone does
		// not decide; the encounter counts too.
		if (e.takes_background && e.name != "Battle_2Aura") {
			EXPECT_FALSE(in_water(e, "cave3water-")) << e.name;
		}
	}
	EXPECT_EQ(wet, (std::set<std::string>{"Battle_6Snapper", "Battle_4Snapper", "Battle_1Aura2Snapper",
					   "Battle_1Thirsty"}));
	const Encounter *aura = find_encounter("Battle_2Aura");
	ASSERT_NE(aura, nullptr);
	EXPECT_TRUE(in_water(*aura, "cave3water-"));
	EXPECT_FALSE(in_water(*aura, "cave3-"));
	// The trailing hyphen is part of the name, and a backdrop without it does not match.
	EXPECT_FALSE(in_water(*aura, "cave3water"));
}

TEST(Encounter_Table, EnemiesStandWhereTheirPlacesFallAtTheTileSize)
{
	EXPECT_EQ(places("Battle_2Puddle"), (std::vector<Pixel>{{64, 40}, {16, 32}}));
	EXPECT_EQ(places("Battle_6Snapper")[3], Pixel(48, -4)) << "a snapper above the top edge";
	EXPECT_EQ(places("Battle_Chilly"), (std::vector<Pixel>{{5, 5}}));
	EXPECT_EQ(places("Battle_Octo"), (std::vector<Pixel>{{100, 20}, {84, 5}, {60, -6}, {28, -4}, {0, 23}, {82, 36},
										 {63, 48}, {26, 45}, {36, 8}}))
		<< "eight tentacles, then the octopus";
	EXPECT_EQ(places("Battle_Bumper"), (std::vector<Pixel>{{16, 32}, {56, 12}, {88, 20}, {72, 44}}));
	// Half the tile size halves both coordinates here: (64, 40) becomes (32, 20) and (16, 32)
	// becomes (8, 16).
	EXPECT_EQ(places("Battle_2Puddle", 8), (std::vector<Pixel>{{32, 20}, {8, 16}})) << "another tile size";
}

TEST(Encounter_Table, FoundObjectsAreDrawnInOrderUntilOneGivesItsItem)
{
	struct Case {
		const char *name;
		std::vector<int> draws; // what each draw answers
		int item;
		std::vector<int> asked; // the upper bound of each draw made
	};
	// In the fourth case Battle_3Bone answers 4 to the draw up to 10, which fails, then 1 to the
	// draw up to 12, which gives item 3. When its first draw answers 1, the expected list holds
	// only the 10, so drawing must stop at a success.
	for (const Case &c : {Case{"Battle_2Puddle", {1}, 1, {5}}, Case{"Battle_2Puddle", {2}, 0, {5}},
			 Case{"Battle_3Bone", {1}, 9, {10}}, Case{"Battle_3Bone", {4, 1}, 3, {10, 12}},
			 Case{"Battle_3Bone", {4, 5}, 0, {10, 12}}, Case{"Battle_6Snapper", {2, 1}, 11, {10, 10}},
			 Case{"Battle_3Goblin", {1}, 7, {35}}, Case{"Battle_Octo", {}, 0, {}}}) {
		const Encounter *e = find_encounter(c.name);
		ASSERT_NE(e, nullptr) << c.name;
		std::vector<int> asked;
		size_t next = 0;
		const int item = draw_found_item(*e, [&](int low, int high) {
			EXPECT_EQ(low, 1);
			asked.push_back(high);
			// A draw beyond the script gets 0 instead of reading past the vector, and its bound is
			// already in asked, so the comparison below exposes it.
			return next < c.draws.size() ? c.draws[next++] : 0;
		});
		EXPECT_EQ(item, c.item) << c.name;
		EXPECT_EQ(asked, c.asked) << c.name;
	}
}

TEST(Encounter_Table, EncountersSharingALootRuleShareItExactly)
{
	const std::vector<std::vector<const char *>> groups = {{"Battle_1Wrath1Puddle", "Battle_1Coinman1Puddle"},
		{"Battle_2Coinman", "Battle_2Bone"}, {"Battle_3FlameFrog", "Battle_2Bot", "Battle_1FlameFrog1Bot"},
		{"Battle_2RedWasp", "Battle_1RedWasp2Goblin"}};
	for (const auto &group : groups) {
		// The first name of each group is the yardstick for the rest, so changing the loot of one
		// encounter alone breaks its group.
		const Encounter *first = find_encounter(group[0]);
		ASSERT_NE(first, nullptr);
		for (const char *name : group) {
			const Encounter *e = find_encounter(name);
			ASSERT_NE(e, nullptr) << name;
			// Must stop the test on a mismatch, because the loop below indexes both lists by the
			// length of one.
			ASSERT_EQ(e->loot.size(), first->loot.size()) << name;
			for (size_t i = 0; i < e->loot.size(); i++) {
				EXPECT_EQ(e->loot[i].one_in, first->loot[i].one_in) << name;
				EXPECT_EQ(e->loot[i].item, first->loot[i].item) << name;
			}
		}
	}
}
