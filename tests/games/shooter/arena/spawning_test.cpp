// The spawn schedule and waves with a seeded generator, the perimeter slots, the choice of pickup
// kinds, and the pickups' glide, drift, collection and expiry.
#include "arena_fixture.h"

#include <cmath>
#include <map>

using namespace glimmerfall;
using namespace glimmerfall_test;

namespace {

// Tests the spawn step and what becomes of pickups, either with full ticks or by running a single
// step through run_step(), so that the rest of the tick does not interfere. Whether an object or a
// new wave comes depends on objects_spawned, objects_in_wave and next_spawn_time, which some tests
// set directly to force one or the other. Pickup tests place a pickup on or near the ship and read
// the effect after one move_powerups step. Score and sound counts outlive a game, so a loop that
// checks them resets them by hand.
class Spawning : public Arena_Test {
protected:
	// Spawns `n` objects at once and answers how many pickups of each kind came; with
	// `keep_an_enemy` one enemy stays in the arena throughout, else new enemies are dropped.
	std::map<int, int> spawn_many(int n, bool keep_an_enemy)
	{
		Game &game = *arena.game;
		game.enemies.clear();
		if (keep_an_enemy) {
			add_enemy(1, 1.0f, 1.0f);
		}
		std::map<int, int> kinds;
		for (int i = 0; i < n; i++) {
			// Set anew each round: a spawn is overdue and the wave far from full, so the step adds
			// an object instead of turning to the next wave, however many rounds run.
			arena.objects_spawned = 0;
			arena.objects_in_wave = 1000;
			game.next_spawn_time = 0;
			run_step(spawn_objects);
			for (const auto &p : game.powerups) {
				kinds[p.kind]++;
			}
			game.powerups.clear();
			// New enemies go behind the one added first, so cutting the list to one keeps that
			// one.
			game.enemies.resize(keep_an_enemy ? 1 : 0);
		}
		return kinds;
	}
};

} // namespace

TEST_F(Spawning, ObjectsComeOneAtATimeAndAWaveEndsOnlyWhenTheArenaIsEmpty)
{
	create_game(arena, clock);
	Game &game = *arena.game;
	const uint32_t start = now();
	uint32_t due = start + 5000;
	for (int object = 1; object <= 25; object++) {
		// The first tick later than the due time spawns, not one before.
		while (now() + 16 <= due) {
			tick();
			ASSERT_EQ(arena.objects_spawned, object - 1) << "at " << now() - start << " ms";
		}
		tick();
		ASSERT_EQ(arena.objects_spawned, object) << "at " << now() - start << " ms";
		// Counted from the tick that spawned, not from the due time, so lateness is not made up:
		// later gaps are 157 ticks, 2512 ms.
		EXPECT_EQ(game.next_spawn_time, now() + 2500);
		due = now() + 2500;
	}

	// The wave waits for the last enemy and pickup, however long that takes.
	ticks(2000);
	EXPECT_EQ(arena.objects_spawned, 25);
	EXPECT_EQ(arena.objects_in_wave, 25);
	// No enemy left, but a pickup drifting far from the ship: the wave goes on.
	game.enemies.clear();
	game.powerups.clear();
	game.player_x = game.player_y = 0.5f;
	add_powerup(Game::WEAPON, 2.5f, 2.5f);
	tick();
	EXPECT_EQ(game.powerups.size(), 1u);
	EXPECT_EQ(arena.objects_in_wave, 25) << "a new wave while a pickup remains";
	game.powerups.clear();
	tick();
	EXPECT_EQ(arena.objects_in_wave, 50);
	EXPECT_EQ(arena.spawn_delay, 2250);
	EXPECT_EQ(arena.end_enemy, 1);
	// Changing the wave takes a tick of its own; the first object comes with the next one.
	EXPECT_EQ(arena.objects_spawned, 0);
	tick();
	EXPECT_EQ(arena.objects_spawned, 1) << "the spawn time long past, the next wave starts at once";
}

TEST_F(Spawning, EachWaveBringsTwentyFiveMoreAtAShorterGapDownTo500Ms)
{
	quiet_game();
	// The gap falls by 250 ms a wave: 2500 - 8 * 250 = 500 in wave 9, where it stays. The type
	// limit stops at 5 from wave 6 on.
	struct Row {
		int objects, gap, end_enemy;
	} rows[] = {
	    {25, 2500, 0},  {50, 2250, 1},  {75, 2000, 2},  {100, 1750, 3}, {125, 1500, 4}, {150, 1250, 5},
	    {175, 1000, 5}, {200, 750, 5},  {225, 500, 5},  {250, 500, 5},  {275, 500, 5},
	};
	int wave = 1;
	for (const auto &row : rows) {
		EXPECT_EQ(arena.objects_in_wave, row.objects) << "wave " << wave;
		EXPECT_EQ(arena.spawn_delay, row.gap) << "wave " << wave;
		EXPECT_EQ(arena.end_enemy, row.end_enemy) << "wave " << wave;
		EXPECT_EQ(arena.start_enemy, 0);
		// Pretends that the whole wave has come; with the arena empty, one step then turns to the
		// next wave. Rows are checked before that step, so the first row is the state quiet_game()
		// leaves.
		arena.objects_spawned = arena.objects_in_wave;
		run_step(spawn_objects);
		wave++;
	}
}

TEST_F(Spawning, PickupKindsFollowTheCrystalsAndTheEnemies)
{
	struct Case {
		const char *name;
		float health; // of the second crystal
		bool enemies;
		bool heals, bombs;
	} cases[] = {
	    {"all whole, no enemies", 1.0f, false, false, false},
	    {"one heal short", 0.83166665f, false, true, false},
	    {"just above that", 0.8316667f, false, false, false},
	    {"destroyed", -0.2f, false, true, false},
	    {"enemies about", 1.0f, true, false, true},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		Game &game = quiet_game();
		// A heal is offered only if its gain of 0.16833334 fits below full health. The limit is
		// about 0.83166666, and the second and third cases lie just on either side of it. One
		// damaged crystal is enough, as the other two are whole.
		game.crystals[1].health = c.health;
		auto kinds = spawn_many(4000, c.enemies);
		EXPECT_GT(kinds[Game::BARRIER_REPAIR], 100);
		EXPECT_GT(kinds[Game::WEAPON], 100);
		EXPECT_EQ(kinds[Game::HEAL] > 0, c.heals);
		EXPECT_EQ(kinds[Game::BOMB] > 0, c.bombs);
		// The sum takes the kinds to be numbered 0 to 3. At one in ten, 4000 objects give 400
		// pickups with a standard deviation of 19, so the margin is about three deviations.
		const int pickups = kinds[0] + kinds[1] + kinds[2] + kinds[3];
		EXPECT_NEAR(pickups, 400, 60) << "one object in ten";
		free_game(arena);
	}
}

TEST_F(Spawning, SlotsStartOutsideTheirBorderAndArriveAQuarterInside)
{
	struct Case {
		int slot;
		zin::util::Point<float> start, velocity, arrival;
	} cases[] = {
	    {0, {0.5f, -0.25f}, {0, 0.0025f}, {0.5f, 0.25f}},   {2, {2.5f, -0.25f}, {0, 0.0025f}, {2.5f, 0.25f}},
	    {3, {0.5f, 3.25f}, {0, -0.0025f}, {0.5f, 2.75f}},   {5, {2.5f, 3.25f}, {0, -0.0025f}, {2.5f, 2.75f}},
	    {6, {-0.25f, 0.5f}, {0.0025f, 0}, {0.25f, 0.5f}},   {8, {-0.25f, 2.5f}, {0.0025f, 0}, {0.25f, 2.5f}},
	    {9, {3.25f, 0.5f}, {-0.0025f, 0}, {2.75f, 0.5f}},   {11, {3.25f, 2.5f}, {-0.0025f, 0}, {2.75f, 2.5f}},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.slot);
		const Slot_Entry entry = slot_entry(c.slot, 3, 3);
		EXPECT_EQ(entry.start, c.start);
		EXPECT_EQ(entry.velocity, c.velocity);

		// A pickup glides in about 3.2 s, then drifts diagonally at 0.005 a tick.
		Game &game = still_crystals({});
		Game::Powerup &p = add_powerup(Game::WEAPON, entry.start.x, entry.start.y, true);
		p.edge_position = c.slot;
		p.dx = entry.velocity.x;
		p.dy = entry.velocity.y;
		// Hides the fixture's ticks() inside this loop. The 0.5 units from start to arrival take
		// 200 steps of 0.0025; the margin of one leaves room for float rounding.
		int ticks = 0;
		while (game.powerups[0].entering && ticks < 300) {
			run_step(move_powerups);
			ticks++;
		}
		const Game::Powerup &arrived = game.powerups[0];
		EXPECT_NEAR(ticks, 200, 1);
		EXPECT_FLOAT_EQ(arrived.x, c.arrival.x);
		EXPECT_FLOAT_EQ(arrived.y, c.arrival.y);
		EXPECT_EQ(std::fabs(arrived.dx), 0.005f);
		EXPECT_EQ(std::fabs(arrived.dy), 0.005f);
		// The component that points into the arena points inwards.
		EXPECT_TRUE(arrived.dx * entry.velocity.x >= 0 && arrived.dy * entry.velocity.y >= 0);
		free_game(arena);
	}
}

TEST_F(Spawning, PickupsBounceOffAMarginOfFifteenHundredths)
{
	Game &game = still_crystals({});
	Game::Powerup &p = add_powerup(Game::WEAPON, 0.152f, 2.849f);
	p.dx = -0.005f;
	p.dy = 0.005f;
	run_step(move_powerups);
	// 0.152 - 0.005 would be 0.147; the pickup is set on the margin, not mirrored to 0.153, and
	// the velocity changes sign.
	EXPECT_FLOAT_EQ(game.powerups[0].x, 0.15f);
	EXPECT_FLOAT_EQ(game.powerups[0].y, 2.85f);
	EXPECT_EQ(game.powerups[0].dx, 0.005f);
	EXPECT_EQ(game.powerups[0].dy, -0.005f);
}

TEST_F(Spawning, CollectingAPickupTakesEffectAndScores500)
{
	struct Case {
		int kind;
		int level_before, level_after;
	} cases[] = {
	    {Game::WEAPON, 0, 1},
	    {Game::WEAPON, 1, 2},
	    {Game::WEAPON, 2, 0},
	};
	for (const auto &c : cases) {
		Game &game = still_crystals({});
		game.weapon_level = c.level_before;
		add_powerup(c.kind, game.player_x + 0.09f, game.player_y);
		run_step(move_powerups);
		EXPECT_TRUE(game.powerups.empty());
		EXPECT_EQ(game.weapon_level, c.level_after);
		EXPECT_EQ(arena.score, 500);
		EXPECT_EQ(powerup.plays, 1);
		powerup.plays = 0;
		arena.score = 0;
		free_game(arena);
	}

	// Out of reach, or still gliding in at the border but under the ship.
	Game &game = still_crystals({});
	add_powerup(Game::WEAPON, game.player_x + 0.101f, game.player_y);
	run_step(move_powerups);
	EXPECT_EQ(game.powerups.size(), 1u);
	game.powerups.clear();
	game.player_x = 0.5f;
	game.player_y = 0.15f;
	// After the step it is at y 0.1025, 0.0475 from the ship: a pickup can be collected before its
	// glide has ended.
	Game::Powerup &entering = add_powerup(Game::WEAPON, 0.5f, 0.1f, true);
	entering.dy = 0.0025f;
	run_step(move_powerups);
	EXPECT_TRUE(game.powerups.empty());
	EXPECT_EQ(game.weapon_level, 1);
}

TEST_F(Spawning, AHealGoesToTheFirstLivingCrystalFromARandomOne)
{
	struct Case {
		float health[3];
		int may_gain[3]; // which crystals may be the one healed
	} cases[] = {
	    {{0, 0.5f, 0}, {0, 1, 0}},
	    {{0, 0, 0}, {1, 1, 1}},        // none living: the random one
	    {{1.0f, 1.0f, 1.0f}, {1, 1, 1}}, // no upper bound
	    {{-1, 0, 0.1f}, {0, 0, 1}},
	};
	for (const auto &c : cases) {
		Game &game = still_crystals({});
		for (int i = 0; i < 3; i++) {
			game.crystals[i].health = c.health[i];
		}
		// The search starts at a random crystal and goes on to one with health above 0. In the
		// first case only crystal 1 qualifies, so whatever the start, it must be the one healed.
		add_powerup(Game::HEAL, game.player_x, game.player_y);
		run_step(move_powerups);
		int healed = 0;
		for (int i = 0; i < 3; i++) {
			const float gain = game.crystals[i].health - c.health[i];
			if (gain != 0) {
				EXPECT_TRUE(c.may_gain[i]) << i;
				EXPECT_FLOAT_EQ(gain, 0.16833334f);
				healed++;
			}
		}
		EXPECT_EQ(healed, 1);
		free_game(arena);
	}
}

TEST_F(Spawning, ARepairGivesOneCrystalAWholeNewRing)
{
	Game &game = still_crystals({});
	for (auto &c : game.crystals) {
		erode(c.barrier_pixels.get(), {ring_size, ring_size}, 102, 13, big_radius);
	}
	const int whole = count_colour(make_ring_pixels().get(), ring_size, ring_colour);
	// Forgets the images made for the new game, so that the one entry expected below is the
	// repair's own.
	services.image_pixels.clear();
	add_powerup(Game::BARRIER_REPAIR, game.player_x, game.player_y);
	run_step(move_powerups);
	int repaired = 0;
	for (const auto &c : game.crystals) {
		if (count_colour(c.barrier_pixels.get(), ring_size, ring_colour) == whole) {
			repaired++;
			ASSERT_EQ(services.image_pixels.size(), 1u);
			EXPECT_EQ(services.image_pixels[0], c.barrier_pixels.get());
		}
	}
	EXPECT_EQ(repaired, 1);
	// The old ring's image must be released when the new one takes its place; otherwise four would
	// be live.
	EXPECT_EQ(Counted_Image::live, 3);
}

TEST_F(Spawning, ABombClearsEveryEnemyAndScoresBySquaresAndDiamonds)
{
	Game &game = still_crystals({});
	add_enemy(1, 1.0f, 1.0f);
	Game::Enemy &formation = add_enemy(4, 2.0f, 1.0f);
	formation.squares.resize(4, formation.squares[0]);
	formation.squares[1].dead = formation.squares[2].dead = true; // dead squares still count
	// Two small diamonds and one large, so that the two diamond scores swapped give another total.
	add_enemy(5, 1.0f, 2.0f);
	add_enemy(5, 1.5f, 2.5f);
	add_enemy(6, 2.0f, 2.0f);
	fire(0.5f, 0.5f, 0, false);
	add_powerup(Game::BOMB, game.player_x, game.player_y);
	run_step(move_powerups);
	EXPECT_TRUE(game.enemies.empty());
	EXPECT_EQ(arena.score, 500 + 100 + 400 + 2 * 1000 + 2500);
	// 1 + 4 + 3: each square, dead or alive, and each diamond leaves one impact.
	ASSERT_EQ(arena.bullet_collisions.size(), 8u);
	for (const auto &impact : arena.bullet_collisions) {
		EXPECT_EQ(impact.power, 2);
		EXPECT_TRUE(impact.from_player);
	}
	EXPECT_EQ(explosion.plays, 8);
	EXPECT_EQ(arena.bullets.size(), 1u) << "bullets in flight are not touched";
	EXPECT_EQ(Counted_Image::live, 3) << "the diamonds' images went with them";
}

TEST_F(Spawning, UncollectedPickupsExpireAfterThirtySeconds)
{
	Game &game = still_crystals({});
	add_powerup(Game::WEAPON, 0.5f, 0.5f);
	// Expiry needs more than 30000 ms: at exactly that age the pickup is still there, and the next
	// tick removes it with neither sound nor score.
	ticks(1875); // 30000 ms
	EXPECT_EQ(game.powerups.size(), 1u);
	tick();
	EXPECT_TRUE(game.powerups.empty());
	EXPECT_EQ(powerup.plays, 0);
	EXPECT_EQ(arena.score, 0);
}
