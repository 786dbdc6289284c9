// Who may start each map's scenes, as a table over Bramblet's maps in a real window: Tom ending a
// step on a scene's tile starts it only where any entity may (the octopus rising, Jellybean running
// off over the risen bridge); everywhere else only the lead's step does.
#include "games/rpg/support/areas/scene_player.h"

#include "rpg/shell/milestones.h"

#include <vector>

using namespace exploration_test;
using Tile = zin::util::Point<int>;

namespace {

class Scene_Starters : public Scene_Player_Suite {};

struct Starter {
	const char *area;
	Tile arrival; // the party's tile on entering, off the scene's tile
	Tile tile;    // where the scene starts
	int milestone;      // set as the scene starts
	bool anyone;        // any entity starts it, not only the lead
	bool holds = true;  // the scene pauses the lead's presses
	std::vector<int> done = {}; // complete before the map is entered
};

using namespace bramblet;
const Starter starters[] = {
	{"cave1_start", {8, 10}, {11, 10}, milestone_jellybean_shook, false, true, {milestone_woke_up}},
	{"cave1_battletut", {3, 8}, {6, 8}, milestone_met_master, false},
	{"cave1_3", {4, 5}, {9, 5}, milestone_jellybean_ran_ahead, false, false},
	{"cave1_boss", {3, 12}, {13, 12}, milestone_met_octopus, true},
	{"cave1_boss", {3, 12}, {13, 9}, milestone_met_octopus, true},
	{"cave1_boss", {24, 12}, {25, 12}, milestone_jellybean_ran_off, true, true, {milestone_met_octopus}},
	{"cave2_boss", {3, 10}, {14, 10}, milestone_met_chilly, false},
	{"cave2_boss", {24, 11}, {26, 11}, milestone_elevator_boarded, false, true, {milestone_met_chilly}},
	{"end", {8, 22}, {8, 19}, milestone_end_confrontation, false, true, {milestone_end_arrival}},
	{"end", {8, 22}, {12, 19}, milestone_end_confrontation, false, true, {milestone_end_arrival}},
};

} // namespace

TEST_F(Scene_Starters, TomStartsOnlyTheScenesAnyoneMayAndTheLeadStartsTheRest)
{
	for (const Starter &s : starters) {
		SCOPED_TRACE(std::string(s.area) + " " + std::to_string(s.tile.x) + "," + std::to_string(s.tile.y));
		restart();
		new_game(0);
		settle();
		tom_joins_directly();
		for (int m : s.done) {
			globals->instance->set_milestone_complete(m, true);
		}
		go_to(s.area, {s.arrival, s.arrival}, trestle::DIR_E);
		trestle::Area_Hooks *hooks = area()->get_hooks();
		ASSERT_FALSE(milestone(s.milestone));
		member(1)->set_position(s.tile);
		EXPECT_EQ(hooks->on_tile(member(1)), s.anyone);
		EXPECT_EQ(milestone(s.milestone), s.anyone) << "Tom's step";
		if (s.anyone) {
			continue;
		}
		member(1)->set_position(s.arrival);
		lead()->set_position(s.tile);
		hooks->on_tile(lead());
		EXPECT_TRUE(milestone(s.milestone)) << "the lead's step";
		EXPECT_EQ(trestle::are_presses_paused(), s.holds) << "the scene holds the lead";
	}
}
