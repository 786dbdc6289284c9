// A new game played on the wall clock, as a player's runs: the one Bramblet play not in lock step
// (the others let the game's clock run only while the test waits; support/lockstep.h). Here the
// ticks come in whatever bursts a busy machine makes, the scenes' sounds end in the mixer and the
// keys land between ticks wherever they fall, so the play checks only what no timing can change.
// From the title, a new game on easy with moves typed: the opening read; east into the village,
// where Tom is spoken to by the pond and joins (a scene that waits for its sound to end); back west
// and down the well, the wake-up (another); east to the master, whose lesson is fought; south into
// the first passage, walked to and fro until its first random battle, fought. Each walk ends where
// it was sent, the story's milestones come in their order, each fight ends as its rules say (won
// with a member standing, lost with none, never run from; the lesson lost is offered again and
// declined, a random battle lost is the game over and the title again), the passage's battle is
// one of its table's and comes by the most steps the rules allow, and the program logs no error.
// Every wait has a time-out that only guards against a hang. The program starts from a seed of its
// own, but its draws follow the machine's timing from the first tick on: a failure is not
// replayed by the seed.
// gtest before the X headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include "games/rpg/e2e/trace_player.h"

#include "rpg/shell/milestones.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>

using namespace test_support;
using namespace bramblet_test;

namespace {

// The encounters of the first passage's table.
const std::set<std::string> first_passage_battles{"Battle_2Puddle", "Battle_1Coinman1Puddle", "Battle_2Coinman", "Battle_3Unicorn"};
// A random battle comes by this many steps on the passages (the game's most between battles).
constexpr int most_steps_to_a_battle = 30;

class Play_On_The_Wall_Clock : public Trace_Player_Test {
protected:
	Play_On_The_Wall_Clock()
	{
		lockstep = false;
		random_seed = test_support::program_seed(59);
	}

	// A fight the trace tells of, from its start line to its end line.
	struct Fought {
		std::string encounter;
		std::string outcome; // won, lost or ran
		size_t start = 0, end = 0;
	};
	// The first fight that ended after the trace's line `from`; fails the play, saying it waited
	// for `what`, when none has.
	Fought fought_since(size_t from, const std::string &what)
	{
		trace.poll();
		Fought f;
		f.end = trace.find("battle-end", {}, from);
		if (f.end == trace.lines.size()) {
			fail_now(what + " never ended");
		}
		size_t start = f.end;
		while (start > from && trace.lines[start - 1].kind != "battle-start") {
			start--;
		}
		if (start == from) {
			fail_now(what + " ended without beginning");
		}
		f.start = start - 1;
		f.encounter = trace.lines[f.start].words.at(0);
		f.outcome = trace.lines[f.end].words.at(0);
		return f;
	}
	// How many party members had hit points left as the trace's line `end` was written.
	int standing_at(size_t end) const
	{
		std::map<std::string, int> points;
		for (size_t i = 0; i < end; i++) {
			if (trace.lines[i].kind == "member") {
				points[trace.lines[i].words.at(0)] = trace.lines[i].word_number(2);
			}
		}
		return int(std::count_if(points.begin(), points.end(), [](const auto &member) { return member.second > 0; }));
	}
	// The fight ended by its rules: won with a member standing, lost with none; nobody runs.
	void expect_ruled(const Fought &f)
	{
		const int standing = standing_at(f.end);
		if (f.outcome == "won") {
			EXPECT_GT(standing, 0) << f.encounter << " won with nobody standing\n" << trace.tail(200);
		}
		else {
			EXPECT_EQ(f.outcome, "lost") << f.encounter << ": nobody runs\n" << trace.tail(200);
			EXPECT_EQ(standing, 0) << f.encounter << " lost with members standing\n" << trace.tail(200);
		}
	}
	// The lead's steps onto another tile between the trace's lines `from` and `to`.
	int steps_between(size_t from, size_t to) const
	{
		int steps = 0;
		std::optional<Tile> at;
		for (size_t i = from; i < to; i++) {
			const Trace_Line &l = trace.lines[i];
			if (l.kind != "lead") {
				continue;
			}
			const Tile t{l.word_number(0), l.word_number(1)};
			steps += at && !(*at == t);
			at = t;
		}
		return steps;
	}
	// Where the lead stood as the trace's line `before` was written.
	std::optional<Tile> lead_at(size_t before) const
	{
		for (size_t i = before; i-- > 0;) {
			if (trace.lines[i].kind == "lead") {
				return Tile{trace.lines[i].word_number(0), trace.lines[i].word_number(1)};
			}
		}
		return std::nullopt;
	}
};

TEST_F(Play_On_The_Wall_Clock, ANewGameToItsFirstRandomBattle)
{
	start_program(0);
	new_game(0);
	// The opening: Jellybean fetches the stick into the well.
	settle();
	ASSERT_EQ(trace.area, "start") << trace.tail();

	// East into the village; Tom by the pond joins, and the fish jumps to its sound.
	step_to_exit({15, trace.lead->y}, "village");
	activate({31, 15});
	settle();
	ASSERT_TRUE(trace.has_milestone(bramblet::milestone_tom_joined)) << "Tom joined\n" << trace.tail();

	// Back west down the well; the wake-up, Tom dragged out of the water to the drag's sound.
	step_to_exit({0, 10}, "cave1_start");
	ASSERT_TRUE(trace.has_milestone(bramblet::milestone_woke_up)) << "the wake-up\n" << trace.tail();

	// The master's lesson. Lost, he offers it again: declined, he leaves as after a lesson won.
	step_to_exit({22, 12}, "cave1_battletut");
	const size_t before_the_lesson = mark();
	walk_to({6, 8});
	settle();
	const Fought lesson = fought_since(before_the_lesson, "the master's lesson");
	EXPECT_EQ(lesson.encounter, "Battle_Sensei1");
	expect_ruled(lesson);
	if (lesson.outcome == "lost") {
		answer_yes_no(false);
		settle();
	}
	ASSERT_EQ(trace.state, "free") << trace.tail();
	ASSERT_TRUE(trace.has_milestone(bramblet::milestone_met_master)) << "the master met\n" << trace.tail();

	// The first passage, walked east along it and back west, again and again, until a random
	// battle has been fought.
	step_to_exit({9, 17}, "cave1_3");
	const size_t entered = trace.find("area", {"cave1_3"});
	ASSERT_LT(entered, trace.lines.size());
	mark();
	const auto fought = [&] { return seen_since("battle-end") != nullptr; };
	for (int leg = 0; leg < 8 && !fought() && trace.state == "free"; leg++) {
		walk_until(leg % 2 == 0 ? Tile{17, 6} : Tile{3, 6}, fought);
	}
	const Fought battle = fought_since(entered, "a random battle on the passage");
	EXPECT_TRUE(first_passage_battles.contains(battle.encounter)) << battle.encounter;
	EXPECT_LE(steps_between(entered, battle.start), most_steps_to_a_battle) << trace.tail(200);
	expect_ruled(battle);
	if (battle.outcome == "won") {
		// The map again, the party where the battle found it.
		wait_state("free");
		EXPECT_EQ(trace.area, "cave1_3");
		EXPECT_EQ(trace.lead, lead_at(battle.start)) << trace.tail(200);
	}
	else {
		// The game is over, and the title comes back.
		const auto game_over = [&](const Trace_Line &l) { return l.kind == "note" && l.field("text") == "Game over"; };
		EXPECT_TRUE(std::any_of(trace.lines.begin() + long(battle.start), trace.lines.begin() + long(battle.end), game_over))
			<< trace.tail(200);
		wait_state("title");
	}

	EXPECT_TRUE(trace.has_milestone(bramblet::milestone_opening));
	EXPECT_TRUE(in_order(trace.milestones,
		{bramblet::milestone_tom_joined, bramblet::milestone_fish_jumped, bramblet::milestone_woke_up,
			bramblet::milestone_met_master})) << trace.tail(400);
	window.close();
	EXPECT_EQ(exit_status(), 0) << errors();
	EXPECT_EQ(errors().find("(ERROR)"), std::string::npos) << errors();
}

} // namespace
