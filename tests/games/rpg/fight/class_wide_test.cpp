// The class-wide resource of an enemy kind: loaded by the first object, counted, deleted by the
// last, reset by the kind's static start; a load that fails counts nothing.
#include "rpg/fight/battle_enemy.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct Loop {
	explicit Loop(int &alive) : alive(alive) { alive++; }
	~Loop() { alive--; }
	int &alive;
};

} // namespace

TEST(Class_Wide, TheFirstObjectLoadsTheResourceAndTheLastDeletesIt)
{
	int alive = 0, loads = 0;
	bramblet::Class_Wide<Loop> shared;
	auto load = [&] {
		loads++;
		return new Loop(alive);
	};
	Loop *first = shared.acquire(load);
	Loop *second = shared.acquire(load);
	EXPECT_EQ(first, second);
	EXPECT_EQ(loads, 1);
	EXPECT_EQ(shared.objects(), 2);
	shared.release();
	EXPECT_EQ(alive, 1) << "one object still uses it";
	shared.release();
	EXPECT_EQ(alive, 0);
	EXPECT_EQ(shared.get(), nullptr);
	shared.release();
	EXPECT_EQ(shared.objects(), 0) << "never below nothing";
	shared.acquire(load);
	EXPECT_EQ(loads, 2) << "loaded again for the next object";
	shared.release();
}

TEST(Class_Wide, AFailedLoadCountsNothingAndTheStaticStartForgets)
{
	bramblet::Class_Wide<int> shared;
	EXPECT_THROW(shared.acquire([]() -> int * { throw std::runtime_error("no file"); }), std::runtime_error);
	EXPECT_EQ(shared.objects(), 0);
	int kept = 5;
	shared.acquire([&] { return &kept; });
	shared.reset();
	EXPECT_EQ(shared.objects(), 0);
	EXPECT_EQ(shared.get(), nullptr) << "forgotten, not deleted";
}
