// MT19937 state, seeding, block regeneration and tempering, the ranged draw, the two streams and
// the seeds of a run's parts.
#include "core/random.h"

#include "core/error.h"
#include "core/seed_text.h"

#include <climits>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>

namespace zin::util {

namespace {

constexpr int m = 397;
constexpr uint32_t matrix_a = 0x9908b0dfu;
constexpr uint32_t upper_mask = 0x80000000u;
constexpr uint32_t lower_mask = 0x7fffffffu;

// Module state: the two streams, the game stream's last seed and how often each part began since.
Random game_stream;
Random looks_stream;
uint32_t base_seed = 5489u;

// Never destroyed: a battle deleted late in the program's end still seeds the walk after it.
std::map<std::string, uint32_t, std::less<>> &part_counts()
{
	static auto *counts = new std::map<std::string, uint32_t, std::less<>>();
	return *counts;
}

// Mixes a 32-bit value so that every input bit moves about half the output bits (the finaliser
// of MurmurHash3).
uint32_t mix(uint32_t h)
{
	h ^= h >> 16;
	h *= 0x85ebca6bu;
	h ^= h >> 13;
	h *= 0xc2b2ae35u;
	h ^= h >> 16;
	return h;
}

} // namespace

void Random::regenerate()
{
	for (int i = 0; i < n; i++) {
		uint32_t y = (state[i] & upper_mask) | (state[(i + 1) % n] & lower_mask);
		state[i] = state[(i + m) % n] ^ (y >> 1) ^ ((y & 1u) ? matrix_a : 0u);
	}
	index = 0;
}

void Random::srand(uint32_t seed)
{
	state[0] = seed;
	for (int i = 1; i < n; i++) {
		state[i] = 1812433253u * (state[i - 1] ^ (state[i - 1] >> 30)) + uint32_t(i);
	}
	index = n;
}

uint32_t Random::rand()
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

int Random::rand(int min, int max)
{
	return internal::scale_to_range(rand(), min, max);
}

void srand(uint32_t seed)
{
	game_stream.srand(seed);
	base_seed = seed;
	part_counts().clear();
}

uint32_t run_seed()
{
	const char *fixed = std::getenv("ZIN_RANDOM_SEED");
	if (fixed == nullptr) {
		return uint32_t(std::time(nullptr));
	}
	const std::optional<uint32_t> seed = seed_from_text(fixed);
	if (!seed) {
		throw Error(seed_refusal(fixed));
	}
	return *seed;
}

uint32_t rand()
{
	return game_stream.rand();
}

int rand(int min, int max)
{
	return game_stream.rand(min, max);
}

void seed_for_part(std::string_view part)
{
	auto &counts = part_counts();
	auto it = counts.find(part);
	if (it == counts.end()) {
		it = counts.emplace(std::string(part), 0u).first;
	}
	game_stream.srand(internal::part_seed(base_seed, part, it->second++));
}

void looks_srand(uint32_t seed)
{
	looks_stream.srand(seed);
}

uint32_t looks_rand()
{
	return looks_stream.rand();
}

int looks_rand(int min, int max)
{
	return looks_stream.rand(min, max);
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

uint32_t part_seed(uint32_t base, std::string_view part, uint32_t occurrence)
{
	// FNV-1a over the name, then each value folded in through the mixer.
	uint32_t name = 2166136261u;
	for (char c : part) {
		name = (name ^ uint8_t(c)) * 16777619u;
	}
	return mix(mix(mix(base) ^ name) + occurrence);
}

void forget_seed()
{
	game_stream.forget_seed();
}

} // namespace internal

} // namespace zin::util
