// Barrier images across a loss of the graphics device: the pixels are kept and still eroded,
// the images come back from them, and every image and buffer goes with its owner.
#include "arena_fixture.h"

#include <numbers>

using namespace glimmerfall;
using namespace glimmerfall_test;

namespace {

class Barriers : public Arena_Test {};

} // namespace

TEST_F(Barriers, LosingTheDeviceDropsTheImagesAndKeepsThePixels)
{
	destroy_barriers(arena); // no arena: nothing to do
	arena_found_device(arena, clock);
	EXPECT_TRUE(arena.offsets.empty());

	Game &game = still_crystals({{1.5f, 1.5f}});
	add_enemy(5, 0.8f, 0.8f);
	add_enemy(6, 2.2f, 0.8f);
	add_enemy(1, 2.2f, 2.2f);
	std::vector<const uint8_t *> buffers;
	for (const auto &c : game.crystals) {
		buffers.push_back(c.barrier_pixels.get());
	}
	EXPECT_EQ(Counted_Image::live, 5);

	destroy_barriers(arena);
	EXPECT_EQ(Counted_Image::live, 0);
	for (size_t i = 0; i < 3; i++) {
		EXPECT_EQ(game.crystals[i].barrier, nullptr);
		EXPECT_EQ(game.crystals[i].barrier_pixels.get(), buffers[i]);
	}
	EXPECT_NE(game.enemies[0].barrier_pixels, nullptr);

	// Hits while the images are gone still erode the pixels, and make no image.
	const int whole = count_colour(game.crystals[0].barrier_pixels.get(), ring_size, ring_colour);
	fire(1.5f, 1.25f, std::numbers::pi_v<float> / 2, false);
	const int diamond = count_colour(game.enemies[0].barrier_pixels.get(), 72, diamond_colour);
	fire(0.8f, 0.7f, std::numbers::pi_v<float> / 2, true);
	services.image_sizes.clear();
	tick();
	EXPECT_LT(count_colour(game.crystals[0].barrier_pixels.get(), ring_size, ring_colour), whole);
	EXPECT_LT(count_colour(game.enemies[0].barrier_pixels.get(), 72, diamond_colour), diamond);
	EXPECT_EQ(arena.bullet_collisions.size(), 2u);
	EXPECT_TRUE(services.image_sizes.empty());
	EXPECT_EQ(Counted_Image::live, 0);

	// The device is back: every barrier gets an image of its own size, from its own pixels.
	services.image_pixels.clear();
	arena.offsets.push_back({1, 1});
	arena_found_device(arena, clock);
	EXPECT_EQ(services.image_sizes, (std::vector<int>{204, 204, 204, 72, 108}));
	EXPECT_EQ(services.image_pixels[0], game.crystals[0].barrier_pixels.get());
	EXPECT_EQ(services.image_pixels[3], game.enemies[0].barrier_pixels.get());
	EXPECT_EQ(game.enemies[2].barrier, nullptr);
	EXPECT_TRUE(arena.offsets.empty());
	EXPECT_FALSE(game.stars.empty());
	EXPECT_EQ(Counted_Image::live, 5);
}

TEST_F(Barriers, ADiamondSpawnedOrRepairedWhileImagesAreLostWaitsForTheDevice)
{
	Game &game = still_crystals({});
	destroy_barriers(arena);
	arena.end_enemy = 5;
	for (int i = 0; i < 400 && game.enemies.size() < 2; i++) {
		Tick t{arena, game, now()};
		create_enemy(t, 0);
		if (game.enemies.back().type < 5) {
			game.enemies.pop_back();
		}
	}
	ASSERT_EQ(game.enemies.size(), 2u);
	add_powerup(Game::BARRIER_REPAIR, game.player_x, game.player_y);
	run_step(move_powerups);
	EXPECT_EQ(Counted_Image::live, 0);
	arena_found_device(arena, clock);
	EXPECT_EQ(Counted_Image::live, 5);
}

TEST_F(Barriers, FreeingTheArenaFreesEveryImageAndBuffer)
{
	Game &game = quiet_game();
	add_enemy(5, 1, 1);
	add_enemy(6, 2, 2);
	EXPECT_EQ(Counted_Image::live, 5);
	free_game(arena);
	EXPECT_EQ(arena.game, nullptr);
	EXPECT_EQ(Counted_Image::live, 0);
	(void)game;
}
