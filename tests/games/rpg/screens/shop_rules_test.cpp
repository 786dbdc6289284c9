// The shop's trading rules as tables, without a window: how far the number picker goes for a
// purchase (the gold, the price and the room left on the item's stack), the gold limit of a sale,
// the room test that only asks, and the darkening that follows the shop's slide.
#include "rpg/screens/shop.h"
#include "rpg/screens/shop_trade.h"

#include <gtest/gtest.h>

using namespace bramblet;

namespace {

trestle::Object item(int id, int quantity)
{
	return trestle::Object(trestle::OBJECT_ITEM, id, quantity);
}

// The slots' kinds, ids and quantities, for comparing a whole inventory before and after.
std::vector<std::tuple<int, int, int>> contents(const trestle::Inventory &inventory)
{
	std::vector<std::tuple<int, int, int>> all;
	for (const trestle::Object &o : inventory.get_all()) {
		all.emplace_back(int(o.type), o.id, o.quantity);
	}
	return all;
}

} // namespace

TEST(Shop_Rules, ThePickerOffersWhatTheGoldAndTheRoomAllow)
{
	struct Case {
		const char *what;
		int held; // of the goods already in the bag; -1 for a bag full of other things
		int gold;
		int price;
		int room;
		int stops;
	};
	const Case cases[] = {
		{"gold 25 at 10 a piece, nothing held: 0 to 2", 0, 25, 10, 99, 3},
		{"97 held and gold plenty: 0 to 2", 97, 5000, 10, 2, 3},
		{"98 held: 0 or 1", 98, 5000, 10, 1, 2},
		{"99 held: no room at all", 99, 5000, 10, 0, 1},
		{"no free slot and none held", -1, 5000, 10, 0, 1},
		{"gold for exactly one", 0, 10, 10, 99, 2},
		{"gold short of one", 0, 9, 10, 99, 1},
		{"gold for more than a stack", 0, 5000, 1, 99, 100},
	};
	for (const Case &c : cases) {
		trestle::Inventory bag;
		if (c.held > 0) {
			ASSERT_EQ(bag.add(item(1, c.held)), c.held) << c.what;
		}
		if (c.held < 0) {
			for (int i = 0; i < trestle::Inventory::SIZE; i++) {
				ASSERT_EQ(bag.add(trestle::Object(trestle::OBJECT_WEAPON, 1, 1)), 1) << c.what;
			}
		}
		const int room = room_for(bag, item(1, c.price));
		EXPECT_EQ(room, c.room) << c.what;
		EXPECT_EQ(purchase_stops(room, c.gold, c.price), c.stops) << c.what;
	}
}

TEST(Shop_Rules, TheRoomTestNeverChangesTheBag)
{
	trestle::Inventory bag;
	ASSERT_EQ(bag.add(item(2, 40)), 40);
	ASSERT_EQ(bag.add(item(1, 99)), 99);
	ASSERT_EQ(bag.add(trestle::Object(trestle::OBJECT_ARMOUR, 3, 1)), 1);
	const auto before = contents(bag);
	for (int id : {1, 2, 3, 7}) {
		room_for(bag, item(id, 25));
		EXPECT_EQ(contents(bag), before) << "after asking about item " << id;
	}
	EXPECT_EQ(room_for(bag, item(2, 25)), 59);
	EXPECT_EQ(room_for(bag, item(7, 25)), 99);
	EXPECT_EQ(room_for(bag, item(1, 25)), 0);
}

TEST(Shop_Rules, ASaleMayReachTheGoldLimitButNotPassIt)
{
	EXPECT_TRUE(sale_within_gold_limit(3, 5, 9984, 9999)) << "exactly the limit";
	EXPECT_FALSE(sale_within_gold_limit(3, 5, 9985, 9999)) << "one gold more";
	EXPECT_TRUE(sale_within_gold_limit(0, 5, 9999, 9999));
	EXPECT_FALSE(sale_within_gold_limit(99, 2000000000, 0, 9999)) << "no overflow into a small total";
}

TEST(Shop_Rules, TheOwnedCountIsTheFirstStackOfTheGoods)
{
	trestle::Inventory bag;
	EXPECT_EQ(owned_count(bag, item(4, 10)), 0);
	bag.add(item(4, 12));
	EXPECT_EQ(owned_count(bag, item(4, 10)), 12);
	EXPECT_EQ(owned_count(bag, trestle::Object(trestle::OBJECT_ARMOUR, 4, 10)), 0) << "another kind of the same id";
}

TEST(Shop_Rules, TheDarkeningFollowsTheSlide)
{
	EXPECT_FLOAT_EQ(slide_share(true, false, 0.25f), 0.25f);
	EXPECT_FLOAT_EQ(slide_share(false, true, 0.25f), 0.75f);
	EXPECT_FLOAT_EQ(slide_share(false, false, 0.25f), 1.0f);
	EXPECT_FLOAT_EQ(slide_share(true, false, 3.0f), 1.0f) << "past the duration";
	EXPECT_FLOAT_EQ(slide_share(false, true, 3.0f), 0.0f);
}
