// The engine's random numbers: MT19937 (the 32-bit Mersenne Twister), giving for a seed exactly the
// sequence of the published reference implementation, in two streams. `rand` is the game's own:
// whatever a save or a fight's outcome depends on draws from it. `looks_rand` is for what only
// changes pixels or sound (screen shake, particles, idle animations): those draw as often as frames
// pass, so they keep off the game's stream, and a fight under one seed draws the same numbers
// however fast the machine draws. The start seeds both from `run_seed()`; a part of a run that must
// repeat (a battle) seeds the game's stream with `seed_for_part`. Main thread only.
#pragma once

#include <cstdint>
#include <string_view>

namespace zin::util {

// One MT19937 generator with its own state, for a sequence that must not move another's (a table
// built the same in every run, a stream of effects).
class Random {
public:
	// Unseeded: the first draw seeds with 5489, as the reference does.
	Random() = default;
	explicit Random(uint32_t seed) { srand(seed); }
	void srand(uint32_t seed);
	// The next raw 32-bit output.
	uint32_t rand();
	// A number from `min` to `max`, both included (see `internal::scale_to_range`).
	int rand(int min, int max);
	// Forgets the seed, as when just made.
	void forget_seed() { index = n + 1; }

private:
	static constexpr int n = 624;
	void regenerate();

	uint32_t state[n] = {};
	int index = n + 1; // n + 1: no seed given yet
};

// ---- The game's stream ----

// Seeds the game's stream and makes `seed` the base that `seed_for_part` mixes from, counting every
// part from its first occurrence again.
void srand(uint32_t seed);
// The seed a run's random numbers start from: the time, unless the environment variable
// ZIN_RANDOM_SEED holds a whole number from 0 to 4294967295, which is then the seed every time, so
// that a test's run draws the same numbers again. Throws `Error` naming the variable when it holds
// anything else (an empty value included).
uint32_t run_seed();
// The next raw 32-bit output. The first draw without a seed seeds with 5489, as the reference does.
uint32_t rand();
// A number from `min` to `max`, both included (see `internal::scale_to_range`).
int rand(int min, int max);
// Seeds the game's stream for the start of one occurrence of a repeatable part of the run, named
// `part` (a battle, say): from the seed last given to `srand`, the name and how many times a part of
// that name began since that seed. So the same part under the same seed starts from the same
// numbers, whatever was walked, drawn or fought before it.
void seed_for_part(std::string_view part);

// ---- The looks' stream ----

// Seeds the stream of effects that only change pixels or sound.
void looks_srand(uint32_t seed);
uint32_t looks_rand();
// A number from `min` to `max`, both included.
int looks_rand(int min, int max);

namespace internal {

// Maps one raw output to the range: the all-ones value gives `max`; otherwise
// u = r / (2^32 - 1) in [0, 1) and the result is u * (max - min + 1) + min truncated toward zero,
// with the range width formed in 32-bit arithmetic. For min >= 0 every value has the same
// chance; a range starting below zero gives its smallest value only for r = 0 and 0 twice as
// often, which callers have always seen.
int scale_to_range(uint32_t r, int min, int max);

// The seed `seed_for_part` gives the `occurrence`th (from 0) part named `part` under `base`: the
// three mixed so that neighbouring bases, names and counts give unrelated seeds.
uint32_t part_seed(uint32_t base, std::string_view part, uint32_t occurrence);

// Forgets the game stream's seed, as at program start.
void forget_seed();

} // namespace internal

} // namespace zin::util
