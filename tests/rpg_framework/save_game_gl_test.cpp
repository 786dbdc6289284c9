// Saving and loading a whole game: a party of three with stats, items, gold and milestones, the
// current area with its party, villagers of both kinds and its script's state, and two areas left
// behind; saved, loaded into a fresh exploration mode and running game as a game does, and saved
// again to the same bytes. Also saves refused.
#include "area_fixture.h"

#include "core/bytes.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/instance.h"
#include "rpg_framework/object.h"
#include "rpg_framework/save_container.h"
#include "rpg_framework/save_game.h"

#include <fstream>
#include <iterator>

using namespace trestle_test;
using trestle::Area;
using trestle::Map_Entity;

namespace {

std::string file_bytes(const std::string &file)
{
	std::ifstream in(file, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Save_Game : public Area_Suite {
protected:
	std::string path(const std::string &name) { return data_home->str() + "/" + name; }

	// A game played a little: the party's stats, items, gold, steps, milestones, the start area
	// with villagers and its script's state, and two areas left behind.
	void play_a_little()
	{
		trestle::Globals::Instance *game = globals->instance;
		game->players[0].level = 3;
		game->players[0].base.hp = 27;
		game->players[1].base.add_spell("Frost");
		game->players[2].weapon.id = 4;
		game->inventory.add(trestle::Object(trestle::OBJECT_ITEM, 1, 5));
		game->inventory.add(trestle::Object(trestle::OBJECT_WEAPON, 4, 2));
		game->inventory.add(trestle::Object(trestle::OBJECT_OTHER, 9, 1));
		game->add_gold(250);
		game->step_count = 321;
		game->play_time = 77;
		game->chests_opened = 1;
		game->set_milestone_complete(1, true);
		game->set_milestone_complete(3, true);

		Area *start = start_new_game();
		Map_Entity *goat = place(start, "goat", {6, 7});
		goat->set_sprite(new zin::gfx::Sprite("walker_b"));
		goat->set_wanders(true, true, false, false, {6, 7}, 2);
		place(start, "Old \"Tom\" \\ the smith", {9, 3})->set_looks_around({trestle::DIR_N});
		auto idol_entry = read_json("{\"idol\": {\"type\": \"statue\",\"pose\": \"kneeling\",\"position\": { \"x\": 12, \"y\": 4 },}}");
		auto *idol = new Statue(idol_entry->get_root()->children.at(0));
		idol->start(start);
		start->add_entity(idol);
		exploration->get_player(1)->set_direction(trestle::DIR_W, true, true); // stands again for the save
		exploration->last_hooks->saved_text = "gate \"open\"";

		// Two areas left behind, kept as the exploration mode keeps them.
		const std::vector<Map_Entity *> party = exploration->get_players();
		exploration->set_players({});
		for (const char *name : {"yard", "terraces"}) {
			Area left(name);
			left.start();
			left.set_hooks(new Rec_Hooks(&left, log));
			place(&left, std::string(name) + "_keeper", {1, 2});
			game->saved_areas[name] = std::string("\"") + name + "\": " + left.save(false);
		}
		exploration->set_players(party);
	}

	// The save at `file` loaded into a fresh exploration mode and running game, as a game does.
	void load(const std::string &file)
	{
		loaded.reset(trestle::load_savegame(file));
		delete globals->area_game;
		exploration = new Test_Exploration(log);
		globals->area_game = exploration;
		make_game(loaded->get_root());
		zin::util::JSON::Node *current = trestle::load_saved_areas(loaded->get_root(), *globals->instance);
		ASSERT_NE(current, nullptr);
		Area *area = exploration->create_area(current);
		ASSERT_TRUE(area->start());
		area->set_hooks(exploration->get_area_hooks(area->get_name(), area));
		exploration->start_area(area);
	}

	std::unique_ptr<zin::util::JSON> loaded;
};

TEST_F(Save_Game, SavedLoadedAndSavedAgainGivesTheSameBytes)
{
	play_a_little();
	const std::string first = path("first.sav");
	ASSERT_TRUE(trestle::save(first));
	EXPECT_EQ(exploration->get_player(1)->get_sprite()->get_animation(), "stand_w");

	load(first);
	trestle::Globals::Instance *game = globals->instance;
	EXPECT_EQ(game->get_gold(), 250);
	EXPECT_EQ(game->step_count, 321);
	EXPECT_TRUE(game->is_milestone_complete(3));
	EXPECT_FALSE(game->is_milestone_complete(2));
	ASSERT_EQ(game->players.size(), 3u);
	EXPECT_EQ(game->players[1].base.spell(0), "Frost");
	EXPECT_EQ(game->saved_areas.size(), 3u) << "the current area is kept too";
	Area *area = exploration->get_current_area();
	EXPECT_EQ(area->get_name(), "start");
	EXPECT_TRUE(area->was_loaded());
	EXPECT_EQ(exploration->get_player(2), area->find_entity("Cy"));
	EXPECT_NE(area->find_entity("Old \"Tom\" \\ the smith"), nullptr);
	EXPECT_EQ(exploration->last_hooks->saved_text, "gate \"open\"");

	const std::string second = path("second.sav");
	ASSERT_TRUE(trestle::save(second));
	const std::string bytes = file_bytes(first);
	EXPECT_EQ(file_bytes(second), bytes);

	// The container: the text's length (little-endian), then the text as one zlib stream.
	const std::string text = trestle::unpack_savegame(bytes);
	EXPECT_EQ(zin::util::le32(reinterpret_cast<const unsigned char *>(bytes.data())), text.size());
	// The current area first, then the others in name order.
	auto json = read_json(text);
	std::vector<std::string> areas;
	for (zin::util::JSON::Node *a : json->get_root()->find("areas")->children) {
		areas.push_back(a->key);
	}
	EXPECT_EQ(areas, (std::vector<std::string>{"start", "terraces", "yard"}));
	EXPECT_EQ(json->get_root()->find("milestones")->to_json(0), "\"milestones\": [\n\tfalse,\n\ttrue,\n\tfalse,\n\ttrue\n]");
}

TEST_F(Save_Game, TheDocumentHoldsTheCurrentAreaWithItsParty)
{
	play_a_little();
	auto json = read_json(trestle::save());
	zin::util::JSON::Node *entities = json->get_root()->find("areas>start>entities");
	ASSERT_NE(entities, nullptr);
	EXPECT_NE(entities->find("Ann"), nullptr);
	EXPECT_EQ(entities->find("idol>pose")->as_string(), "kneeling");
	EXPECT_EQ(json->get_root()->find("areas>yard>entities>yard_keeper>position>y")->as_int(), 2);
	EXPECT_EQ(json->get_root()->find("areas>yard>entities>Ann"), nullptr) << "left behind without the party";
	EXPECT_EQ(json->get_root()->find("game>gold")->as_int(), 250);
}

TEST_F(Save_Game, NothingIsSavedWithoutAGame)
{
	delete globals->instance;
	globals->instance = nullptr;
	const std::string file = path("none.sav");
	EXPECT_FALSE(trestle::save(file));
	EXPECT_FALSE(std::ifstream(file).good());
	EXPECT_THROW(trestle::save(), zin::util::Error);
}

TEST_F(Save_Game, AnAreaNameThatLeavesTheMapsIsRefused)
{
	for (const char *name : {"../../etc/passwd", "[0]", "a/b"}) {
		auto json = read_json(std::string("{\"areas\": {\"start\": {},\"") + name + "\": {}}}");
		EXPECT_THROW(trestle::load_saved_areas(json->get_root(), *globals->instance), zin::util::LoadError) << name;
	}
	EXPECT_TRUE(globals->instance->saved_areas.empty()) << "nothing kept from a refused save";
	auto none = read_json("{\"game\": {}}");
	EXPECT_EQ(trestle::load_saved_areas(none->get_root(), *globals->instance), nullptr);
}

} // namespace
