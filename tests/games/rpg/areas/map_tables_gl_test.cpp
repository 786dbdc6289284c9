// What the maps hand out and how their paths bend, as tables over Bramblet's maps in a real window:
// every chest each map places on a first visit (its name, tile, contents, whether it goes once
// opened and the achievement it unlocks), by tile; the goods and prices of each of tok's shops;
// and the way points each map adds to the framework's for its path finder.
#include "games/rpg/support/areas/scene_player.h"

#include "rpg/areas/cave2_facts.h"
#include "rpg/areas/cave3_facts.h"
#include "rpg/areas/first_world_facts.h"
#include "rpg/scenes/question_step.h"
#include "rpg/screens/choice_dialogs.h"
#include "rpg/shell/game_queries.h"
#include "rpg/shell/milestones.h"

#include "rpg_framework/chest.h"

#include <algorithm>
#include <optional>

using namespace exploration_test;
using Tile = zin::util::Point<int>;
namespace fw = bramblet::first_world;

namespace {

class Map_Tables : public Scene_Player_Suite {
public:
	// Where a party arriving on `name` by one of the scripts' exits stands (the lair's fade for
	// the last hall).
	static std::optional<Tile> arrival(const std::string &name)
	{
		if (name == "end") {
			return Tile(8, 30);
		}
		for (const std::vector<fw::Exit> *table :
			{&fw::exits(), &bramblet::second_cave::exits(), &bramblet::third_cave::exits()}) {
			for (const fw::Exit &exit : *table) {
				if (exit.destination == name) {
					return exit.arrival;
				}
			}
		}
		return std::nullopt;
	}
	// Fades the party of one to `name` where an exit would bring it.
	void visit(const std::string &name)
	{
		if (area_name() == name) {
			return;
		}
		std::optional<Tile> tile = arrival(name);
		ASSERT_TRUE(tile) << name;
		go_to(name, {*tile}, trestle::DIR_S);
	}
};

struct Chest_Row {
	const char *name;
	Tile tile;
	trestle::Object_Type type;
	int id;
	int quantity;
	bool removed_when_opened = false;
	// The achievement it unlocks, by its name.
	const char *achievement = nullptr;
};

struct Map_Chests {
	const char *area;
	std::vector<Chest_Row> chests;
};

constexpr auto item = trestle::OBJECT_ITEM;
constexpr auto belt = trestle::OBJECT_ARMOUR;

// By tile, row first (the order the area keeps them in).
const Map_Chests chest_table[] = {
	{"start", {{"chest", {5, 11}, item, 1, 1}}},
	{"village",
		{{"chest", {11, 9}, item, 1, 1, true, "apples"}, {"chest", {12, 10}, item, 1, 1, true, "apples"},
			{"chest", {13, 10}, item, 1, 1, true, "apples"}, {"chest", {28, 12}, item, 1, 1, true, "apples"},
			{"chest", {7, 17}, item, 2, 1, true}, {"chest", {6, 18}, item, 2, 1, true}}},
	{"toms", {{"chest", {5, 2}, item, 3, 1}}},
	{"vances", {{"chest", {5, 2}, item, 3, 1}}},
	{"pleasants", {{"chest", {4, 5}, item, 1, 1}}},
	{"pleasants_u", {}},
	{"cave1_3", {{"chest1", {5, 7}, item, 4, 1}, {"chest2", {7, 7}, item, 3, 1}, {"chest3", {14, 7}, item, 4, 1}}},
	{"cave1_4", {{"chest", {14, 7}, item, 5, 3}}},
	{"cave1_5", {{"chest", {6, 13}, item, 10, 5}}},
	{"cave1_6", {{"chest1", {5, 9}, belt, 2, 2, false, "yellow_belts"}}},
	{"cave2_4", {{"chest", {14, 23}, belt, 4, 3}}},
	{"cave2_5", {{"chest2", {13, 6}, item, 10, 5}, {"chest", {5, 13}, item, 7, 3}}},
	{"cave2_7", {{"chest", {12, 5}, item, 8, 1}, {"chest2", {13, 5}, item, 9, 3}}},
	{"cave3_3", {{"chest1", {28, 7}, item, 11, 2}}},
	{"cave3_falls", {{"chest1", {4, 5}, belt, 7, 3}}},
	{"cave3_6",
		{{"chest2", {21, 13}, item, 14, 5}, {"chest1", {15, 16}, belt, 8, 3}, {"chest3", {18, 26}, item, 11, 2},
			{"chest4", {19, 26}, item, 13, 3}}},
	{"cave3_7", {{"chest1", {20, 6}, item, 6, 3}}},
};

// A shopkeeper's goods: (item id, price in gold), in the order he offers them.
struct Shop_Row {
	const char *area;
	std::vector<std::pair<int, int>> goods;
};

const Shop_Row shop_table[] = {
	{"cave2_1", {{1, 10}, {4, 30}, {2, 40}, {3, 50}, {6, 75}}},
	{"cave3_1", {{1, 30}, {9, 50}, {3, 50}, {6, 75}, {11, 125}}},
	{"end", {{12, 50}, {3, 100}, {15, 150}}},
};

zin::util::Way_Point redirects(std::vector<std::pair<Tile, Tile>> pairs)
{
	zin::util::Way_Point point;
	point.redirects = std::move(pairs);
	return point;
}

struct Way_Row {
	const char *area;
	Tile start;
	std::vector<zin::util::Way_Point> added;
};

std::vector<Way_Row> way_table()
{
	std::vector<Way_Row> rows;
	// The bridge's deck: a walk aimed below a deck column ends on the deck above it.
	Way_Row bridge{"cave1_5", {2, 9}, {}};
	for (int x = 8; x <= 19; x++) {
		zin::util::Way_Point point;
		point.goals = {{x, 9}};
		point.route = {{x, 8}};
		point.ends_at_route = true;
		bridge.added.push_back(point);
	}
	rows.push_back(bridge);
	// The lava bridge: the slopes' feet, then the row below the bridge moved onto it.
	std::vector<std::pair<Tile, Tile>> lava = {{{7, 7}, {7, 6}}, {{26, 7}, {26, 6}}};
	for (int x = 9; x <= 24; x++) {
		lava.push_back({{x, 5}, {x, 6}});
	}
	rows.push_back({"cave2_3", {2, 7}, {redirects(lava)}});
	// The teacher's staircase: (20, 7) onto (20, 8), row 7 from x 21 to 30 onto row 6.
	std::vector<std::pair<Tile, Tile>> stairs = {{{20, 8}, {20, 7}}};
	for (int x = 21; x <= 30; x++) {
		stairs.push_back({{x, 6}, {x, 7}});
	}
	rows.push_back({"cave3_2", {12, 9}, {redirects(stairs)}});
	// The flooded hall: row 19 west of x 8 moved a row north.
	std::vector<std::pair<Tile, Tile>> hall;
	for (int x = 0; x <= 7; x++) {
		hall.push_back({{x, 18}, {x, 19}});
	}
	rows.push_back({"cave3_3", {5, 18}, {redirects(hall)}});
	// The small staircase: its steps, and from the north-west corner the way by (7, 8).
	std::vector<std::pair<Tile, Tile>> steps = {{{8, 8}, {8, 7}}};
	for (int x = 10; x <= 19; x++) {
		steps.push_back({{x, 6}, {x, 7}});
	}
	rows.push_back({"cave3_7", {10, 10}, {redirects(steps)}});
	zin::util::Way_Point by_the_corner;
	for (int y = 6; y <= 8; y++) {
		for (int x = 8; x <= 19; x++) {
			by_the_corner.goals.push_back({x, y});
		}
	}
	by_the_corner.route = {{7, 8}};
	by_the_corner.direct = {false};
	rows.push_back({"cave3_7", {7, 7}, {redirects(steps), by_the_corner}});
	return rows;
}

} // namespace

TEST_F(Map_Tables, EveryMapPlacesItsChestsWithTheirContentsOnTheFirstVisit)
{
	new_game(0);
	settle();
	for (const Map_Chests &row : chest_table) {
		visit(row.area);
		// The area keeps its entities in its drawing order: by tile, row first.
		std::vector<trestle::Chest *> chests;
		for (trestle::Map_Entity *entity : area()->get_entities()) {
			if (auto *chest = dynamic_cast<trestle::Chest *>(entity)) {
				chests.push_back(chest);
			}
		}
		std::sort(chests.begin(), chests.end(), [](const trestle::Chest *a, const trestle::Chest *b) {
			return std::pair(a->get_position().y, a->get_position().x) < std::pair(b->get_position().y, b->get_position().x);
		});
		ASSERT_EQ(chests.size(), row.chests.size()) << row.area;
		for (size_t i = 0; i < chests.size(); i++) {
			const Chest_Row &want = row.chests[i];
			const trestle::Chest &chest = *chests[i];
			const std::string where = std::string(row.area) + " " + want.name;
			EXPECT_EQ(chest.get_name(), want.name) << where;
			EXPECT_EQ(chest.get_position(), want.tile) << where;
			EXPECT_EQ(chest.get_object().type, want.type) << where;
			EXPECT_EQ(chest.get_object().id, want.id) << where;
			EXPECT_EQ(chest.get_object().quantity, want.quantity) << where;
			EXPECT_EQ(chest.get_gold(), -1) << where;
			EXPECT_EQ(chest.get_milestone(), -1) << where;
			EXPECT_EQ(chest.get_dialogue_position(), trestle::DIALOGUE_AUTO) << where;
			EXPECT_EQ(chest.get_remove_when_activated(), want.removed_when_opened) << where;
			EXPECT_STREQ(static_cast<const char *>(chest.get_achievement()), want.achievement) << where;
		}
	}
}

TEST_F(Map_Tables, EachOfToksShopsSellsItsGoodsAtItsPrices)
{
	new_game(0);
	settle();
	// The landing after the elevator's arrival, and the last hall after its meeting: tok stands
	// at his counter.
	globals->instance->set_milestone_complete(bramblet::milestone_elevator_arrived, true);
	globals->instance->set_milestone_complete(bramblet::milestone_end_arrival, true);
	for (const Shop_Row &row : shop_table) {
		visit(row.area);
		trestle::Map_Entity *tok = area()->find_entity("tok");
		if (tok == nullptr) {
			tok = new trestle::Map_Entity("tok");
			tok->start(area());
			tok->set_position({lead_tile().x + 1, lead_tile().y});
			area()->add_entity(tok);
		}
		settle();
		area()->get_hooks()->activate(lead(), tok);
		const std::vector<bramblet::Barter_Step *> barters = bramblet::steps_of_kind<bramblet::Barter_Step>(mode());
		ASSERT_EQ(barters.size(), 1u) << row.area;
		const std::vector<trestle::Object> &goods = barters.front()->get_goods();
		ASSERT_EQ(goods.size(), row.goods.size()) << row.area;
		for (size_t i = 0; i < goods.size(); i++) {
			EXPECT_EQ(goods[i].type, trestle::OBJECT_ITEM) << row.area << " " << i;
			EXPECT_EQ(goods[i].id, row.goods[i].first) << row.area << " " << i;
			EXPECT_EQ(goods[i].quantity, row.goods[i].second) << row.area << " " << i;
		}
		// "Nothing": his parting word, and the lead walks again.
		ASSERT_TRUE(play_until([] { return top<bramblet::Positioned_Multiple_Choice_GUI>() != nullptr; }, 10000))
			<< row.area;
		key(globals->key_back);
		ASSERT_TRUE(play_until(
			[this] { return bramblet::steps_of_kind<bramblet::Barter_Step>(mode()).empty() && open_speech() == nullptr; },
			20000))
			<< row.area;
		ASSERT_TRUE(play_scene()) << row.area;
	}
}

TEST_F(Map_Tables, EachMapAddsItsWayPointsAfterTheFrameworksOwn)
{
	new_game(0);
	settle();
	for (const Way_Row &row : way_table()) {
		visit(row.area);
		trestle::Area_Hooks *hooks = area()->get_hooks();
		const std::vector<zin::util::Way_Point> base = hooks->trestle::Area_Hooks::get_way_points(row.start);
		const std::vector<zin::util::Way_Point> all = hooks->get_way_points(row.start);
		const std::string where = std::string(row.area) + " from " + std::to_string(row.start.x) + "," +
			std::to_string(row.start.y);
		ASSERT_EQ(all.size(), base.size() + row.added.size()) << where;
		for (size_t i = 0; i < row.added.size(); i++) {
			const zin::util::Way_Point &got = all[base.size() + i];
			const zin::util::Way_Point &want = row.added[i];
			EXPECT_EQ(got.goals, want.goals) << where << " #" << i;
			EXPECT_EQ(got.route, want.route) << where << " #" << i;
			EXPECT_EQ(got.direct, want.direct) << where << " #" << i;
			EXPECT_EQ(got.ends_at_route, want.ends_at_route) << where << " #" << i;
			EXPECT_EQ(got.redirects, want.redirects) << where << " #" << i;
		}
	}
}
