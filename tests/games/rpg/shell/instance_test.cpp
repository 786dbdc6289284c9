// Bramblet's running game without a window: its save text read back (difficulty, sneak flag,
// enemies, move lists, 34 milestones), the migration of old saves, the milestone keys it keeps
// in the engine configuration exactly while it exists, and magic-point regeneration.
#include "rpg/shell/instance.h"

#include "core/json.h"
#include "plinth/plinth.h"

#include <gtest/gtest.h>

#include <memory>

using namespace bramblet;
using Instance = Globals::Instance;

namespace {

// The tests build a game from JSON text through load(), then read or change its fields directly;
// where saving matters, the text from save() goes through load() again. Running_Game supplies the
// global configuration tree that a game adds its milestone nodes to and removes them from, so the
// tree has to exist before a game is made and until it is gone. Games are locals of the test
// bodies, which makes them die before TearDown deletes the tree. The random table test at the end
// needs neither a game nor the tree.
std::unique_ptr<zin::util::JSON> parse(const std::string &text)
{
	// The stream reads the string's own memory without copying it, so text has to stay alive until
	// the close.
	SDL_RWops *stream = SDL_RWFromConstMem(text.data(), int(text.size()));
	auto doc = std::make_unique<zin::util::JSON>(stream);
	SDL_RWclose(stream);
	return doc;
}

// A loaded game, so that no sprite is needed: the party as the document gives it.
std::unique_ptr<Instance> load(const std::string &document)
{
	// The parsed document dies on return, so the game must take what it needs from it while being
	// constructed.
	auto doc = parse(document);
	return std::make_unique<Instance>(doc->get_root());
}

// The engine configuration tree the milestones bind into.
class Running_Game : public testing::Test {
protected:
	// A new tree for each test keeps milestone values of one test from becoming another's
	// defaults. The global is a raw pointer, hence release() here and delete in TearDown.
	void SetUp() override { zin::plinth::plinth_json = parse("{\"plinth\": {\"gfx\": {}}}").release(); }
	void TearDown() override
	{
		delete zin::plinth::plinth_json;
		zin::plinth::plinth_json = nullptr;
	}
	// Null when the key is absent, which the tests use to tell whether a game currently holds its
	// keys.
	static zin::util::JSON::Node *milestone_node(int i) { return zin::plinth::plinth_json->get_root()->find(milestone_key(i)); }
};

const std::string one_member = "\"players\": [{\"level\": 3, \"stats\": {\"fixed\": {\"max_hp\": 100, \"max_mp\": 30}, "
							   "\"hp\": 40, \"mp\": 5}}]";

} // namespace

TEST_F(Running_Game, SaveTextReadsBackTheSame)
{
	auto game = load("{\"game\": {\"version\": 3, \"play_time\": 77}, " + one_member + "}");
	game->difficulty = 2;
	game->saw_sneak = true;
	game->enemies_killed = 41;
	// The empty list in the middle must keep its place, since later lists would otherwise move to
	// another index. The quotes and the backslash only survive if save() escapes them.
	game->combos = {{"Punch", "Fierce Kick"}, {}, {"Limbs a Flailin'", "odd \"name\" \\ too"}};
	constexpr int last = Instance::NUM_MILESTONES - 1;
	for (int i : {0, 7, last}) {
		game->set_milestone_complete(i, true);
	}
	game->set_milestone_complete(Instance::NUM_MILESTONES, true); // outside: ignored
	game->mp_regen_points = 999;
	// save() gives the members without the enclosing braces, so they are added to make a document.
	const std::string text = "{" + game->save() + "}";
	// The first game goes before the second is loaded. Values still in the configuration would act
	// as defaults and could hide a flag missing from the text.
	game.reset();
	EXPECT_EQ(milestone_node(0), nullptr) << "no milestone key outlives the running game";

	auto again = load(text);
	EXPECT_EQ(again->difficulty, 2);
	EXPECT_TRUE(again->saw_sneak);
	EXPECT_EQ(again->enemies_killed, 41);
	EXPECT_EQ(again->combos, (std::vector<std::vector<std::string>>{{"Punch", "Fierce Kick"}, {}, {"Limbs a Flailin'", "odd \"name\" \\ too"}}));
	EXPECT_EQ(again->mp_regen_points, 0) << "not saved";
	EXPECT_EQ(again->play_time, 77);
	ASSERT_EQ(again->players.size(), 1u);
	EXPECT_EQ(again->players[0].level, 3);
	EXPECT_EQ(again->players[0].base.hp, 40);
	for (int i = 0; i < Instance::NUM_MILESTONES; i++) {
		EXPECT_EQ(again->is_milestone_complete(i), i == 0 || i == 7 || i == last) << i;
		// Stops the test before the next line would dereference a null node.
		ASSERT_NE(milestone_node(i), nullptr) << i;
		EXPECT_EQ(milestone_node(i)->as_bool(), again->is_milestone_complete(i)) << "bound to the flag";
	}
	EXPECT_FALSE(again->is_milestone_complete(Instance::NUM_MILESTONES));
	EXPECT_FALSE(again->is_milestone_complete(-1));
}

TEST_F(Running_Game, MissingKeysKeepTheirDefaults)
{
	auto game = load("{\"game\": {\"version\": 3}, \"milestones\": [true, false, true]}");
	EXPECT_EQ(game->difficulty, 0);
	EXPECT_FALSE(game->saw_sneak);
	EXPECT_EQ(game->enemies_killed, 0);
	EXPECT_TRUE(game->combos.empty());
	EXPECT_TRUE(game->is_milestone_complete(0));
	EXPECT_FALSE(game->is_milestone_complete(1));
	EXPECT_TRUE(game->is_milestone_complete(2));
	EXPECT_FALSE(game->is_milestone_complete(3));

	// Fifty entries, 16 more than there are milestones, to show that a longer list does not write
	// past the flags.
	std::string many = "[";
	for (int i = 0; i < 50; i++) {
		many += std::string(i ? "," : "") + "true";
	}
	auto long_list = load("{\"milestones\": " + many + "]}");
	EXPECT_TRUE(long_list->is_milestone_complete(Instance::NUM_MILESTONES - 1)) << "the first 34 are read, the rest ignored";
}

TEST_F(Running_Game, ConfigurationValuesAreTheMilestonesDefaults)
{
	// The value is in the tree before the game exists, and the empty document below says nothing
	// about milestones, so the flag can only come from here.
	zin::plinth::plinth_json->get_root()->add_nested_bool(milestone_key(5), nullptr, true);
	auto game = load("{}");
	EXPECT_TRUE(game->is_milestone_complete(5));
	EXPECT_FALSE(game->is_milestone_complete(4));
	game.reset();
	// The key goes with the game even though it was there first.
	EXPECT_EQ(milestone_node(5), nullptr);
}

TEST_F(Running_Game, OldSavesAreMigrated)
{
	// Version 0 replaces the whole list, so [7] becomes {25}. Version 1 puts 25 in front and keeps
	// the old value second: [3] becomes {25, 3}, and an empty list gives {25, -1}. From version 2
	// on the list is left alone.
	struct Case {
		const char *version; // the "version" member, or none
		const char *extra;   // the member's saved extra stats
		std::vector<int> expected;
	} cases[] = {
		{"\"version\": 0", "[]", {25}},
		{nullptr, "[7]", {25}},          // no version: version 0
		{"\"version\": 1", "[3]", {25, 3}},
		{"\"version\": 1", "[]", {25, -1}},
		{"\"version\": 2", "[3]", {3}},
		{"\"version\": 3", "[3, 9]", {3, 9}},
	};
	for (const Case &c : cases) {
		const std::string game = c.version ? std::string("{") + c.version + "}" : "{}";
		// Two members with the same list, because the migration has to reach more than the first.
		auto loaded = load("{\"game\": " + game + ", \"players\": [{\"stats\": {\"fixed\": {\"extra\": " + c.extra +
			"}}}, {\"stats\": {\"fixed\": {\"extra\": " + c.extra + "}}}]}");
		ASSERT_EQ(loaded->players.size(), 2u);
		for (const auto &p : loaded->players) {
			EXPECT_EQ(p.base.fixed.extra, c.expected) << (c.version ? c.version : "no version") << " " << c.extra;
		}
		EXPECT_NE(loaded->save().find("\"version\": 3"), std::string::npos) << "saved again as version 3";
	}
}

TEST_F(Running_Game, MagicPointRegeneration)
{
	// One member alive and short of magic, one fallen, one alive and already full.
	auto game = load("{\"players\": [{\"stats\": {\"fixed\": {\"max_mp\": 25}, \"hp\": 10, \"mp\": 20}}, "
					 "{\"stats\": {\"fixed\": {\"max_mp\": 25}, \"hp\": 0, \"mp\": 3}}, "
					 "{\"stats\": {\"fixed\": {\"max_mp\": 25}, \"hp\": 5, \"mp\": 25}}]}");
	auto mp = [&] { return std::vector<int>{game->players[0].base.mp, game->players[1].base.mp, game->players[2].base.mp}; };

	game->mp_regen_points = 1000000;
	regenerate_magic(*game, false);
	EXPECT_EQ(mp(), (std::vector<int>{20, 3, 25})) << "exactly a million gives nothing";
	EXPECT_EQ(game->mp_regen_points, 1000000);

	// Two whole millions are taken off and 500000 stay for the next call; the first member goes
	// from 20 to 22.
	game->mp_regen_points = 2500000;
	regenerate_magic(*game, false);
	EXPECT_EQ(mp(), (std::vector<int>{22, 3, 25})) << "two points for the living, none past the maximum";
	EXPECT_EQ(game->mp_regen_points, 500000);

	// The same start as before, so only the flag differs: the counter drops equally, but nobody
	// gains. Time spent in the menu therefore cannot pay out after it closes.
	game->mp_regen_points = 2500000;
	regenerate_magic(*game, true);
	EXPECT_EQ(mp(), (std::vector<int>{22, 3, 25})) << "used up while the pause menu is open";
	EXPECT_EQ(game->mp_regen_points, 500000);
}

TEST(Random_Table, TheSameOnEveryRun)
{
	// Both calls run in one process, so the generator must start afresh on each call and not
	// continue a shared sequence.
	const std::vector<int> first = make_random_table(2000, 999999999);
	const std::vector<int> second = make_random_table(2000, 999999999);
	ASSERT_EQ(first.size(), 2000u);
	EXPECT_EQ(first, second);
	int distinct_from_first = 0;
	for (int n : first) {
		EXPECT_GE(n, 0);
		EXPECT_LE(n, 999999999);
		distinct_from_first += n != first[0];
	}
	// The first entry never differs from itself, so 1999 is the highest possible count. The bound
	// leaves room for eight chance repeats of it and rules out a constant table.
	EXPECT_GT(distinct_from_first, 1990);
	EXPECT_EQ(make_random_table(3, 1), make_random_table(3, 1));
}
