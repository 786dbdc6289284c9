// MT19937 state, seeding, block regeneration and tempering, and the ranged draw.
#include "core/random.h"

#include "core/error.h"

#include <charconv>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>

namespace zin::util {

namespace {

constexpr int n = 624;
constexpr int m = 397;
constexpr uint32_t matrix_a = 0x9908b0dfu;
constexpr uint32_t upper_mask = 0x80000000u;
constexpr uint32_t lower_mask = 0x7fffffffu;

// Module state: the generator. An index of n + 1 means no seed has been given yet.
uint32_t state[n];
int index = n + 1;

void regenerate()
{
	for (int i = 0; i < n; i++) {
		uint32_t y = (state[i] & upper_mask) | (state[(i + 1) % n] & lower_mask);
		state[i] = state[(i + m) % n] ^ (y >> 1) ^ ((y & 1u) ? matrix_a : 0u);
	}
	index = 0;
}

} // namespace

void srand(uint32_t seed)
{
	state[0] = seed;
	for (int i = 1; i < n; i++) {
		state[i] = 1812433253u * (state[i - 1] ^ (state[i - 1] >> 30)) + uint32_t(i);
	}
	index = n;
}

uint32_t run_seed()
{
	const char *fixed = std::getenv("ZIN_RANDOM_SEED");
	if (fixed == nullptr) {
		return uint32_t(std::time(nullptr));
	}
	const std::string text(fixed);
	uint32_t seed = 0;
	const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), seed);
	if (text.empty() || fault != std::errc() || end != text.data() + text.size()) {
		throw Error("ZIN_RANDOM_SEED must be a whole number from 0 to 4294967295, not \"" + text + "\"");
	}
	return seed;
}

uint32_t rand()
{
	if (index > n) {
		srand(5489u);
	}
	if (index >= n) {
		regenerate();
	}
	uint32_t y = state[index++];
	y ^= y >> 11;
	y ^= (y << 7) & 0x9d2c5680u;
	y ^= (y << 15) & 0xefc60000u;
	y ^= y >> 18;
	return y;
}

int rand(int min, int max)
{
	return internal::scale_to_range(rand(), min, max);
}

namespace internal {

int scale_to_range(uint32_t r, int min, int max)
{
	if (r == 0xffffffffu) {
		return max;
	}
	const double c = 1.0 / 4294967295.0; // 2^-32 + 2^-64, the double nearest to 1 / (2^32 - 1)
	double u = double(r) * c;
	int32_t width = int32_t(uint32_t(max) - uint32_t(min) + 1u); // wraps like the 32-bit original
	double sum = u * double(width) + double(min);
	// Only a range wider than 2^31 can leave the int range; clamp rather than convert out of range.
	if (sum <= double(INT_MIN)) {
		return INT_MIN;
	}
	if (sum >= double(INT_MAX)) {
		return INT_MAX;
	}
	return int(sum);
}

void forget_seed()
{
	index = n + 1;
}

} // namespace internal

} // namespace zin::util
