// A battle fought in the real program as a player fights it, once with the keyboard and once with
// a virtual game controller: a game whose first save carries a few random axes (the save of a new
// game, with the axes added and the opening marked as seen), loaded from the title; on the
// map the test battle's key (the program runs with "+b-for-battle") starts a fight against two
// red wasps, which zooms in white; the turn menu's moves open move entry, a punch is entered and
// aimed with the arrow keys (or the pad's d-pad), an axe is thrown from the items, and the fight
// is fought to its end; the after-battle messages are read, and the black way out brings back the
// map as it was, the lead on the same tile. Screenshots of every step are checked against the
// backdrop and the map and kept under screenshots/.
// gtest before the X headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include "games/rpg/e2e/battle_program.h"

using namespace test_support;
using namespace bramblet_test;

namespace {

// Boxes of the logical screen. Where the fighters stand (each side's half, above the battle
// window), the open ground between them and a band of bare ground below them (covered only by the
// ways in and out).
constexpr Box ground_band{0, 62, 240, 8};
constexpr Box left_side{0, 0, 110, 95};
constexpr Box right_side{140, 0, 100, 95};
constexpr Box middle{112, 20, 26, 60};
// The battle window, and the row of the party's points in its right half.
constexpr Box battle_window{14, 100, 212, 27};
constexpr Box party_stats{120, 100, 106, 10};
// The two wasps of the test battle: the one nearer the party (the first aimed at) and the one
// further off; below the notifications at the top.
constexpr Box near_wasp{68, 20, 40, 30};
constexpr Box far_wasp{10, 20, 42, 22};

class Battle_Program : public Battle_Program_Test {
protected:
	Battle_Program() { wait_seconds = 20; }

	// The battle shows (not a fade): its backdrop's top band is as the file has it.
	bool battle_shown(const Screenshot &s) const { return off_backdrop(s, backdrop, ground_band) < ground_band.w * ground_band.h / 20; }
	bool fighters_on_both_sides(const Screenshot &s) const
	{
		return battle_shown(s) && off_backdrop(s, backdrop, left_side) > 150 && off_backdrop(s, backdrop, right_side) > 150;
	}
	// The zone as drawn: mirrored in a sneak attack, where the sides change places.
	Box drawn(Box z) const { return sneak ? mirrored(z) : z; }
	static Box mirrored(Box z) { return {logical_w - z.x - z.w, z.y, z.w, z.h}; }
	bool standing(const Screenshot &s, Box wasp) const { return off_backdrop(s, backdrop, drawn(wasp)) > 120; }
	bool gone(const Screenshot &s, Box wasp) const { return battle_shown(s) && off_backdrop(s, backdrop, drawn(wasp)) < 15; }
	// The turn menu is up and nobody crosses the open ground.
	bool ready_for_orders(const Screenshot &s) const { return battle_shown(s) && menu_up(s) && off_backdrop(s, backdrop, middle) < 10; }

	// The whole fight, from the map to the map.
	void fight()
	{
		backdrop = Data_Image("images/battle_bgs/cave2-1.tga");
		ASSERT_FALSE(backdrop.empty()) << "the backdrop is readable";
		const Screenshot map = load_prepared(hands.with_pad, fight_args);

		// The test battle's key: the way in zooms in white, then the battle shows both sides.
		window.key(XK_b);
		const Screenshot white = wait_for_picture(name("way_in_white"),
			[](const Screenshot &s) { return s.near(0xffffff, 0, 0, 960, 540, 8) > 960 * 540 / 4; });
		EXPECT_GT(white.near(0xffffff, 0, 0, 960, 540, 8), 960 * 540 / 4);
		const Screenshot start = wait_for_picture(name("battle"), [&](const Screenshot &s) { return fighters_on_both_sides(s); });
		// The wasps hover on the left, or on the right when they have come from behind.
		sneak = !standing(start, near_wasp) && off_backdrop(start, backdrop, mirrored(near_wasp)) > 120;
		EXPECT_TRUE(standing(start, near_wasp) && standing(start, far_wasp)) << "two wasps, sneak attack " << sneak;

		// The turn menu comes up in the bottom left corner; its first row, the moves, opens move
		// entry, whose panel stands across the bottom. A punch; the arrow key moves the aim from the
		// first wasp to the other (further left, or further right from behind: the key that goes to
		// the second of two either way), which falls to it, the first still hovering. A wasp
		// dodges one blow in four: then again.
		bool aimed_fell = false;
		for (int round = 0; round < 10 && !aimed_fell; round++) {
			const Screenshot menu = await("turn_menu", [&](const Screenshot &s) { return ready_for_orders(s); }, wait_seconds);
			if (round == 0) {
				// The battle window across the bottom: the menu in its left half, the member's
				// portrait, hit and magic points in the right.
				EXPECT_GT(off_backdrop(menu, backdrop, battle_window), battle_window.w * battle_window.h * 9 / 10) << "the battle window";
				EXPECT_GT(near_in(menu, 0xffffff, scaled(party_stats), 60), 200) << "the party's points";
			}
			enter_punch("first");
			hands.left();
			hands.confirm();
			const Screenshot after = await("punched", [&](const Screenshot &s) { return gone(s, far_wasp); }, 5);
			aimed_fell = gone(after, far_wasp);
			if (aimed_fell) {
				EXPECT_TRUE(standing(after, near_wasp)) << "the first wasp was not the one aimed at";
			}
		}
		ASSERT_TRUE(aimed_fell) << "the wasp aimed at with the arrow key fell: " << errors();

		// Items: the second row; the axe's row; it flies at the wasp left standing.
		bool won = false;
		for (int round = 0; round < 10 && !won; round++) {
			Screenshot now = await("orders", [&](const Screenshot &s) { return ready_for_orders(s) || gone(s, near_wasp); }, wait_seconds);
			if (gone(now, near_wasp)) {
				won = true;
				break;
			}
			if (round == 0) {
				hands.down();
				hands.confirm();
				await("item_list", menu_up, 5);
				hands.confirm();
				now = await("axe_thrown", [&](const Screenshot &s) {
					return battle_shown(s) && (off_backdrop(s, backdrop, middle) > 0 || gone(s, near_wasp));
				}, 5);
				EXPECT_TRUE(off_backdrop(now, backdrop, middle) > 0 || gone(now, near_wasp)) << "the axe flew";
				continue;
			}
			// The axe missed: punches do the rest.
			enter_punch("again");
			hands.confirm();
			await("punched_again", [&](const Screenshot &s) { return gone(s, near_wasp); }, 5);
		}
		ASSERT_TRUE(won) << "the wasps fell: " << errors();

		// The messages read, the black way out brings back the map as it was.
		const Screenshot back = read_until("map_again", [&](const Screenshot &s) {
			return map_shown(s) && s.differing(map, 0, 0, 960, 540) < 960 * 540 / 100;
		}, wait_seconds);
		ASSERT_TRUE(map_shown(back)) << errors();
		EXPECT_LT(back.differing(map, 0, 0, 960, 540), 960 * 540 / 100) << "the same map, the lead on the same tile";

		release_pad();
		window.close();
		EXPECT_EQ(exit_status(), 0) << errors();
		EXPECT_EQ(errors().find("(ERROR)"), std::string::npos) << errors();
	}

	bool sneak = false;
	Data_Image backdrop;
	// More of the program's command line for the fight.
	std::vector<std::string> fight_args;
};

} // namespace

TEST_F(Battle_Program, ABattleFromTheMapIsFoughtWithTheKeyboardAndEndsOnTheSameTile)
{
	prefix = "battle_keys";
	prepare_save();
	fight();
}

TEST_F(Battle_Program, TheSameBattleIsFoughtWithAGameController)
{
	prefix = "battle_pad";
	prepare_save();
	hands.with_pad = true;
	fight();
}

// Lock step: at one seed the same presses fight the same fight, tick for tick, whatever the
// machine's load: two runs from the same save write the same trace, byte for byte.
TEST_F(Battle_Program, TwoRunsAtOneSeedWriteTheSameTrace)
{
	prefix = "battle_twice";
	prepare_save();
	const std::filesystem::path saves = first_save().parent_path(), kept = home.path() / "kept-saves";
	std::filesystem::copy(saves, kept, std::filesystem::copy_options::recursive);
	std::vector<std::string> traces;
	for (int run = 0; run < 2 && !HasFatalFailure(); run++) {
		// The second run starts from the same files (the first's autosaves gone).
		std::filesystem::remove_all(saves);
		std::filesystem::copy(kept, saves, std::filesystem::copy_options::recursive);
		const std::filesystem::path trace = home.path() / ("trace" + std::to_string(run) + ".txt");
		fight_args = {"+trace", trace.string()};
		fight();
		traces.push_back(read_file(trace));
	}
	ASSERT_EQ(traces.size(), 2u);
	EXPECT_NE(traces[0].find(" battle-end won"), std::string::npos) << traces[0];
	EXPECT_TRUE(traces[0] == traces[1]) << "the first run:\n" << traces[0] << "\nthe second:\n" << traces[1];
}
