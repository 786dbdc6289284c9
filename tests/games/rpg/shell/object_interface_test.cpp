// The object catalogue: every item's effect and amount, the names and values objects are made
// with (belts named through their English names in another language), and belt defence.
#include "rpg/shell/object_interface.h"

#include "core/translation.h"

#include <gtest/gtest.h>

using namespace bramblet;
using trestle::Base_Stats;
using trestle::Object;

namespace {

// Checks the object catalogue against two small text tables. use() changes the stats it is handed
// and answers an amount, make_object() fills in name, value and description, and
// get_armour_stats() gives a belt's defence. The catalogue reads its texts through pointers held
// in the fixture, so a test changes language by assigning one pointer. GoogleTest builds a new
// fixture for each test, so that change does not carry over.
class Catalogue : public testing::Test {
protected:
	// English names texts by number; French translates only some of them.
	zin::util::Translation english{"14:Apple\n149:Heals 50.\n40:Caramel\n317:Old key\n318:Opens nothing.\n"
								   "600:White Belt\n601:Black Belt\n"};
	zin::util::Translation french{"14:Pomme\n149:Soigne 50.\n600:Ceinture blanche\n"};
	zin::util::Translation *current = &english;
	zin::util::Translation *english_table = &english;
	// It receives the addresses of the two pointers, not of the tables, so a later change of
	// current takes effect without making a new catalogue. The second pointer stays on English for
	// looking up belt names.
	Object_Interface catalogue{&current, &english_table};

	static Base_Stats member(int hp, int max_hp, int mp = 10, int max_mp = 25)
	{
		Base_Stats s;
		s.hp = hp;
		s.mp = mp;
		s.fixed.max_hp = max_hp;
		s.fixed.max_mp = max_mp;
		s.fixed.attack = 25;
		return s;
	}
};

} // namespace

TEST_F(Catalogue, ItemEffectsAndAmounts)
{
	// The answer is the item's nominal amount, not what was gained: item 1 takes 80 hp to 100 and
	// still answers 50. An answer of 0 does not mean that nothing happened, as item 3 answers 0
	// and fills hp to 100.
	struct Case {
		int id;
		int hp, mp;           // before (max hp 100, max mp 25)
		int answer;
		int hp_after, mp_after;
	} cases[] = {
		{1, 80, 10, 50, 100, 10},   // never above the maximum, the nominal amount answered
		{1, 0, 10, 0, 0, 10},       // the fallen are not healed
		{2, 50, 10, 25, 50, 25},
		{2, 0, 10, 0, 0, 10},
		{3, 0, 10, 0, 100, 10},     // revives
		{3, 30, 10, 0, 100, 10},
		{4, 1, 10, 100, 100, 10},
		{5, 50, 10, 0, 50, 10},     // battle only
		{6, 50, 0, 50, 50, 25},
		{7, 50, 10, 0, 50, 10},
		{9, 10, 10, 150, 100, 10},
		{11, 50, 10, 100, 50, 25},
		{12, 10, 10, 200, 100, 10},
		{13, 50, 10, 0, 50, 10},
		{15, 50, 10, 200, 50, 25},
		{16, 50, 10, 0, 50, 10},    // no such item
	};
	for (const Case &c : cases) {
		// Fresh stats for each row, so no item builds on the effect of the one before.
		Base_Stats s = member(c.hp, 100, c.mp);
		EXPECT_EQ(catalogue.use(Object(trestle::OBJECT_ITEM, c.id, 1), &s), c.answer) << "item " << c.id;
		EXPECT_EQ(s.hp, c.hp_after) << "item " << c.id;
		EXPECT_EQ(s.mp, c.mp_after) << "item " << c.id;
	}
}

TEST_F(Catalogue, ItemsThatRaiseStats)
{
	Base_Stats s = member(50, 100);
	// member() leaves the extra list empty, so raising index 1 has to lengthen it to two entries
	// and fill index 0 with 0.
	EXPECT_EQ(catalogue.use(Object(trestle::OBJECT_ITEM, 8, 1), &s), 0);
	EXPECT_EQ(s.fixed.extra, (std::vector<int>{0, 1})) << "extra stat 1 from missing (-1) to 1";
	// Starts over with index 0 alone, the one item 10 raises from 25 to 26.
	s.fixed.extra = {25};
	EXPECT_EQ(catalogue.use(Object(trestle::OBJECT_ITEM, 10, 1), &s), 0);
	EXPECT_EQ(s.fixed.get_extra(0), 26);
	EXPECT_EQ(catalogue.use(Object(trestle::OBJECT_ITEM, 14, 1), &s), 0);
	EXPECT_EQ(s.fixed.attack, 26);
	// Not items: nothing happens.
	Base_Stats t = member(10, 100);
	// Number 1 is also the healing item's, so the type has to be checked before the number; taken
	// for an item, either object would raise the 10 hp.
	EXPECT_EQ(catalogue.use(Object(trestle::OBJECT_ARMOUR, 1, 1), &t), 0);
	EXPECT_EQ(catalogue.use(Object(trestle::OBJECT_OTHER, 1, 1), &t), 0);
	EXPECT_EQ(t.hp, 10);
}

TEST_F(Catalogue, MadeObjects)
{
	// Item 1 takes its name from text 14 and its description from text 149.
	Object apple = catalogue.make_object(trestle::OBJECT_ITEM, 1, 3);
	EXPECT_EQ(apple.name, "Apple");
	EXPECT_EQ(apple.value, 5);
	EXPECT_EQ(apple.description, "Heals 50.");
	EXPECT_EQ(apple.quantity, 3);
	EXPECT_EQ(catalogue.make_object(trestle::OBJECT_ITEM, 14, 1).value, 400);

	Object belt = catalogue.make_object(trestle::OBJECT_ARMOUR, 1, 1);
	EXPECT_EQ(belt.name, "White Belt");
	EXPECT_EQ(belt.value, 25);
	EXPECT_EQ(belt.description, "A white karate belt.");
	EXPECT_EQ(catalogue.make_object(trestle::OBJECT_ARMOUR, 4, 1).description, "A orange karate belt.");
	// Text 601 follows the white belt's, yet belt 2 does not get it: belts are found by their
	// English name, not by counting on from 600.
	EXPECT_EQ(catalogue.make_object(trestle::OBJECT_ARMOUR, 2, 1).name, "X") << "an English name missing from the table";

	Object key = catalogue.make_object(trestle::OBJECT_OTHER, 1, 1);
	EXPECT_EQ(key.name, "Old key");
	EXPECT_EQ(key.value, 0);
	EXPECT_EQ(key.description, "Opens nothing.");

	// Types and numbers without an entry, among them 0 and 16 on either side of items 1 to 15, and
	// 11 just past the last belt. The object still keeps the type, number and quantity asked for.
	for (auto [type, id] : {std::pair{trestle::OBJECT_WEAPON, 1}, std::pair{trestle::OBJECT_ITEM, 16},
			 std::pair{trestle::OBJECT_ITEM, 0}, std::pair{trestle::OBJECT_ARMOUR, 11}, std::pair{trestle::OBJECT_OTHER, 3},
			 std::pair{trestle::OBJECT_NONE, 1}}) {
		Object o = catalogue.make_object(type, id, 2);
		EXPECT_EQ(o.type, type);
		EXPECT_EQ(o.id, id);
		EXPECT_EQ(o.quantity, 2);
		EXPECT_EQ(o.name, "");
		EXPECT_EQ(o.value, 0);
		EXPECT_EQ(o.description, "Unknown...");
	}
}

TEST_F(Catalogue, OtherLanguagesNameBeltsThroughTheirEnglishNames)
{
	current = &french;
	EXPECT_EQ(catalogue.make_object(trestle::OBJECT_ITEM, 1, 1).name, "Pomme");
	Object belt = catalogue.make_object(trestle::OBJECT_ARMOUR, 1, 1);
	// "White Belt" is found in the English table as text 600, and 600 is then read from the French
	// one.
	EXPECT_EQ(belt.name, "Ceinture blanche");
	EXPECT_EQ(belt.description, "A white karate belt.") << "descriptions stay English";
}

TEST_F(Catalogue, BeltDefence)
{
	for (int id = -1; id <= 11; id++) {
		trestle::Fixed_Stats s = catalogue.get_armour_stats(id);
		trestle::Fixed_Stats expected;
		// Belt 1 gives 5 and belt 10 gives 50; -1, 0 and 11 lie outside the range and give 0.
		expected.defence = id >= 1 && id <= 10 ? 5 * id : 0;
		// Whole structures are compared, so a belt may not change another stat either.
		EXPECT_EQ(s, expected) << id;
	}
}
