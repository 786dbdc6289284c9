// Plasma noise: a 16 x 8 grid of random values doubled three times, each new cell the average of
// the nine old cells around it (wrapping at the edges).
#include "gfx/plasma.h"

#include "core/random.h"

#include <random>

namespace zin::gfx {

namespace internal {

std::vector<uint8_t> double_grid(const std::vector<uint8_t> &old, int w, int h)
{
	const int w2 = 2 * w;
	const int h2 = 2 * h;
	std::vector<uint8_t> grid(size_t(w2) * size_t(h2));
	for (int r = 0; r < h2; r++) {
		const int rows[3] = {((r + h2 - 1) % h2) / 2, r / 2, ((r + 1) % h2) / 2};
		for (int c = 0; c < w2; c++) {
			const int columns[3] = {((c + w2 - 1) % w2) / 2, c / 2, ((c + 1) % w2) / 2};
			int sum = 0;
			for (int y : rows) {
				for (int x : columns) {
					sum += old[size_t(y) * size_t(w) + size_t(x)];
				}
			}
			grid[size_t(r) * size_t(w2) + size_t(c)] = uint8_t(sum / 9);
		}
	}
	return grid;
}

std::vector<uint8_t> plasma_seed_grid(uint32_t seed)
{
	// The engine generator is the reference MT19937, as std::mt19937 is; a private one keeps the
	// game's random sequence independent of when plasma is made (every video rebuild makes it).
	std::mt19937 generator(seed);
	std::vector<uint8_t> grid(size_t(plasma_width / 8) * size_t(plasma_height / 8));
	for (uint8_t &v : grid) {
		v = uint8_t(util::internal::scale_to_range(uint32_t(generator()), 0, 255));
	}
	return grid;
}

} // namespace internal

std::vector<uint8_t> plasma_noise(uint32_t seed)
{
	std::vector<uint8_t> grid = internal::plasma_seed_grid(seed);
	for (int w = plasma_width / 8, h = plasma_height / 8; w < plasma_width; w *= 2, h *= 2) {
		grid = internal::double_grid(grid, w, h);
	}
	return grid;
}

std::vector<unsigned char> plasma_pixels(uint32_t seed, SDL_Color colour)
{
	std::vector<uint8_t> noise = plasma_noise(seed);
	std::vector<unsigned char> pixels(noise.size() * 4);
	for (size_t i = 0; i < noise.size(); i++) {
		float f = noise[i] / 255.0f;
		unsigned char *p = pixels.data() + i * 4;
		p[0] = uint8_t(colour.r * f);
		p[1] = uint8_t(colour.g * f);
		p[2] = uint8_t(colour.b * f);
		p[3] = uint8_t(f * 255);
	}
	return pixels;
}

} // namespace zin::gfx
