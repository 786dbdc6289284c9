// The second cave played in the real program as a player plays it, followed through the program's
// play trace (trace_player.h): the game the first world's play saved on leaving it (Pleasant and
// Tom in the lava cave's first room, tests/data/bramblet/saves/first_world_end.dat) loaded from the
// title with moves typed, and the belts the first cave gave put on; Tik bouncing over and joining;
// tok's shop opened and left; Tik's remark and the hidden find; the lava bridge, its haze seen
// moving; the rolling rocks' hall, the crossing of the channel behind a passing rock and the hall's
// chest; the gallery's and the corridor's chests; the master's visit and his belts put on; Chilly's
// scene and his battle; the elevator boarded and ridden up to the third cave's landing, where Tik
// stays behind, and the game saved there (kept as saves/second_cave_end.dat beside the
// screenshots: the third cave's play starts from it). Every battle on the way is fought with typed
// moves by the party as the game made it, and every map is pictured (none blank, none like
// another), Chilly's battle too.
// gtest before the X headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include "games/rpg/e2e/trace_player.h"

#include "rpg/shell/milestones.h"

using namespace test_support;
using namespace bramblet_test;

namespace {

class Play_Second_Cave : public Trace_Player_Test {
protected:
	// The area's picture once the lead may walk there.
	void arrived(const std::string &area) { Trace_Player_Test::arrived("second_cave", area); }
	void expect_milestone(int n, const std::string &what)
	{
		wait_until(what + " (milestone " + std::to_string(n) + ")", [&] { return trace.has_milestone(n); });
	}
	// Reads speeches and waits out the scene until `ready` (a state the caller answers).
	void settle_until(const std::string &what, const std::function<bool()> &ready)
	{
		wait_until(what, [&] {
			if (ready()) {
				return true;
			}
			if (trace.state.rfind("speech", 0) == 0) {
				window.key(XK_Return);
				pause_ms(300);
			}
			return false;
		}, wait_seconds * 3);
	}
	// Two pictures of the map a moment apart differ where the lava glows: its haze wavers (and its
	// patches turn over).
	void haze_moves_on_the_lava(const std::string &area)
	{
		settle();
		const Screenshot first = shoot();
		pause_ms(150);
		const Screenshot later = shoot();
		int lava = 0, moved = 0;
		for (int y = 0; y < first.h; y++) {
			for (int x = 0; x < first.w; x++) {
				const uint32_t a = first.at(x, y), b = later.at(x, y);
				if (!glows(a) && !glows(b)) {
					continue;
				}
				lava++;
				moved += a != b;
			}
		}
		EXPECT_GT(lava, 10000) << "lava in the picture of " << area;
		EXPECT_GT(moved, lava / 50) << "the lava's haze on " << area;
		save_picture("second_cave_" + area + "_haze_a", first);
		save_picture("second_cave_" + area + "_haze_b", later);
	}
	// The lava's orange and yellow.
	static bool glows(uint32_t rgb)
	{
		const int r = int(rgb >> 16 & 0xff), g = int(rgb >> 8 & 0xff), b = int(rgb & 0xff);
		return r > 180 && g > 40 && g < 230 && b < 110 && r - b > 120;
	}
	// The rock's row in the hall, or -1 while none rolls.
	int rock_row() const
	{
		auto it = trace.entities.find("rock");
		return it == trace.entities.end() ? -1 : it->second.tile.y;
	}
};

TEST_F(Play_Second_Cave, FromTheFirstCavesExitUpTheElevatorToTheThirdCave)
{
	const auto started = std::chrono::steady_clock::now();
	use_save(std::filesystem::path(BRAMBLET_SAVES_DIR) / "first_world_end.dat", 0);
	use_typed_moves();
	start_program(0);
	load_game(0);
	settle();
	arrived("cave2_1");
	// The belts the first cave gave, put on.
	wear_best_belts();

	// Tik bounces over on the way to the east room and joins (the scene walks the lead on).
	walk_to({10, 11});
	step({11, 11});
	settle();
	expect_milestone(bramblet::milestone_tik_joined, "Tik joined");
	ASSERT_EQ(trace.members.size(), 3u) << trace.tail();

	// tok's wares: the shop is opened, looked at and left.
	activate({15, 10});
	settle_until("tok's question", [&] { return state_is("choice"); });
	choose(0);
	settle_until("tok's shop", [&] { return state_is("screen Shop_GUI"); });
	settle_screen();
	save_picture("second_cave_tok_shop", shoot());
	press_until(XK_Escape, [&] { return !state_is("screen Shop_GUI"); }, "the shop's way out");
	settle_until("the map after the shop", [&] { return state_is("free"); });

	// East: Tik's remark in the next passage, and the find north of it.
	step_to_exit({23, 11}, "cave2_2");
	arrived("cave2_2");
	walk_to({7, 8});
	settle();
	expect_milestone(bramblet::milestone_tik_remark, "Tik's remark");
	// Onto the spot from the south, so that the lead faces north there.
	walk_path({{7, 7}, {7, 6}});
	ASSERT_EQ(trace.facing, "up") << trace.tail();
	press_until(XK_Return, [&] { return trace.has_milestone(bramblet::milestone_hidden_find); }, "the hidden find");
	settle();

	// The lava bridge.
	step_to_exit({14, 8}, "cave2_3");
	arrived("cave2_3");
	haze_moves_on_the_lava("cave2_3");
	step_to_exit({33, 7}, "cave2_4");
	arrived("cave2_4");

	// The rolling rocks' hall: at the channel's west edge Tik explains, the companions cross behind
	// a rock, then the lead crosses alone once the next rock is far enough up (or the last one gone
	// past) and the party re-forms on the east side.
	walk_to({8, 29});
	settle();
	expect_milestone(bramblet::milestone_rock_eastward, "the eastward crossing");
	ASSERT_TRUE(trace.has_milestone(bramblet::milestone_rock_explained)) << "Tik's explanation\n" << trace.tail();
	ASSERT_EQ(*trace.lead, (Tile{8, 29})) << trace.tail();
	wait_until("a rock far from the crossing", [&] {
		const int row = rock_row();
		return row < 15 || row > 29;
	});
	walk_to({12, 29});
	step({13, 29});
	settle();
	ASSERT_EQ(*trace.lead, (Tile{16, 29})) << "the party re-formed past the channel\n" << trace.tail();
	// The hall's chest, in its alcove of the wall.
	open_chest({14, 23});
	step_to_exit({26, 45}, "cave2_5");
	arrived("cave2_5");

	// The gallery's two chests.
	open_chest({5, 13});
	open_chest({13, 6});
	step_to_exit({9, 17}, "cave2_6");
	arrived("cave2_6");

	// The master drops in as the lead reaches the eighth row, gives belts and leaps away.
	walk_to({10, 8});
	settle();
	expect_milestone(bramblet::milestone_master_visited, "the master's visit");
	wear_best_belts();
	step_to_exit({20, 10}, "cave2_7");
	arrived("cave2_7");
	open_chest({12, 5});
	open_chest({13, 5});
	wear_best_belts();
	step_to_exit({24, 14}, "cave2_8");
	arrived("cave2_8");
	// Ready for Chilly: the party's points filled up from the bag.
	fill_up_points();
	step_to_exit({17, 7}, "cave2_boss");
	arrived("cave2_boss");

	// Chilly: his scene as the lead reaches column 14, then his battle (a single step onto the
	// column: a walk would fight the battle on its way).
	walk_to({13, 10});
	mark();
	step({14, 10});
	settle_until("Chilly's battle", [&] { return state_is("battle menu"); });
	expect_milestone(bramblet::milestone_met_chilly, "Chilly met");
	const Trace_Line *battle = seen_since("battle-start");
	ASSERT_NE(battle, nullptr) << trace.tail();
	EXPECT_EQ(battle->words.at(0), "Battle_Chilly");
	EXPECT_EQ(battle->field("boss"), "1");
	wait_for_picture("second_cave_chilly_battle", [](const Screenshot &s) { return s.dominant().second < 0.8; });
	fight();
	settle();
	ASSERT_EQ(trace.area, "cave2_boss") << "Chilly beaten\n" << trace.tail();

	// The elevator: onto its platform at the east end, tok comes to work it, the quarter turns
	// carry the party up the shaft to the third cave's landing.
	walk_to({25, 10});
	step({26, 10});
	expect_milestone(bramblet::milestone_elevator_boarded, "the boarding");
	settle_until("the third cave's landing", [&] { return trace.area == "cave3_1"; });
	// The arrival: the platform turns up into place, Tik stays behind with tok and the shaft closes.
	settle();
	area_picture("second_cave_cave3_1");
	EXPECT_TRUE(trace.has_milestone(bramblet::milestone_elevator_arrived)) << trace.tail();
	EXPECT_EQ(trace.entities.count("Tik"), 1u) << "Tik stays on the landing\n" << trace.tail();
	EXPECT_EQ(trace.entities.count("tok"), 1u) << trace.tail();
	// Saved on the landing in the second slot: the third cave's play starts from here.
	save_in_slot(1);
	keep_save(1, "second_cave_end");

	EXPECT_TRUE(in_order(trace.milestones,
		{bramblet::milestone_tik_joined, bramblet::milestone_tik_remark, bramblet::milestone_hidden_find,
			bramblet::milestone_rock_explained, bramblet::milestone_rock_eastward, bramblet::milestone_master_visited,
			bramblet::milestone_met_chilly, bramblet::milestone_elevator_boarded})) << trace.tail(400);
	std::cerr << "milestones:";
	for (int m : trace.milestones) {
		std::cerr << " " << m;
	}
	std::cerr << "\nbattles won: " << battles_won << "\n";
	expect_battles_won(8, 1, "seven the steps brought and Chilly");
	window.close();
	EXPECT_EQ(exit_status(), 0) << errors();
	std::cerr << "played in " << std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count()
			  << " s\n";
}

} // namespace
