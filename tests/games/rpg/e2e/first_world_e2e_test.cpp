// The first world played in the real program from the title to the way out towards the second
// cave, as a player plays it, followed through the program's play trace (trace_player.h): a new
// game on easy with moves typed; the opening in the yard read; Tom spoken to by the village pond
// and joining; the way back west into the well; the wake-up in the cave; the master's lesson
// fought; the passages (with whatever battles the steps bring) to the bridge, which breaks under
// the party; the dark way to the octopus, fought in its darkness; the bridge it raises crossed to
// the east exit. Every area on the way and both boss fights are pictured (kept under screenshots/,
// none blank, none like another), the milestones come in the order of the story, and the game is
// saved in its second slot at the end (the save the next part of the journey starts from). The
// stretch up to the master's lesson is played once alone before: the whole play writes the same
// trace up to there, byte for byte.
// gtest before the X headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include "games/rpg/e2e/trace_player.h"

#include "rpg/shell/milestones.h"

#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace test_support;
using namespace bramblet_test;

namespace {

// Where two traces part: the number of the first line that differs, the lines before it and the
// two lines themselves (one of them missing when a trace ends first).
std::string parting(const std::string &a, const std::string &b)
{
	std::istringstream in_a(a), in_b(b);
	std::vector<std::string> before;
	for (int number = 1;; number++) {
		std::string line_a, line_b;
		const bool more_a = bool(std::getline(in_a, line_a)), more_b = bool(std::getline(in_b, line_b));
		if (!more_a && !more_b) {
			return "nowhere";
		}
		if (more_a != more_b || line_a != line_b) {
			std::string told = "line " + std::to_string(number) + ", after:\n";
			for (const std::string &l : before) {
				told += "  " + l + "\n";
			}
			return told + "alone: " + (more_a ? line_a : "(the end)") + "\nwhole: " + (more_b ? line_b : "(the end)");
		}
		before.push_back(line_a);
		if (before.size() > 8) {
			before.erase(before.begin());
		}
	}
}

class Play_First_World : public Trace_Player_Test {
protected:
	// The area's picture once the lead may walk there.
	void arrived(const std::string &area) { Trace_Player_Test::arrived("first_world", area); }
	struct Way {
		Tile exit;
		std::string area;
	};
	// Through each exit in turn into its area, which is pictured.
	void pass_through(const std::vector<Way> &ways)
	{
		for (const Way &way : ways) {
			step_to_exit(way.exit, way.area);
			arrived(way.area);
		}
	}
	// From the title to the master's lesson fought: the opening scene, the walk into the village
	// among its wandering people, Tom joining and the fish's splash, the way back down the well and
	// the wake-up in the cave (both scenes wait for a music piece's sound to end), and a fight.
	void play_to_the_masters_lesson()
	{
		start_program(0);
		new_game(0);
		// The opening: Jellybean fetches the stick into the well.
		settle();
		arrived("start");

		// East into the village; Tom fishes by the pond, spoken to from the bank above him.
		step_to_exit({15, trace.lead->y}, "village");
		arrived("village");
		activate({31, 15});
		settle();
		ASSERT_TRUE(trace.has_milestone(bramblet::milestone_tom_joined)) << "Tom joined\n" << trace.tail();

		// Back west: the village's west side is a door now, into the yard and down the well; the
		// party wakes up in the cave.
		step_to_exit({0, 10}, "cave1_start");
		arrived("cave1_start");

		// East to the master's chamber: his lesson is a battle.
		step_to_exit({22, 12}, "cave1_battletut");
		arrived("cave1_battletut");
		picture_next_battle("first_world_master_battle");
		walk_to({6, 8});
		settle();
		ASSERT_TRUE(trace.has_milestone(bramblet::milestone_met_master)) << "the master met\n" << trace.tail();
	}
	// A new play from the title: no save, no settings, and nothing the fixture remembers of the
	// play before (its pictures, its fights).
	void begin_again()
	{
		std::filesystem::remove_all(user_folder());
		std::filesystem::remove_all(save_folder().parent_path());
		area_pictures.clear();
		forget_the_fights();
	}
	// How many colours the picture kept as `name` holds; 0 when there is none.
	size_t colours_of(const std::string &name) const
	{
		for (const auto &[kept, shot] : area_pictures) {
			if (kept == name) {
				std::set<uint32_t> colours;
				for (int y = 0; y < shot.h; y++) {
					for (int x = 0; x < shot.w; x++) {
						colours.insert(shot.at(x, y));
					}
				}
				return colours.size();
			}
		}
		return 0;
	}
};

TEST_F(Play_First_World, FromTheTitleToTheWayOutOfTheFirstCave)
{
	// Lock step: at one seed the same presses play the same game, tick for tick, its scenes, sounds,
	// walks, wandering people and fights alike, whatever the machine's load. The first stretch,
	// played alone, and the whole play write the same trace up to its end.
	play_to_the_masters_lesson();
	ASSERT_FALSE(HasFatalFailure());
	const std::string alone = read_file(trace_path());
	window.close();
	ASSERT_EQ(exit_status(), 0) << errors();
	begin_again();
	play_to_the_masters_lesson();
	ASSERT_FALSE(HasFatalFailure());
	const std::string whole = read_file(trace_path());
	ASSERT_TRUE(whole == alone) << "the stretch played alone and in the whole play part at " << parting(alone, whole);

	// South through the passages.
	pass_through({{{9, 17}, "cave1_3"}, {{19, 8}, "cave1_4"}, {{19, 22}, "cave1_5"}});

	// Onto the bridge from the west: it breaks in its middle, the party lands below and goes on
	// east in the dark.
	walk_to({8, 8});
	pass_through({{{17, 8}, "cave1_drop"}, {{17, 9}, "cave1_7"}, {{18, 9}, "cave1_8"}, {{24, 9}, "cave1_boss"}});

	// The octopus rises out of the chasm at column 13 and is fought; the bridge comes up.
	picture_next_battle("first_world_octopus_battle");
	walk_until({13, 12}, [&] { return trace.has_milestone(bramblet::milestone_met_octopus); });
	settle();
	ASSERT_TRUE(trace.has_milestone(bramblet::milestone_met_octopus)) << "the octopus met\n" << trace.tail();
	// Fought in the dark: the darkness's drifting noise lies over the pixel art, whose few colours
	// become thousands of shades; the master's lit fight keeps its few.
	const size_t lit = colours_of("first_world_master_battle"), dark = colours_of("first_world_octopus_battle");
	EXPECT_GT(lit, 0u);
	EXPECT_GT(dark, 5 * lit) << "the octopus's fight has " << dark << " colours, the master's " << lit;
	walk_to({27, 12});
	settle();
	step_to_exit({36, 12}, "cave2_1");
	arrived("cave2_1");

	// The opening's at the game's first moments; then the story in its order: Tom joined, the fish
	// jumped, the wake-up, the master met, Jellybean ran off, the bridge stepped on and broken, the
	// landing, the dark passage's remark, the octopus met, Jellybean ran across the raised bridge.
	EXPECT_TRUE(trace.has_milestone(bramblet::milestone_opening));
	EXPECT_TRUE(in_order(trace.milestones,
		{bramblet::milestone_tom_joined, bramblet::milestone_fish_jumped, bramblet::milestone_woke_up,
			bramblet::milestone_met_master, bramblet::milestone_jellybean_ran_ahead, bramblet::milestone_bridge_from_west,
			bramblet::milestone_bridge_fell, bramblet::milestone_landed, bramblet::milestone_dark_remark,
			bramblet::milestone_met_octopus, bramblet::milestone_jellybean_ran_off})) << trace.tail(400);
	expect_battles_won(5, 2, "the master's lesson, three the passages' steps brought and the octopus");
	save_in_slot(1);
	keep_save(1, "first_world_end");
	window.close();
	EXPECT_EQ(exit_status(), 0) << errors();
}

// The save the journey goes on from: loaded from the title, the party stands in the second cave's
// first area with the first world's story behind it.
TEST_F(Play_First_World, ItsSaveLoadsInTheSecondCave)
{
	use_save(std::filesystem::path(BRAMBLET_SAVES_DIR) / "first_world_end.dat", 0);
	start_program(1);
	load_game(0);
	settle();
	EXPECT_EQ(trace.area, "cave2_1");
	EXPECT_EQ(trace.state, "free");
	for (int m : {bramblet::milestone_opening, bramblet::milestone_tom_joined, bramblet::milestone_met_master,
			 bramblet::milestone_bridge_fell, bramblet::milestone_met_octopus, bramblet::milestone_jellybean_ran_off}) {
		EXPECT_TRUE(trace.has_milestone(m)) << m;
	}
	EXPECT_EQ(trace.members.size(), 2u) << "Pleasant and Tom";
	window.close();
	EXPECT_EQ(exit_status(), 0) << errors();
}

} // namespace
