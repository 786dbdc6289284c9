// The third cave played in the real program from the elevator's landing to the way out of Bumper's
// lair, as a player plays it, followed through the program's play trace (trace_player.h). The
// game starts from the save the second cave's play made on the landing after the elevator's
// arrival (tests/data/bramblet/saves/second_cave_end.dat: Tik stayed behind, the shaft is closed),
// loaded from the title, and the party puts on its best belts. tok's question is answered and Tik
// spoken to; Jellybean runs off east; the teacher brings Wit, who joins and is given belts; the
// dog tag is picked up and the hall's chest opened on the way through the water; behind the second
// fall the grotto's chest is opened; then the passages to Bumper's lair, where the kiddies drop in,
// three stalactites crash down behind the party and Bumper is fought with typed moves. Every
// battle on the way is fought, every map is pictured (kept under screenshots/, none blank, none
// like another) and the boss fight too, the scenes' milestones come in the order of the story, and
// the game is saved in its second slot by the lair's way out (the save the final area's
// play-through starts from, kept as saves/third_cave_end.dat beside the screenshots) before the
// party steps out into the final area.
// gtest before the X headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include "games/rpg/e2e/trace_player.h"

#include "rpg/shell/milestones.h"

using namespace test_support;
using namespace bramblet_test;

namespace {

// The scenes' milestones of this cave (the scripts' facts) after the arrival: Jellybean's run, Wit
// joining, the dog tag and Bumper's scene. The arrival's own came with the save.
const std::vector<int> cave_milestones = {bramblet::milestone_jellybean_ran_east, bramblet::milestone_wit_joined,
	bramblet::milestone_dog_tag, bramblet::milestone_bumper_scene};

class Play_Third_Cave : public Trace_Player_Test {
protected:
	// The area's picture once the lead may walk there.
	void arrived(const std::string &area) { Trace_Player_Test::arrived("third_cave", area); }
	// Until milestone `n` has come, walking to `goal` (a scene on the way starts it).
	void walk_into_scene(Tile goal, int n)
	{
		walk_until(goal, [&] { return trace.has_milestone(n); });
		settle();
		if (!trace.has_milestone(n)) {
			fail_now("no milestone " + std::to_string(n) + " on the way to (" + std::to_string(goal.x) + ", " +
				std::to_string(goal.y) + ")");
		}
	}
	// Whether every tile of the rectangle is solid on the trace's grid.
	bool solid(int x0, int y0, int w, int h) const
	{
		for (int y = y0; y < y0 + h; y++) {
			for (int x = x0; x < x0 + w; x++) {
				if (trace.walkable({x, y})) {
					return false;
				}
			}
		}
		return true;
	}
};

TEST_F(Play_Third_Cave, FromTheElevatorsLandingToTheWayOutOfBumpersLair)
{
	const auto started = std::chrono::steady_clock::now();
	use_save(std::filesystem::path(BRAMBLET_SAVES_DIR) / "second_cave_end.dat", 0);
	use_typed_moves();
	start_program(0);
	load_game(0);
	settle();
	// The landing after the elevator's arrival: the shaft closed, Tik beside tok.
	arrived("cave3_1");
	EXPECT_TRUE(trace.has_milestone(bramblet::milestone_elevator_arrived));
	EXPECT_TRUE(solid(3, 5, 3, 3)) << "the shaft closed\n" << trace.tail();
	ASSERT_EQ(trace.entities.count("Tik"), 1u) << "Tik stays on the landing\n" << trace.tail();
	ASSERT_EQ(trace.entities.count("tok"), 1u) << trace.tail();
	wear_best_belts();

	// tok's question (its answers open on its last confirm), turned down; Tik's line.
	activate(trace.entities["tok"].tile);
	read_speech();
	wait_state("choice");
	choose(2);
	settle();
	activate(trace.entities["Tik"].tile);
	settle();

	// East: Jellybean runs off once the party reaches column 16; then out to the next map.
	walk_into_scene({16, 6}, 28);
	EXPECT_EQ(trace.entities.count("jellybean"), 0u) << trace.tail();
	step_to_exit({24, 6}, "cave3_2");
	arrived("cave3_2");

	// North to the ledge: the teacher drops in and brings Wit, who joins.
	walk_into_scene({13, 10}, 29);
	EXPECT_EQ(trace.members.count(2), 1u) << "a third member\n" << trace.tail();
	EXPECT_EQ(trace.members[2].words.at(1), "Wit") << trace.tail();
	wear_best_belts();
	step_to_exit({30, 6}, "cave3_3");
	arrived("cave3_3");

	// The dog tag by the lower passage; the chest in the water under the falls.
	walk_into_scene({14, 18}, 30);
	open_chest({28, 7});
	step_to_exit({47, 7}, "cave3_4");
	arrived("cave3_4");

	// Behind the second fall into the grotto and its chest, back out, and on east.
	step_to_exit({22, 6}, "cave3_falls");
	arrived("cave3_falls");
	open_chest({4, 5});
	wear_best_belts();
	step_to_exit({4, 10}, "cave3_4");
	EXPECT_EQ(*trace.lead, (Tile{22, 7})) << trace.tail();
	step_to_exit({34, 8}, "cave3_5");
	arrived("cave3_5");
	step_to_exit({31, 9}, "cave3_6");
	arrived("cave3_6");
	step_to_exit({31, 11}, "cave3_7");
	arrived("cave3_7");
	step_to_exit({27, 8}, "cave3_8");
	arrived("cave3_8");
	// Ready for Bumper: the party's points filled up from the bag.
	fill_up_points();
	step_to_exit({17, 8}, "cave3_boss");
	arrived("cave3_boss");

	// Bumper's lair: along row 9 from the west, the others in a line behind, one step onto column
	// 9 starts the scene while the others are still in their steps (the scene lines them up
	// beside the lead all the same); its speeches are read until the battle's first turn,
	// pictured, then fought.
	walk_path({{3, 9}, {8, 9}});
	mark();
	step({9, 9});
	wait_until(
		"Bumper's battle",
		[&] {
			if (state_is("speech")) {
				read_speech();
			}
			return seen_since("battle-start") != nullptr && state_is("battle menu");
		},
		wait_seconds * 3);
	EXPECT_EQ(seen_since("battle-start")->words.at(0), "Battle_Bumper");
	EXPECT_EQ(seen_since("battle-start")->field("boss"), "1");
	area_picture("third_cave_bumper_fight");
	fight();
	// The aftermath: the kiddies gone, Bumper sits; the stalactites lie where they fell.
	settle();
	ASSERT_EQ(trace.area, "cave3_boss") << trace.tail();
	for (const char *kiddie : {"kiddie1", "kiddie2", "kiddie3"}) {
		EXPECT_EQ(trace.entities.count(kiddie), 0u) << kiddie << "\n" << trace.tail();
	}
	for (int k = 1; k <= 3; k++) {
		const auto it = trace.entities.find("stalactite" + std::to_string(k));
		ASSERT_NE(it, trace.entities.end()) << k;
		EXPECT_EQ(it->second.tile, (Tile{7, 7 + k}));
		EXPECT_TRUE(it->second.solid) << k;
	}

	// The scenes came in the story's order, each once, after the arrival.
	EXPECT_EQ(trace.had_milestones.count(bramblet::milestone_elevator_arrived), 1u) << trace.tail(400);
	for (int m : cave_milestones) {
		EXPECT_EQ(trace.had_milestones.count(m), 0u) << m;
	}
	std::vector<int> cave;
	for (int m : trace.milestones) {
		if (std::find(cave_milestones.begin(), cave_milestones.end(), m) != cave_milestones.end()) {
			cave.push_back(m);
		}
	}
	EXPECT_EQ(cave, cave_milestones) << trace.tail(400);

	// By the steps up to the final area: saved in the second slot (the next part's start), then out.
	walk_to({24, 5});
	save_in_slot(1);
	const std::filesystem::path kept = keep_save(1, "third_cave_end");
	std::cerr << "the end save: " << (save_folder() / "save2.dat") << ", kept as " << kept << "\n";
	walk_to({24, 4}, true);
	wait_until("the final area", [&] { return trace.area == "end"; });

	std::cerr << "milestones:";
	for (int m : trace.milestones) {
		std::cerr << " " << m;
	}
	std::cerr << "\nbattles won: " << battles_won << ", "
			  << std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count()
			  << " s\n";
	expect_battles_won(9, 1, "eight the steps brought and Bumper");
	window.close();
	EXPECT_EQ(exit_status(), 0) << errors();
}

} // namespace
