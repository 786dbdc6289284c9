// The water of every map as its script sets it when the factory builds it: the rectangles in which
// entities wade (in order) and the tiles where wading makes no ripple. Only three maps of the third
// cave hold water; every other map, the grotto behind the falls among them, holds none.
#include "games/rpg/support/shell/bramblet_suite.h"

#include "rpg/areas/area_hooks_factory.h"
#include "rpg/shell/instance.h"

#include "rpg_framework/area.h"

#include <gtest/gtest.h>

#include <memory>

using namespace bramblet;
using Tile = zin::util::Point<int>;
using Zone = zin::util::Rectangle<int>;

namespace {

class Map_Water : public bramblet_test::Bramblet_Suite {
public:
	void SetUp() override
	{
		Bramblet_Suite::SetUp();
		if (globals) {
			globals->instance = new Globals::Instance(nullptr);
		}
	}
};

struct Water {
	const char *area;
	std::vector<Zone> rectangles;
	std::vector<Tile> no_ripples;
};

const Water table[] = {{"start", {}, {}}, {"village", {}, {}}, {"toms", {}, {}}, {"pleasants", {}, {}},
	{"pleasants_u", {}, {}}, {"vances", {}, {}}, {"cave1_start", {}, {}}, {"cave1_battletut", {}, {}},
	{"cave1_3", {}, {}}, {"cave1_4", {}, {}}, {"cave1_5", {}, {}}, {"cave1_6", {}, {}}, {"cave1_7", {}, {}},
	{"cave1_8", {}, {}}, {"cave1_drop", {}, {}}, {"cave1_boss", {}, {}}, {"cave2_1", {}, {}}, {"cave2_2", {}, {}},
	{"cave2_3", {}, {}}, {"cave2_4", {}, {}}, {"cave2_5", {}, {}}, {"cave2_6", {}, {}}, {"cave2_7", {}, {}},
	{"cave2_8", {}, {}}, {"cave2_boss", {}, {}}, {"cave3_1", {}, {}}, {"cave3_2", {}, {}},
	{"cave3_3", {{28, 7, 10, 5}, {20, 11, 8, 5}, {28, 12, 2, 4}}, {{20, 11}, {37, 7}}},
	{"cave3_4", {{8, 8, 27, 2}, {13, 6, 2, 2}, {22, 6, 2, 2}}, {{8, 8}}},
	{"cave3_falls", {}, {}},
	{"cave3_5", {{0, 17, 15, 2}, {15, 7, 3, 12}, {18, 7, 5, 3}, {9, 19, 2, 1}}, {{22, 7}}},
	{"cave3_6", {}, {}}, {"cave3_7", {}, {}}, {"cave3_8", {}, {}}, {"cave3_boss", {}, {}}, {"end", {}, {}}};

} // namespace

TEST_F(Map_Water, EachMapWadesInItsOwnRectanglesAndRipplesWhereItShould)
{
	for (const Water &w : table) {
		trestle::Area area(w.area);
		std::unique_ptr<trestle::Area_Hooks> hooks(get_area_hooks(w.area, &area));
		ASSERT_NE(hooks, nullptr) << w.area;
		EXPECT_EQ(area.get_water(), w.rectangles) << w.area;
		EXPECT_EQ(area.get_no_ripple_tiles(), w.no_ripples) << w.area;
	}
}
