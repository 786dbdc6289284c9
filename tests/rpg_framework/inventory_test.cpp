// The inventory's rules with a recording catalogue, party and item sounds: stacking and the
// whole-or-nothing add, the sort order (also under a real locale's collation), removal with
// equipment taken off, use with sounds and reservations, and the save fragment read back.
#include "rpg_framework/inventory.h"

#include "audio/sound.h"
#include "support/json_text.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

using namespace trestle;

namespace {

// Names every object "<kind letter><id>" unless a name is set; weapons and armour have their id
// as attack and defence; items restore id * 10 and are recorded.
class Test_Catalogue : public Object_Interface {
public:
	// The kind picks its letter by position in "-iwao", so (OBJECT_ITEM, 3) becomes "i3". Kinds
	// must therefore be 0 to 4, and the inventory has to turn others away before it asks for an
	// object.
	Object make_object(Object_Type type, int id, int quantity) override
	{
		Object o(type, id, quantity);
		auto found = names.find({type, id});
		o.name = found != names.end() ? found->second : std::string(1, "-iwao"[type]) + std::to_string(id);
		o.value = id * 3;
		o.description = "about " + o.name;
		return o;
	}
	// Keeps a copy of the object as it was handed over, so a test can see the quantity from before
	// the removal. Id 4 adds 40 to hp and answers 40.
	int use(Object object, Base_Stats *stats) override
	{
		used.push_back(object);
		stats->hp += object.id * 10;
		return object.id * 10;
	}
	// Attack equals the id, so a weapon with id 0, the state after one is taken off, shows an
	// attack of 0.
	Fixed_Stats get_weapon_stats(int id) override
	{
		Fixed_Stats s;
		s.attack = id;
		return s;
	}
	Fixed_Stats get_armour_stats(int id) override
	{
		Fixed_Stats s;
		s.defence = id;
		return s;
	}

	// Looked up when an object is made and copied into it. Set the names before calling make(), or
	// the object carries the letter-and-id name.
	std::map<std::pair<int, int>, std::string> names;
	std::vector<Object> used;
};

// Both overloads store the loop flag, so the size of plays is the number of plays and its values
// tell whether a loop was asked for.
class Counting_Sound : public zin::audio::Sound {
public:
	void play(float, bool loop) override { plays.push_back(loop); }
	void play(bool loop) override { plays.push_back(loop); }
	bool is_done() override { return true; }
	void stop() override {}
	std::vector<bool> plays;
};

// Its parts are public so a test can change the party, sounds or language between two inventory
// calls. party() hands out the address of its own vector, and item_sound() gives null for an id
// without a sound.
class Test_Context : public Inventory_Context {
public:
	Object_Interface &catalogue() override { return objects; }
	std::vector<Player_Stats> *party() override { return &players; }
	zin::audio::Sound *item_sound(int id) override
	{
		auto found = sounds.find(id);
		return found == sounds.end() ? nullptr : found->second;
	}
	std::string language() override { return lang; }
	std::string blank_description() override { return "nothing"; }

	Test_Catalogue objects;
	std::vector<Player_Stats> players;
	std::map<int, zin::audio::Sound *> sounds;
	std::string lang = "English";
};

class Inventory_Test : public testing::Test {
protected:
	Object make(Object_Type type, int id, int quantity) { return context.objects.make_object(type, id, quantity); }
	// Fills all but `free` slots with kind-4 objects.
	void fill_leaving(int free)
	{
		// Counts from an empty inventory: with 2 free it adds 48 objects, each with its own id,
		// and with 50 it adds none. A failed ASSERT here leaves only this helper, and the test
		// that called it goes on.
		for (int i = 0; i < Inventory::SIZE - free; i++) {
			ASSERT_EQ(inventory.add(make(OBJECT_OTHER, 100 + i, 1)), 1);
		}
	}
	// The non-empty slots as "name x quantity" in slot order.
	std::vector<std::string> contents() const
	{
		std::vector<std::string> out;
		for (const Object &o : inventory.get_all()) {
			if (o.type != OBJECT_NONE) {
				out.push_back(o.name + "x" + std::to_string(o.quantity));
			}
		}
		return out;
	}
	// The quantity of 0 doesn't matter, since find() goes by kind and id.
	int slot_of(Object_Type type, int id) const { return inventory.find(Object(type, id, 0)); }

	// Must stay above inventory, which takes its address. Members are built in this order and
	// destroyed in reverse, so the context outlives the inventory.
	Test_Context context;
	Inventory inventory{&context};
};

TEST_F(Inventory_Test, StartsWithFiftyBlankSlots)
{
	for (const Object &o : inventory.get_all()) {
		EXPECT_EQ(o.type, OBJECT_NONE);
		EXPECT_EQ(o.quantity, 0);
		EXPECT_EQ(o.description, "nothing");
	}
	// Without a context there is nobody to ask for the blank text, so the description stays empty.
	EXPECT_EQ(Inventory().get_all()[0].description, "");
}

struct Add_Case {
	const char *what;
	int free_slots;           // slots left empty before the add
	int stack_before;         // units of item 3 already held (0: none)
	Object_Type type;
	int quantity;
	// Not always the number added. An item add that doesn't fit whole changes nothing and answers
	// the room: 5 onto a stack of 97 gives 2 and leaves 97. Weapons go in one by one, and the
	// answer is how many found a slot. A negative quantity comes back unchanged.
	int answer;
	std::vector<std::string> after; // non-empty slots after the add, filler left out
};

class Inventory_Add : public Inventory_Test, public testing::WithParamInterface<Add_Case> {};

TEST_P(Inventory_Add, AnswersAndContents)
{
	const Add_Case &c = GetParam();
	if (c.stack_before > 0) {
		ASSERT_EQ(inventory.add(make(OBJECT_ITEM, 3, c.stack_before)), c.stack_before);
	}
	// The cases that start with a stack have 50 free slots, so no filler is added on top of the
	// stack.
	fill_leaving(c.free_slots);
	EXPECT_EQ(inventory.add(make(c.type, 3, c.quantity)), c.answer) << c.what;
	std::vector<std::string> ours;
	for (const std::string &s : contents()) {
		// Filler names start with "o", as in "o100", and no case adds kind 4 itself, so the first
		// letter is enough to leave the filler out.
		if (s[0] != 'o') {
			ours.push_back(s);
		}
	}
	EXPECT_EQ(ours, c.after) << c.what;
}

// Cases are named by their index, because googletest allows no spaces in test names. The text in
// what appears in the failure message instead.
INSTANTIATE_TEST_SUITE_P(Table, Inventory_Add,
	testing::Values(
		Add_Case{"item onto a stack with room", 50, 10, OBJECT_ITEM, 5, 5, {"i3x15"}},
		Add_Case{"item past 99 adds nothing, answers the room", 50, 97, OBJECT_ITEM, 5, 2, {"i3x97"}},
		Add_Case{"item filling the stack to 99", 50, 97, OBJECT_ITEM, 2, 2, {"i3x99"}},
		Add_Case{"150 of an item into an empty inventory", 50, 0, OBJECT_ITEM, 150, 99, {}},
		Add_Case{"a full stack is never split", 50, 99, OBJECT_ITEM, 1, 0, {"i3x99"}},
		Add_Case{"item without a stack or a free slot", 0, 0, OBJECT_ITEM, 1, 0, {}},
		Add_Case{"item quantity 0", 50, 0, OBJECT_ITEM, 0, 0, {}},
		Add_Case{"item quantity below 0 takes nothing away", 50, 4, OBJECT_ITEM, -3, -3, {"i3x4"}},
		Add_Case{"weapons one per slot", 50, 0, OBJECT_WEAPON, 3, 3, {"w3x1", "w3x1", "w3x1"}},
		Add_Case{"three weapons, two free slots: both filled, answers 2", 2, 0, OBJECT_WEAPON, 3, 2, {"w3x1", "w3x1"}},
		Add_Case{"weapons with no free slot", 0, 0, OBJECT_WEAPON, 2, 0, {}},
		Add_Case{"two weapons, two free slots", 2, 0, OBJECT_WEAPON, 2, 2, {"w3x1", "w3x1"}},
		Add_Case{"weapon quantity 0", 50, 0, OBJECT_WEAPON, 0, 0, {}},
		Add_Case{"armour quantity below 0", 50, 0, OBJECT_ARMOUR, -2, -2, {}}),
	[](const testing::TestParamInfo<Add_Case> &info) { return "case" + std::to_string(info.index); });

TEST_F(Inventory_Test, AddTakesTheCataloguesTextsAndKeepsTheReservedCount)
{
	ASSERT_EQ(inventory.add(make(OBJECT_ITEM, 3, 1)), 1);
	// Reserves one unit of the stack. The second add refreshes the texts and raises the quantity
	// to 3, but it must not lose this reservation. The value is 3 per id, so 9.
	inventory.get_all()[0].used = 1;
	ASSERT_EQ(inventory.add(make(OBJECT_ITEM, 3, 2)), 2);
	const Object &slot = inventory.get_all()[0];
	EXPECT_EQ(slot.quantity, 3);
	EXPECT_EQ(slot.used, 1);
	EXPECT_EQ(slot.value, 9);
	EXPECT_EQ(slot.description, "about i3");
}

TEST_F(Inventory_Test, SortsByNameThenKindFourThenEmptySlots)
{
	context.objects.names = {{{OBJECT_ITEM, 1}, "Potion"}, {{OBJECT_WEAPON, 2}, "Axe"}, {{OBJECT_ARMOUR, 3}, "Belt"},
		{{OBJECT_OTHER, 4}, "Key"}, {{OBJECT_OTHER, 5}, "Amulet"}, {{OBJECT_ITEM, 6}, "Zest"}, {{OBJECT_ITEM, 7}, "apple"}};
	// The kinds and names are mixed so that an add often has to move slots. The order is checked
	// after each add, not just at the end.
	std::vector<Object> order = {make(OBJECT_OTHER, 4, 1), make(OBJECT_ITEM, 1, 2), make(OBJECT_OTHER, 5, 1),
		make(OBJECT_ITEM, 7, 1), make(OBJECT_ARMOUR, 3, 1), make(OBJECT_WEAPON, 2, 1), make(OBJECT_ITEM, 6, 1)};
	for (const Object &o : order) {
		ASSERT_EQ(inventory.add(o), o.quantity);
		// Every add leaves the empty slots at the end, kind 4 just before them.
		bool seen_other = false, seen_empty = false;
		for (const Object &slot : inventory.get_all()) {
			// The flag is raised before the check, so the first empty slot passes and only a
			// filled slot after it fails. The kind-4 flag below works the same way.
			seen_empty = seen_empty || slot.type == OBJECT_NONE;
			EXPECT_FALSE(seen_empty && slot.type != OBJECT_NONE);
			seen_other = seen_other || slot.type == OBJECT_OTHER;
			EXPECT_FALSE(seen_other && slot.type != OBJECT_OTHER && slot.type != OBJECT_NONE);
		}
	}
	// English compares bytes: capitals before small letters.
	EXPECT_EQ(contents(), (std::vector<std::string>{"Axex1", "Beltx1", "Potionx2", "Zestx1", "applex1", "Amuletx1", "Keyx1"}));
}

TEST_F(Inventory_Test, EqualNamesKeepTheirOrderInBytesAndChangePlacesUnderACollation)
{
	context.objects.names = {{{OBJECT_WEAPON, 1}, "Sword"}, {{OBJECT_WEAPON, 2}, "Sword"}};
	// Written straight into the slots, because add() sorts by itself and the test needs to know
	// the exact order before its own sorts.
	inventory.get_all()[0] = make(OBJECT_WEAPON, 1, 1);
	inventory.get_all()[1] = make(OBJECT_WEAPON, 2, 1);
	inventory.sort(Name_Order());
	EXPECT_EQ(inventory.get_all()[0].id, 1);

	Name_Order collation("C.UTF-8");
	ASSERT_TRUE(collation.collates());
	// Equal names swap on each of the 49 passes (the empty slots never let the sort end early).
	inventory.sort(collation);
	// 49 is odd, so one sort leaves the pair exchanged. The second sort brings the swaps to 98, an
	// even number, and the first order is back.
	EXPECT_EQ(inventory.get_all()[0].id, 2);
	inventory.sort(collation);
	EXPECT_EQ(inventory.get_all()[0].id, 1);
}

TEST_F(Inventory_Test, ALocaleThatCantBeMadeComparesBytes)
{
	// A locale that can't be created isn't an error. The order falls back to bytes, where "b"
	// before "a" must swap and equal names stay put.
	Name_Order missing("xx_NOWHERE.UTF-8");
	EXPECT_FALSE(missing.collates());
	EXPECT_TRUE(missing.must_swap("b", "a"));
	EXPECT_FALSE(missing.must_swap("a", "a"));
	EXPECT_FALSE(Name_Order::for_language("English").collates());
}

// A real collation: en_US orders by letter before case, unlike bytes. The locale is compiled into
// a private folder (glibc finds it through LOCPATH), so the test needs no system locale.
TEST_F(Inventory_Test, OtherLanguagesSortByTheUsersLocale)
{
	test_support::Temp_Dir dir;
	std::string command = "localedef -c -i en_US -f UTF-8 '" + (dir.path() / "en_US.UTF-8").string() + "' >/dev/null 2>&1";
	// Checks the collation file as well as the exit status, because the expected order below
	// depends on that table.
	if (std::system(command.c_str()) != 0 || !std::filesystem::exists(dir.path() / "en_US.UTF-8" / "LC_COLLATE")) {
		GTEST_SKIP() << "localedef can't build en_US.UTF-8 here";
	}
	// Both variables must be set before the sort that creates the locale. They are declared after
	// dir, so they are destroyed before it.
	test_support::Scoped_Env locpath("LOCPATH", dir.str());
	test_support::Scoped_Env lc_all("LC_ALL", "en_US.UTF-8");
	context.objects.names = {{{OBJECT_ITEM, 1}, "banana"}, {{OBJECT_ITEM, 2}, "Apple"}, {{OBJECT_ITEM, 3}, "apricot"},
		{{OBJECT_ITEM, 4}, "Cherry"}};
	for (int id = 1; id <= 4; id++) {
		ASSERT_EQ(inventory.add(make(OBJECT_ITEM, id, 1)), 1);
	}
	// The language is still English here, so capitals come first even though the environment
	// already names en_US.
	EXPECT_EQ(contents(), (std::vector<std::string>{"Applex1", "Cherryx1", "apricotx1", "bananax1"}));

	// The language is asked for when sorting, so the change takes effect at the next sort() and
	// the same inventory can be used.
	context.lang = "Deutsch";
	inventory.sort();
	EXPECT_EQ(contents(), (std::vector<std::string>{"Applex1", "apricotx1", "bananax1", "Cherryx1"}));
}

TEST_F(Inventory_Test, RemovingTheLastPiecesTakesThemOffTheLastTwoWearers)
{
	context.players.resize(3);
	for (Player_Stats &p : context.players) {
		// Armour and weapon share id 9, so the test can tell whether taking equipment off looks at
		// the kind as well as the id.
		p.armour = Armour_Stats(9, context.objects);
		p.weapon = Weapon_Stats(9, context.objects);
	}
	ASSERT_EQ(inventory.add(make(OBJECT_ARMOUR, 9, 1)), 1);
	inventory.remove(slot_of(OBJECT_ARMOUR, 9), 1);
	EXPECT_EQ(context.players[0].armour.id, 9);
	// Compares the whole object: the armour is replaced by what id 0 gives, and its stats don't
	// stay behind under a cleared id.
	EXPECT_EQ(context.players[1].armour, Armour_Stats(0, context.objects));
	EXPECT_EQ(context.players[2].armour.id, 0);
	for (const Player_Stats &p : context.players) {
		EXPECT_EQ(p.weapon.id, 9) << "weapons of the same id stay on";
	}
}

TEST_F(Inventory_Test, RemovingOneOfSeveralPiecesCountsTheOnesStillHeld)
{
	context.players.resize(3);
	// Players 0 and 2 wear the weapon and two are held. Removing one leaves a single weapon for
	// two wearers, so the later one in the party gives it up. Removing the second leaves none, and
	// player 0 loses it too.
	context.players[0].weapon = Weapon_Stats(7, context.objects);
	context.players[2].weapon = Weapon_Stats(7, context.objects);
	ASSERT_EQ(inventory.add(make(OBJECT_WEAPON, 7, 2)), 2);
	inventory.remove(slot_of(OBJECT_WEAPON, 7), 1);
	EXPECT_EQ(context.players[0].weapon.id, 7);
	EXPECT_EQ(context.players[2].weapon.id, 0) << "the one sword left still covers one wearer";
	EXPECT_EQ(context.players[2].weapon.stats.attack, 0);
	inventory.remove(slot_of(OBJECT_WEAPON, 7), 1);
	EXPECT_EQ(context.players[0].weapon.id, 0);
}

TEST_F(Inventory_Test, AnEmptiedSlotKeepsItsIdAndNameAndFillsAgainLikeAnyEmptySlot)
{
	ASSERT_EQ(inventory.add(make(OBJECT_ITEM, 5, 2)), 2);
	// Reserves both units. Each removal lowers the reservation along with the quantity, from 2 to
	// 1 to 0, so used never exceeds what is held.
	inventory.get_all()[0].used = 2;
	inventory.remove(0, 1);
	EXPECT_EQ(inventory.get_all()[0].quantity, 1);
	EXPECT_EQ(inventory.get_all()[0].used, 1);
	inventory.remove(0, 1);
	const Object &slot = inventory.get_all()[0];
	EXPECT_EQ(slot.type, OBJECT_NONE);
	EXPECT_EQ(slot.quantity, 0);
	EXPECT_EQ(slot.used, 0);
	EXPECT_EQ(slot.id, 5);
	EXPECT_EQ(slot.name, "i5");
	// The slot still has id 5, but its kind is now OBJECT_NONE. find() has to compare the kind
	// too, or it would report an item that is gone.
	EXPECT_EQ(inventory.find(Object(OBJECT_ITEM, 5, 0)), -1);

	// The old id and name must not show through when the space is taken again: the only filled
	// slot reads "w8", and the other 49 are empty.
	ASSERT_EQ(inventory.add(make(OBJECT_WEAPON, 8, 1)), 1);
	EXPECT_EQ(contents(), std::vector<std::string>{"w8x1"});
	EXPECT_EQ(inventory.count(OBJECT_NONE), 49);
}

TEST_F(Inventory_Test, RemoveOutsideTheSlotsChangesNothing)
{
	ASSERT_EQ(inventory.add(make(OBJECT_ITEM, 5, 2)), 2);
	// Slots run from 0 to 49, so -1 and 50 are the nearest indexes outside. Both calls return
	// without touching the stack.
	inventory.remove(-1, 1);
	inventory.remove(Inventory::SIZE, 1);
	EXPECT_EQ(contents(), std::vector<std::string>{"i5x2"});
}

TEST_F(Inventory_Test, UseAppliesTheItemPlaysItsSoundAndRemovesOrReleasesOne)
{
	Counting_Sound sound;
	context.sounds[4] = &sound;
	ASSERT_EQ(inventory.add(make(OBJECT_ITEM, 4, 3)), 3);
	ASSERT_EQ(inventory.add(make(OBJECT_WEAPON, 6, 1)), 1);
	// "i4" sorts before "w6", so slot 0 is the item stack. Two of its three units are reserved,
	// which lets the calls below show removal and release separately.
	inventory.get_all()[0].used = 2;
	Base_Stats target;

	// With true, a unit is used up: the quantity falls from 3 to 2 and the reservation from 2 to
	// 1.
	EXPECT_EQ(inventory.use(0, &target, true), 40);
	EXPECT_EQ(target.hp, 40);
	EXPECT_EQ(sound.plays, std::vector<bool>{false});
	EXPECT_EQ(inventory.get_all()[0].quantity, 2);
	EXPECT_EQ(inventory.get_all()[0].used, 1);

	// With false, the quantity stays at 2 and only a reservation is released. The call after it
	// finds none left, and used stays at 0 instead of going negative.
	EXPECT_EQ(inventory.use(0, &target, false), 40);
	EXPECT_EQ(inventory.get_all()[0].quantity, 2);
	EXPECT_EQ(inventory.get_all()[0].used, 0);
	EXPECT_EQ(inventory.use(0, &target, false), 40);
	EXPECT_EQ(inventory.get_all()[0].used, 0);
	ASSERT_EQ(context.objects.used.size(), 3u);
	// The catalogue receives the object as it was before the removal, so the first recorded
	// quantity is 3 and not 2.
	EXPECT_EQ(context.objects.used[0].id, 4);
	EXPECT_EQ(context.objects.used[0].quantity, 3);

	int weapon = slot_of(OBJECT_WEAPON, 6);
	// A weapon or an index outside the slots answers 0 before anything happens: no catalogue call,
	// no sound and no piece removed, even though removal was asked for.
	EXPECT_EQ(inventory.use(weapon, &target, true), 0);
	EXPECT_EQ(inventory.use(-1, &target, true), 0);
	EXPECT_EQ(inventory.use(Inventory::SIZE, &target, true), 0);
	EXPECT_EQ(context.objects.used.size(), 3u) << "the catalogue is asked about items only";
	EXPECT_EQ(inventory.get_all()[size_t(weapon)].quantity, 1);
	EXPECT_EQ(sound.plays.size(), 3u);
}

TEST_F(Inventory_Test, CountsSlotsFindsFirstAndUnusesAll)
{
	ASSERT_EQ(inventory.add(make(OBJECT_WEAPON, 2, 2)), 2);
	ASSERT_EQ(inventory.add(make(OBJECT_ITEM, 1, 30)), 30);
	EXPECT_EQ(inventory.count(OBJECT_WEAPON), 2);
	// Counts slots, not units: the 30 items share one stack, while the two weapons take a slot
	// each. "i1" sorts to slot 0, so the first weapon is found at 1.
	EXPECT_EQ(inventory.count(OBJECT_ITEM), 1);
	EXPECT_EQ(inventory.find(Object(OBJECT_WEAPON, 2, 0)), 1);
	EXPECT_EQ(inventory.find(Object(OBJECT_ARMOUR, 2, 0)), -1);
	for (Object &o : inventory.get_all()) {
		o.used = 1;
	}
	inventory.unuse_all();
	for (const Object &o : inventory.get_all()) {
		EXPECT_EQ(o.used, 0);
	}
}

TEST_F(Inventory_Test, AFreshInventorySavesFiftyZeroTriples)
{
	// Only kind, id and quantity are saved. The fragment has commas between the slots but no
	// brackets, so whoever reads it back must add them.
	std::string one = "{ \"type\": 0, \"id\": 0, \"quantity\": 0 }";
	std::string all = one;
	for (int i = 1; i < Inventory::SIZE; i++) {
		all += "," + one;
	}
	EXPECT_EQ(Inventory().save(), all);
}

TEST_F(Inventory_Test, ReadsBackThroughTheCatalogue)
{
	ASSERT_EQ(inventory.add(make(OBJECT_ITEM, 12, 40)), 40);
	ASSERT_EQ(inventory.add(make(OBJECT_ARMOUR, 3, 2)), 2);
	ASSERT_EQ(inventory.add(make(OBJECT_OTHER, 9, 1)), 1);
	auto json = test_support::json_from_text("[" + inventory.save() + "]");
	Inventory loaded(json->get_root(), &context);
	EXPECT_EQ(loaded.save(), inventory.save());
	// Covers the four filled slots: one item stack, two pieces of armour and one kind-4 object.
	// Names and descriptions aren't in the save, so matching texts show that loading asks the
	// catalogue again. Slot 10 is empty and takes the context's blank text.
	for (size_t i = 0; i < 4; i++) {
		EXPECT_EQ(loaded.get_all()[i].name, inventory.get_all()[i].name);
		EXPECT_EQ(loaded.get_all()[i].description, inventory.get_all()[i].description);
	}
	EXPECT_EQ(loaded.get_all()[10].description, "nothing");
}

TEST_F(Inventory_Test, APartlyFittingAddReadsBackAsItWasAnswered)
{
	// Three weapons into two free slots: what the answer says went in is what a save keeps.
	fill_leaving(2);
	const int added = inventory.add(make(OBJECT_WEAPON, 7, 3));
	ASSERT_EQ(added, 2);
	auto json = test_support::json_from_text("[" + inventory.save() + "]");
	Inventory loaded(json->get_root(), &context);
	// Adds up the units of weapon 7 across the slots. 48 filler objects and the 2 that fitted fill
	// the inventory, so no empty slot remains after loading.
	int staves = 0;
	for (const Object &o : loaded.get_all()) {
		staves += o.type == OBJECT_WEAPON && o.id == 7 ? o.quantity : 0;
	}
	EXPECT_EQ(staves, added);
	EXPECT_EQ(loaded.count(OBJECT_NONE), 0);
}

TEST_F(Inventory_Test, ASavedListIsCheckedSlotBySlot)
{
	// One entry for each rule: a quantity above the limit, kinds above and below the range,
	// quantities of 0 and -7, and an entry with missing keys. The last one is valid and shows that
	// reading goes on after bad entries.
	std::string text = "[{\"type\": 1, \"id\": 2, \"quantity\": 500}, {\"type\": 9, \"id\": 1, \"quantity\": 1},"
					   "{\"type\": -1, \"id\": 1, \"quantity\": 1}, {\"type\": 2, \"id\": 4, \"quantity\": 0},"
					   "{\"type\": 3, \"id\": 4, \"quantity\": -7}, {\"id\": 5}, {\"type\": 4, \"id\": 6, \"quantity\": 1}";
	// With the 7 entries above this makes 67 children. 50 - 7 = 43 weapons find a slot, and the
	// last 17 are dropped.
	for (int i = 0; i < 60; i++) {
		text += ", {\"type\": 2, \"id\": 1, \"quantity\": 1}";
	}
	auto json = test_support::json_from_text(text + "]");
	Inventory loaded(json->get_root(), &context);
	EXPECT_EQ(loaded.get_all()[0].quantity, 99) << "no item stack holds more than 99";
	for (size_t i = 1; i < 6; i++) {
		EXPECT_EQ(loaded.get_all()[i].type, OBJECT_NONE) << i;
		EXPECT_EQ(loaded.get_all()[i].quantity, 0) << i;
	}
	// Still at index 6, behind the blank slots and before the weapons. A rejected entry keeps its
	// place as an empty slot, and reading a list doesn't sort it, so a caller that needs the usual
	// order must sort afterwards.
	EXPECT_EQ(loaded.get_all()[6].name, "o6");
	EXPECT_EQ(loaded.count(OBJECT_WEAPON), Inventory::SIZE - 7) << "children past the 50th are ignored";
}

} // namespace
