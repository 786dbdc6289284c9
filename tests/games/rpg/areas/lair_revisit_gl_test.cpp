// The octopus's lair entered after its fight, on Bramblet's map in a real window: the bridge stands
// settled at once, as its last raising step leaves it (row 12 walkable from x 17 to 26 on its
// planks, the rails of rows 11 and 13 solid, no rising frame left on the top layer), with no scene.
#include "games/rpg/support/areas/scene_player.h"

#include "rpg/areas/first_areas.h"
#include "rpg/shell/milestones.h"

#include "content/tilemap.h"

using namespace exploration_test;
using Tile = zin::util::Point<int>;

namespace {

class Lair_Revisit : public Scene_Player_Suite {
public:
	Tile sheet(int layer, Tile cell, bool &solid) const
	{
		Tile out;
		area()->get_tilemap()->get_tile(layer, cell, out, solid);
		return out;
	}
};

} // namespace

TEST_F(Lair_Revisit, TheBridgeStandsSettledAtOnceAfterTheFight)
{
	new_game(0);
	settle();
	tom_joins_directly();
	globals->instance->set_milestone_complete(bramblet::milestone_met_octopus, true);
	go_to("cave1_boss", {{1, 12}, {0, 12}}, trestle::DIR_E);
	EXPECT_FALSE(trestle::are_presses_paused()) << "no scene";
	bool solid = false;
	for (int x = 17; x <= 26; x++) {
		SCOPED_TRACE(x);
		EXPECT_EQ(sheet(0, {x, 12}, solid), x % 2 == 1 ? Tile(19, 6) : Tile(20, 6));
		EXPECT_FALSE(solid) << "the planks";
		EXPECT_EQ(sheet(0, {x, 11}, solid), x == 17 ? Tile(23, 7) : x == 26 ? Tile(25, 7) : Tile(24, 7));
		EXPECT_TRUE(solid) << "the north rail";
		EXPECT_EQ(sheet(1, {x, 13}, solid), x == 17 ? Tile(18, 7) : x == 26 ? Tile(20, 7) : Tile(19, 7));
		EXPECT_TRUE(solid) << "the south rail";
		for (int y = 11; y <= 13; y++) {
			EXPECT_EQ(sheet(4, {x, y}, solid), Tile(-1, -1)) << "no rising frame on row " << y;
		}
	}
	EXPECT_EQ(hooks<bramblet::Area_Hooks_Cave1_Boss>()->bridge_step, 0) << "nothing raised on this visit";
}
