// Plasma noise: the seed alone decides the picture, the engine's random sequence is left alone,
// and the colour scales with the noise.
#include "gfx/plasma.h"

#include "core/random.h"

#include <gtest/gtest.h>

using namespace zin;

TEST(Plasma, TheSeedGridIsTheEngineGeneratorsSequence)
{
	for (uint32_t seed : {0u, 1u, 5489u, 123456789u}) {
		util::srand(seed);
		std::vector<uint8_t> expected(16 * 8);
		for (uint8_t &v : expected) {
			v = uint8_t(util::rand(0, 255));
		}
		EXPECT_EQ(gfx::internal::plasma_seed_grid(seed), expected) << seed;
	}
}

TEST(Plasma, DoublingAveragesNineCellsWithWrapping)
{
	// A 2 x 1 grid becomes 4 x 2; every new cell sees both old cells, the nearer one counted more.
	std::vector<uint8_t> grid = gfx::internal::double_grid({0, 90}, 2, 1);
	// Columns seen by new column c: (c + 3) % 4 / 2, c / 2, (c + 1) % 4 / 2.
	// c = 0: 1, 0, 0 -> (90 + 0 + 0) x 3 rows / 9 = 30; c = 1: 0, 0, 1 -> 30; c = 2: 0, 1, 1 -> 60;
	// c = 3: 1, 1, 0 -> 60.
	EXPECT_EQ(grid, (std::vector<uint8_t>{30, 30, 60, 60, 30, 30, 60, 60}));

	// The same standing up: rows wrap from the top to the bottom as columns do across.
	grid = gfx::internal::double_grid({0, 90}, 1, 2);
	EXPECT_EQ(grid, (std::vector<uint8_t>{30, 30, 30, 30, 60, 60, 60, 60}));
}

TEST(Plasma, SameSeedSamePictureAndTheEngineSequenceIsUntouched)
{
	util::srand(42);
	uint32_t undisturbed = util::rand();
	util::srand(42);
	std::vector<uint8_t> a = gfx::plasma_noise(7);
	EXPECT_EQ(util::rand(), undisturbed);

	EXPECT_EQ(a.size(), size_t(gfx::plasma_width * gfx::plasma_height));
	EXPECT_EQ(gfx::plasma_noise(7), a);
	EXPECT_NE(gfx::plasma_noise(8), a);
	// Smoothing keeps the values well inside the range on average.
	EXPECT_NE(*std::min_element(a.begin(), a.end()), *std::max_element(a.begin(), a.end()));
}

TEST(Plasma, PixelsScaleTheColourByTheNoise)
{
	std::vector<uint8_t> noise = gfx::plasma_noise(3);
	std::vector<unsigned char> white = gfx::plasma_pixels(3, SDL_Color{255, 255, 255, 255});
	std::vector<unsigned char> tinted = gfx::plasma_pixels(3, SDL_Color{255, 0, 51, 255});
	ASSERT_EQ(white.size(), noise.size() * 4);
	for (size_t i = 0; i < noise.size(); i++) {
		for (int k = 0; k < 4; k++) {
			ASSERT_EQ(white[i * 4 + k], noise[i]) << i;
		}
		ASSERT_EQ(tinted[i * 4], noise[i]);
		ASSERT_EQ(tinted[i * 4 + 1], 0);
		ASSERT_EQ(tinted[i * 4 + 2], noise[i] / 5);
		ASSERT_EQ(tinted[i * 4 + 3], noise[i]);
	}
}
