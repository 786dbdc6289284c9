// Chests on the tests' start map: gold and objects given once with their message, sound, milestone
// and count; what doesn't fit staying in the chest (an item stack whole, the pieces that found no
// slot exactly), also when the chest removes itself and across saving and loading; chests removing themselves after the tick; a chest saved and read
// back; messages that never take a broken translation as their format; and the lead taking only
// the chest in front of it, never one lying under its feet.
#include "area_fixture.h"

#include "audio/mml.h"
#include "content/sprite.h"
#include "rpg_framework/area.h"
#include "rpg_framework/chest.h"
#include "rpg_framework/instance.h"
#include "rpg_framework/saved_entity.h"

using namespace trestle_test;
using trestle::Chest;
using trestle::Object;

namespace {

Object named(trestle::Object_Type type, int id, int quantity, const std::string &name)
{
	Object object(type, id, quantity);
	object.name = name;
	return object;
}

// The game's catalogue, which names its objects.
class Named_Catalogue : public trestle::Object_Interface {
public:
	Object make_object(trestle::Object_Type type, int id, int quantity) override
	{
		return named(type, id, quantity, "Cloak " + std::to_string(id));
	}
};

class Chest_Suite : public Area_Suite {
protected:
	void SetUp() override
	{
		Area_Suite::SetUp();
		area = start_new_game();
		game = globals->instance;
		globals->chest_sfx->stop();
		take();
	}
	// `chest` placed on the map at (6, 6).
	Chest *place_chest(Chest *chest)
	{
		chest->set_position({6, 6});
		chest->set_movement_type(trestle::Map_Entity::MOVEMENT_NONE);
		chest->start(area);
		area->add_entity(chest);
		return chest;
	}
	Chest *item_chest(Object object, int milestone = -1)
	{
		return place_chest(new Chest("box", "chest", std::move(object), milestone, trestle::DIALOGUE_TOP));
	}
	int units(trestle::Object_Type type, int id) const
	{
		int count = 0;
		for (const Object &slot : game->inventory.get_all()) {
			count += slot.type == type && slot.id == id ? slot.quantity : 0;
		}
		return count;
	}
	// Every slot but `free` filled with a different item.
	void fill_inventory(int free)
	{
		for (int id = 100; game->inventory.count(trestle::OBJECT_NONE) > free; id++) {
			ASSERT_EQ(game->inventory.add(named(trestle::OBJECT_ITEM, id, 1, "Pebble " + std::to_string(id))), 1);
		}
	}

	trestle::Area *area = nullptr;
	trestle::Globals::Instance *game = nullptr;
};

TEST_F(Chest_Suite, AGoldChestGivesItsGoldOnce)
{
	game->add_gold(10);
	Chest *chest = place_chest(new Chest("box", "chest", 25, -1, trestle::DIALOGUE_TOP));
	chest->get_sprite()->set_animation("closed");

	EXPECT_TRUE(chest->activate(exploration->get_player(0)));
	EXPECT_EQ(game->get_gold(), 35);
	ASSERT_EQ(globals->dialogues.size(), 1u);
	const Dialogue &shown = globals->dialogues[0];
	EXPECT_EQ(shown.text, "Found 25 gold!");
	EXPECT_EQ(shown.tag, "");
	EXPECT_EQ(shown.type, trestle::DIALOGUE_MESSAGE);
	EXPECT_EQ(shown.position, trestle::DIALOGUE_TOP);
	EXPECT_EQ(shown.monitor, nullptr);
	EXPECT_TRUE(chest->is_open());
	EXPECT_EQ(chest->get_sprite()->get_animation(), "open");
	EXPECT_TRUE(globals->chest_sfx->is_playing());
	EXPECT_EQ(game->chests_opened, 1);
	for (int i = 0; i < 4; i++) {
		EXPECT_FALSE(game->is_milestone_complete(i)) << "no milestone";
	}

	// Open, it gives nothing more and says nothing.
	EXPECT_TRUE(chest->activate(exploration->get_player(0)));
	EXPECT_EQ(game->get_gold(), 35);
	EXPECT_EQ(globals->dialogues.size(), 1u);
	EXPECT_EQ(game->chests_opened, 1);

	// Gold stays within its limit.
	game->add_gold(globals->max_gold - 40);
	place_chest(new Chest("purse", "", 25, -1, trestle::DIALOGUE_AUTO))->activate(nullptr);
	EXPECT_EQ(game->get_gold(), globals->max_gold);
}

TEST_F(Chest_Suite, AnObjectChestSaysWhatWasFound)
{
	struct Case {
		Object object;
		std::string message;
	};
	const Case cases[] = {
		{named(trestle::OBJECT_ITEM, 3, 3, "Herb"), "Found 3 Herb!"},
		{named(trestle::OBJECT_ITEM, 4, 1, "Tonic"), "Found Tonic!"},
		{named(trestle::OBJECT_WEAPON, 7, 2, "Staff"), "Found 2 Staff!"},
	};
	for (const Case &c : cases) {
		item_chest(c.object)->activate(nullptr);
		EXPECT_EQ(globals->dialogues.back().text, c.message);
		EXPECT_EQ(units(c.object.type, c.object.id), c.object.quantity) << c.message;
	}

	// Only gold above 0 is gold: a saved chest of 0 gold gives its object, which the game's
	// catalogue names.
	globals->object_interface = new Named_Catalogue();
	auto saved = read_json("{\"box\": {\"type\": \"chest\",\"chest_type\": 3,\"chest_object_id\": 2,"
						   "\"chest_quantity\": 1,\"chest_gold\": 0,}}");
	place_chest(new Chest(saved->get_root()->find("box")))->activate(nullptr);
	EXPECT_EQ(globals->dialogues.back().text, "Found Cloak 2!");
	EXPECT_EQ(units(trestle::OBJECT_ARMOUR, 2), 1);
	EXPECT_EQ(game->get_gold(), 0);
}

TEST_F(Chest_Suite, AMilestoneIsCompletedWhenTheChestOpens)
{
	item_chest(named(trestle::OBJECT_ITEM, 3, 1, "Herb"), 0)->activate(nullptr);
	EXPECT_TRUE(game->is_milestone_complete(0));
	EXPECT_FALSE(game->is_milestone_complete(1));
}

TEST_F(Chest_Suite, AnObjectThatDoesntFitStaysInTheClosedChest)
{
	ASSERT_EQ(game->inventory.add(named(trestle::OBJECT_ITEM, 3, 97, "Herb")), 97);
	Chest *chest = item_chest(named(trestle::OBJECT_ITEM, 3, 5, "Herb"), 2);
	chest->get_sprite()->set_animation("closed");

	chest->activate(nullptr);
	EXPECT_EQ(globals->texts(), std::vector<std::string>{"The bag is full: it stays where it is."});
	EXPECT_EQ(globals->dialogues[0].position, trestle::DIALOGUE_TOP);
	EXPECT_EQ(units(trestle::OBJECT_ITEM, 3), 97) << "nothing of it went in";
	EXPECT_FALSE(chest->is_open());
	EXPECT_EQ(chest->get_object().quantity, 5);
	EXPECT_EQ(chest->get_sprite()->get_animation(), "closed");
	EXPECT_FALSE(game->is_milestone_complete(2));
	EXPECT_FALSE(globals->chest_sfx->is_playing());
	EXPECT_EQ(game->chests_opened, 1) << "the try counts";

	// With room made, it opens as any chest does.
	game->inventory.remove(game->inventory.find(chest->get_object()), 10);
	chest->activate(nullptr);
	EXPECT_TRUE(chest->is_open());
	EXPECT_EQ(units(trestle::OBJECT_ITEM, 3), 92);
	EXPECT_TRUE(game->is_milestone_complete(2));
	EXPECT_EQ(globals->dialogues.back().text, "Found 5 Herb!");
	EXPECT_EQ(game->chests_opened, 2);
}

TEST_F(Chest_Suite, AChestThatRemovesItselfGoesOnlyOnceOpened)
{
	fill_inventory(0);
	Chest *chest = item_chest(named(trestle::OBJECT_OTHER, 1, 1, "Key"));
	chest->set_remove_when_activated(true);

	// No room: the key stays on the map, in the chest.
	chest->activate(nullptr);
	exploration->run();
	EXPECT_EQ(area->find_entity("box"), chest);
	EXPECT_EQ(units(trestle::OBJECT_OTHER, 1), 0);

	// With room it is taken, and the chest goes after the tick.
	game->inventory.remove(0, 1);
	chest->activate(nullptr);
	EXPECT_EQ(area->find_entity("box"), chest) << "not during the activation";
	take();
	exploration->run();
	EXPECT_EQ(area->find_entity("box"), nullptr);
	EXPECT_EQ(take(), Log{"remove box"});
	EXPECT_EQ(units(trestle::OBJECT_OTHER, 1), 1);

	// An open chest that removes itself goes at its next activation.
	Chest *open = item_chest(named(trestle::OBJECT_ITEM, 9, 0, "Nothing"));
	open->activate(nullptr);
	exploration->run();
	open->set_remove_when_activated(true);
	open->activate(nullptr);
	exploration->run();
	EXPECT_EQ(area->find_entity("box"), nullptr);
}

TEST_F(Chest_Suite, NothingIsLostOrDoubledAcrossSavingAndLoading)
{
	fill_inventory(2);
	Chest *chest = item_chest(named(trestle::OBJECT_WEAPON, 7, 3, "Staff"), 2);
	chest->activate(nullptr);
	EXPECT_EQ(units(trestle::OBJECT_WEAPON, 7), 2) << "two staves go into the two free slots";
	EXPECT_FALSE(chest->is_open());
	EXPECT_EQ(chest->get_object().quantity, 1) << "the chest keeps exactly the one that found no slot";
	EXPECT_EQ(globals->texts(), std::vector<std::string>{"The bag is full: it stays where it is."});
	EXPECT_FALSE(game->is_milestone_complete(2));

	// Saved and loaded: the running game and the chest as they were.
	auto saved_game = read_json("{" + game->save() + "}");
	auto saved_chest = read_json("{\"box\": {" + chest->save() + "}}");
	area->remove_entity(chest, true);
	make_game(saved_game->get_root());
	game = globals->instance;
	EXPECT_EQ(game->inventory.count(trestle::OBJECT_NONE), 0);
	EXPECT_EQ(units(trestle::OBJECT_WEAPON, 7), 2);
	zin::util::JSON::Node *entry = saved_chest->get_root()->find("box");
	auto *loaded = dynamic_cast<Chest *>(trestle::make_saved_entity(trestle::saved_entity_type(entry), entry));
	ASSERT_NE(loaded, nullptr);
	place_chest(loaded);
	EXPECT_FALSE(loaded->is_open());
	EXPECT_EQ(loaded->get_object().quantity, 1);

	// Still no room: nothing moves either way.
	loaded->activate(nullptr);
	EXPECT_EQ(units(trestle::OBJECT_WEAPON, 7), 2);
	EXPECT_EQ(loaded->get_object().quantity, 1);

	game->inventory.remove(0, 1);
	loaded->activate(nullptr);
	EXPECT_TRUE(loaded->is_open());
	EXPECT_TRUE(game->is_milestone_complete(2));
	EXPECT_EQ(units(trestle::OBJECT_WEAPON, 7), 3) << "all three, once";
	loaded->activate(nullptr);
	EXPECT_EQ(units(trestle::OBJECT_WEAPON, 7), 3);
}

TEST_F(Chest_Suite, SavedAndReadBack)
{
	static char achievement[] = "found_the_staff";
	Chest *chest = item_chest(named(trestle::OBJECT_WEAPON, 7, 1, "Staff"), 3);
	chest->set_achievement(achievement);
	chest->activate(nullptr);
	const std::string saved = chest->save();
	EXPECT_EQ(saved.rfind("\"type\": \"chest\",\"chest_open\": true,\"chest_type\": 2,\"chest_object_id\": 7,"
						  "\"chest_quantity\": 1,\"chest_gold\": -1,\"chest_milestone\": 3,\"chest_dialogue_position\": 1,"
						  "\"remove_when_activated\": false,\"achievement\": \"found_the_staff\",\"position\": ",
				  0),
		0u)
		<< saved;

	auto json = read_json("{\"box\": {" + saved + "}}");
	Chest read(json->get_root()->find("box"));
	EXPECT_TRUE(read.is_open());
	EXPECT_EQ(read.get_sprite()->get_animation(), "open");
	EXPECT_EQ(read.get_object().type, trestle::OBJECT_WEAPON);
	EXPECT_EQ(read.get_object().id, 7);
	EXPECT_EQ(read.get_milestone(), 3);
	EXPECT_EQ(read.get_dialogue_position(), trestle::DIALOGUE_TOP);
	ASSERT_NE(read.get_achievement(), nullptr);
	EXPECT_NE(read.get_achievement(), static_cast<void *>(achievement)) << "its own copy";
	EXPECT_STREQ(static_cast<const char *>(read.get_achievement()), "found_the_staff");
	EXPECT_EQ(read.save(), saved);

	// Values a save can't mean: an unknown kind of object or message position, a milestone the
	// game doesn't have.
	auto odd = read_json("{\"box\": {\"type\": \"chest\",\"chest_type\": 9,\"chest_object_id\": 1,\"chest_quantity\": 4,"
						 "\"chest_milestone\": 999,\"chest_dialogue_position\": 7,}}");
	auto *strange = place_chest(new Chest(odd->get_root()->find("box")));
	EXPECT_EQ(strange->get_object().type, trestle::OBJECT_NONE);
	EXPECT_EQ(strange->get_object().quantity, 0);
	EXPECT_EQ(strange->get_dialogue_position(), trestle::DIALOGUE_AUTO);
	strange->activate(nullptr);
	EXPECT_TRUE(strange->is_open()) << "an empty chest opens";
	EXPECT_EQ(game->inventory.count(trestle::OBJECT_NONE), trestle::Inventory::SIZE - 1);
}

TEST_F(Chest_Suite, ABrokenTranslationIsNeverTheFormat)
{
	delete globals->translation;
	globals->translation = new zin::util::Translation("2:%s d'or!\n5:%n%n%n\n6:Trouvé %s !\n");
	place_chest(new Chest("purse", "", 25, -1, trestle::DIALOGUE_AUTO))->activate(nullptr);
	item_chest(named(trestle::OBJECT_ITEM, 3, 3, "Herb"))->activate(nullptr);
	item_chest(named(trestle::OBJECT_ITEM, 4, 1, "Tonic"))->activate(nullptr);
	EXPECT_EQ(globals->texts(), (std::vector<std::string>{"Found 25 gold!", "Found 3 Herb!", "Trouvé Tonic !"}));
}

} // namespace

TEST_F(Chest_Suite, TheLeadReachesOnlyTheTileInFrontNeverWhatLiesUnderItsFeet)
{
	trestle::Map_Entity *lead = exploration->get_player(0);
	struct Case {
		const char *what;
		bool solid;
		zin::util::Point<int> apple; // where the apple lies, the lead on (6, row) facing east
		bool taken;
	};
	const Case cases[] = {
		{"a thing on the ground under the lead stays there", false, {6, 0}, false},
		{"a thing on the ground in front is taken", false, {7, 0}, true},
		{"a solid chest in front is taken", true, {7, 0}, true},
		{"a thing on the ground behind stays there", false, {5, 0}, false},
	};
	int row = 4;
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		row += 2; // each case on a row of its own, with an item of its own
		const int id = row;
		Chest *apple = item_chest(named(trestle::OBJECT_ITEM, id, 1, "Apple"));
		apple->set_position({c.apple.x, row});
		apple->set_solid(c.solid);
		lead->set_position({6, row});
		lead->set_direction(trestle::DIR_E, false, false);
		EXPECT_EQ(area->activate_with(lead), c.taken);
		EXPECT_EQ(apple->is_open(), c.taken);
		EXPECT_EQ(units(trestle::OBJECT_ITEM, id), c.taken ? 1 : 0);
	}
}
