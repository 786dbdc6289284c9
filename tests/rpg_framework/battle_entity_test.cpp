// The battle's plain rules without an engine: what a hit does to a fighter and an enemy, an
// enemy's death fade under an injected clock, where the party stands, and the gold bonus and the
// loss of running away.
#include "rpg_framework/battle_entity.h"

#include "core/clock.h"

#include <gtest/gtest.h>

namespace {

struct Clock {
	static inline uint32_t now = 5000;
	static uint32_t read() { return now; }
	Clock() { zin::util::internal::tick_source = read; }
	~Clock() { zin::util::internal::tick_source = nullptr; }
};

class Fighter : public trestle::Battle_Entity {
public:
	explicit Fighter(int hp) : Battle_Entity(PLAYER, "fighter")
	{
		own.hp = hp;
		stats = &own;
	}
	trestle::Battle_Game::Turn *get_turn() override { return nullptr; }
	bool take_turn(trestle::Battle_Game::Turn *) override { return false; }
	trestle::Base_Stats own;
};

class Enemy : public trestle::Battle_Enemy {
public:
	explicit Enemy(int hp) : Battle_Enemy("enemy")
	{
		stats = new trestle::Base_Stats();
		stats->hp = hp;
	}
	trestle::Battle_Game::Turn *get_turn() override { return nullptr; }
	bool take_turn(trestle::Battle_Game::Turn *) override { return false; }
	zin::util::Point<int> get_turn_order_display_offset() override { return {0, 0}; }
	uint32_t died_at() const { return death_time; }
};

TEST(Battle_Hit, TheDamageAgainstTheHitPoints)
{
	struct Case {
		int hp, damage;
		bool killed;
		int hp_after;
	} cases[] = {
		{10, 10, true, 0},   // exactly the hit points
		{10, 15, true, 0},   // more: never below 0
		{10, 0, false, 10},  // nothing on a living fighter
		{10, 3, false, 7},
		{10, -5, false, 15}, // a negative hit heals, past the maximum too
		{1, 1, true, 0},
		{0, 0, true, 0},     // "as much as it had" on a dead one
	};
	for (const Case &c : cases) {
		Fighter fighter(c.hp);
		EXPECT_EQ(fighter.take_hit(nullptr, c.damage), c.killed) << c.hp << " hit by " << c.damage;
		EXPECT_EQ(fighter.own.hp, c.hp_after) << c.hp << " hit by " << c.damage;

		Clock clock;
		Enemy enemy(c.hp);
		EXPECT_EQ(enemy.take_hit(nullptr, c.damage), c.killed) << "enemy " << c.hp << " hit by " << c.damage;
		EXPECT_EQ(enemy.get_stats()->hp, c.hp_after);
	}
}

TEST(Battle_Hit, AKilledEnemyCountsAsDeadOnlyWhenItsFadeIsOver)
{
	Clock clock;
	Clock::now = 5000;
	Enemy enemy(8);
	EXPECT_FALSE(enemy.is_dead());
	EXPECT_TRUE(enemy.take_hit(nullptr, 8));
	EXPECT_EQ(enemy.died_at(), 5000u);
	EXPECT_FALSE(enemy.is_dead()) << "the fade has just begun";
	EXPECT_FLOAT_EQ(enemy.death_progress(5000), 0.0f);
	Clock::now = 5500;
	EXPECT_FLOAT_EQ(enemy.death_progress(5500), 0.5f);
	// Hit again while it fades: the death keeps its time.
	EXPECT_TRUE(enemy.take_hit(nullptr, 0));
	EXPECT_EQ(enemy.died_at(), 5000u);
	Clock::now = 5999;
	EXPECT_FALSE(enemy.is_dead());
	Clock::now = 6000;
	EXPECT_TRUE(enemy.is_dead());
	EXPECT_FLOAT_EQ(enemy.death_progress(7000), 1.0f);
}

TEST(Battle_Party, MembersStandNearTheRightEdgeEachLowerAndFurtherRight)
{
	struct Case {
		int index, size;
		float x, y;
	} cases[] = {
		{0, 3, 164, 30}, {1, 3, 180, 48}, {2, 3, 196, 66}, // three members
		{0, 2, 180, 38}, {1, 2, 196, 56},                   // two: half a tile lower
		{0, 1, 196, 38},
	};
	for (const Case &c : cases) {
		const zin::util::Point<float> at = trestle::party_draw_pos(c.index, c.size, 16, {240, 135});
		EXPECT_EQ(at.x, c.x) << c.index << " of " << c.size;
		EXPECT_EQ(at.y, c.y) << c.index << " of " << c.size;
	}
}

TEST(Battle_Gold, TheBonusAndTheLossOfRunningAway)
{
	// Single precision, truncated: 1.05 and 1.06 times 100 fall just short of 105 and 106.
	const int with_bonus[] = {101, 102, 103, 104, 104, 105, 107};
	for (int percent = 1; percent <= 7; percent++) {
		EXPECT_EQ(trestle::gold_with_bonus(100, percent), with_bonus[percent - 1]) << percent;
	}
	EXPECT_EQ(trestle::gold_with_bonus(0, 7), 0);
	EXPECT_EQ(trestle::gold_with_bonus(15, 7), 16);

	struct Case {
		int gold, least, most;
	} cases[] = {{1000, 50, 75}, {0, 0, 0}, {9999, 499, 749}, {19, 0, 1}};
	for (const Case &c : cases) {
		int least = -1, most = -1;
		trestle::run_away_loss_range(c.gold, least, most);
		EXPECT_EQ(least, c.least) << c.gold;
		EXPECT_EQ(most, c.most) << c.gold;
	}
}

} // namespace
