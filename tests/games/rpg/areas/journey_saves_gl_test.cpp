// The saves the end-to-end journey starts its parts from (tests/data/bramblet/saves/), written by the
// game's own save code and checked here to load into the state each part expects.
//
// "before_the_last_hall.dat": the party as the third cave leaves it, in Bumper's lair beside its
// way out to the last hall: Pleasant, Tom and Wit (Wit brought by the teacher's own scene), every
// milestone up to Bumper's done, the belts the caves' chests and the master gave, the best of them
// worn, the items and gold a player has by then, on easy. With BRAMBLET_WRITE_SAVES=1 in the
// environment the test first plays the game to that state and rewrites the file; otherwise it only
// loads the committed one.
#include "games/rpg/support/areas/scene_player.h"

#include "rpg/areas/end_area.h"
#include "rpg/screens/armour_menu.h"
#include "rpg/shell/instance.h"
#include "rpg/shell/milestones.h"
#include "rpg/shell/save_files.h"

#include "content/sprite.h"
#include "rpg_framework/inventory.h"

#include <cstdlib>
#include <filesystem>

using namespace exploration_test;
using Tile = zin::util::Point<int>;

namespace {

const std::filesystem::path lair_save = std::filesystem::path(BRAMBLET_SAVES_DIR) / "before_the_last_hall.dat";

// Where the lair save stands: beside the lair's way out (24..25, 4), facing east.
const std::vector<Tile> lair_tiles = {{23, 5}, {22, 5}, {21, 5}};
// Worn by Pleasant and Tom (the third cave's chest gives three) and Wit.
constexpr int best_belt = 8;
constexpr int gold_by_then = 640;

class Journey_Saves : public Scene_Player_Suite {
public:
	static bool rewrite() { return std::getenv("BRAMBLET_WRITE_SAVES") != nullptr; }

	// Tom joins as the village's scene makes him: a level-one record and his map entity.
	void tom_joins()
	{
		globals->instance->set_milestone_complete(bramblet::milestone_tom_joined, true);
		joins_directly(1, "Tom", "tom", 100, lead_tile());
		trestle::Player_Stats &tom = globals->instance->players.back();
		delete tom.sprite;
		tom = trestle::Player_Stats();
		bramblet::make_level_one_member(tom, "Tom", "tom");
	}
	void add(trestle::Object_Type type, int id, int quantity)
	{
		globals->instance->inventory.add(globals->object_interface->make_object(type, id, quantity));
	}
	// The game played to the lair's way out and saved in slot 0; the file copied over the fixture.
	void write_lair_save()
	{
		new_game(0);
		settle();
		tom_joins();
		// The teacher brings Wit on the third cave's second map.
		go_to("cave3_2", {{12, 9}, {12, 8}}, trestle::DIR_S);
		walk(globals->key_d, 1);
		ASSERT_TRUE(milestone(bramblet::milestone_wit_joined));
		ASSERT_TRUE(play_scene());
		ASSERT_EQ(globals->instance->players.size(), 3u);

		for (int m = 0; m <= bramblet::milestone_bumper_scene; m++) {
			globals->instance->set_milestone_complete(m, true);
		}
		// The caves' belts (the first cave's chest, the rock's chest, the master's gift, the third
		// cave's chest), the items left after the battles, the dog tag.
		for (const auto &[belt, count] : {std::pair{2, 2}, {4, 3}, {5, 3}, {best_belt, 3}}) {
			add(trestle::OBJECT_ARMOUR, belt, count);
		}
		for (const auto &[item, count] : {std::pair{1, 3}, {3, 4}, {4, 3}, {6, 2}, {9, 2}, {10, 2}, {11, 2}, {12, 1}, {14, 3}}) {
			add(trestle::OBJECT_ITEM, item, count);
		}
		add(trestle::OBJECT_OTHER, 2, 1);
		for (int i = 0; i < 3; i++) {
			bramblet::choose_belt(globals->instance->players[size_t(i)], running()->combos[size_t(i)], best_belt,
				*globals->object_interface, bramblet::get_belt_moves);
		}
		globals->instance->add_gold(gold_by_then - globals->instance->get_gold());
		go_to("cave3_boss", lair_tiles, trestle::DIR_E);
		ASSERT_TRUE(passes_until([] { return !lead()->is_moving(); }));
		ASSERT_TRUE(bramblet::save());
		std::filesystem::copy_file(bramblet::save_filename(0, "save"), lair_save,
			std::filesystem::copy_options::overwrite_existing);
		restart();
		std::filesystem::remove_all(bramblet::save_dir());
	}
};

} // namespace

TEST_F(Journey_Saves, TheLairBeforeTheLastHallLoadsWithThePartyAsTheThirdCaveLeavesIt)
{
	if (rewrite()) {
		write_lair_save();
	}
	ASSERT_TRUE(std::filesystem::is_regular_file(lair_save)) << lair_save;
	std::filesystem::create_directories(bramblet::save_dir());
	std::filesystem::copy_file(lair_save, bramblet::save_filename(0, "save"));
	load_slot(0);
	ASSERT_TRUE(passes_until([&] { return area_name() == "cave3_boss" && !mode()->changing_areas(); }));
	run_for(500);

	EXPECT_EQ(lead_tile(), lair_tiles[0]);
	const std::vector<trestle::Player_Stats> &party = globals->instance->players;
	ASSERT_EQ(party.size(), 3u);
	const char *names[] = {"Pleasant", "Tom", "Wit"};
	for (size_t i = 0; i < party.size(); i++) {
		SCOPED_TRACE(names[i]);
		EXPECT_EQ(party[i].base.get_name(), names[i]);
		EXPECT_EQ(party[i].armour.id, best_belt);
		EXPECT_EQ(party[i].base.hp, party[i].base.fixed.max_hp);
		ASSERT_NE(member(int(i)), nullptr);
	}
	EXPECT_EQ(party[2].base.fixed.max_hp, 150) << "Wit's own record";
	ASSERT_EQ(running()->combos.size(), 3u);
	EXPECT_EQ(running()->combos[0], (std::vector<std::string>{"Punch", "Uppercut", "Fierce Punch", "Combo Punch",
										"Axe Hammer", "Cyclone", "Seering Slap", "Trout Slap", "Nose Breaker"}));
	EXPECT_EQ(running()->combos[1].size(), 9u);
	EXPECT_EQ(running()->combos[2].front(), "Karate Chop");
	EXPECT_EQ(running()->difficulty, 0);
	EXPECT_EQ(globals->instance->get_gold(), gold_by_then);
	const trestle::Inventory &inventory = globals->instance->inventory;
	const int caramels = inventory.find(globals->object_interface->make_object(trestle::OBJECT_ITEM, 3, 1));
	ASSERT_GE(caramels, 0);
	EXPECT_EQ(inventory.get_all()[size_t(caramels)].quantity, 4);
	EXPECT_EQ(inventory.count(trestle::OBJECT_OTHER), 1) << "the dog tag";
	for (int m = 0; m <= bramblet::milestone_bumper_scene; m++) {
		EXPECT_TRUE(milestone(m)) << m;
	}
	EXPECT_FALSE(milestone(bramblet::milestone_end_arrival));
	EXPECT_FALSE(milestone(bramblet::milestone_end_confrontation));
	// The lair after the fight: Bumper sits, the kiddies are gone, the fallen stalactites lie west.
	ASSERT_TRUE(on_map("bumper"));
	ASSERT_NE(area()->find_entity("bumper")->get_sprite(), nullptr);
	EXPECT_EQ(area()->find_entity("bumper")->get_sprite()->get_animation(), "sit_s");
	EXPECT_FALSE(on_map("kiddie1"));
	EXPECT_TRUE(on_map("stalactite1"));
	EXPECT_FALSE(trestle::are_presses_paused());
}
