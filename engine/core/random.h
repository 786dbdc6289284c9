// The engine's one random-number generator: MT19937 (the 32-bit Mersenne Twister), giving for a
// seed exactly the sequence of the published reference implementation. The start seeds it with
// `run_seed()`; modules that need a repeatable sequence seed it with their own value, draw, and
// then seed it with `run_seed()` again. Main thread only.
#pragma once

#include <cstdint>

namespace zin::util {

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

namespace internal {

// Maps one raw output to the range: the all-ones value gives `max`; otherwise
// u = r / (2^32 - 1) in [0, 1) and the result is u * (max - min + 1) + min truncated toward zero,
// with the range width formed in 32-bit arithmetic. For min >= 0 every value has the same
// chance; a range starting below zero gives its smallest value only for r = 0 and 0 twice as
// often, which callers have always seen.
int scale_to_range(uint32_t r, int min, int max);

// Forgets the seed, as at program start.
void forget_seed();

} // namespace internal

} // namespace zin::util
