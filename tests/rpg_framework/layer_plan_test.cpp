// The order of an area's layer passes: tile ranges between stops, the hooks' layers, ripples at
// the middle layer, shadows before entities, and the lower and upper halves of a scroll.
#include "rpg_framework/layer_plan.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using trestle::Layer_Draw_Step;
using trestle::plan_layer_draw;

namespace {

// A plan as one line, e.g. "tiles 0-2, ripples, shadows 2, entities 2, post 3".
std::string text(const std::vector<Layer_Draw_Step> &steps)
{
	std::string out;
	for (const Layer_Draw_Step &s : steps) {
		if (!out.empty()) {
			out += ", ";
		}
		const std::string layer = std::to_string(s.first);
		switch (s.kind) {
		case Layer_Draw_Step::TILES:
			out += "tiles " + layer + "-" + std::to_string(s.last);
			break;
		case Layer_Draw_Step::TILE_LAYER:
			out += "layer " + layer;
			break;
		case Layer_Draw_Step::PRE_DRAW:
			out += "pre " + layer;
			break;
		case Layer_Draw_Step::RIPPLES:
			out += "ripples";
			break;
		case Layer_Draw_Step::SHADOWS:
			out += "shadows " + layer;
			break;
		case Layer_Draw_Step::ENTITIES:
			out += "entities " + layer;
			break;
		case Layer_Draw_Step::POST_DRAW:
			out += "post " + layer;
			break;
		}
	}
	return out;
}

struct Plan_Case {
	const char *name;
	int layers;
	int spec;
	std::vector<int> entities, pre, post;
	const char *expected;
};

std::ostream &operator<<(std::ostream &out, const Plan_Case &c)
{
	return out << c.name;
}

class Plans : public testing::TestWithParam<Plan_Case> {};

TEST_P(Plans, DrawInOrder)
{
	const Plan_Case &c = GetParam();
	EXPECT_EQ(text(plan_layer_draw(c.layers, c.spec, c.entities, c.pre, c.post)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Area, Plans,
	testing::Values(
		// Five layers, everyone on the middle layer, the hooks drawing after layer 3.
		Plan_Case{"five layers, full pass", 5, 0, {2, 2}, {}, {3},
			"tiles 0-2, ripples, shadows 2, entities 2, tiles 3-3, post 3, tiles 4-4"},
		Plan_Case{"five layers, lower pass", 5, 1, {2, 2}, {}, {3}, "tiles 0-2, ripples, shadows 2, entities 2"},
		Plan_Case{"five layers, upper pass", 5, 2, {2, 2}, {}, {3}, "tiles 3-3, post 3, tiles 4-4"},
		// Nothing but tiles: one call, then the ripples over them.
		Plan_Case{"no stops", 3, 0, {}, {}, {}, "tiles 0-2, ripples"},
		Plan_Case{"no stops, lower pass", 3, 1, {}, {}, {}, "tiles 0-1, ripples"},
		Plan_Case{"no stops, upper pass", 3, 2, {}, {}, {}, "tiles 2-2"},
		// One layer: the lower pass has it all, the upper pass nothing.
		Plan_Case{"one layer, lower pass", 1, 1, {0}, {}, {}, "tiles 0-0, ripples, shadows 0, entities 0"},
		Plan_Case{"one layer, upper pass", 1, 2, {0}, {}, {}, ""},
		// A pre-draw layer: the hooks draw between the layers below it and its own tiles.
		Plan_Case{"pre-draw", 5, 0, {2}, {2}, {}, "tiles 0-1, pre 2, layer 2, ripples, shadows 2, entities 2, tiles 3-4"},
		// Hook layers fall in the half they belong to.
		Plan_Case{"hook layer above the middle, lower pass", 5, 1, {}, {4}, {}, "tiles 0-2, ripples"},
		Plan_Case{"hook layer above the middle, upper pass", 5, 2, {}, {4}, {}, "tiles 3-3, pre 4, layer 4"},
		Plan_Case{"hook layer below the middle, upper pass", 5, 2, {}, {}, {1}, "tiles 3-4"},
		Plan_Case{"hook layer below the middle, full pass", 5, 0, {}, {}, {1},
			"tiles 0-1, post 1, tiles 2-4"},
		// Entities on several layers: each stop in turn, ripples only at the middle layer.
		Plan_Case{"entities on three layers", 5, 0, {4, 0, 2}, {}, {},
			"tiles 0-0, shadows 0, entities 0, tiles 1-2, ripples, shadows 2, entities 2, tiles 3-4, shadows 4, entities 4"},
		// An entity not yet placed (layer -1) is never a stop.
		Plan_Case{"negative layer", 3, 0, {-1}, {}, {}, "tiles 0-2, ripples"},
		// A stop at the top layer leaves no tiles after it.
		Plan_Case{"top layer stop", 3, 0, {2}, {}, {}, "tiles 0-2, shadows 2, entities 2"}));

TEST(Layer_Plan, MiddleLayers)
{
	const int expected[] = {0, 0, 1, 1, 2, 2};
	for (int n = 1; n <= 6; n++) {
		EXPECT_EQ(trestle::middle_layer(n), expected[n - 1]) << n << " layers";
	}
}

// All entities on one layer: the map takes at most two range calls, plus one single layer per
// pre-draw layer.
TEST(Layer_Plan, OneEntityLayerCostsTwoRangeCalls)
{
	int ranges = 0;
	for (const Layer_Draw_Step &s : plan_layer_draw(6, 0, {2, 2, 2, 2}, {}, {})) {
		ranges += s.kind == Layer_Draw_Step::TILES;
	}
	EXPECT_EQ(ranges, 2);
}

} // namespace
