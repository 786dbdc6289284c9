// The class-wide resource of an enemy kind: loaded by the first object, counted, deleted by the
// last, reset by the kind's static start; a load that fails counts nothing. A bundle of several
// resources is loaded and freed as one, and an object's share goes back also when the object's
// constructor fails after taking it (the sanitizer run finds a double free or a leak).
#include "rpg/fight/battle_enemy.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

struct Loop {
	explicit Loop(int &alive) : alive(alive) { alive++; }
	~Loop() { alive--; }
	int &alive;
};

// A bundle of two resources; the second fails to load while `fail_second` is set.
int bundle_alive = 0;
bool fail_second = false;
struct Bundle {
	Bundle() : first(std::make_unique<Loop>(bundle_alive)), second(load_second()) {}
	static std::unique_ptr<Loop> load_second()
	{
		if (fail_second) {
			throw std::runtime_error("no second file");
		}
		return std::make_unique<Loop>(bundle_alive);
	}
	std::unique_ptr<Loop> first, second;
};
bramblet::Class_Wide<Bundle> bundles;

// An enemy-like object: its share first, then a load of its own that fails when asked to.
struct Holder {
	explicit Holder(bool fail = false) : share(bundles)
	{
		if (fail) {
			throw std::runtime_error("no own sound");
		}
	}
	bramblet::Class_Wide<Bundle>::Share share;
};

class Class_Wide_Bundle : public ::testing::Test {
protected:
	void SetUp() override
	{
		bundles.reset();
		bundle_alive = 0;
		fail_second = false;
	}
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

TEST_F(Class_Wide_Bundle, TheBundleIsLoadedWithTheFirstHolderAndFreedWithTheLast)
{
	auto first = std::make_unique<Holder>();
	EXPECT_EQ(bundle_alive, 2) << "both resources of the bundle";
	Bundle *loaded = first->share.get();
	{
		Holder second;
		EXPECT_EQ(second.share.get(), loaded) << "loaded once";
		EXPECT_EQ(bundles.objects(), 2);
		EXPECT_EQ(bundle_alive, 2);
	}
	EXPECT_EQ(bundles.get(), loaded) << "one holder still uses it";
	first.reset();
	EXPECT_EQ(bundle_alive, 0) << "freed together";
	EXPECT_EQ(bundles.get(), nullptr);
	Holder again;
	EXPECT_EQ(bundle_alive, 2) << "loaded again for the next holder";
}

TEST_F(Class_Wide_Bundle, APartLoadFreesWhatWasLoadedAndCountsNothing)
{
	fail_second = true;
	EXPECT_THROW(Holder(), std::runtime_error);
	EXPECT_EQ(bundle_alive, 0) << "the first resource was freed";
	EXPECT_EQ(bundles.objects(), 0);
	EXPECT_EQ(bundles.get(), nullptr);
	fail_second = false;
	Holder later;
	EXPECT_EQ(bundles.objects(), 1) << "the next holder loads it afresh";
	EXPECT_EQ(bundle_alive, 2);
}

TEST_F(Class_Wide_Bundle, AHolderWhoseConstructorFailsAfterItsShareGivesItBack)
{
	{
		Holder keeper;
		EXPECT_THROW(Holder(true), std::runtime_error);
		EXPECT_EQ(bundles.objects(), 1) << "only the keeper holds it";
		EXPECT_EQ(bundle_alive, 2);
	}
	EXPECT_EQ(bundles.objects(), 0);
	EXPECT_EQ(bundle_alive, 0);
	EXPECT_THROW(Holder(true), std::runtime_error);
	EXPECT_EQ(bundles.objects(), 0) << "the failed holder alone: loaded and freed again";
	EXPECT_EQ(bundle_alive, 0);
}
