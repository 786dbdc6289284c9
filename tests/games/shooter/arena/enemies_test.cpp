// The enemy types by wave, the glide in, the waypoint paths (type 3's square legs, type 2's
// bursts, type 4's opening ring) and the shots.
#include "arena_fixture.h"

#include <cmath>
#include <map>
#include <numbers>
#include <set>

using namespace glimmerfall;
using namespace glimmerfall_test;

namespace {

// Checks how enemies are drawn, move and shoot by running the arena tick by tick and reading its
// state. Tests either spawn an enemy at a border slot and let arrive() carry it through its glide,
// or place one with add_enemy() and set its steps and shot times so that the next tick does what
// is under test. A tick is 16 ms, so expected times come in multiples of that. Angles are compared
// through wrap(), as equal directions can differ by whole turns.
constexpr double pi = std::numbers::pi;

class Enemies : public Arena_Test {
protected:
	// Builds a Tick by hand around the current game, so no spawn has to fall due. Type 0 keeps the
	// type create_enemy() drew; another value overwrites the type field alone, before the enemy's
	// first tick. The reference points into the game's own list and is dead once that list is
	// cleared.
	Game::Enemy &spawn(int slot, int type = 0)
	{
		Tick t{arena, *arena.game, now()};
		create_enemy(t, slot);
		Game::Enemy &e = arena.game->enemies.back();
		if (type) {
			e.type = type;
		}
		return e;
	}

	// Ticks until the enemy's first square has arrived; answers the ticks it took.
	int arrive(int max = 400)
	{
		int n = 0;
		// The cap ends the wait for an enemy that never arrives; 0.5 units at 0.0025 a tick take
		// about 200 ticks.
		while (arena.game->enemies[0].squares[0].entering && n < max) {
			tick();
			n++;
		}
		return n;
	}
};

// An angle brought into (-pi, pi].
double wrap(double a)
{
	while (a > pi) {
		a -= 2 * pi;
	}
	while (a <= -pi) {
		a += 2 * pi;
	}
	return a;
}

} // namespace

TEST_F(Enemies, EachWaveAddsATypeAndTheDiamondsAreRare)
{
	// The shares of a row add up to 1. With codes up to 4 an even fifth would be 40/200; type 5
	// keeps a tenth of that, 4/200, and the other 36/200 go evenly to the four plain types, 49/200
	// each.
	struct Case {
		int end_enemy;
		std::map<int, double> share; // expected share of each type
	} cases[] = {
	    {0, {{3, 1.0}}},
	    {1, {{3, 0.5}, {1, 0.5}}},
	    {2, {{3, 1 / 3.0}, {1, 1 / 3.0}, {2, 1 / 3.0}}},
	    {3, {{3, 0.25}, {1, 0.25}, {2, 0.25}, {4, 0.25}}},
	    {4, {{3, 49 / 200.0}, {1, 49 / 200.0}, {2, 49 / 200.0}, {4, 49 / 200.0}, {5, 1 / 50.0}}},
	    {5, {{3, 29 / 120.0}, {1, 29 / 120.0}, {2, 29 / 120.0}, {4, 29 / 120.0}, {5, 1 / 60.0}, {6, 1 / 60.0}}},
	};
	quiet_game();
	constexpr int draws = 30000;
	for (const auto &c : cases) {
		arena.end_enemy = c.end_enemy;
		std::map<int, int> counts;
		for (int i = 0; i < draws; i++) {
			counts[spawn(i % 12).type]++;
			arena.game->enemies.clear();
		}
		for (const auto &[type, count] : counts) {
			ASSERT_TRUE(c.share.count(type)) << "type " << type << " with codes up to " << c.end_enemy;
		}
		// counts[type] gives 0 for a type that was not drawn, so a missing type fails here, while
		// the loop above catches an unexpected one.
		for (const auto &[type, share] : c.share) {
			EXPECT_NEAR(counts[type] / double(draws), share, 0.25 * share + 0.002)
			    << "type " << type << " with codes up to " << c.end_enemy;
		}
	}
}

TEST_F(Enemies, AnEnemyGlidesInThenSetsOffAlongThreeRandomWaypoints)
{
	quiet_game();
	const Game::Enemy &e = spawn(1);
	EXPECT_EQ(e.x, 1.5f);
	EXPECT_EQ(e.y, -0.25f);
	EXPECT_TRUE(e.squares[0].entering);
	EXPECT_EQ(e.barrier, nullptr);
	tick();
	EXPECT_FLOAT_EQ(arena.game->enemies[0].y, -0.2475f);
	const int took = arrive();
	EXPECT_NEAR(took, 199, 1);
	const Game::Enemy_Square &s = arena.game->enemies[0].squares[0];
	// The arrival point plus three random ones: the current leg runs from waypoints[0] to
	// waypoints[1].
	ASSERT_EQ(s.waypoints.size(), 4u);
	EXPECT_EQ(s.waypoints[0], zin::util::Point<float>(1.5f, 0.25f));
	EXPECT_EQ(s.path_x, 1.5f);
	EXPECT_EQ(s.path_y, 0.25f);
	for (const auto &w : s.waypoints) {
		EXPECT_GE(w.x, 0.25f);
		EXPECT_LE(w.x, 2.75f);
		EXPECT_GE(w.y, 0.25f);
		EXPECT_LE(w.y, 2.75f);
	}
	const double leg = std::hypot(s.waypoints[1].x - 1.5, s.waypoints[1].y - 0.25);
	// Rounded down to whole steps: a leg of 1.003 units gives 200, with less than one step left
	// over.
	EXPECT_EQ(s.steps, int(leg / 0.005));
	EXPECT_GE(s.next_shot_time, now() + 2500);
	EXPECT_LE(s.next_shot_time, now() + 5000);

	// No square moves in its arrival tick; the next tick it takes 0.005 units along its heading.
	tick();
	const Game::Enemy_Square &moved = arena.game->enemies[0].squares[0];
	EXPECT_NEAR(std::hypot(moved.x - 1.5, moved.y - 0.25), 0.005, 1e-6);
	EXPECT_EQ(moved.steps, s.steps);
}

TEST_F(Enemies, TypeThreeWalksSquareLegsAndFiresOnceAlongEachNewLeg)
{
	quiet_game();
	arena.end_enemy = 0;
	spawn(7); // left border
	arrive();
	const Game::Enemy &e = arena.game->enemies[0];
	ASSERT_EQ(e.type, 3);
	// Every waypoint keeps one coordinate of the one before: the first leg vertical.
	std::vector<zin::util::Point<float>> drawn(e.squares[0].waypoints.begin(), e.squares[0].waypoints.end());
	int turns = 0;
	// Waypoints lie between 0.25 and 2.75, so a straight leg is at most 2.5 units or 500 ticks;
	// eight of them fit within 6000.
	for (int i = 0; i < 6000 && turns < 8; i++) {
		// A copy, as the tick may rewrite the list; comparing against it is what reveals a turn.
		const auto first = e.squares[0].waypoints[0];
		const int shots = shot_normal.plays;
		tick();
		const Game::Enemy_Square &s = e.squares[0];
		if (s.waypoints[0] == first) {
			EXPECT_EQ(shot_normal.plays, shots) << "no shot between turns";
			continue;
		}
		turns++;
		// Each turn drops the oldest waypoint and appends one, so collecting the last rebuilds the
		// whole path for the leg check below.
		drawn.push_back(s.waypoints.back());
		ASSERT_EQ(shot_normal.plays, shots + 1) << "turn " << turns;
		const Bullet &b = arena.bullets.back();
		const double along = std::atan2(double(s.waypoints[1].y) - s.path_y, double(s.waypoints[1].x) - s.path_x);
		EXPECT_NEAR(b.angle, along, 1e-6);
		EXPECT_NEAR(std::hypot(b.x - s.x, b.y - s.y), 0.10606602 * 1.05, 1e-6);
		EXPECT_FALSE(b.from_player);
	}
	EXPECT_EQ(turns, 8);
	for (size_t k = 1; k < drawn.size(); k++) {
		if (k % 2 == 1) {
			EXPECT_EQ(drawn[k].x, drawn[k - 1].x) << "leg " << k << " vertical";
		}
		else {
			EXPECT_EQ(drawn[k].y, drawn[k - 1].y) << "leg " << k << " horizontal";
		}
	}
}

TEST_F(Enemies, TypeTwoStandsForABurstOfNineShotsAQuarterTurnApart)
{
	quiet_game();
	Game::Enemy &e = add_enemy(2, 1.0f, 1.0f, {1.0f, 2.0f});
	e.squares[0].steps = 1; // at its waypoint next tick
	e.squares[0].next_shot_time = 0;
	tick(); // arrives: the burst starts, nothing fired yet
	const Game::Enemy_Square &s = arena.game->enemies[0].squares[0];
	ASSERT_TRUE(s.firing);
	EXPECT_EQ(shot_normal.plays, 0);
	const float x = s.x, y = s.y;
	std::vector<float> angles;
	std::vector<uint32_t> times;
	while (s.firing) {
		const int before = shot_normal.plays;
		tick();
		EXPECT_EQ(s.x, x);
		EXPECT_EQ(s.y, y);
		if (shot_normal.plays > before) {
			angles.push_back(arena.bullets.back().angle);
			times.push_back(now());
		}
	}
	EXPECT_EQ(angles.size(), 9u);
	for (size_t i = 1; i < angles.size(); i++) {
		EXPECT_EQ(times[i] - times[i - 1], 112u);
		// A quarter turn back, and the whole pattern turning with time.
		const double expected = -pi / 2 - (times[i] - times[i - 1]) / 2500.0 * 2 * pi;
		EXPECT_NEAR(wrap(angles[i] - angles[i - 1]), wrap(expected), 1e-4);
	}
	// Eight gaps plus the 112 ms before the first shot make 1008 ms.
	EXPECT_GT(times.back() - (times.front() - 112), 1000u);
	tick();
	EXPECT_TRUE(s.x != x || s.y != y) << "it moves on after the burst";
}

TEST_F(Enemies, AFormationOpensToARingThatTurnsCounterClockwise)
{
	quiet_game();
	spawn(4, 4); // bottom border
	arrive();
	const Game::Enemy &e = arena.game->enemies[0];
	ASSERT_EQ(e.squares.size(), 4u);
	const uint32_t opened = e.spawn_time;
	EXPECT_EQ(opened, now());
	// 63 ticks, or 1008 ms, after which the ring must have its full radius of 0.1.
	while (now() < opened + 1000) {
		tick();
	}
	auto angle_of = [&](int k) { return std::atan2(e.squares[k].y - e.y, e.squares[k].x - e.x); };
	for (int k = 0; k < 4; k++) {
		EXPECT_NEAR(std::hypot(e.squares[k].x - e.x, e.squares[k].y - e.y), 0.1, 1e-5);
		EXPECT_NEAR(wrap(angle_of(k) - angle_of(0)), wrap(k * pi / 2), 1e-4);
	}
	const double before = angle_of(0);
	tick();
	// A full turn takes 5000 ms, so one tick gives 0.0201 radians. The y axis grows downwards,
	// which is why a negative change is counter-clockwise.
	EXPECT_NEAR(wrap(angle_of(0) - before), -16 / 5000.0 * 2 * pi, 1e-4) << "positive angles turn clockwise";
}

TEST_F(Enemies, ADeadSquareOfAFormationStillCirclesAndShoots)
{
	quiet_game();
	Game::Enemy &e = add_enemy(4, 1.5f, 1.0f);
	e.squares.resize(4, e.squares[0]);
	for (auto &s : e.squares) {
		s.next_shot_time = 0;
	}
	e.squares[2].dead = true;
	e.spawn_time = now() - 2000; // the ring fully open
	tick();
	EXPECT_EQ(shot_normal.plays, 4);
	// Four sounds could also come from one square firing twice, so each bullet is matched to the
	// squares it lies at firing distance from.
	std::set<int> shooters;
	for (const auto &b : arena.bullets) {
		for (int k = 0; k < 4; k++) {
			if (std::fabs(std::hypot(b.x - e.squares[k].x, b.y - e.squares[k].y) - 0.10606602 * 1.05) < 1e-5) {
				shooters.insert(k);
			}
		}
	}
	EXPECT_EQ(shooters, (std::set<int>{0, 1, 2, 3}));
}

TEST_F(Enemies, AWaypointCloserThanOneStepIsPassedAtTheNextTick)
{
	quiet_game();
	Game::Enemy &e = add_enemy(1, 1.0f, 1.0f, {1.003f, 1.0f});
	// int(0.003 / 0.005) is 0: there is no step to walk, so the next tick must start the next leg.
	e.squares[0].steps = 0;
	const auto next = e.squares[0].waypoints[2];
	tick();
	const Game::Enemy_Square &s = arena.game->enemies[0].squares[0];
	EXPECT_EQ(s.waypoints[0], zin::util::Point<float>(s.path_x, s.path_y));
	EXPECT_EQ(s.waypoints[1], next);
	EXPECT_EQ(s.waypoints.size(), 4u);
}

TEST_F(Enemies, DiamondsShootStraightAndSmallOnesGoUpDownLeftOrRight)
{
	quiet_game();
	// The direction is random, hence the repeats. Both lists are emptied after each round, so
	// enemies[0] and the last bullet belong to the current diamond.
	for (int i = 0; i < 40; i++) {
		Game::Enemy &e = add_enemy(5, 1.5f, 1.5f);
		e.squares[0].next_shot_time = 0;
		tick();
		const Bullet &b = arena.bullets.back();
		const double quarter = b.angle / (pi / 2);
		EXPECT_NEAR(quarter, std::round(quarter), 1e-6);
		EXPECT_GE(arena.game->enemies[0].squares[0].next_shot_time, now() + 1000);
		EXPECT_LE(arena.game->enemies[0].squares[0].next_shot_time, now() + 2000);
		arena.game->enemies.clear();
		arena.bullets.clear();
	}
}
