// Plasma noise: the soft 128 x 64 cloud the appear transition fades through, made from a seed so
// that one seed always gives one picture.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

namespace zin::gfx {

constexpr int plasma_width = 128;
constexpr int plasma_height = 64;

// The noise values (0 to 255), `plasma_width` x `plasma_height`, row by row. The seed drives a
// generator of its own with the engine generator's sequence, so the engine's random numbers are
// left exactly as they were.
std::vector<uint8_t> plasma_noise(uint32_t seed);

// The noise as pixels in the engine's convention (grid row 0 first): each value v scales `colour`
// by v / 255 and becomes the alpha.
std::vector<unsigned char> plasma_pixels(uint32_t seed, SDL_Color colour);

namespace internal {

// The 16 x 8 grid of random values (0 to 255) the noise grows from, row by row.
std::vector<uint8_t> plasma_seed_grid(uint32_t seed);
// A grid of w x h values becomes one of 2w x 2h: each new cell is the whole-number average of the
// nine old cells under it and its neighbours, wrapping at the edges.
std::vector<uint8_t> double_grid(const std::vector<uint8_t> &grid, int w, int h);

} // namespace internal

} // namespace zin::gfx
