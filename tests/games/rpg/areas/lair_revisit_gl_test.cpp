// The octopus's lair entered after its fight, on Bramblet's map in a real window: the bridge stands
// settled at once, as its last raising step leaves it (row 12 walkable from x 17 to 26 on its
// planks, the rails of rows 11 and 13 solid, no rising frame left on the top layer), with no scene.
// A game saved on the bridge and loaded from the save-slot screen finds the party on its planks
// where it stood, and jellybean still waiting to run off.
#include "games/rpg/support/areas/scene_player.h"

#include "rpg/areas/first_areas.h"
#include "rpg/areas/first_world_facts.h"
#include "rpg/screens/save_slot_screen.h"
#include "rpg/shell/milestones.h"
#include "rpg/shell/settings.h"

#include "content/tilemap.h"
#include "support/test_env.h"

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
	// The bridge as its last raising step leaves it.
	void expect_settled_bridge() const
	{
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
	expect_settled_bridge();
	EXPECT_EQ(hooks<bramblet::Area_Hooks_Cave1_Boss>()->bridge_step, 0) << "nothing raised on this visit";
}

TEST_F(Lair_Revisit, ASaveMadeOnTheBridgeLoadsWithThePartyWhereItStood)
{
	// Jellybean runs off once a member ends a step on column 25.
	struct Case {
		const char *what;
		Tile lead, tom;
	};
	const Case cases[] = {
		{"west of column 25", {20, 12}, {19, 12}},
		{"just short of it", {24, 12}, {23, 12}},
		{"on either side of it", {26, 12}, {24, 12}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		// The lair as its fight leaves it: jellybean waiting across the chasm, the bridge up, the
		// party following its lead once more.
		new_game(0);
		settle();
		tom_joins_directly();
		go_to("cave1_boss", {{1, 12}, {0, 12}}, trestle::DIR_E);
		ASSERT_TRUE(on_map("jellybean"));
		globals->instance->set_milestone_complete(bramblet::milestone_met_octopus, true);
		hooks<bramblet::Area_Hooks_Cave1_Boss>()->raise_bridge(bramblet::first_world::bridge_raise_steps);
		lead()->set_position(c.lead);
		member(1)->set_position(c.tom);
		ASSERT_TRUE(globals->instance->party_following_player);
		ASSERT_TRUE(bramblet::save());
		const std::string saved = test_support::read_file(bramblet::save_filename(0, "save"));
		restart();

		std::filesystem::create_directories(bramblet::save_dir());
		test_support::write_file(bramblet::save_filename(0, "save"), saved);
		bramblet::autosave_help_shown = true;
		zin::plinth::guis.push_back(new bramblet::Save_Slot_GUI(true, 0));
		settle();
		key(globals->key_action);
		key(globals->key_action);
		ASSERT_TRUE(passes_until([&] { return mode() != nullptr && area_name() == "cave1_boss" && !mode()->changing_areas(); }));
		expect_settled_bridge();
		EXPECT_FALSE(trestle::are_presses_paused()) << "no scene";
		EXPECT_EQ(lead_tile(), c.lead);
		ASSERT_NE(member(1), nullptr);
		EXPECT_EQ(member(1)->get_position(), c.tom);
		EXPECT_FALSE(milestone(bramblet::milestone_jellybean_ran_off));
		EXPECT_TRUE(on_map("jellybean"));

		// Walking on east, a member reaches column 25 and jellybean runs off.
		push(EVENT_KEY_DOWN, globals->key_r);
		EXPECT_TRUE(passes_until([&] { return milestone(bramblet::milestone_jellybean_ran_off); }, 3000));
		push(EVENT_KEY_UP, globals->key_r);
		ASSERT_TRUE(play_scene());
		EXPECT_FALSE(on_map("jellybean"));
		restart();
	}
}
