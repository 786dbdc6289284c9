// The first world's three-second black pauses on Bramblet's maps, in a real window: the village's
// west exit once Tom has joined (the screen stays black before the descent into the well) and the
// bridge breaking under the party (before the landing), each held once at the middle of its fade;
// the village's other doors and the bridge crossed back without breaking hold none.
#include "games/rpg/support/areas/scene_player.h"

#include "rpg/areas/first_areas.h"
#include "rpg/shell/milestones.h"

#include "rpg_framework/area_game.h"

using namespace exploration_test;
using Tile = zin::util::Point<int>;

namespace {

class Black_Pauses : public Scene_Player_Suite {};

} // namespace

TEST_F(Black_Pauses, TheVillagesWestExitAfterTomJoinedHoldsThreeSecondsOfBlack)
{
	// Into Tom's house: a plain fade.
	party_of_two_on("village", {{30, 8}, {30, 9}}, trestle::DIR_N);
	walk(globals->key_u, 1);
	ASSERT_TRUE(mode()->changing_areas());
	EXPECT_EQ(mode()->get_after_fade_delay(), 0u);
	ASSERT_TRUE(passes_until([this] { return area_name() == "toms" && !mode()->changing_areas(); }, 10000));

	// Out by the west exit: three seconds of black, held once, before the yard's descent.
	go_to("village", {{1, 10}, {2, 10}}, trestle::DIR_W);
	walk(globals->key_l, 1);
	ASSERT_TRUE(mode()->changing_areas());
	EXPECT_EQ(area()->get_next_area_name(), "start");
	EXPECT_EQ(mode()->get_after_fade_delay(), 3000u);
	ASSERT_TRUE(passes_until([this] { return area_name() == "start"; }, 10000));
	EXPECT_EQ(mode()->get_after_fade_delay(), 0u) << "held once";
}

TEST_F(Black_Pauses, TheBridgeBreakingHoldsThreeSecondsOfBlackBeforeTheLanding)
{
	party_of_two_on("cave1_5", {{2, 9}, {1, 9}}, trestle::DIR_E);
	auto *bridge = hooks<bramblet::Area_Hooks_Cave1_5>();
	ASSERT_NE(bridge, nullptr);
	// On and off again without reaching the middle: nothing.
	for (int x : {8, 9, 10, 9, 8}) {
		lead()->set_position({x, 8});
		EXPECT_FALSE(bridge->on_tile(lead())) << x;
	}
	EXPECT_EQ(mode()->get_after_fade_delay(), 0u);
	for (int x : {9, 10, 11, 12, 13, 14, 15}) {
		lead()->set_position({x, 8});
		bridge->on_tile(lead());
	}
	ASSERT_TRUE(milestone(bramblet::milestone_bridge_fell)) << "the bridge broke";
	EXPECT_EQ(mode()->get_after_fade_delay(), 3000u);
	ASSERT_TRUE(passes_until([this] { return area_name() == "cave1_drop"; }, 20000));
	EXPECT_EQ(mode()->get_after_fade_delay(), 0u) << "held once";
}
