// The walking's rules on their own, with seeded random numbers: the wanderer's choice and its
// odds, when a random battle is due, poison, the shuffled random-battle table, the tiles an exit
// covers, and the way points over staircases and the water's edge.
#include "rpg_framework/area_hooks.h"
#include "rpg_framework/input_step.h"
#include "rpg_framework/stats.h"
#include "rpg_framework/way_points.h"

#include "core/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace trestle;
using zin::util::Point;

namespace {

TEST(Wander_Choice, PastTheRangeItWalksBackWhateverIsPermitted)
{
	const bool none[4] = {false, false, false, false};
	struct Case {
		int dx, dy;
		int choice;
	};
	const Case cases[] = {{2, 0, 0}, {-2, 0, 1}, {0, 2, 2}, {0, -2, 3}, {3, 3, 0}, {-2, 2, 1}};
	for (const Case &c : cases) {
		EXPECT_EQ(wander_choice(c.dx, c.dy, 2, none, 1), c.choice) << c.dx << "," << c.dy;
	}
	zin::util::looks_srand(5);
	const uint32_t before = zin::util::looks_rand();
	zin::util::looks_srand(5);
	EXPECT_EQ(wander_choice(0, 0, 2, none, -1), -1) << "nothing permitted: no choice";
	EXPECT_EQ(wander_choice(0, 0, 2, none, 2), -1);
	EXPECT_EQ(zin::util::looks_rand(), before) << "and no number drawn";
}

TEST(Wander_Choice, OnePermittedDirectionIsTakenWithoutADraw)
{
	const bool up_only[4] = {false, false, true, false};
	zin::util::looks_srand(9);
	const uint32_t before = zin::util::looks_rand();
	zin::util::looks_srand(9);
	EXPECT_EQ(wander_choice(0, 0, 2, up_only, 1), 2) << "after walking back right";
	EXPECT_EQ(wander_choice(0, 0, 2, up_only, 2), 2);
	EXPECT_EQ(zin::util::looks_rand(), before);
}

TEST(Wander_Choice, WithFourDirectionsEachOtherWinsItsDrawWith209ChancesIn1001)
{
	const bool all[4] = {true, true, true, true};
	zin::util::looks_srand(77);
	std::map<int, int> counts;
	const int n = 100000;
	for (int i = 0; i < n; i++) {
		counts[wander_choice(0, 0, 5, all, 1)]++;
	}
	// p = 0.2083: left wins its draw 209 times in 1001, up when left lost, down when both lost.
	const double win = 209.0 / 1001.0;
	EXPECT_NEAR(counts[0] / double(n), win, 0.01);
	EXPECT_NEAR(counts[2] / double(n), (1 - win) * win, 0.01);
	EXPECT_NEAR(counts[3] / double(n), (1 - win) * (1 - win) * win, 0.01);
	EXPECT_NEAR(counts[1] / double(n), (1 - win) * (1 - win) * (1 - win), 0.01) << "about half keep their way";

	int first[4] = {0, 0, 0, 0};
	for (int i = 0; i < 4000; i++) {
		first[wander_choice(0, 0, 5, all, -1)]++;
	}
	for (int c : first) {
		EXPECT_NEAR(c / 4000.0, 0.25, 0.03) << "the first choice among the permitted";
	}
}

TEST(Battle_Roll, NeverBeforeTheMinimumAlwaysFromTheMaximumAndOneChanceInSixteenBetween)
{
	zin::util::srand(3);
	for (int step = 0; step < 15; step++) {
		EXPECT_FALSE(battle_due(step, 15, 30));
	}
	EXPECT_TRUE(battle_due(30, 15, 30));
	EXPECT_TRUE(battle_due(31, 15, 30));
	int due = 0;
	const int n = 32000;
	for (int i = 0; i < n; i++) {
		due += battle_due(20, 15, 30);
	}
	EXPECT_NEAR(due / double(n), 1.0 / 16.0, 0.005);
}

TEST(Poison, OnePercentOfTheMaximumAtLeastOneAndCuredAtTheEnd)
{
	struct Case {
		int status, max_hp, hp;
		int hp_after, status_after;
	};
	const Case cases[] = {
		{1, 150, 100, 99, 1}, {1, 250, 100, 98, 1}, {1, 50, 10, 9, 1}, {1, 150, 1, 0, 0}, {1, 900, 5, 0, 0}, {0, 150, 100, 100, 0},
	};
	for (const Case &c : cases) {
		std::vector<Player_Stats> party(1);
		party[0].base.status = c.status;
		party[0].base.fixed.max_hp = c.max_hp;
		party[0].base.hp = c.hp;
		EXPECT_EQ(apply_poison(party), c.status == 1);
		EXPECT_EQ(party[0].base.hp, c.hp_after) << c.max_hp << " " << c.hp;
		EXPECT_EQ(party[0].base.status, c.status_after);
	}
}

TEST(Random_Battle_Table, EveryKindOnceOrTwiceAndTheRememberedKindNotFirstAgain)
{
	Area_Hooks hooks(nullptr);
	for (unsigned seed = 1; seed <= 50; seed++) {
		zin::util::srand(seed);
		hooks.last_rand_battle_type = -1;
		const int back = hooks.gen_rand_battle_table(4);
		const std::vector<int> &table = hooks.rand_battle_table;
		ASSERT_GE(table.size(), 4u);
		ASSERT_LE(table.size(), 8u);
		for (int kind = 0; kind < 4; kind++) {
			const auto n = std::count(table.begin(), table.end(), kind);
			EXPECT_TRUE(n == 1 || n == 2) << kind;
		}
		EXPECT_EQ(back, table.back());
		EXPECT_EQ(hooks.last_rand_battle_type, back);

		// The next refill puts the remembered kind in, but never in the first two places when it
		// already stands first.
		hooks.gen_rand_battle_table(3);
		const std::vector<int> &next = hooks.rand_battle_table;
		for (int kind = 0; kind < 3; kind++) {
			const auto n = std::count(next.begin(), next.end(), kind);
			EXPECT_TRUE(n == 1 || n == 2);
		}
	}
}

// An exit covers exactly its rectangle's tiles: a one-wide door or edge fires on its own tile,
// never on the one beside or below it.
TEST(Exit_Zones, AZoneCoversItsTilesAndNoMore)
{
	struct Case {
		zin::util::Rectangle<int> zone;
		Point<int> tile;
		bool inside;
	};
	const Case cases[] = {{{5, 3, 1, 1}, {5, 3}, true}, {{5, 3, 1, 1}, {6, 3}, false}, {{5, 3, 1, 1}, {4, 3}, false},
		{{5, 3, 1, 1}, {5, 4}, false}, {{5, 3, 1, 1}, {5, 2}, false}, {{0, 7, 1, 4}, {0, 10}, true},
		{{0, 7, 1, 4}, {1, 10}, false}, {{0, 7, 1, 4}, {0, 11}, false}, {{33, 7, 3, 1}, {35, 7}, true},
		{{33, 7, 3, 1}, {36, 7}, false}, {{33, 7, 3, 1}, {33, 8}, false}, {{2, 2, 0, 0}, {2, 2}, false}};
	Area_Hooks hooks(nullptr);
	for (const Case &c : cases) {
		EXPECT_EQ(zone_contains(c.zone, c.tile), c.inside)
			<< c.zone.x << "," << c.zone.y << " " << c.zone.w << "x" << c.zone.h << " at " << c.tile.x << "," << c.tile.y;
		hooks.scroll_zones = {Area_Hooks::Scroll_Zone{c.zone, "next", {0, 0}, DIR_E}};
		hooks.fade_zones = {Area_Hooks::Fade_Zone{c.zone, "house", {{1, 1}}, {DIR_N}}};
		EXPECT_EQ(hooks.get_scroll_zones(c.tile).size(), c.inside ? 1u : 0u);
		EXPECT_EQ(hooks.get_fade_zone(c.tile) != nullptr, c.inside);
	}
}

// The remembered kind, inserted into a table that already starts with it, goes behind the first
// two places, so that kind never fills both: other kinds (and the remembered kind into a table
// starting with another) may go anywhere.
TEST(Random_Battle_Table, TheRememberedKindNeverTakesBothFirstPlaces)
{
	Area_Hooks hooks(nullptr);
	struct Case {
		std::vector<int> table;
		int remembered, kind;
		bool kept_from_the_front;
	};
	const Case cases[] = {{{2, 0, 1, 0}, 2, 2, true}, {{2, 1, 2}, 2, 2, true}, {{0, 1, 2}, 2, 2, false},
		{{1, 0}, 0, 1, false}, {{1, 0, 1}, -1, 1, false}};
	const auto in_front = [](const std::vector<int> &table, int kind) {
		return std::count(table.begin(), table.begin() + std::min<size_t>(2, table.size()), kind);
	};
	for (const Case &c : cases) {
		int reached_the_front = 0;
		for (unsigned seed = 1; seed <= 200; seed++) {
			zin::util::srand(seed);
			hooks.rand_battle_table = c.table;
			hooks.last_rand_battle_type = c.remembered;
			hooks.insert_rand_battle_type(c.kind);
			ASSERT_EQ(hooks.rand_battle_table.size(), c.table.size() + 1);
			if (in_front(hooks.rand_battle_table, c.kind) > in_front(c.table, c.kind)) {
				reached_the_front++;
			}
		}
		if (c.kept_from_the_front) {
			EXPECT_EQ(reached_the_front, 0) << "kind " << c.kind << " remembered " << c.remembered;
		}
		else {
			EXPECT_GT(reached_the_front, 0) << "kind " << c.kind << " remembered " << c.remembered;
		}
	}

	// A refill after a remembered kind: never that kind in both first places.
	for (unsigned seed = 1; seed <= 300; seed++) {
		zin::util::srand(seed);
		const int remembered = int(seed % 3);
		hooks.last_rand_battle_type = remembered;
		hooks.gen_rand_battle_table(3);
		const std::vector<int> &table = hooks.rand_battle_table;
		ASSERT_GE(table.size(), 3u);
		EXPECT_FALSE(table[0] == remembered && table[1] == remembered) << "seed " << seed;
	}
}

TEST(Random_Battle_Table, ShortAndEmptyTablesStayInRange)
{
	Area_Hooks hooks(nullptr);
	for (unsigned seed = 1; seed <= 200; seed++) {
		zin::util::srand(seed);
		hooks.rand_battle_table.clear();
		hooks.last_rand_battle_type = 1;
		hooks.insert_rand_battle_type(1); // into an empty table: its first entry is never read
		ASSERT_EQ(hooks.rand_battle_table, std::vector<int>{1});
		hooks.insert_rand_battle_type(1); // a table of one whose first entry repeats it: at the end
		ASSERT_EQ(hooks.rand_battle_table, (std::vector<int>{1, 1}));
		// One kind only, remembered: the table is that kind alone.
		hooks.last_rand_battle_type = 0;
		const int back = hooks.gen_rand_battle_table(1);
		EXPECT_EQ(back, 0);
		EXPECT_FALSE(hooks.rand_battle_table.empty());
		hooks.last_rand_battle_type = -1;
		EXPECT_EQ(hooks.gen_rand_battle_table(0), -1);
		EXPECT_TRUE(hooks.rand_battle_table.empty());
	}
}

// The climbing-east staircase: from the foot (6, 7) over (7, 6) to (8, 5).
std::vector<Area_Hooks::Slope> climbing_east()
{
	return {{{7, 7}, DIR_E, true}, {{8, 6}, DIR_E, true}, {{7, 5}, DIR_W, false}, {{6, 6}, DIR_W, false}};
}

const zin::util::Way_Point *serving(const std::vector<zin::util::Way_Point> &ways, Point<int> goal)
{
	for (const zin::util::Way_Point &way : ways) {
		if (std::find(way.goals.begin(), way.goals.end(), goal) != way.goals.end()) {
			return &way;
		}
	}
	return nullptr;
}

TEST(Way_Points, EveryOpenTileOfAStaircaseMapGetsOneAndTheSameColumnGoesStraight)
{
	const auto solid = [](Point<int> t) { return t.x == 0 || t == Point<int>(3, 3); };
	const std::vector<zin::util::Way_Point> ways = slope_way_points(climbing_east(), {12, 10}, solid, {}, {4, 2});
	EXPECT_EQ(ways.size(), size_t(12 * 10 - 10 - 1));
	for (const zin::util::Way_Point &way : ways) {
		ASSERT_EQ(way.goals.size(), 1u);
		EXPECT_TRUE(way.ends_at_route);
		EXPECT_TRUE(way.redirects.empty());
		EXPECT_EQ(way.route.size(), way.direct.size());
	}
	const zin::util::Way_Point *same_column = serving(ways, {4, 9});
	ASSERT_NE(same_column, nullptr);
	EXPECT_EQ(same_column->route, std::vector<Point<int>>{Point<int>(4, 9)});
	EXPECT_EQ(same_column->direct, std::vector<bool>{false});
	EXPECT_EQ(serving(ways, {3, 3}), nullptr) << "a solid tile that is no stair";
	EXPECT_EQ(serving(ways, {0, 5}), nullptr);
}

TEST(Way_Points, StaircaseRoutesFollowTheFormulasAndAStairTargetIsNotAppended)
{
	const auto open = [](Point<int>) { return false; };
	struct Case {
		Point<int> start, goal;
		std::vector<Point<int>> route;
		std::vector<bool> direct;
	};
	const Case cases[] = {
		// Standing over the lower stair, up to the top: the direct tile over it, then the goal.
		{{7, 6}, {8, 5}, {{8, 4}, {8, 5}}, {true, false}},
		// A target that is an up tile itself is not appended again.
		{{7, 6}, {8, 6}, {{8, 4}}, {true}},
		// Down from the top's level westwards: the top stair searched, the lower one direct.
		{{9, 6}, {5, 6}, {{8, 6}, {7, 6}, {5, 6}}, {false, true, false}},
		// A staircase neither under the start nor on its level is not taken.
		{{4, 2}, {9, 2}, {{9, 2}}, {false}},
	};
	for (const Case &c : cases) {
		const std::vector<zin::util::Way_Point> ways = slope_way_points(climbing_east(), {12, 10}, open, {}, c.start);
		const zin::util::Way_Point *way = serving(ways, c.goal);
		ASSERT_NE(way, nullptr);
		EXPECT_EQ(way->route, c.route) << c.start.x << "," << c.start.y << " to " << c.goal.x << "," << c.goal.y;
		EXPECT_EQ(way->direct, c.direct);
	}
}

TEST(Way_Points, WaterModeCrossesTheEdgeOverASlopeTheRightWay)
{
	// A slope leading down into the water at (5, 3); the water fills columns 6 to 9.
	const std::vector<Area_Hooks::Slope> slopes = {{{5, 3}, DIR_E, false}, {{5, 6}, DIR_W, true}};
	const std::vector<zin::util::Rectangle<int>> water = {{6, 0, 4, 10}};
	const auto open = [](Point<int>) { return false; };
	const std::vector<zin::util::Way_Point> from_land = slope_way_points(slopes, {10, 10}, open, water, {2, 3});
	const zin::util::Way_Point *in = serving(from_land, {7, 3});
	ASSERT_NE(in, nullptr);
	EXPECT_EQ(in->route, (std::vector<Point<int>>{{4, 3}, {5, 3}, {6, 4}, {7, 3}}));
	EXPECT_EQ(in->direct, (std::vector<bool>{false, true, true, false}));
	EXPECT_EQ(serving(from_land, {3, 3}), nullptr) << "land to land needs none";
	EXPECT_EQ(serving(from_land, {2, 8}), nullptr) << "nor the start's own column";

	const std::vector<zin::util::Way_Point> from_water = slope_way_points(slopes, {10, 10}, open, water, {8, 6});
	const zin::util::Way_Point *out = serving(from_water, {2, 6});
	ASSERT_NE(out, nullptr);
	EXPECT_EQ(out->route, (std::vector<Point<int>>{{6, 6}, {5, 6}, {4, 5}, {2, 6}}));
	EXPECT_EQ(out->direct, (std::vector<bool>{false, true, true, false}));

	EXPECT_TRUE(slope_way_points({}, {10, 10}, open, {}, {2, 3}).empty()) << "no slopes, no water: none";
}

} // namespace
