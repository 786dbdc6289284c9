// MT19937 reference outputs, the mapping of raw outputs to a range, the run's seed, generators of
// their own, the looks' stream beside the game's, and the seeds of a run's parts; the tests' own
// reading of the run's seed beside the engine's.
#include "core/random.h"

#include "core/error.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace zin;

TEST(Random, SeedDefaultGivesTheReferenceSequence)
{
	const uint32_t reference[] = {3499211612u, 581869302u, 3890346734u, 3586334585u, 545404204u,
		4161255391u, 3922919429u, 949333985u, 2715962298u, 1323567403u};
	util::internal::forget_seed();
	for (uint32_t expected : reference) {
		EXPECT_EQ(util::rand(), expected); // unseeded: seeds itself with 5489
	}
	util::srand(5489);
	for (uint32_t expected : reference) {
		EXPECT_EQ(util::rand(), expected);
	}
	// The 10000th output of the default seed, across several regenerations of the block.
	util::srand(5489);
	for (int i = 1; i < 10000; i++) {
		util::rand();
	}
	EXPECT_EQ(util::rand(), 4123659995u);
}

TEST(Random, MatchesTheStandardGeneratorForOtherSeeds)
{
	for (uint32_t seed : {0u, 1u, 19650218u, 0xffffffffu}) {
		std::mt19937 reference(seed);
		util::srand(seed);
		for (int i = 0; i < 2000; i++) {
			ASSERT_EQ(util::rand(), reference()) << "seed " << seed << " draw " << i;
		}
	}
}

TEST(Random, ReseedingRestartsTheSequence)
{
	util::srand(42);
	uint32_t first = util::rand();
	util::rand();
	util::srand(42);
	EXPECT_EQ(util::rand(), first);
}

TEST(Random, RangedValueFromRawOutput)
{
	struct Case {
		uint32_t raw;
		int min, max;
		int expected;
	} cases[] = {
		{0xffffffffu, 0, 1, 1},       // the all-ones output gives max
		{2147483647u, 0, 1, 0},       // u just below 0.5
		{2147483648u, 0, 1, 1},
		{0u, 0, 0, 0},
		{123456u, 5, 5, 5},
		{0xfffffffeu, 5, 5, 5},
		{0xfffffffeu, 0, 9, 9},
		{0u, 0, 9, 0},
		{2000000000u, 3, 2, 3},       // width 0: min, except the all-ones output
		{0xffffffffu, 3, 2, 2},
		{0u, 3, 1, 3},                // width -1: 3 - u truncated
		{5u, 3, 1, 2},
		{0xffffffffu, 3, 1, 1},
		{0u, -2, 2, -2},              // below zero: the smallest value only for u = 0 ...
		{1u, -2, 2, -1},              // ... since truncation goes toward zero
		{0x40000000u, -2, 2, 0},      // -0.75 -> 0
		{0x80000000u, -2, 2, 0},      // 0.5 -> 0
		{0xe0000000u, -2, 2, 2},      // 2.375 -> 2
		{0xfffffffeu, INT_MIN, INT_MAX, INT_MIN}, // the width wraps to 0
		{0x80000000u, 0, INT_MAX, -1073741824},   // width 2^31 wraps negative
	};
	for (auto &c : cases) {
		EXPECT_EQ(util::internal::scale_to_range(c.raw, c.min, c.max), c.expected)
			<< c.raw << " in " << c.min << ".." << c.max;
	}
}

TEST(Random, RangedRandStaysInRangeAndReachesBothEnds)
{
	util::srand(7);
	bool seen[6] = {};
	for (int i = 0; i < 2000; i++) {
		int v = util::rand(10, 15);
		ASSERT_GE(v, 10);
		ASSERT_LE(v, 15);
		seen[v - 10] = true;
	}
	for (bool s : seen) {
		EXPECT_TRUE(s);
	}
	util::srand(7);
	uint32_t raw = util::rand();
	util::srand(7);
	EXPECT_EQ(util::rand(10, 15), util::internal::scale_to_range(raw, 10, 15));
}

TEST(Random, RunSeedIsTheTimeWithoutTheVariable)
{
	const test_support::Scoped_Env unset("ZIN_RANDOM_SEED", std::nullopt);
	const uint32_t before = uint32_t(std::time(nullptr));
	const uint32_t seed = util::run_seed();
	EXPECT_GE(seed, before);
	EXPECT_LE(seed, uint32_t(std::time(nullptr)));
}

TEST(Random, RunSeedIsTheVariablesNumber)
{
	const struct {
		const char *value;
		uint32_t seed;
	} cases[] = {{"0", 0u}, {"7", 7u}, {"20261219", 20261219u}, {"4294967295", 4294967295u}};
	for (const auto &c : cases) {
		const test_support::Scoped_Env fixed("ZIN_RANDOM_SEED", c.value);
		EXPECT_EQ(util::run_seed(), c.seed) << c.value;
		// The tests replay a run at the seed the engine reads.
		EXPECT_EQ(test_support::program_seed(99), c.seed) << c.value;
	}
	const test_support::Scoped_Env unset("ZIN_RANDOM_SEED", std::nullopt);
	EXPECT_EQ(test_support::program_seed(99), 99u) << "the test's own without the variable";
}

TEST(Random, RunSeedRefusesWhatIsNotASeed)
{
	for (const char *value : {"", "-1", "4294967296", "12x", " 5", "5 ", "0x10", "seed"}) {
		const test_support::Scoped_Env fixed("ZIN_RANDOM_SEED", value);
		try {
			util::run_seed();
			ADD_FAILURE() << "accepted \"" << value << "\"";
		}
		catch (const util::Error &e) {
			EXPECT_NE(e.error_message.find("ZIN_RANDOM_SEED"), std::string::npos) << e.error_message;
			EXPECT_NE(e.error_message.find(std::string("\"") + value + "\""), std::string::npos) << e.error_message;
		}
		// Nor does a test replay a run at some other seed.
		try {
			const uint32_t seed = test_support::program_seed(99);
			ADD_FAILURE() << "the tests took \"" << value << "\" as " << seed;
		}
		catch (const std::invalid_argument &e) {
			EXPECT_NE(std::string(e.what()).find(std::string("ZIN_RANDOM_SEED must be a whole number from 0 to 4294967295, not \"") + value + "\""),
				std::string::npos) << e.what();
		}
	}
}

// A gl test's seed: the one CTest gives (ZIN_TEST_DEFAULT_SEED), unless the developer's own
// ZIN_RANDOM_SEED is set; nothing is set for a program CTest gives none.
TEST(Random, AGlTestRunsAtCTestsSeedUnlessTheDevelopersOwn)
{
	const struct {
		std::optional<std::string> given, own, runs_at;
	} cases[] = {
		{"1", std::nullopt, "1"},
		{"1", "7", "7"},
		{std::nullopt, std::nullopt, std::nullopt},
		{std::nullopt, "7", std::nullopt},
	};
	for (const auto &c : cases) {
		const test_support::Scoped_Env given("ZIN_TEST_DEFAULT_SEED", c.given);
		const test_support::Scoped_Env own("ZIN_RANDOM_SEED", c.own);
		const std::string what = c.given.value_or("none") + ", own " + c.own.value_or("none");
		EXPECT_EQ(test_support::take_default_seed(), c.runs_at) << what;
		const char *now = std::getenv("ZIN_RANDOM_SEED");
		EXPECT_EQ(now ? std::optional<std::string>(now) : std::nullopt, c.runs_at ? c.runs_at : c.own) << what;
	}
}

TEST(Random, AGeneratorOfItsOwnIsTheReferenceAndLeavesTheStreamsAlone)
{
	util::srand(42);
	util::looks_srand(43);
	const uint32_t game_next = util::rand();
	const uint32_t looks_next = util::looks_rand();
	util::srand(42);
	util::looks_srand(43);
	for (uint32_t seed : {0u, 5489u, 0xffffffffu}) {
		std::mt19937 reference(seed);
		util::Random own(seed);
		for (int i = 0; i < 1000; i++) {
			ASSERT_EQ(own.rand(), reference()) << "seed " << seed << " draw " << i;
		}
	}
	util::Random unseeded;
	EXPECT_EQ(unseeded.rand(), 3499211612u) << "the reference's default seed";
	EXPECT_EQ(util::rand(), game_next);
	EXPECT_EQ(util::looks_rand(), looks_next);
}

TEST(Random, LooksDrawsNeverMoveTheGameStream)
{
	util::srand(2026);
	std::vector<uint32_t> alone;
	for (int i = 0; i < 700; i++) {
		alone.push_back(util::rand());
	}
	// The same draws with the looks' stream drawn from between them, across a block regeneration,
	// and seeded again: the game's numbers are the same.
	util::srand(2026);
	for (int i = 0; i < 700; i++) {
		for (int k = 0; k < i % 3; k++) {
			util::looks_rand(0, 2000);
		}
		if (i == 300) {
			util::looks_srand(7);
		}
		ASSERT_EQ(util::rand(), alone[size_t(i)]) << "draw " << i;
	}
}

TEST(Random, APartStartsFromTheSameNumbersWhateverWasDrawnBefore)
{
	auto first_draws = [](int before) {
		for (int i = 0; i < before; i++) {
			util::rand();
			util::looks_rand();
		}
		util::seed_for_part("battle Battle_BigTuna");
		std::vector<uint32_t> drawn;
		for (int i = 0; i < 5; i++) {
			drawn.push_back(util::rand());
		}
		return drawn;
	};
	util::srand(1);
	const std::vector<uint32_t> quiet = first_draws(0);
	util::srand(1);
	EXPECT_EQ(first_draws(1000), quiet) << "numbers drawn before the part";
	util::seed_for_part("battle Battle_2Puddle");
	util::rand();
	util::seed_for_part("after battle Battle_2Puddle");
	const std::vector<uint32_t> second = first_draws(3);
	EXPECT_NE(second, quiet) << "a part's second time has numbers of its own";
	util::srand(1);
	first_draws(17);
	EXPECT_EQ(first_draws(0), second) << "the second time again, after the same first";
	util::srand(2);
	EXPECT_NE(first_draws(0), quiet) << "another run's seed";
}

TEST(Random, PartSeedsOfNeighbouringNamesCountsAndBasesDiffer)
{
	std::set<uint32_t> seeds;
	const char *names[] = {"", "battle a", "battle b", "after battle a"};
	for (uint32_t base : {0u, 1u, 2u}) {
		for (const char *name : names) {
			for (uint32_t occurrence : {0u, 1u, 2u}) {
				seeds.insert(util::internal::part_seed(base, name, occurrence));
			}
		}
	}
	EXPECT_EQ(seeds.size(), 3u * 4u * 3u);
}
