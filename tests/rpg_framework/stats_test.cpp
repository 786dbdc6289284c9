// Stats records: extras and their bounds, `+=`, the spell order, the exact save fragments, and
// every record read back from its own fragment (names with quotes and backslashes included).
#include "rpg_framework/object.h"
#include "rpg_framework/stats.h"

#include "core/error.h"
#include "support/json_text.h"

#include <gtest/gtest.h>

#include <map>

using namespace trestle;

namespace {

// Builds records by hand, passes them through `+=`, `add_spell` and `save()`, and compares whole
// results with expected values. Two small classes supply what the records ask of a game: spell
// ranks from a map, and equipment stats computed from an id, so a number shows which id was looked
// up. A round trip goes from a record through `save()` and the JSON parser to the constructor that
// takes a root node. The fragments hold only spell names and equipment ids, so loading needs the
// rank source and the catalogue again.
class Ranks : public Spell_Interface {
public:
	// The map's `operator[]` adds an unlisted name with rank 0, so asking for an unknown spell is
	// no error.
	int get_rank(const std::string &name) override { return ranks[name]; }
	std::map<std::string, int> ranks;
};

// Weapon id n gives attack n and extras {n}; armour id n gives defence 2n.
class Catalogue : public Object_Interface {
public:
	Fixed_Stats get_weapon_stats(int id) override
	{
		Fixed_Stats s;
		s.attack = id;
		s.extra = {id};
		return s;
	}
	Fixed_Stats get_armour_stats(int id) override
	{
		Fixed_Stats s;
		// Doubled so that a defence cannot be mistaken for the id itself: id 2 must give 4 after a
		// load.
		s.defence = 2 * id;
		return s;
	}
};

// The result is a bare pointer into the document, so callers keep `json` in a local variable for
// as long as they use the node.
zin::util::JSON::Node *root(const std::unique_ptr<zin::util::JSON> &json)
{
	return json->get_root();
}

TEST(Fixed_Stats, ExtrasReadMinusOnePastTheEndAndGrowWithZeros)
{
	Fixed_Stats f;
	f.extra = {4, 8};
	EXPECT_EQ(f.get_extra(5), -1);
	EXPECT_EQ(f.get_extra(-1), -1);
	// Writing index 5 of a two-entry list makes it six long, with zeros at 2 to 4; the negative
	// index below changes nothing.
	f.set_extra(5, 9);
	EXPECT_EQ(f.extra, (std::vector<int>{4, 8, 0, 0, 0, 9}));
	f.set_extra(-2, 1);
	EXPECT_EQ(f.extra.size(), 6u);
}

TEST(Base_Stats, ExtrasGrowOrChangeInPlaceAndAreBoundsChecked)
{
	Base_Stats b;
	b.set_extra(3, 7);
	EXPECT_EQ(b.extra, (std::vector<int>{0, 0, 0, 7}));
	b.extra = {5, 6, 8};
	b.set_extra(1, 4);
	EXPECT_EQ(b.extra, (std::vector<int>{5, 4, 8}));
	EXPECT_EQ(b.get_extra(2), 8);
	EXPECT_EQ(b.get_extra(3), -1);
	EXPECT_EQ(b.get_extra(-1), -1);
	EXPECT_EQ(b.spell(0), "");
}

TEST(Fixed_Stats, SumsKeepTheLeftListLengthAndLeaveTheCodes)
{
	struct Case {
		std::vector<int> left, right, sum;
	};
	// The three rows are a longer left list, which keeps its tail, a longer right list, whose
	// surplus is dropped, and an empty left list, which stays empty.
	for (const Case &c : {Case{{1, 2, 3}, {10, 20}, {11, 22, 3}}, Case{{1}, {10, 20}, {11}}, Case{{}, {5}, {}}}) {
		Fixed_Stats a, b;
		a.max_hp = 10, a.max_mp = 1, a.attack = 2, a.defence = 3, a.weakness = 4, a.strength = 5, a.extra = c.left;
		// The codes here are ten times those of `a`, so adding them by mistake would show as 44
		// and 55.
		b.max_hp = 5, b.max_mp = 6, b.attack = 7, b.defence = 8, b.weakness = 40, b.strength = 50, b.extra = c.right;
		Fixed_Stats &result = (a += b);
		EXPECT_EQ(&result, &a);
		EXPECT_EQ(a.extra, c.sum);
		EXPECT_EQ(a.max_hp, 15);
		EXPECT_EQ(a.max_mp, 7);
		EXPECT_EQ(a.attack, 9);
		EXPECT_EQ(a.defence, 11);
		EXPECT_EQ(a.weakness, 4);
		EXPECT_EQ(a.strength, 5);
	}
}

TEST(Base_Stats, SpellsGoByRankThenByBytesAfterTheirEquals)
{
	Ranks ranks;
	ranks.ranks = {{"b", 1}, {"a", 1}, {"c", 2}, {"ab", 1}, {"B", 1}};
	Base_Stats b;
	for (const char *name : {"b", "a", "c"}) {
		b.add_spell(name, &ranks);
	}
	// "c" leads with rank 2; "a" and "b" share rank 1 and fall back to byte order, whatever the
	// order of adding.
	EXPECT_EQ(b.get_spells(), (std::vector<std::string>{"c", "a", "b"}));
	b.add_spell("ab", &ranks);
	b.add_spell("B", &ranks);
	// Duplicates are kept, which makes six spells. Upper case "B" sorts before "a" by byte value,
	// and "a" before the longer "ab".
	b.add_spell("a", &ranks);
	EXPECT_EQ(b.get_spells(), (std::vector<std::string>{"c", "B", "a", "a", "ab", "b"}));
	EXPECT_EQ(b.num_spells(), 6);
	EXPECT_EQ(b.spell(1), "B");

	// With no rank source the bytes alone decide, so "c" loses the lead it had above.
	Base_Stats unranked;
	for (const char *name : {"b", "c", "a"}) {
		unranked.add_spell(name);
	}
	EXPECT_EQ(unranked.get_spells(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(Stats_Fragments, AreWrittenExactly)
{
	Fixed_Stats f;
	f.max_hp = 1, f.max_mp = 2, f.attack = 3, f.defence = 4, f.weakness = 5, f.strength = 6;
	// The comparison is exact, down to the missing space before "extra"; changing any spacing in
	// the writer fails here.
	EXPECT_EQ(f.save(),
		"{\"max_hp\": 1, \"max_mp\": 2, \"attack\": 3, \"defence\": 4, \"weakness\": 5, \"strength\": 6,\"extra\": []}");
	f.extra = {7, -8};
	EXPECT_EQ(f.save().substr(f.save().find("\"extra\"")), "\"extra\": [7,-8]}");

	Base_Stats b;
	b.name = "Ana";
	b.status = 1, b.hp = 20, b.mp = 3;
	// The nested part is taken from `Fixed_Stats().save()`, so this line pins only the layout that
	// Base_Stats adds around it.
	EXPECT_EQ(b.save(), "{\"name\": \"Ana\", \"status\": 1, \"hp\": 20, \"mp\": 3, \"fixed\": " + Fixed_Stats().save() +
							",\"spells\": [],\"extra\": []}");
	b.spells = {"x", "y"};
	b.extra = {9};
	EXPECT_NE(b.save().find(",\"spells\": [\"x\",\"y\"],\"extra\": [9]}"), std::string::npos);

	Catalogue catalogue;
	EXPECT_EQ(Weapon_Stats(3, catalogue).save(), "{ \"id\": 3 }");

	Player_Stats p;
	p.level = 4, p.experience = 250, p.weapon_index = 2;
	p.weapon = Weapon_Stats(3, catalogue);
	p.armour = Armour_Stats(5, catalogue);
	EXPECT_EQ(p.save(), "{\"level\": 4,\"experience\": 250,\"stats\": " + Base_Stats().save() +
							",\"weapon\": { \"id\": 3 },\"weapon_index\": 2,\"armour\": { \"id\": 5 },\"sprite\": null}");
}

TEST(Stats_Fragments, ReadBackToEqualRecords)
{
	Ranks ranks;
	ranks.ranks = {{"heal", 2}, {"fire", 1}};
	Base_Stats b;
	b.name = "Mo \"the\" \\ Brave";
	b.status = 1, b.hp = -3, b.mp = 12;
	b.fixed.max_hp = 99, b.fixed.strength = 7, b.fixed.extra = {1, 2, 3};
	b.add_spell("fire", &ranks);
	// Rank 2 puts "heal" before "fire", the reverse of byte order, so a loader that sorted by
	// bytes alone would produce a different save.
	b.add_spell("heal", &ranks);
	b.extra = {4, 5};
	auto json = test_support::json_from_text(b.save());
	EXPECT_EQ(Base_Stats(root(json), &ranks), b);
	EXPECT_EQ(Base_Stats(root(json), &ranks).name, "Mo \"the\" \\ Brave");

	Catalogue catalogue;
	Player_Stats p;
	p.level = 3, p.experience = 77, p.weapon_index = 1;
	p.base = b;
	p.weapon = Weapon_Stats(4, catalogue);
	p.armour = Armour_Stats(2, catalogue);
	auto player_json = test_support::json_from_text(p.save());
	Player_Stats loaded(root(player_json), catalogue, &ranks);
	// Comparing the two texts also covers fields without a check of their own, such as the level
	// and the experience.
	EXPECT_EQ(loaded.save(), p.save());
	EXPECT_EQ(loaded.base, b);
	EXPECT_EQ(loaded.weapon, p.weapon);
	EXPECT_EQ(loaded.armour.stats.defence, 4);
	EXPECT_EQ(loaded.sprite, nullptr);
}

TEST(Stats_Fragments, MissingKeysKeepDefaultsAndEquipmentStatsComeFromTheCatalogue)
{
	Catalogue catalogue;
	// The level has the wrong type, the weapon carries stats of its own, "other" is an unknown key
	// and the armour is absent; none of these makes the load fail.
	auto json = test_support::json_from_text(
		"{\"level\": \"high\", \"weapon\": { \"id\": 3, \"stats\": { \"attack\": 500 } }, \"stats\": { \"fixed\": {} }, \"other\": 1}");
	Player_Stats p(root(json), catalogue);
	EXPECT_EQ(p.level, 0);
	EXPECT_EQ(p.weapon, Weapon_Stats(3, catalogue));
	// The attack is the catalogue's 3 for id 3, not the 500 in the text: equipment stats in a save
	// have no effect.
	EXPECT_EQ(p.weapon.stats.attack, 3);
	EXPECT_EQ(p.armour, Armour_Stats(0, catalogue));
	EXPECT_EQ(p.base, Base_Stats());

	auto bare = test_support::json_from_text("{}");
	EXPECT_EQ(Fixed_Stats(root(bare)), Fixed_Stats());
	EXPECT_EQ(Weapon_Stats(root(bare), catalogue), Weapon_Stats(0, catalogue));
}

TEST(Stats_Fragments, ASavedSpriteOutsideTheDataIsRefused)
{
	Catalogue catalogue;
	// An absolute path, a climb out of the start folder, a climb hidden behind an ordinary
	// beginning, and an empty name. The third would pass a check that looked only at the start of
	// the path.
	for (const char *directory : {"/etc", "../secret", "gfx/sprites/../../x", ""}) {
		auto json = test_support::json_from_text(std::string("{\"sprite\": { \"json_filename\": \"a/sprite.json\", "
															 "\"image_directory\": \"") +
			directory + "\", \"animation\": \"stand_s\" }}");
		// The refusal leaves the constructor as an exception, so the caller gets no record at all
		// rather than one without a sprite.
		EXPECT_THROW(Player_Stats(root(json), catalogue), zin::util::LoadError) << directory;
	}
}

} // namespace
