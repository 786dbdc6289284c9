// Who may start each map's scenes, as a table over Bramblet's maps in a real window: Tom ending a
// step on a scene's tile starts it only where any entity may (the octopus rising, Jellybean running
// off over the risen bridge); everywhere else only the lead's step does.
#include "games/rpg/support/areas/scene_player.h"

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

// Milestones: 5 the wake-up scene played, 6 Jellybean's shake, 8 the master's meeting, 9
// Jellybean running ahead, 15 the octopus met, 16 Jellybean running off, 24 the boarding, 26
// Chilly's scene, 32 the last hall's arrival, 33 the confrontation.
const Starter starters[] = {
	{"cave1_start", {8, 10}, {11, 10}, 6, false, true, {5}},
	{"cave1_battletut", {3, 8}, {6, 8}, 8, false},
	{"cave1_3", {4, 5}, {9, 5}, 9, false, false},
	{"cave1_boss", {3, 12}, {13, 12}, 15, true},
	{"cave1_boss", {3, 12}, {13, 9}, 15, true},
	{"cave1_boss", {24, 12}, {25, 12}, 16, true, true, {15}},
	{"cave2_boss", {3, 10}, {14, 10}, 26, false},
	{"cave2_boss", {24, 11}, {26, 11}, 24, false, true, {26}},
	{"end", {8, 22}, {8, 19}, 33, false, true, {32}},
	{"end", {8, 22}, {12, 19}, 33, false, true, {32}},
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
