// The running game record: gold bound to "trestle>instance>gold" and gone with the record, the
// gold limits, the save format version, its save fragment, milestone indexes checked, a loaded
// party and inventory, and the inventory's link to the running game.
#include "trestle_fixture.h"

#include "rpg_framework/instance.h"
#include "rpg_framework/object.h"

#include <SDL2/SDL.h>

using namespace trestle_test;

namespace {

// Names the one node that a live record and the configuration share. The tests use it both to look
// the gold up and to put a value there before a record exists.
const char *const gold_key = "trestle>instance>gold";

// Hands out the live node itself, so a write through the pointer changes what a record reads. Null
// means the key isn't there, which is how the tests see that a record took its gold with it.
zin::util::JSON::Node *configuration(const std::string &path)
{
	return zin::plinth::plinth_json->get_root()->find(path);
}

// Gives the unique_ptr the SDL way to close a stream, so it is also closed if building the JSON
// throws.
struct Stream_Closer {
	void operator()(SDL_RWops *stream) const { SDL_RWclose(stream); }
};

// The stream reads straight from text without copying it, and it closes on return, so text has to
// live through the call. Callers keep the returned document in a variable because the records are
// built from its root node.
std::unique_ptr<zin::util::JSON> document(const std::string &text)
{
	std::unique_ptr<SDL_RWops, Stream_Closer> stream(SDL_RWFromConstMem(text.data(), int(text.size())));
	return std::make_unique<zin::util::JSON>(stream.get());
}

using Running_Game = Framework_Suite;

TEST_F(Running_Game, GoldLivesInTheConfigurationWhileTheRecordDoes)
{
	auto *game = new Test_Instance();
	globals->instance = game;
	zin::util::JSON::Node *node = configuration(gold_key);
	ASSERT_NE(node, nullptr);
	EXPECT_EQ(node->as_int(), 0);
	game->add_gold(30);
	EXPECT_EQ(node->as_int(), 30) << "the developer settings see the record's gold";
	// Writes behind the record's back. That get_gold() then gives 120 shows the record reads the
	// shared node and holds no separate copy.
	node->set_int(120);
	EXPECT_EQ(game->get_gold(), 120) << "and change it";

	delete game;
	globals->instance = nullptr;
	// Looks the key up again instead of using node, which may not be touched once the record is
	// deleted.
	EXPECT_EQ(configuration(gold_key), nullptr);
	globals->instance = new Test_Instance();
	EXPECT_EQ(globals->instance->get_gold(), 0) << "the next game doesn't inherit the gold";
}

TEST_F(Running_Game, GoldStaysBetweenNoneAndTheMaximum)
{
	auto *game = new Test_Instance();
	globals->instance = game;
	game->add_gold(30);
	// 30 - 50 would be -20, so the gold stops at 0. The 20000 added next stops at 9999.
	game->add_gold(-50);
	EXPECT_EQ(game->get_gold(), 0);
	game->add_gold(20000);
	EXPECT_EQ(game->get_gold(), 9999);
	// 9999 + INT32_MAX doesn't fit in 32 bits. The sum has to end at the maximum and not wrap
	// round to a negative amount, which would come out as 0.
	game->add_gold(INT32_MAX);
	EXPECT_EQ(game->get_gold(), 9999);
	game->add_gold(INT32_MIN);
	EXPECT_EQ(game->get_gold(), 0);
}

TEST_F(Running_Game, AValueAlreadyInTheConfigurationWinsOverTheSave)
{
	// Puts 77 under the key before any record exists, so the 500 in the save meets a value that is
	// already there.
	zin::plinth::plinth_json->get_root()->get_nested_int(gold_key, nullptr, 77, true, false);
	auto saved = document("{\"game\": {\"gold\": 500}, \"players\": []}");
	globals->instance = new Test_Instance(saved->get_root());
	EXPECT_EQ(globals->instance->get_gold(), 77);
	delete globals->instance;
	globals->instance = nullptr;

	globals->instance = new Test_Instance(saved->get_root());
	EXPECT_EQ(globals->instance->get_gold(), 500) << "once the key went with the last record";
}

// A record made while the old one still lives takes the key over, and keeps it when the old one
// goes.
TEST_F(Running_Game, ANewRecordTakesTheGoldKeyOver)
{
	auto *old_game = new Test_Instance();
	old_game->add_gold(40);
	// Both records are alive here and share the key, so the new one starts from the 40 the old one
	// added. The old one's end must leave the key in place, and 40 + 5 gives 45.
	auto *new_game = new Test_Instance();
	EXPECT_EQ(new_game->get_gold(), 40) << "a value already under the key wins";
	delete old_game;
	ASSERT_NE(configuration(gold_key), nullptr);
	new_game->add_gold(5);
	EXPECT_EQ(configuration(gold_key)->as_int(), 45);
	globals->instance = new_game;
}

TEST_F(Running_Game, TheSavedVersionIsKeptButTheCurrentOneIsWritten)
{
	auto two = document("{\"game\": {\"version\": 2}, \"players\": []}");
	globals->instance = new Test_Instance(two->get_root());
	EXPECT_EQ(globals->instance->get_version(), 2);
	// rfind with start 0 can match only at the very beginning, so this asks whether the fragment
	// starts with version 3, although the record still answers 2.
	EXPECT_EQ(globals->instance->save().rfind("\"game\": {\"version\": 3,", 0), 0u);
	EXPECT_EQ(trestle::running_game_version(), 2);
	delete globals->instance;

	// A save without a version reads as 0, which keeps it apart from a new game, whose version is
	// SAVE_VERSION.
	auto none = document("{\"game\": {}, \"players\": []}");
	globals->instance = new Test_Instance(none->get_root());
	EXPECT_EQ(globals->instance->get_version(), 0);
	delete globals->instance;

	globals->instance = new Test_Instance();
	EXPECT_EQ(globals->instance->get_version(), trestle::SAVE_VERSION);
}

TEST_F(Running_Game, ANewGameWithoutAPartySavesEmptyListsAndItsMilestones)
{
	globals->instance = new Test_Instance(nullptr, 3);
	const std::string text = globals->instance->save();
	EXPECT_EQ(text.substr(0, text.find("\"inventory\"")),
		"\"game\": {\"version\": 3,\"gold\": 0,\"step_count\": 0,\"party_following_player\": false,\"chests_opened\": 0,"
		"\"play_time\": 0},\"players\": [],");
	const std::string tail = "],\"milestones\": [false,false,false]";
	// Guards the unsigned subtraction below, which would wrap if the text were shorter than the
	// tail.
	ASSERT_GE(text.size(), tail.size());
	EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
	// The fragment is the inside of a document.
	auto json = document("{" + text + "}");
	EXPECT_EQ(json->get_root()->find("inventory")->children.size(), 50u);
}

TEST_F(Running_Game, MilestoneIndexesAreChecked)
{
	globals->instance = new Test_Instance(nullptr, 4);
	trestle::Globals::Instance *game = globals->instance;
	game->set_milestone_complete(3, true);
	EXPECT_TRUE(game->is_milestone_complete(3));
	// Four milestones allow indexes 0 to 3. These are one below, one above and one far outside.
	// Setting them does nothing and reading them gives false.
	for (int bad : {-1, 4, 1000000}) {
		game->set_milestone_complete(bad, true);
		EXPECT_FALSE(game->is_milestone_complete(bad)) << bad;
	}
	// Shows in the saved list that none of the rejected indexes changed a neighbour.
	EXPECT_EQ(game->save().substr(game->save().find("\"milestones\"")), "\"milestones\": [false,false,false,true]");
}

TEST_F(Running_Game, ALoadedGameReadsItsPartyAndSortedInventory)
{
	// The inventory is out of order on purpose, with the empty slot first and kind 4 before the
	// item, so the checks at the end can tell that loading sorts it.
	auto saved = document(
		"{\"game\": {\"version\": 3,\"gold\": 12,\"step_count\": 40,\"party_following_player\": true,"
		"\"chests_opened\": 2,\"play_time\": 3600},"
		"\"players\": [{\"level\": 4,\"stats\": {\"name\": \"Ann\",\"hp\": 30}},{\"level\": 2,\"stats\": {\"name\": \"Bo\"}}],"
		"\"inventory\": [{\"type\": 0,\"id\": 0,\"quantity\": 0},{\"type\": 4,\"id\": 2,\"quantity\": 1},"
		"{\"type\": 1,\"id\": 7,\"quantity\": 3}]}");
	globals->instance = new Test_Instance(saved->get_root());
	trestle::Globals::Instance *game = globals->instance;
	EXPECT_EQ(game->get_gold(), 12);
	EXPECT_EQ(game->step_count, 40);
	EXPECT_TRUE(game->party_following_player);
	EXPECT_EQ(game->chests_opened, 2);
	EXPECT_EQ(game->play_time, 3600);
	ASSERT_EQ(game->players.size(), 2u);
	EXPECT_EQ(game->players[0].level, 4);
	EXPECT_EQ(game->players[0].base.get_name(), "Ann");
	EXPECT_EQ(game->players[0].base.hp, 30);
	EXPECT_EQ(game->players[1].base.get_name(), "Bo");
	// Sorted: the item before the kind-4 object, the empty slot last.
	EXPECT_EQ(game->inventory.get_all()[0].type, trestle::OBJECT_ITEM);
	EXPECT_EQ(game->inventory.get_all()[1].type, trestle::OBJECT_OTHER);
	EXPECT_EQ(game->inventory.get_all()[2].type, trestle::OBJECT_NONE);
}

TEST_F(Running_Game, TheInventoryTakesEquipmentOffTheRecordsParty)
{
	globals->instance = new Test_Instance();
	trestle::Globals::Instance *game = globals->instance;
	trestle::Player_Stats wearer;
	// The wearer has weapon 5 before the inventory holds one. The add below brings the held count
	// to 1, and removing that piece leaves none to cover the wearer.
	wearer.weapon.id = 5;
	game->players.push_back(wearer);
	ASSERT_EQ(game->inventory.add(trestle::Object(trestle::OBJECT_WEAPON, 5, 1)), 1);
	game->inventory.remove(game->inventory.find(trestle::Object(trestle::OBJECT_WEAPON, 5, 1)), 1);
	EXPECT_EQ(game->players[0].weapon.id, 0);
}

TEST_F(Running_Game, ThePlayTimeMarkIsTheGameClockAtTheStart)
{
	Fake_Clock clock;
	// The clock must be set before the record is made, because the mark is taken during
	// construction.
	Fake_Clock::now = 123456;
	globals->instance = new Test_Instance();
	EXPECT_EQ(globals->instance->play_time_start, 123456u);
}

} // namespace
