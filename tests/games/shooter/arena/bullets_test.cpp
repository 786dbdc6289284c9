// Bullets in flight: rings stop them and erode, crystals behind a gap lose health, squares die
// and formations go with their last square, diamonds erode and vanish, and bullets leave the
// arena 0.1 units past its border.
#include "arena_fixture.h"

#include <cmath>
#include <numbers>

using namespace glimmerfall;
using namespace glimmerfall_test;

namespace {

// Puts crystals, enemies and bullets at chosen spots, lets the bullets move and compares what they
// leave: coloured pixels, health, score, impacts and live images. A test either ticks the whole
// game or runs move_bullets alone, which leaves the clock still. Where a loop makes a new game for
// each case it frees that game at the end, while the arena and the fixture's sounds live on
// between cases. Angles are in radians with y growing downwards, so 0 flies right and pi / 2 flies
// down.
constexpr float down = std::numbers::pi_v<float> / 2;
const zin::util::Size<int> ring(ring_size, ring_size);

int ring_pixels(const Game::Crystal &c)
{
	return count_colour(c.barrier_pixels.get(), ring_size, ring_colour);
}

// Opens a channel through the ring, columns 92 to 112 top to bottom.
void cut_channel(Game::Crystal &c)
{
	// The 21 columns are centred on the ring's middle, 204 / 2 = 102, which leaves room for the 5
	// x 5 test of a bullet falling at the crystal's x: it looks at columns 100 to 104.
	for (int y = 0; y < ring_size; y++) {
		for (int x = 92; x <= 112; x++) {
			uint8_t *p = pixel_at(c.barrier_pixels.get(), ring, x, y);
			p[0] = p[1] = p[2] = p[3] = 0;
		}
	}
}

class Bullets : public Arena_Test {
protected:
	// Ticks until every bullet is gone (at most two seconds).
	void fly_out()
	{
		// 125 ticks of 16 ms make the two seconds; the limit ends the loop if a bullet never
		// leaves.
		for (int i = 0; i < 125 && !arena.bullets.empty(); i++) {
			tick();
		}
		// A failed ASSERT returns from this helper only, so the calling test still goes on.
		ASSERT_TRUE(arena.bullets.empty());
	}
};

} // namespace

TEST_F(Bullets, AShotDownOntoACrystalStopsAtTheRingOrReachesItThroughAGap)
{
	struct Case {
		const char *name;
		bool gap;
		bool from_player;
		int power;
		int weapon_level;
		float health;
		bool eroded;
	} cases[] = {
	    {"enemy, intact ring", false, false, 0, 0, 1.0f, true},
	    {"player, intact ring", false, true, 0, 0, 1.0f, true},
	    {"enemy through a gap", true, false, 0, 0, 1.0f - 0.016666668f, false},
	    {"player at level 1 through a gap", true, true, 1, 1, 1.0f - 0.016666668f, false},
	    {"big bullet through a gap", true, true, 2, 2, 1.0f - 0.033333335f, false},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		Game &game = still_crystals({{1.5f, 1.5f}});
		game.weapon_level = c.weapon_level;
		Game::Crystal &crystal = game.crystals[0];
		if (c.gap) {
			cut_channel(crystal);
		}
		// Counted after the channel is cut, so that only the bullet's own erosion shows.
		const int before = ring_pixels(crystal);
		arena.bullet_collisions.clear();
		// Starts half a unit above the crystal. The ring's outer edge is 102 pixels from the
		// middle at 512 pixels a unit, so at y 1.5 - 102 / 512 = 1.301; through a gap the bullet
		// flies on to 1.5 - 0.075 = 1.425.
		fire(1.5f, 1.0f, down, c.from_player, c.power);
		fly_out();

		EXPECT_FLOAT_EQ(crystal.health, c.health);
		EXPECT_EQ(ring_pixels(crystal) < before, c.eroded);
		ASSERT_EQ(arena.bullet_collisions.size(), 1u);
		const Bullet_Collision &impact = arena.bullet_collisions[0];
		EXPECT_NEAR(impact.x, 1.5f, 1e-4);
		// At the ring's outer edge (y 1.3, found two pixels early by the 5 x 5 test), or within
		// 0.075 of the crystal.
		EXPECT_NEAR(impact.y, c.gap ? 1.425f : 1.296f, 0.003f);
		EXPECT_EQ(impact.power, c.power);
		EXPECT_EQ(impact.from_player, c.from_player);
		EXPECT_EQ(explosion.plays, 1);
		// The sound belongs to the fixture and would carry its count into the next case.
		explosion.plays = 0;
		free_game(arena);
	}
}

TEST_F(Bullets, ARingHitRemakesTheImageFromTheChangedPixels)
{
	Game &game = still_crystals({{1.5f, 1.5f}});
	const auto *old_image = game.crystals[0].barrier.get();
	// Forgets the images made with the game, so that the one counted below is the remade one.
	services.image_pixels.clear();
	fire(1.5f, 1.0f, down, false);
	fly_out();
	ASSERT_EQ(services.image_pixels.size(), 1u);
	EXPECT_EQ(services.image_pixels[0], game.crystals[0].barrier_pixels.get());
	// Only the addresses are compared; the old image may be gone by now and must not be read.
	EXPECT_NE(game.crystals[0].barrier.get(), old_image);
	EXPECT_EQ(Counted_Image::live, 3);
}

TEST_F(Bullets, EveryBulletErodesWithThePlayersCurrentWeapon)
{
	// Indexed by weapon level; the entry for level 1 is neither set nor read.
	int eroded[3];
	for (int level : {0, 2}) {
		Game &game = still_crystals({{1.5f, 1.5f}});
		game.weapon_level = level;
		const int before = ring_pixels(game.crystals[0]);
		fire(1.5f, 1.0f, down, false); // an enemy's bullet, power 0
		fly_out();
		eroded[level] = before - ring_pixels(game.crystals[0]);
		free_game(arena);
	}
	EXPECT_GT(eroded[0], 100);
	// A disc's area grows with the square of its width, (51 / 25) squared being about 4.2; the
	// factor 3 allows for the parts of a disc that miss the ring.
	EXPECT_GT(eroded[2], 3 * eroded[0]) << "a disc 51 pixels across instead of 25";
}

TEST_F(Bullets, BulletsLeaveOnceMoreThanATenthOutside)
{
	still_crystals({});
	struct Case {
		float x, y, angle;
		bool stays;
	} cases[] = {
	    {3.04f, 1.5f, 0, true},      {3.06f, 1.5f, 0, false}, // 3.09 stays, 3.11 goes
	    {-0.04f, 1.5f, 2 * down, true}, {-0.06f, 1.5f, 2 * down, false},
	    {1.5f, -0.04f, -down, true}, {1.5f, -0.06f, -down, false},
	    {1.5f, 3.04f, down, true},   {1.5f, 3.06f, down, false},
	};
	for (const auto &c : cases) {
		arena.bullets.clear();
		// One tick carries a bullet 0.05 units, so each pair starts 0.01 to either side of the
		// point from which it would end right at the limit, -0.1 or 3.1.
		fire(c.x, c.y, c.angle, true);
		tick();
		EXPECT_EQ(arena.bullets.size(), c.stays ? 1u : 0u) << c.x << "," << c.y;
	}
}

TEST_F(Bullets, PlayersBulletsKillSquaresWhileEnemyBulletsPassThem)
{
	for (bool from_player : {false, true}) {
		still_crystals({});
		add_enemy(1, 1.0f, 0.7f);
		// Starts 0.07 left of the square's middle and flies right, so a single step is enough to
		// meet it.
		fire(0.93f, 0.7f, 0, from_player);
		run_step(move_bullets);
		EXPECT_EQ(arena.game->enemies.size(), from_player ? 0u : 1u);
		EXPECT_EQ(arena.score, from_player ? 100 : 0);
		EXPECT_EQ(arena.bullets.size(), from_player ? 0u : 1u);
		ASSERT_EQ(arena.bullet_collisions.size(), from_player ? 1u : 0u);
		if (from_player) {
			EXPECT_EQ(arena.bullet_collisions[0].power, 0) << "a square's impact is always small";
		}
		arena.bullet_collisions.clear();
		arena.bullets.clear();
		arena.score = 0;
		free_game(arena);
	}
}

TEST_F(Bullets, AFormationGoesWhenItsFourthSquareDies)
{
	Game &game = still_crystals({});
	Game::Enemy &formation = add_enemy(4, 1.0f, 1.0f);
	const zin::util::Point<float> at[4] = {{1.1f, 1.0f}, {1.0f, 1.1f}, {0.9f, 1.0f}, {1.0f, 0.9f}};
	// Copies the square that add_enemy made, so all four have arrived and hold their fire.
	formation.squares.resize(4, formation.squares[0]);
	for (int k = 0; k < 4; k++) {
		formation.squares[k].x = at[k].x;
		formation.squares[k].y = at[k].y;
	}
	for (int k = 0; k < 4; k++) {
		fire(at[k].x, at[k].y - 0.02f, down, true, 2);
		run_step(move_bullets);
		EXPECT_EQ(arena.score, 100 * (k + 1));
		EXPECT_EQ(game.enemies.size(), k < 3 ? 1u : 0u) << "after square " << k;
		// The fourth kill removes the enemy, so enemies[0] may be read only after the first three.
		// Dead squares keep their place in the list, which keeps the index k right.
		if (k < 3) {
			EXPECT_TRUE(game.enemies[0].squares[k].dead);
			EXPECT_FALSE(game.enemies[0].squares[k + 1].dead);
		}
	}
}

TEST_F(Bullets, DeadSquaresAreNotHitAgain)
{
	Game &game = still_crystals({});
	Game::Enemy &formation = add_enemy(4, 2.0f, 2.0f);
	formation.squares.resize(2, formation.squares[0]);
	formation.squares[0].dead = true;
	formation.squares[1].x = 2.5f;
	// Flies from y 1.98 across the dead square at 2.0, while the living one is half a unit to the
	// right, out of reach.
	fire(2.0f, 1.98f, down, true);
	run_step(move_bullets);
	EXPECT_EQ(arena.bullets.size(), 1u);
	EXPECT_EQ(game.enemies.size(), 1u);
	EXPECT_EQ(arena.score, 0);
}

TEST_F(Bullets, ADiamondErodesAndVanishesWithItsImageButScoresNothing)
{
	Game &game = still_crystals({});
	Game::Enemy &diamond = add_enemy(5, 1.0f, 1.0f);
	const zin::util::Size<int> size(72, 72);
	const int whole = count_colour(diamond.barrier_pixels.get(), 72, diamond_colour);
	// The three crystals' rings and the diamond have one image each.
	EXPECT_EQ(Counted_Image::live, 4);

	// The diamond's top is at y 1.0 - 36 / 512 = 0.93, which a bullet from 0.9 reaches within one
	// step.
	fire(1.0f, 0.9f, down, true);
	run_step(move_bullets);
	ASSERT_EQ(game.enemies.size(), 1u);
	EXPECT_LT(count_colour(diamond.barrier_pixels.get(), 72, diamond_colour), whole);
	EXPECT_TRUE(arena.bullets.empty());
	EXPECT_EQ(arena.bullet_collisions.size(), 1u);
	EXPECT_EQ(Counted_Image::live, 4) << "the old image is replaced, not kept";

	// Leave only the pixel the next bullet meets.
	for (int y = 0; y < 72; y++) {
		for (int x = 0; x < 72; x++) {
			pixel_at(diamond.barrier_pixels.get(), size, x, y)[0] = x == 36 && y == 60 ? 255 : 24;
			pixel_at(diamond.barrier_pixels.get(), size, x, y)[2] = x == 36 && y == 60 ? 0 : 24;
		}
	}
	// Row 60 is 24 rows below the middle, at y 1.0 + 24 / 512 = 1.047, and the bullet starts 0.01
	// above it. The hit removes the diamond from the list, so its reference must not be used
	// afterwards.
	fire(1.0f, 1.0f + (60 - 36) / 512.0f - 0.01f, down, true);
	run_step(move_bullets);
	EXPECT_TRUE(game.enemies.empty());
	EXPECT_EQ(arena.score, 0);
	EXPECT_EQ(Counted_Image::live, 3) << "the diamond's image went with it";
}

TEST_F(Bullets, OneBulletMayErodeSeveralDiamondsInOneSubStep)
{
	Game &game = still_crystals({});
	add_enemy(5, 1.0f, 1.0f);
	add_enemy(5, 1.0f, 1.0f);
	const int whole = count_colour(game.enemies[0].barrier_pixels.get(), 72, diamond_colour);
	fire(1.0f, 0.9f, down, true);
	run_step(move_bullets);
	ASSERT_EQ(game.enemies.size(), 2u);
	// One impact for each diamond: the first hit does not keep the bullet from being tested
	// against the second.
	EXPECT_EQ(arena.bullet_collisions.size(), 2u);
	for (const auto &e : game.enemies) {
		EXPECT_LT(count_colour(e.barrier_pixels.get(), 72, diamond_colour), whole);
	}
	EXPECT_TRUE(arena.bullets.empty());
}

TEST_F(Bullets, AfterACrystalHitTheFirstEnemyOfSquaresInTheListEndsTheEnemyTest)
{
	// A player's bullet reaches a crystal through a gap in its ring and, in the same sub-step, the
	// pixels of a large diamond over it; whether the diamond is eroded too depends on whether an
	// enemy of squares, however far away, comes first in the list.
	for (bool squares_first : {true, false}) {
		SCOPED_TRACE(squares_first ? "squares first" : "diamond first");
		Game &game = still_crystals({{1.5f, 1.5f}});
		cut_channel(game.crystals[0]);
		if (squares_first) {
			// Far from the bullet's path, so that only its place in the list can matter.
			add_enemy(1, 0.5f, 2.5f);
		}
		add_enemy(6, 1.5f, 1.5f);
		if (!squares_first) {
			add_enemy(1, 0.5f, 2.5f);
		}
		// The diamond keeps its rows from 18 down: the bullet touches them at y 1.42518, the
		// sub-step that also brings it within 0.075 of the crystal.
		Game::Enemy &diamond = game.enemies[squares_first ? 1 : 0];
		// A whole diamond begins at y 1.5 - 54 / 512 = 1.395, between the bullet's start and the
		// crystal's reach at 1.425, and would meet the bullet too early.
		for (int y = 0; y < 18; y++) {
			for (int x = 0; x < 108; x++) {
				uint8_t *p = pixel_at(diamond.barrier_pixels.get(), {108, 108}, x, y);
				p[0] = p[1] = p[2] = p[3] = 0;
			}
		}
		const int whole = count_colour(diamond.barrier_pixels.get(), 108, diamond_colour);
		fire(1.5f, 1.3753f, down, true);
		run_step(move_bullets);
		EXPECT_FLOAT_EQ(game.crystals[0].health, 1.0f - 0.016666668f);
		// With the diamond first, it is tested and eroded before the squares end the search, which
		// gives the second impact.
		EXPECT_EQ(count_colour(diamond.barrier_pixels.get(), 108, diamond_colour) < whole, !squares_first);
		EXPECT_EQ(arena.bullet_collisions.size(), squares_first ? 1u : 2u);
		EXPECT_TRUE(arena.bullets.empty());
		arena.bullet_collisions.clear();
		free_game(arena);
	}
}
