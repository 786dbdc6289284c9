// The saves the end-to-end journey through Bramblet starts its later parts from, written by the
// game's own save code on its own maps and kept under tests/data/bramblet/saves/ (the end-to-end
// tests copy them into the program's save folder and load them from the title):
//
//   second_cave_start.dat   the party as the first world leaves it: Pleasant and Tom at level 1
//                           with full points, the first world's milestones completed (the
//                           opening, Tom's joining, the wake-up, the master's lesson, the bridge's
//                           fall, the dark passage, the octopus), the sweets, fruit and belts of the
//                           way and a little gold, on easy; walked out of the octopus's lair by its
//                           east exit into "cave2_1", where the lead stands by the way back.
//
// Each test builds its save, then checks that the committed file loads into that state (the area,
// the lead's tile, the party, the milestones, the inventory, the lead free to walk). With
// BRAMBLET_WRITE_SAVES=1 in the environment the committed files are rewritten first, from the save
// just built (run the test so after a change to what a save holds).
#include "games/rpg/scene_player.h"

#include "rpg/shell/instance.h"

#include <cstdlib>
#include <set>

using namespace exploration_test;
using Tile = zin::util::Point<int>;

namespace {

const std::filesystem::path saves_dir = BRAMBLET_SAVES_DIR;

bool rewriting()
{
	const char *v = std::getenv("BRAMBLET_WRITE_SAVES");
	return v != nullptr && std::string(v) == "1";
}

class Second_Cave_Start : public Scene_Player_Suite {
public:
	int units(trestle::Object_Type type, int id) const
	{
		int n = 0;
		for (const trestle::Object &o : globals->instance->inventory.get_all()) {
			n += o.type == type && o.id == id ? o.quantity : 0;
		}
		return n;
	}
	void give(trestle::Object_Type type, int id, int quantity)
	{
		globals->instance->inventory.add(trestle::globals->object_interface->make_object(type, id, quantity));
	}
	// Until the lead stands free on `area` after a change of areas.
	bool arrived_on(const std::string &name)
	{
		return play_until([&] {
			return area_name() == name && !mode()->changing_areas() && !trestle::are_presses_paused() &&
				!lead()->is_moving();
		});
	}
	// Writes the running game to the fixture `file` when asked to, then loads the fixture from slot
	// 0 as the title's load does.
	void rewrite_and_load(const std::string &file)
	{
		const std::filesystem::path fixture = saves_dir / file;
		if (rewriting()) {
			std::filesystem::create_directories(saves_dir);
			ASSERT_TRUE(bramblet::write_running_game(fixture.string())) << fixture;
		}
		ASSERT_TRUE(std::filesystem::is_regular_file(fixture)) << fixture << " (BRAMBLET_WRITE_SAVES=1 writes it)";
		std::filesystem::create_directories(bramblet::save_dir());
		std::filesystem::copy_file(fixture, bramblet::save_filename(0, "save"),
			std::filesystem::copy_options::overwrite_existing);
		load_slot(0);
	}
	// What the running game holds now, to compare the loaded game with.
	struct Summary {
		std::string area;
		Tile lead;
		std::vector<std::string> members;
		std::vector<int> hp, mp;
		std::set<int> milestones;
		std::vector<std::pair<std::string, int>> inventory;
		int gold = 0;
		int difficulty = -1;
	};
	Summary summary()
	{
		Summary s;
		s.area = area_name();
		s.lead = lead_tile();
		for (const trestle::Player_Stats &p : globals->instance->players) {
			s.members.push_back(p.base.get_name());
			s.hp.push_back(p.base.hp);
			s.mp.push_back(p.base.mp);
		}
		for (int i = 0; i < globals->instance->num_milestones(); i++) {
			if (milestone(i)) {
				s.milestones.insert(i);
			}
		}
		for (const trestle::Object &o : globals->instance->inventory.get_all()) {
			s.inventory.emplace_back(std::to_string(int(o.type)) + ":" + std::to_string(o.id), o.quantity);
		}
		s.gold = globals->instance->get_gold();
		s.difficulty = running()->difficulty;
		return s;
	}
};

// The first world's milestones a player has completed on leaving it: the opening (0), Tom's joining
// (1), the fish (2), the first save (3), the wake-up (5) and Jellybean's shake (6), the master met
// (8), Jellybean running ahead (9), the bridge crossed from the west (10) and fallen (12), the
// landing (13), the dark passage's remark (14), the octopus (15) and Jellybean's escape (16).
const std::set<int> first_world_milestones = {0, 1, 2, 3, 5, 6, 8, 9, 10, 12, 13, 14, 15, 16};

} // namespace

TEST_F(Second_Cave_Start, TheSecondCaveStartsWithTheFirstWorldBehindTheParty)
{
	new_game(0);
	settle();
	running()->difficulty = 0;
	tom_joins_directly();
	bramblet::set_member_stats(globals->instance->players[1], 100, 25, 25, 25, 25);
	globals->instance->players[1].level = 1;
	for (int m : first_world_milestones) {
		globals->instance->set_milestone_complete(m, true);
	}
	// The yard's apple, the cave's sweets and belts, the fruit picked in the village, and the gold
	// of the first world's fights.
	give(trestle::OBJECT_ITEM, 1, 3);
	give(trestle::OBJECT_ITEM, 2, 2);
	give(trestle::OBJECT_ITEM, 3, 2);
	give(trestle::OBJECT_ITEM, 4, 2);
	give(trestle::OBJECT_ARMOUR, 2, 2);
	globals->instance->add_gold(45);
	// Out of the octopus's lair by its east exit, over the risen bridge's far end.
	go_to("cave1_boss", {{34, 12}, {33, 12}}, trestle::DIR_E);
	walk(globals->key_r, 2);
	ASSERT_TRUE(arrived_on("cave2_1")) << area_name();
	EXPECT_FALSE(milestone(17)) << "Tik has not joined yet";
	const Summary built = summary();
	EXPECT_EQ(built.members, (std::vector<std::string>{"Pleasant", "Tom"}));
	EXPECT_LE(built.lead.x, 1) << "by the way back west";

	rewrite_and_load("second_cave_start.dat");
	ASSERT_TRUE(arrived_on("cave2_1"));
	const Summary loaded = summary();
	EXPECT_EQ(loaded.area, built.area);
	EXPECT_EQ(loaded.lead, built.lead);
	EXPECT_EQ(loaded.members, built.members);
	EXPECT_EQ(loaded.hp, (std::vector<int>{100, 100}));
	EXPECT_EQ(loaded.mp, (std::vector<int>{25, 25}));
	EXPECT_EQ(loaded.milestones, first_world_milestones);
	EXPECT_EQ(loaded.inventory, built.inventory);
	EXPECT_EQ(loaded.gold, 45);
	EXPECT_EQ(loaded.difficulty, 0);
	EXPECT_EQ(units(trestle::OBJECT_ITEM, 3), 2);
	// Tik, the bag and tok wait by the lava; a step east is taken.
	EXPECT_TRUE(on_map("Tik"));
	EXPECT_TRUE(on_map("tok"));
	ASSERT_NE(member(1), nullptr);
	const Tile from = lead_tile();
	walk(globals->key_r, 1);
	EXPECT_EQ(lead_tile(), Tile(from.x + 1, from.y));
}
