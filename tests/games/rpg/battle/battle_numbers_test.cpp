// The numbers of a battle with a scripted random source: the chances and their limits, the spread
// and its least 1, critical truncation, dodges (the red wasp's too), defence after a dodge, the
// mirroring of floating numbers in a sneak attack, the strike and heal table, multiplier levels,
// enemy blows and stats, the turn clock, notification sides, the error-sound throttle, the water
// line, the choice of the next party member, the ripple rule, the cycling of a target among the
// candidates and the rows of the party panel that a press picks.
#include "rpg/battle/battle_numbers.h"

#include <gtest/gtest.h>

#include <deque>
#include <utility>

using namespace bramblet;

namespace {

// Answers the numbers it was given, in order, and keeps the ranges it was asked for.
class Scripted_Random : public Random_Source {
public:
	explicit Scripted_Random(std::deque<int> values) : values(std::move(values)) {}
	int rand(int low, int high) override
	{
		ranges.emplace_back(low, high);
		EXPECT_FALSE(values.empty()) << "more draws than scripted";
		if (values.empty()) {
			return low;
		}
		const int value = values.front();
		values.pop_front();
		EXPECT_GE(value, low);
		EXPECT_LE(value, high);
		return value;
	}
	std::deque<int> values;
	std::vector<std::pair<int, int>> ranges;
};

} // namespace

TEST(Battle_Numbers, ChancesFollowTheExtraDifferenceWithinTheirLimits)
{
	struct Case {
		int difference, critical, dodge;
	};
	const Case cases[] = {
		{30, 30, 1}, {-30, 1, 30}, {0, 1, 1}, {80, 50, 1}, {-80, 1, 50}, {50, 50, 1}, {-50, 1, 50}, {1, 1, 1}, {-1, 1, 1},
	};
	for (const Case &c : cases) {
		const Blow_Chances chances = blow_chances(c.difference);
		EXPECT_EQ(chances.critical, c.critical) << c.difference;
		EXPECT_EQ(chances.dodge, c.dodge) << c.difference;
	}
}

TEST(Battle_Numbers, SpreadRunsFromNinetyFiveToOneHundredAndFivePerCentAndNeverBelowOne)
{
	struct Case {
		int amount, s, expected;
	};
	const Case cases[] = {
		{100, 0, 95}, {100, 5, 100}, {100, 10, 105}, {100, 7, 102}, {0, 5, 1}, {1, 0, 1}, {0, 10, 1}, {10, 0, 9},
		{29, 10, 30}, {7, 3, 6},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(spread_amount(c.amount, c.s), c.expected) << c.amount << " " << c.s;
	}
	EXPECT_EQ(critical_amount(1), 1);
	EXPECT_EQ(critical_amount(95), 118);
	EXPECT_EQ(critical_amount(105), 131);
	EXPECT_EQ(critical_amount(3), 3);
}

TEST(Battle_Numbers, ABlowDrawsItsRollsInOrderAndComesOutCriticalDodgedOrOrdinary)
{
	struct Case {
		const char *what;
		int amount, attacker, target;
		bool often, defending;
		std::deque<int> rolls; // critical, dodge, (often dodge), spread
		int expected;
		Number_Look look;
		bool dodged, wasp;
	};
	const Case cases[] = {
		{"ordinary", 100, 10, 10, false, false, {50, 50, 5}, 100, Number_Look::REGULAR, false, false},
		{"critical after the spread", 100, 40, 10, false, false, {29, 0, 0}, 118, Number_Look::STRONG, false, false},
		{"critical at the top of the spread", 100, 40, 10, false, false, {0, 0, 10}, 131, Number_Look::STRONG, false, false},
		{"chance 30 misses on 30", 100, 40, 10, false, false, {30, 50, 5}, 100, Number_Look::REGULAR, false, false},
		{"dodged", 100, 10, 40, false, false, {50, 29, 5}, 0, Number_Look::HELPFUL, true, false},
		{"dodge chance 30 misses on 30", 100, 10, 40, false, false, {50, 30, 5}, 100, Number_Look::REGULAR, false, false},
		{"a critical hit is never dodged", 100, 10, 10, false, false, {0, 0, 5}, 125, Number_Look::STRONG, false, false},
		{"at least 1", 0, 10, 10, false, false, {50, 50, 0}, 1, Number_Look::REGULAR, false, false},
		{"1 critical stays 1", 1, 60, 10, false, false, {0, 99, 0}, 1, Number_Look::STRONG, false, false},
		{"defend after a dodge", 100, 10, 40, false, true, {50, 0, 5}, 1, Number_Look::HELPFUL, true, false},
		{"defend after a critical", 100, 40, 10, false, true, {0, 99, 10}, 1, Number_Look::STRONG, false, false},
		{"wasp dodges on 0 of 4", 100, 10, 10, true, false, {50, 99, 0, 5}, 0, Number_Look::HELPFUL, true, true},
		{"wasp is hit on 1 of 4", 100, 10, 10, true, false, {50, 0, 1, 5}, 100, Number_Look::REGULAR, false, false},
		{"wasp critical is never dodged", 100, 40, 10, true, false, {0, 0, 0, 5}, 125, Number_Look::STRONG, false, false},
	};
	for (const Case &c : cases) {
		Scripted_Random random(c.rolls);
		const Blow blow = work_out_blow(c.amount, true, c.attacker, c.target, c.often, c.defending, random);
		EXPECT_EQ(blow.amount, c.expected) << c.what;
		EXPECT_EQ(blow.look, c.look) << c.what;
		EXPECT_EQ(blow.dodged, c.dodged) << c.what;
		EXPECT_EQ(blow.red_wasp_dodge, c.wasp) << c.what;
		EXPECT_EQ(blow.hit_sound, !c.dodged) << c.what;
		EXPECT_TRUE(random.values.empty()) << c.what;
		// The rolls are 0-99, 0-99, (0-3,) 0-10.
		ASSERT_GE(random.ranges.size(), 3u);
		EXPECT_EQ(random.ranges[0], std::make_pair(0, 99)) << c.what;
		EXPECT_EQ(random.ranges[1], std::make_pair(0, 99)) << c.what;
		EXPECT_EQ(random.ranges.back(), std::make_pair(0, 10)) << c.what;
	}
}

TEST(Battle_Numbers, AnAmountThatIsNoAttackPassesUnchangedWithoutDrawing)
{
	Scripted_Random random({});
	Blow blow = work_out_blow(-30, false, 50, 0, true, false, random);
	EXPECT_EQ(blow.amount, -30);
	EXPECT_FALSE(blow.hit_sound);
	EXPECT_EQ(blow.look, Number_Look::REGULAR);
	blow = work_out_blow(7, false, 0, 0, false, false, random);
	EXPECT_EQ(blow.amount, 7);
	EXPECT_TRUE(blow.hit_sound);
	blow = work_out_blow(7, false, 0, 0, false, true, random);
	EXPECT_EQ(blow.amount, 1) << "a defending target takes 1 of anything";
	EXPECT_TRUE(random.ranges.empty());
}

TEST(Battle_Numbers, FloatingNumbersStandBesideTheirFighterAndMirrorInASneakAttack)
{
	// Left of a party member: x = 150 - (12 + 5), y = 40 - 16 / 4.
	Number_Place place = party_number_place(150.7f, 40.9f, 12, 16, false, 240);
	EXPECT_EQ(place.x, 133);
	EXPECT_EQ(place.y, 36);
	place = party_number_place(150.7f, 40.9f, 12, 16, true, 240);
	EXPECT_EQ(place.x, 240 - 133 - 12);
	// Right of an enemy, level with the top of its picture.
	place = enemy_number_place(10, 20, 3, 25, 12, 16, false, 240);
	EXPECT_EQ(place.x, 40);
	EXPECT_EQ(place.y, 19);
	place = enemy_number_place(10, 20, 3, 25, 12, 16, true, 240);
	EXPECT_EQ(place.x, 188);
	EXPECT_EQ(mirror_x(20, 12, 240), 208);
}

TEST(Battle_Numbers, APartyMembersNumberCrossesToItsOtherSideOnlyOffAnotherMember)
{
	using Box = zin::util::Rectangle<int>;
	// A number 14 wide with its outline, over rows 50 to 59, left at 180 or right at 217; the member
	// above the lower one stands from x 182 to 194 and down to row 54.
	const Box span{-1, 50, 14, 10};
	const Box upper{182, 30, 12, 25};
	struct Case {
		const char *what;
		std::vector<Box> others;
		int x;
	};
	const Case cases[] = {
		{"nobody else", {}, 180},
		{"the member above covered: the other side", {upper}, 217},
		{"a member above whose feet end two rows above the number", {{182, 30, 12, 18}}, 180},
		{"feet a single row above it: too close", {{182, 30, 12, 19}}, 217},
		{"a member two columns left of the number", {{160, 30, 17, 40}}, 180},
		{"a member one column left of it", {{160, 30, 18, 40}}, 217},
		{"both sides covered: the rules' side", {upper, {220, 40, 12, 30}}, 180},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(party_number_x(180, 217, span, c.others), c.x) << c.what;
	}
}

TEST(Battle_Numbers, StrikeAndHealTable)
{
	struct Strike {
		int attack, defence;
		float factor, multiplier;
		int targets, expected;
	};
	const Strike strikes[] = {
		{60, 30, 1.0f, 4.0f, 3, 44},  // base 120 over three: 120 / 3 x 1.1 = 44.0
		{60, 30, 1.0f, 4.0f, 1, 120}, // one target takes the base
		{59, 30, 1.0f, 1.0f, 3, 10},  // base 29 over three: 10.63, not 9 from integer division
		{30, 30, 1.0f, 1.0f, 3, 0},   // no lead: 1 x 1 over three is 0
		{20, 30, 1.0f, 1.0f, 1, 1},   // no lead, one target: 1
		{20, 30, 2.0f, 6.0f, 1, 12},  // no lead counts as 1 before the factors
		{40, 10, 1.25f, 1.5f, 1, 56}, // 30 x 1.25 x 1.5 = 56.25
		{40, 10, 1.25f, 1.5f, 2, 30}, // 56 / 2 x 1.1 = 30.8
		{11, 10, 1.0f, 0.25f, 1, 0},  // a quarter of a point
	};
	for (const Strike &s : strikes) {
		EXPECT_EQ(strike_damage(s.attack, s.defence, s.factor, s.multiplier, s.targets), s.expected)
			<< s.attack << "/" << s.defence << " x" << s.factor << " x" << s.multiplier << " over " << s.targets;
	}
	EXPECT_EQ(heal_amount(1), 200);
	EXPECT_EQ(heal_amount(2), 110);
	EXPECT_EQ(heal_amount(3), 72);
	EXPECT_EQ(heal_amount(4), 55);

	EXPECT_EQ(thrown_damage(40, 10, 100, false), 3000);
	EXPECT_EQ(thrown_damage(10, 40, 100, false), 100);
	EXPECT_EQ(thrown_damage(40, 10, 50, false), 1500);
	EXPECT_EQ(thrown_damage(40, 10, 50, true), 1);
	EXPECT_EQ(star_damage(50, false), 12);
	EXPECT_EQ(star_damage(50, true), 1);

	EXPECT_EQ(party_max_turns(-1), 2);
	EXPECT_EQ(party_max_turns(0), 2);
	EXPECT_EQ(party_max_turns(3), 5);
}

TEST(Battle_Numbers, MultiplierLevelsReachEachTierOnTheWayAndKeepCounting)
{
	Mult_Level mult;
	std::vector<int> tiers;
	// Limbs a Flailin' twice over: 24 presses cross 5, 10 and 15 in order.
	for (int i = 0; i < mult_steps(false, 12) * 2; i++) {
		if (const int tier = mult.raise()) {
			tiers.push_back(tier);
			const float factors[] = {0.0f, 1.25f, 1.5f, 2.0f};
			EXPECT_EQ(mult.factor, factors[tier]) << "level " << mult.level;
			EXPECT_EQ(mult.tier, tier);
		}
	}
	EXPECT_EQ(tiers, (std::vector<int>{1, 2, 3}));
	EXPECT_EQ(mult.level, 24);
	EXPECT_EQ(mult.factor, 2.0f);
	mult.reset();
	EXPECT_EQ(mult.level, 0);
	EXPECT_EQ(mult.factor, 1.0f);
	EXPECT_EQ(mult.tier, 0);

	EXPECT_EQ(mult_steps(false, 2), 2); // Fierce Punch
	EXPECT_EQ(mult_steps(true, 12), 2); // any move in easy mode
	EXPECT_EQ(mult_steps(false, 0), 0); // a move without a sequence
}

TEST(Battle_Numbers, EnemyBlowsAndStats)
{
	EXPECT_EQ(enemy_blow(28, 1.0f, 25), 3);
	EXPECT_EQ(enemy_blow(28, 1.0f, 30), 1);
	EXPECT_EQ(enemy_blow(28, 1.0f, 28), 1);
	EXPECT_EQ(enemy_blow(28, 1.5f, 10), 32);
	EXPECT_EQ(enemy_blow(26, 0.25f * 6.0f, 10), 29);

	// The puddle's attack and defence at the three difficulties.
	EXPECT_EQ(scaled_stat(28, 0.9f), 25);
	EXPECT_EQ(scaled_stat(10, 0.9f), 9);
	EXPECT_EQ(scaled_stat(28, 1.0f), 28);
	EXPECT_EQ(scaled_stat(28, 1.1f), 30);
	EXPECT_EQ(scaled_stat(10, 1.1f), 11);
}

TEST(Battle_Numbers, TheFirstTurnComesAtTheShortestDelayInASneakAttack)
{
	Scripted_Random none({});
	EXPECT_EQ(first_turn_delay(true, 3000, 6000, none), 3000);
	EXPECT_TRUE(none.ranges.empty());
	Scripted_Random random({4321});
	EXPECT_EQ(first_turn_delay(false, 3000, 6000, random), 4321);
	EXPECT_EQ(random.ranges[0], std::make_pair(3000, 6000));

	for (int roll = 0; roll <= 11; roll++) {
		EXPECT_EQ(is_sneak_attack_roll(false, roll), roll == 11);
		EXPECT_FALSE(is_sneak_attack_roll(true, roll));
	}
}

TEST(Battle_Numbers, NotificationSidesSwapInASneakAttack)
{
	EXPECT_EQ(notification_side(0, false), 0);
	EXPECT_EQ(notification_side(1, false), 1);
	EXPECT_EQ(notification_side(0, true), 1);
	EXPECT_EQ(notification_side(1, true), 0);
}

TEST(Battle_Numbers, ErrorSoundsAreThrottledToOneIn500Ms)
{
	EXPECT_FALSE(error_sound_due(1499, 1000));
	EXPECT_TRUE(error_sound_due(1500, 1000));
	EXPECT_TRUE(error_sound_due(600, 0));
	// Across the clock's wrap.
	EXPECT_TRUE(error_sound_due(100, 0xFFFFFE00u));
	EXPECT_FALSE(error_sound_due(100, 0xFFFFFFF0u));
}

TEST(Battle_Numbers, TheWaterLineMovesEveryHalfSecond)
{
	struct Case {
		uint32_t now;
		float height;
	};
	const Case cases[] = {{0, 4.0f}, {499, 4.0f}, {500, 3.0f}, {999, 3.0f}, {1000, 4.0f}, {123456, 4.0f}, {123999, 3.0f},
		{0xFFFFFFFFu, 4.0f}};
	for (const Case &c : cases) {
		EXPECT_EQ(water_height(c.now), c.height) << c.now;
	}
}

TEST(Battle_Numbers, NextPlayerCases)
{
	struct Case {
		const char *what;
		int index, current;
		std::vector<Member_State> members;
		bool silent;
		int expected;
		bool sound;
	};
	const Member_State alive{true, false}, dead{false, false}, defending{true, true};
	const Case cases[] = {
		{"one living member stays, no sound", -1, 0, {alive}, false, 0, false},
		{"the next one", -1, 0, {alive, alive}, false, 1, true},
		{"wraps round", -1, 1, {alive, alive}, false, 0, true},
		{"silent", -1, 0, {alive, alive}, true, 1, false},
		{"skips the dead", -1, 0, {alive, dead, alive}, false, 2, true},
		{"skips a defender", -1, 0, {alive, defending, alive}, false, 2, true},
		{"back to itself past the others", -1, 0, {alive, dead, dead}, false, 0, false},
		{"all dead: the last one tried, no sound", -1, 0, {dead, dead, dead}, false, 0, false},
		{"all dead from the second", -1, 1, {dead, dead, dead}, false, 1, false},
		{"an index chooses", 2, 0, {alive, alive, alive}, false, 2, true},
		{"an index past the end wraps", 4, 0, {alive, alive, alive}, false, 1, true},
		{"all defending: the last tried is kept though", -1, 0, {defending, defending}, false, 0, false},
	};
	for (const Case &c : cases) {
		const Next_Player next = next_player(c.index, c.current, c.members, c.silent);
		EXPECT_EQ(next.index, c.expected) << c.what;
		EXPECT_EQ(next.sound, c.sound) << c.what;
	}
	EXPECT_EQ(next_player(-1, 3, {}, false).index, 3);
}

TEST(Battle_Numbers, RipplesComeWhenThePictureDipsInOrOutOrMovesSidewaysInTheWater)
{
	// Each row: centre x, opaque bottom, water line, a ripple expected.
	struct Tick {
		int cx, bottom, line;
		bool ripple;
	};
	// Standing in water (bottom below the line) makes no ripple at first nor later.
	{
		Ripple_Tracker tracker;
		const Tick ticks[] = {{100, 50, 47, false}, {100, 50, 47, false}, {101, 50, 46, false}, {102, 50, 47, false}};
		for (const Tick &t : ticks) {
			EXPECT_EQ(tracker.update(t.cx, t.bottom, t.line), t.ripple) << t.cx;
		}
		EXPECT_EQ(tracker.y, 50);
	}
	// Above the water at first: the first tick ripples (touching before counts as true).
	{
		Ripple_Tracker tracker;
		EXPECT_TRUE(tracker.update(100, 40, 47));
		EXPECT_FALSE(tracker.update(100, 40, 47)) << "still out of the water";
		EXPECT_TRUE(tracker.update(100, 50, 47)) << "dips in";
		EXPECT_FALSE(tracker.update(101, 50, 47));
		EXPECT_TRUE(tracker.update(100, 40, 47)) << "comes out";
	}
	// Three pixels sideways in the water: a ripple, and the tracker follows.
	{
		Ripple_Tracker tracker;
		EXPECT_FALSE(tracker.update(100, 50, 47));
		EXPECT_FALSE(tracker.update(102, 50, 47));
		EXPECT_TRUE(tracker.update(103, 50, 47));
		EXPECT_EQ(tracker.x, 103);
		EXPECT_FALSE(tracker.update(104, 50, 47));
		EXPECT_TRUE(tracker.update(97, 50, 47));
	}
	// Three pixels sideways out of the water: none; moving out of it: one.
	{
		Ripple_Tracker tracker;
		tracker.x = 100;
		tracker.y = 40;
		EXPECT_FALSE(tracker.update(110, 40, 47));
		EXPECT_TRUE(tracker.update(120, 50, 47)) << "moves sideways into the water";
		EXPECT_TRUE(tracker.update(130, 40, 47)) << "moves sideways out of it";
	}
}

TEST(Turn_Rules, TargetsCycleByDirectionSideAndSneakAttack)
{
	enum { L = 1, R = 2, U = 3, D = 4 };
	const struct {
		int current, count, direction;
		bool enemies, sneak;
		int expected;
	} cases[] = {
		// Enemies run from right to left: left and up go on to the next (further left).
		{0, 3, L, true, false, 1},
		{0, 3, U, true, false, 1},
		{0, 3, R, true, false, 2},
		{2, 3, D, true, false, 1},
		{2, 3, L, true, false, 0},
		// The party in party order: left and up go back.
		{1, 2, L, false, false, 0},
		{0, 2, L, false, false, 1},
		{0, 2, D, false, false, 1},
		// A sneak attack mirrors the sides: right and up do what left and up did.
		{0, 3, R, true, true, 1},
		{0, 3, L, true, true, 2},
		{0, 3, U, true, true, 1},
		{0, 3, D, true, true, 2},
		{0, 2, R, false, true, 1},
		{0, 2, L, false, true, 1},
		// One candidate, or none.
		{0, 1, L, true, false, 0},
		{0, 0, L, true, false, 0},
	};
	for (const auto &c : cases) {
		EXPECT_EQ(bramblet::cycle_target(c.current, c.count, c.direction, c.enemies, c.sneak), c.expected)
			<< c.current << " of " << c.count << " dir " << c.direction << " enemies " << c.enemies << " sneak " << c.sneak;
	}
}

TEST(Turn_Rules, ThePartyPanelsRowsLieInTheRightHalfOfTheBattleWindow)
{
	// 240 x 135 with an 8-pixel font: pad 12, half 108, rows from 135 - 6 - 30 + 3 = 102.
	const bramblet::Party_Panel panel = bramblet::party_panel(240, 135, 8);
	EXPECT_EQ(panel.x, 120);
	EXPECT_EQ(panel.width, 108);
	EXPECT_EQ(panel.top, 102);
	const struct {
		float x, y;
		int row;
	} cases[] = {
		{120, 102, 0}, {227.9f, 109.9f, 0}, {150, 110, 1}, {150, 125.9f, 2}, {150, 126, 3}, {150, 134, 3},
		{119.9f, 110, -1}, {228, 110, -1}, {150, 101.9f, -1},
	};
	for (const auto &c : cases) {
		EXPECT_EQ(panel.row_at(c.x, c.y), c.row) << c.x << "," << c.y;
	}
}
