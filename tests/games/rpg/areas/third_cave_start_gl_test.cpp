// The save the third cave's play-through (tests/games/rpg/e2e/third_cave_e2e_test.cpp) starts
// from, tests/data/bramblet/saves/third_cave_start.dat: the party as the second cave leaves it
// (Pleasant and Tom in green belts, Tik in his gold one, the first world's and the second cave's
// scenes played, what their chests and gifts gave) standing on the landing's arrival tile before
// the elevator has come up. It is written by the game's own save code from the running game this
// test builds; run the test with BRAMBLET_WRITE_SAVES=1 in its environment to write it again.
// Without it the committed file is only loaded: it must still bring back that party on the landing,
// where the arrival plays from the start.
#include "games/rpg/support/areas/scene_player.h"

#include "rpg/areas/cave3_areas.h"
#include "rpg/areas/cave3_facts.h"
#include "rpg/battle/move_table.h"
#include "rpg/screens/armour_menu.h"
#include "rpg/shell/milestones.h"
#include "rpg/shell/save_files.h"

#include "rpg_framework/inventory.h"

#include <cstdlib>
#include <filesystem>

using namespace exploration_test;
using Tile = zin::util::Point<int>;
namespace tc = bramblet::third_cave;

namespace {

// The scenes of the first world and of the second cave, all played.
const int earlier_milestones[] = {bramblet::milestone_opening, bramblet::milestone_tom_joined, bramblet::milestone_fish_jumped,
	bramblet::milestone_first_save, bramblet::milestone_woke_up, bramblet::milestone_jellybean_shook,
	bramblet::milestone_met_master, bramblet::milestone_jellybean_ran_ahead, bramblet::milestone_bridge_from_west,
	bramblet::milestone_bridge_fell, bramblet::milestone_landed, bramblet::milestone_dark_remark,
	bramblet::milestone_met_octopus, bramblet::milestone_jellybean_ran_off, bramblet::milestone_tik_joined,
	bramblet::milestone_tik_remark, bramblet::milestone_hidden_find, bramblet::milestone_rock_explained,
	bramblet::milestone_rock_eastward, bramblet::milestone_master_visited, bramblet::milestone_elevator_boarded,
	bramblet::milestone_met_chilly};
// What the chests, tok and the teacher gave on the way and tok's shop sold, less what the fights
// used up: a player going on into the third cave carries food for the fights (healing first).
const struct {
	trestle::Object_Type type;
	int id, quantity;
} belongings[] = {{trestle::OBJECT_ITEM, 9, 5}, {trestle::OBJECT_ITEM, 4, 9}, {trestle::OBJECT_ITEM, 1, 5},
	{trestle::OBJECT_ITEM, 3, 4}, {trestle::OBJECT_ITEM, 6, 2}, {trestle::OBJECT_ITEM, 10, 5},
	{trestle::OBJECT_ARMOUR, 1, 1}, {trestle::OBJECT_ARMOUR, 2, 3}, {trestle::OBJECT_ARMOUR, 3, 1},
	{trestle::OBJECT_ARMOUR, 4, 3}, {trestle::OBJECT_ARMOUR, 5, 3}};
constexpr int gold = 140;
const Tile arrival_tile{0, 10};

std::filesystem::path fixture()
{
	return std::filesystem::path(BRAMBLET_SAVES_DIR) / "third_cave_start.dat";
}

class Third_Cave_Start : public Scene_Player_Suite {
public:
	// A member who joined on the way, remade as its joining scene makes it.
	trestle::Player_Stats &joined(int slot, const std::string &name, const std::string &sprite)
	{
		joins_directly(slot, name, sprite, 100, lead_tile());
		trestle::Player_Stats &member = globals->instance->players[size_t(slot)];
		delete member.sprite;
		bramblet::make_level_one_member(member, name, sprite);
		return member;
	}
	void wear(int member, int belt)
	{
		bramblet::choose_belt(globals->instance->players[size_t(member)], running()->combos[size_t(member)], belt,
			*globals->object_interface, bramblet::get_belt_moves);
	}

	// The party as the second cave leaves it, on the landing's arrival tile, saved into slot 0's
	// manual save and copied to `to`.
	void write_start_save(const std::filesystem::path &to)
	{
		new_game(0);
		settle();
		bramblet::Globals::Instance &game = *running();
		game.difficulty = 0;
		for (int m : earlier_milestones) {
			game.set_milestone_complete(m, true);
		}
		joined(1, "Tom", "tom");
		trestle::Player_Stats &tik = joined(2, "Tik", "tik");
		tik.base.fixed.max_hp = 150;
		tik.base.fixed.max_mp = 50;
		tik.base.fixed.attack = 40;
		tik.base.hp = 150;
		tik.base.mp = 50;
		tik.armour = trestle::Armour_Stats(3, *globals->object_interface);
		game.combos.push_back({"Headbutt", "Stomp", "Cannonball", "Fast"});
		for (const auto &b : belongings) {
			game.inventory.add(globals->object_interface->make_object(b.type, b.id, b.quantity));
		}
		game.add_gold(gold);
		// The second cave's find made the first two sturdier.
		for (int i : {0, 1}) {
			trestle::Base_Stats &stats = game.players[size_t(i)].base;
			stats.fixed.max_hp += 50;
			stats.hp = stats.fixed.max_hp;
			wear(i, 5);
		}
		// On the landing without its scene (the arrival counts as played only while the area is made,
		// so nothing of it is set up), every member on the tile the ride hands over to.
		game.set_milestone_complete(bramblet::milestone_elevator_arrived, true);
		go_to("cave3_1", {arrival_tile, arrival_tile, arrival_tile}, trestle::DIR_S);
		ASSERT_TRUE(passes_until([] { return !trestle::are_presses_paused(); }, 5000)) << "the walk-in";
		game.set_milestone_complete(bramblet::milestone_elevator_arrived, false);
		for (int i = 0; i < 3; i++) {
			member(i)->set_position(arrival_tile);
			member(i)->set_direction(trestle::DIR_S, true, false);
		}
		ASSERT_TRUE(bramblet::save());
		std::filesystem::create_directories(to.parent_path());
		std::filesystem::copy_file(bramblet::save_filename(0, "save"), to, std::filesystem::copy_options::overwrite_existing);
	}
	bool hole_solid() const
	{
		for (int y = tc::shaft_hole.y; y < tc::shaft_hole.y + tc::shaft_hole.h; y++) {
			for (int x = tc::shaft_hole.x; x < tc::shaft_hole.x + tc::shaft_hole.w; x++) {
				if (!area()->get_tilemap()->is_solid(0, {x, y})) {
					return false;
				}
			}
		}
		return true;
	}
	int count_named(const std::string &name) const
	{
		int n = 0;
		for (trestle::Map_Entity *e : area()->get_entities()) {
			n += e->get_name() == name;
		}
		return n;
	}
};

} // namespace

TEST_F(Third_Cave_Start, TheSavedPartyLoadsOnTheLandingWhereTheElevatorArrives)
{
	if (std::getenv("BRAMBLET_WRITE_SAVES") != nullptr) {
		write_start_save(fixture());
		ASSERT_FALSE(HasFatalFailure());
	}
	ASSERT_TRUE(std::filesystem::is_regular_file(fixture())) << fixture();
	std::filesystem::copy_file(fixture(), bramblet::save_filename(0, "save"), std::filesystem::copy_options::overwrite_existing);
	load_slot(0);
	ASSERT_TRUE(passes_until([this] { return area() != nullptr && !mode()->changing_areas(); }, 5000));
	ASSERT_EQ(area_name(), "cave3_1");

	// The party the second cave leaves.
	bramblet::Globals::Instance &game = *running();
	for (int m : earlier_milestones) {
		EXPECT_TRUE(milestone(m)) << m;
	}
	for (int m : {bramblet::milestone_jellybean_ran_east, bramblet::milestone_wit_joined, bramblet::milestone_dog_tag, bramblet::milestone_bumper_scene}) {
		EXPECT_FALSE(milestone(m)) << m;
	}
	EXPECT_FALSE(milestone(bramblet::milestone_no_entry_autosave)) << "entries autosave again";
	ASSERT_EQ(game.players.size(), 3u);
	const struct {
		const char *name;
		int max_hp, belt;
		size_t moves;
	} party[] = {{"Pleasant", 150, 5, 6}, {"Tom", 150, 5, 6}, {"Tik", 150, 3, 4}};
	ASSERT_EQ(game.combos.size(), 3u);
	for (int i = 0; i < 3; i++) {
		SCOPED_TRACE(party[i].name);
		const trestle::Player_Stats &p = game.players[size_t(i)];
		EXPECT_EQ(p.base.get_name(), party[i].name);
		EXPECT_EQ(p.base.fixed.max_hp, party[i].max_hp);
		EXPECT_EQ(p.base.hp, p.base.fixed.max_hp);
		EXPECT_EQ(p.armour.id, party[i].belt);
		EXPECT_EQ(game.combos[size_t(i)].size(), party[i].moves);
		ASSERT_NE(member(i), nullptr);
		EXPECT_EQ(member(i)->get_name(), party[i].name);
	}
	EXPECT_EQ(game.combos[0].back(), "Cyclone");
	EXPECT_EQ(game.combos[1].back(), "Spin Kick");
	EXPECT_EQ(game.get_gold(), gold);
	EXPECT_GE(game.inventory.find(trestle::Object(trestle::OBJECT_ITEM, 3, 1)), 0) << "something to revive with";

	// The arrival begins as the elevator's ride hands over: the platform, tok and Jellybean made,
	// the shaft open, the lead on the platform's centre, the others turning around him.
	EXPECT_TRUE(milestone(bramblet::milestone_elevator_arrived));
	EXPECT_TRUE(trestle::are_presses_paused());
	EXPECT_EQ(lead_tile(), tc::elevator_centre);
	for (const char *name : {"elevator", "elevator_edges", "tok", "jellybean"}) {
		EXPECT_EQ(count_named(name), 1) << name;
	}
	EXPECT_FALSE(hole_solid());

	// It plays to its end: Tik stays behind with tok, the shaft closes, the lead walks again.
	ASSERT_TRUE(play_scene());
	EXPECT_EQ(read.size(), 7u);
	EXPECT_EQ(game.players.size(), 2u);
	EXPECT_EQ(lead_tile(), Tile(5, 8));
	EXPECT_TRUE(hole_solid());
	EXPECT_EQ(count_named("elevator"), 0);
	ASSERT_TRUE(on_map("Tik"));
	EXPECT_EQ(area()->find_entity("Tik")->get_position(), Tile(11, 4));
	EXPECT_EQ(area()->find_entity("tok")->get_position(), Tile(12, 4));
}
