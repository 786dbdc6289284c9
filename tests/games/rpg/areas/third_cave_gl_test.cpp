// The third cave beyond the falls played by a scripted player on Bramblet's maps, in a real window:
// the elevator arriving on the landing with the party, Tik and tok turning on it, Tik staying
// behind and the shaft closing (and still closed after a reload, with nothing made twice); tok's
// shop question, Tik's line and Jellybean's run; the teacher bringing Wit, who joins with his
// record, belts and moves; the dog tag picked up once; the grotto's chest behind the falls; the
// passages' chests and battles; the way points of the staircases; Bumper's scene with its
// kiddies and three stalactites falling in order, its battle won, the aftermath, the lair after a
// reload and its exit to the final area.
#include "games/rpg/support/areas/scene_player.h"

#include "rpg/areas/area_hooks_factory.h"
#include "rpg/areas/cave3_areas.h"
#include "rpg/areas/cave3_facts.h"
#include "rpg/enemies/encounters.h"
#include "rpg/scenes/question_step.h"
#include "rpg/shell/autosave.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/milestones.h"
#include "rpg/shell/save_files.h"
#include "rpg/shell/text_ids.h"

#include "audio/sample.h"
#include "content/a_star.h"
#include "content/sprite.h"
#include "gfx/image.h"
#include "content/tilemap.h"
#include "rpg_framework/save_game.h"
#include "rpg_framework/battle_entity.h"
#include "rpg_framework/chest.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <typeindex>

using namespace exploration_test;
using Tile = zin::util::Point<int>;
namespace tc = bramblet::third_cave;

namespace {

class Third_Cave : public Scene_Player_Suite {
public:
	static std::string text(int id) { return trestle::globals->translate(id); }
	// The third member `name` beside the lead, with a move list as every member has.
	void third_joins_directly(const std::string &name, const std::string &sprite)
	{
		joins_directly(2, name, sprite, 100, lead_tile());
		running()->combos.resize(3);
	}
	// A game with Pleasant, Tom and the third member `third` (entity name, sprite) on `name`.
	void party_of_three_on(const std::string &name, std::vector<Tile> tiles, trestle::Direction facing,
		const std::string &third, const std::string &sprite)
	{
		new_game(0);
		settle();
		tom_joins_directly();
		third_joins_directly(third, sprite);
		go_to(name, std::move(tiles), facing);
	}
	int count_named(const std::string &name) const
	{
		int n = 0;
		for (trestle::Map_Entity *e : area()->get_entities()) {
			n += e->get_name() == name;
		}
		return n;
	}
	std::string animation_of(const std::string &name) const
	{
		trestle::Map_Entity *e = area()->find_entity(name);
		return e && e->get_sprite() ? e->get_sprite()->get_animation() : "";
	}
	Tile sheet_cell(int layer, Tile cell) const
	{
		Tile sheet;
		bool solid = false;
		area()->get_tilemap()->get_tile(layer, cell, sheet, solid);
		return sheet;
	}
	// The layer's sheet cells over the shaft's rim, row by row.
	std::vector<Tile> rim(int layer) const
	{
		std::vector<Tile> out;
		for (int y = tc::shaft_rim.y; y < tc::shaft_rim.y + tc::shaft_rim.h; y++) {
			for (int x = tc::shaft_rim.x; x < tc::shaft_rim.x + tc::shaft_rim.w; x++) {
				out.push_back(sheet_cell(layer, {x, y}));
			}
		}
		return out;
	}
	bool hole_solid() const
	{
		for (int y = 5; y <= 7; y++) {
			for (int x = 3; x <= 5; x++) {
				if (!area()->get_tilemap()->is_solid(0, {x, y})) {
					return false;
				}
			}
		}
		return true;
	}
	// The path the framework's finder gives on the current map (way points of its hooks included).
	std::vector<Tile> path(Tile from, Tile to) const
	{
		zin::util::A_Star finder(area()->get_tilemap(), {});
		std::vector<Tile> out;
		for (const auto &node : finder.find_path(from, to, true, false, false)) {
			out.push_back(node.position);
		}
		return out;
	}
	static zin::audio::Sample *hum()
	{
		return dynamic_cast<zin::audio::Sample *>(bramblet::game_globals()->sound("elevator_raising.flac"));
	}
	std::vector<std::string> texts(std::initializer_list<int> ids) const
	{
		std::vector<std::string> out;
		for (int id : ids) {
			out.push_back(text(id));
		}
		return out;
	}
};

// The landing as the arrival leaves it: Tik and tok at their places, the hole closed, the
// platform gone, each of them once.
void expect_landing_after_arrival(Third_Cave &t, const std::vector<Tile> &rim_1_before,
	const std::vector<Tile> &rim_5_before)
{
	EXPECT_EQ(t.count_named("Tik"), 1);
	EXPECT_EQ(t.count_named("tok"), 1);
	EXPECT_EQ(t.count_named("elevator"), 0);
	EXPECT_EQ(t.count_named("elevator_edges"), 0);
	ASSERT_TRUE(t.on_map("Tik") && t.on_map("tok"));
	EXPECT_EQ(t.area()->find_entity("Tik")->get_position(), Tile(11, 4));
	EXPECT_EQ(t.area()->find_entity("tok")->get_position(), Tile(12, 4));
	EXPECT_TRUE(t.hole_solid());
	EXPECT_EQ(t.rim(1), rim_5_before) << "the shaft's rim swapped down";
	EXPECT_EQ(t.rim(5), rim_1_before);
}

} // namespace

TEST_F(Third_Cave, TheElevatorArrivesTikStaysBehindAndTheShaftCloses)
{
	bramblet::start_autosave_thread();
	new_game(0);
	settle();
	tom_joins_directly();
	third_joins_directly("Tik", "tik");
	ASSERT_NE(hum(), nullptr);
	hum()->play(1.0f, true); // started as the platform left the second cave
	go_to("cave3_1", {{0, 10}, {0, 10}, {0, 10}}, trestle::DIR_S);
	auto *landing = hooks<bramblet::Area_Hooks_Cave3_1>();
	ASSERT_NE(landing, nullptr);
	EXPECT_TRUE(milestone(bramblet::milestone_elevator_arrived)) << "set as the scene is built";
	EXPECT_TRUE(trestle::are_presses_paused());
	EXPECT_EQ(lead_tile(), Tile(4, 6));
	EXPECT_EQ(lead()->get_offset(), zin::util::Point<float>(0.0f, 3.0f)) << "three tiles low";
	const std::vector<Tile> rim_1 = rim(1), rim_5 = rim(5);
	const int saves_before = autosaves();

	// Six quarter turns while everything rises into place, then Tik leaves the party.
	ASSERT_TRUE(passes_until([this] { return globals->instance->players.size() == 2; }, 5000));
	EXPECT_EQ(landing->elevator_angle, 0);
	EXPECT_EQ(animation_of("elevator"), "1");
	EXPECT_EQ(lead()->get_offset(), zin::util::Point<float>(0.0f, 0.0f));
	EXPECT_EQ(area()->find_entity("elevator")->get_offset(), zin::util::Point<float>(0.0f, 0.0f));
	EXPECT_EQ(member(2), nullptr);
	EXPECT_TRUE(on_map("Tik")) << "his entity stays";
	gl_test::shoot_window("cave3_1_arrived");

	ASSERT_TRUE(play_scene());
	EXPECT_EQ(read, texts({429, 430, 432, 433, 434, 435, 436}));
	EXPECT_EQ(globals->instance->players.size(), 2u);
	EXPECT_EQ(lead_tile(), Tile(5, 8));
	EXPECT_EQ(member(1)->get_position(), Tile(4, 8));
	EXPECT_FALSE(hum()->is_playing());
	EXPECT_TRUE(globals->instance->party_following_player);
	expect_landing_after_arrival(*this, rim_1, rim_5);
	gl_test::shoot_window("cave3_1_after_arrival");
	ASSERT_TRUE(passes_until([&] { return autosaves() > saves_before; }, 3000)) << "the arrival's autosave";

	// Back from the next map: the saved landing, no scene, the hole closed again.
	go_to("cave3_2", {{1, 22}, {0, 22}}, trestle::DIR_E);
	go_to("cave3_1", {{20, 6}, {21, 6}}, trestle::DIR_W);
	EXPECT_FALSE(trestle::are_presses_paused());
	expect_landing_after_arrival(*this, rim_1, rim_5);

	// Saved and loaded on the landing: the same.
	ASSERT_TRUE(bramblet::save());
	load_slot(0);
	settle();
	ASSERT_EQ(area_name(), "cave3_1");
	EXPECT_FALSE(trestle::are_presses_paused());
	EXPECT_EQ(member(2), nullptr);
	expect_landing_after_arrival(*this, rim_1, rim_5);
}

TEST_F(Third_Cave, AnArrivalWithoutTikRidesWithoutHimAndLeavesThePartyWhole)
{
	party_of_two_on("cave3_1", {{0, 10}, {0, 10}}, trestle::DIR_S);
	ASSERT_TRUE(play_scene());
	EXPECT_EQ(globals->instance->players.size(), 2u) << "nobody else leaves";
	EXPECT_NE(member(1), nullptr);
	EXPECT_EQ(read, texts({429, 430, 432, 433, 435, 436})) << "Tik's line left out";
	EXPECT_TRUE(hole_solid());
	EXPECT_FALSE(on_map("elevator"));
}

TEST_F(Third_Cave, TokAsksTheShopQuestionTikTalksAndJellybeanRunsOffOnce)
{
	new_game(0);
	settle();
	tom_joins_directly();
	globals->instance->set_milestone_complete(bramblet::milestone_elevator_arrived, true);
	go_to("cave3_1", {{14, 6}, {13, 6}}, trestle::DIR_E);
	auto *landing = hooks<bramblet::Area_Hooks_Cave3_1>();
	EXPECT_FALSE(trestle::are_presses_paused()) << "no arrival once it has played";
	EXPECT_FALSE(on_map("elevator")) << "never a second platform";
	EXPECT_TRUE(hole_solid());
	ASSERT_TRUE(on_map("tok"));
	ASSERT_TRUE(on_map("jellybean"));

	// Tom on column 16 starts it as well as the lead would; once.
	member(1)->set_position({16, 7});
	EXPECT_TRUE(landing->on_tile(member(1)));
	EXPECT_TRUE(milestone(bramblet::milestone_jellybean_ran_east));
	ASSERT_TRUE(play_scene());
	EXPECT_FALSE(on_map("jellybean"));
	EXPECT_EQ(read, texts({438, 439, 440}));
	EXPECT_FALSE(landing->on_tile(member(1)));

	read.clear();
	EXPECT_FALSE(landing->activate(lead(), area()->find_entity("tok")));
	ASSERT_TRUE(passes_until([this] { return open_speech() != nullptr; }, 3000));
	EXPECT_EQ(open_speech()->get_text(), text(bramblet::text_shop_question));
	EXPECT_TRUE(trestle::are_presses_paused()) << "the shop holds the lead";
}

TEST_F(Third_Cave, TikSaysHisLineWhenSpokenTo)
{
	new_game(0);
	settle();
	globals->instance->set_milestone_complete(bramblet::milestone_elevator_arrived, true);
	go_to("cave3_1", {{10, 5}}, trestle::DIR_N);
	auto *tik = new trestle::Map_Entity("Tik");
	tik->start(area());
	tik->set_position({11, 4});
	area()->add_entity(tik);
	EXPECT_FALSE(hooks<bramblet::Area_Hooks_Cave3_1>()->activate(lead(), tik));
	ASSERT_TRUE(passes_until([this] { return open_speech() != nullptr; }, 3000));
	EXPECT_EQ(open_speech()->get_text(), text(bramblet::text_watch_your_step));
}

TEST_F(Third_Cave, TheTeacherBringsWitWhoJoinsWithHisRecordBeltsAndMoves)
{
	bramblet::start_autosave_thread();
	party_of_two_on("cave3_2", {{12, 9}, {12, 8}}, trestle::DIR_S);
	auto *map = hooks<bramblet::Area_Hooks_Cave3_2>();
	trestle::Inventory &inventory = globals->instance->inventory;
	std::map<int, int> belts_before;
	for (const trestle::Object &o : inventory.get_all()) {
		if (o.type == trestle::OBJECT_ARMOUR) {
			belts_before[o.id] += o.quantity;
		}
	}
	const int saves_before = autosaves();
	walk(globals->key_d, 1);
	EXPECT_TRUE(milestone(bramblet::milestone_wit_joined));
	EXPECT_TRUE(on_map("sensei"));
	EXPECT_TRUE(on_map("Wit"));
	ASSERT_TRUE(play_scene());
	EXPECT_FALSE(on_map("sensei"));
	expect_third_member({"Wit", 150, 100, 50, 25, 30, 6,
		{"Karate Chop", "Thunderclap", "Cartwheel", "Beatdown", "Windmill", "The Claw", "Heal"}});
	ASSERT_EQ(globals->instance->players.size(), 3u);
	EXPECT_EQ(globals->instance->players[2].experience, 0);
	ASSERT_NE(globals->instance->players[2].sprite, nullptr);
	std::map<int, int> belts_after;
	for (const trestle::Object &o : inventory.get_all()) {
		if (o.type == trestle::OBJECT_ARMOUR) {
			belts_after[o.id] += o.quantity;
		}
	}
	for (int belt = 1; belt <= 6; belt++) {
		EXPECT_EQ(belts_after[belt], belts_before[belt] + 1) << "belt " << belt;
	}
	ASSERT_NE(member(2), nullptr);
	gl_test::shoot_window("cave3_2_wit_joined");
	EXPECT_EQ(member(2)->get_name(), "Wit");
	EXPECT_EQ(member(2)->get_position(), Tile(12, 9));
	EXPECT_TRUE(member(2)->is_solid());
	ASSERT_GE(read.size(), 2u);
	EXPECT_EQ(read.front(), text(bramblet::text_wait_do_you_hear));
	EXPECT_EQ(read.back(), text(bramblet::text_thats_him_welcome));
	ASSERT_TRUE(passes_until([&] { return autosaves() > saves_before; }, 3000));
	// Once only.
	read.clear();
	lead()->set_position({13, 10});
	EXPECT_FALSE(map->on_tile(lead()));
	EXPECT_FALSE(on_map("sensei"));
}

TEST_F(Third_Cave, TheDogTagIsPickedUpOnceAndStaysGone)
{
	party_of_two_on("cave3_3", {{12, 18}, {11, 18}}, trestle::DIR_E);
	ASSERT_TRUE(on_map("dog_tag"));
	EXPECT_EQ(count_named("chest1"), 1);
	walk(globals->key_r, 2);
	EXPECT_TRUE(milestone(bramblet::milestone_dog_tag));
	ASSERT_TRUE(play_scene());
	EXPECT_FALSE(on_map("dog_tag"));
	EXPECT_EQ(lead_tile(), Tile(15, 18));
	EXPECT_EQ(lead()->get_direction(), trestle::DIR_E);
	EXPECT_GE(globals->instance->inventory.find(trestle::Object(trestle::OBJECT_OTHER, 2, 1)), 0);
	EXPECT_EQ(read, texts({495}));
	read.clear();
	walk(globals->key_l, 1);
	walk(globals->key_r, 1);
	EXPECT_FALSE(trestle::are_presses_paused());
	EXPECT_TRUE(read.empty());
	// Back later: nothing made twice.
	go_to("cave3_2", {{29, 6}, {28, 6}}, trestle::DIR_W);
	go_to("cave3_3", {{2, 18}, {1, 18}}, trestle::DIR_E);
	EXPECT_FALSE(on_map("dog_tag"));
	EXPECT_EQ(count_named("chest1"), 1);
}

TEST_F(Third_Cave, EachMapDrawsItsBattlesInWaterOrOnLand)
{
	using A = std::set<std::type_index>;
	const A water = {typeid(bramblet::Battle_4Snapper), typeid(bramblet::Battle_1Aura2Snapper)};
	const A land = {typeid(bramblet::Battle_2Bone), typeid(bramblet::Battle_1Aura1Bone)};
	const A six = {typeid(bramblet::Battle_3Bone), typeid(bramblet::Battle_1CutiePie1Bone),
		typeid(bramblet::Battle_1Clone2Bone)};
	const A seven = {typeid(bramblet::Battle_1CutiePie1Clone), typeid(bramblet::Battle_2CutiePie),
		typeid(bramblet::Battle_1Clone2Bone)};
	// By the falls: the water's own encounters in a pool, the bones on dry ground, auras on both.
	const A four_water = {typeid(bramblet::Battle_6Snapper), typeid(bramblet::Battle_2Aura)};
	const A four_land = {typeid(bramblet::Battle_3Bone), typeid(bramblet::Battle_2Aura)};
	const A five_water = {typeid(bramblet::Battle_6Snapper), typeid(bramblet::Battle_1Thirsty),
		typeid(bramblet::Battle_2Aura)};
	const A five_land = {typeid(bramblet::Battle_3Bone), typeid(bramblet::Battle_1CutiePie1Bone),
		typeid(bramblet::Battle_2Aura)};
	// Each case enters its map anew, so no map comes twice in a row.
	const struct {
		const char *area;
		Tile lead;
		const A *kinds;
	} cases[] = {{"cave3_3", {30, 9}, &water}, {"cave3_6", {2, 16}, &six}, {"cave3_3", {15, 18}, &land},
		{"cave3_7", {2, 10}, &seven}, {"cave3_8", {2, 7}, nullptr}, {"cave3_1", {10, 6}, nullptr},
		{"cave3_2", {12, 9}, nullptr}, {"cave3_boss", {2, 7}, nullptr}, {"cave3_4", {14, 8}, &four_water},
		{"cave3_5", {16, 10}, &five_water}, {"cave3_4", {3, 8}, &four_land}, {"cave3_5", {14, 17}, &five_water},
		{"cave3_4", {22, 7}, &four_water}, {"cave3_5", {26, 6}, &five_land}, {"cave3_falls", {4, 10}, &four_land},
		{"cave3_5", {15, 19}, &five_land}};
	new_game(0);
	settle();
	for (int scene : {bramblet::milestone_elevator_arrived, bramblet::milestone_wit_joined, bramblet::milestone_bumper_scene}) {
		globals->instance->set_milestone_complete(scene, true);
	}
	for (const auto &c : cases) {
		SCOPED_TRACE(std::string(c.area) + " " + std::to_string(c.lead.x) + "," + std::to_string(c.lead.y));
		go_to(c.area, {c.lead}, trestle::DIR_E);
		trestle::Area_Hooks *map = area()->get_hooks();
		EXPECT_EQ(map->has_battles(), c.kinds != nullptr);
		if (c.kinds == nullptr) {
			EXPECT_EQ(map->get_random_battle(), nullptr);
			continue;
		}
		std::set<std::type_index> seen;
		for (int k = 0; k < 12; k++) {
			std::unique_ptr<trestle::Battle_Game> battle(map->get_random_battle());
			ASSERT_NE(battle, nullptr);
			seen.insert(typeid(*battle));
		}
		EXPECT_EQ(seen, *c.kinds);
	}
}

TEST_F(Third_Cave, ThePassagesPlaceTheirChestsOnTheFirstVisitOnly)
{
	new_game(0);
	settle();
	go_to("cave3_6", {{1, 16}}, trestle::DIR_E);
	for (const char *chest : {"chest1", "chest2", "chest3", "chest4"}) {
		EXPECT_EQ(count_named(chest), 1) << chest;
	}
	EXPECT_EQ(area()->find_entity("chest2")->get_position(), Tile(21, 13));
	area()->remove_entity(area()->find_entity("chest4"), true);
	go_to("cave3_7", {{1, 10}}, trestle::DIR_E);
	EXPECT_EQ(count_named("chest1"), 1);
	go_to("cave3_6", {{1, 16}}, trestle::DIR_E);
	EXPECT_EQ(count_named("chest1"), 1);
	EXPECT_EQ(count_named("chest4"), 0) << "the saved area is not filled again";
}

TEST_F(Third_Cave, TheGrottoBehindTheFallsKeepsOneChestOfPurpleBelts)
{
	new_game(0);
	settle();
	go_to("cave3_falls", {{4, 10}}, trestle::DIR_N);
	ASSERT_EQ(count_named("chest1"), 1);
	auto *chest = dynamic_cast<trestle::Chest *>(area()->find_entity("chest1"));
	ASSERT_NE(chest, nullptr);
	EXPECT_EQ(chest->get_position(), Tile(4, 5));
	EXPECT_EQ(chest->get_object().type, trestle::OBJECT_ARMOUR);
	EXPECT_EQ(chest->get_object().id, 7);
	EXPECT_EQ(chest->get_object().quantity, 3);
	EXPECT_TRUE(chest->is_solid());
	EXPECT_EQ(animation_of("chest1"), "closed");

	// Opened: the belts are the party's, the chest stays open.
	chest->activate(lead());
	ASSERT_TRUE(play_until([this] { return !read.empty() && open_speech() == nullptr; }, 5000));
	int purple = 0;
	for (const trestle::Object &o : globals->instance->inventory.get_all()) {
		purple += o.type == trestle::OBJECT_ARMOUR && o.id == 7 ? o.quantity : 0;
	}
	EXPECT_EQ(purple, 3);

	// Back from the falls' map, and after a save and a load in the grotto: the same chest, open.
	go_to("cave3_4", {{22, 7}}, trestle::DIR_S);
	go_to("cave3_falls", {{4, 10}}, trestle::DIR_N);
	ASSERT_TRUE(bramblet::save());
	load_slot(0);
	ASSERT_TRUE(passes_until([this] { return area() != nullptr && !mode()->changing_areas(); }, 5000));
	ASSERT_EQ(area_name(), "cave3_falls");
	EXPECT_EQ(count_named("chest1"), 1);
	chest = dynamic_cast<trestle::Chest *>(area()->find_entity("chest1"));
	ASSERT_NE(chest, nullptr);
	EXPECT_TRUE(chest->is_open());
	EXPECT_EQ(animation_of("chest1"), "open");

	// Open, it looks open: the dark empty inside shows where the closed chest has its lid.
	const SDL_Color inside{14, 16, 36, 255}; // the palette's ink
	const auto dark_inside = [&](const std::string &animation) {
		chest->get_sprite()->set_animation(animation);
		zin::gfx::clear(zin::plinth::palette[33]);
		chest->get_sprite()->get_current_image()->draw({0.0f, 0.0f}, 0);
		return count(inside, 3, 6, 13, 9);
	};
	EXPECT_EQ(dark_inside("closed"), 0);
	EXPECT_GE(dark_inside("open"), 25);
	gl_test::shoot_window("chest_open");
	chest->get_sprite()->set_animation("open");
}

TEST_F(Third_Cave, TheStaircasesWayPointsEndPathsOnTheStepsAndLeadByTheCorner)
{
	new_game(0);
	settle();
	go_to("cave3_7", {{2, 10}}, trestle::DIR_E);
	std::vector<Tile> way = path({2, 10}, {15, 7});
	ASSERT_FALSE(way.empty());
	EXPECT_EQ(way.back(), Tile(15, 6)) << "a goal on row 7 ends on the step above";
	EXPECT_EQ(path({2, 10}, {8, 7}).back(), Tile(8, 8));
	EXPECT_EQ(path({12, 6}, {9, 7}).back(), Tile(9, 7)) << "unchanged";
	// From the north-west corner the way to rows 6 to 8 east of the stairs goes by (7, 8).
	auto *passage = hooks<bramblet::Area_Hooks_Cave3_7>();
	const std::vector<zin::util::Way_Point> corner = passage->get_way_points({3, 3});
	ASSERT_GE(corner.size(), 2u);
	const zin::util::Way_Point &by_stairs = corner.back();
	EXPECT_EQ(by_stairs.route, std::vector<Tile>{Tile(7, 8)});
	EXPECT_EQ(by_stairs.direct, std::vector<bool>{false});
	EXPECT_FALSE(by_stairs.ends_at_route);
	EXPECT_EQ(by_stairs.goals.size(), 36u);
	EXPECT_EQ(by_stairs.goals.front(), Tile(8, 6));
	EXPECT_EQ(by_stairs.goals.back(), Tile(19, 8));
	EXPECT_EQ(corner[corner.size() - 2].redirects.size(), 11u);
	const std::vector<zin::util::Way_Point> elsewhere = passage->get_way_points({10, 10});
	EXPECT_TRUE(elsewhere.back().route.empty()) << "no corner route from elsewhere";

	go_to("cave3_3", {{5, 18}}, trestle::DIR_W);
	EXPECT_EQ(path({5, 18}, {3, 19}).back(), Tile(3, 18));
	EXPECT_EQ(path({5, 18}, {8, 19}).back(), Tile(8, 19));

	go_to("cave3_2", {{12, 9}}, trestle::DIR_E);
	EXPECT_EQ(path({12, 9}, {20, 7}).back(), Tile(20, 8));
	EXPECT_EQ(path({12, 9}, {25, 7}).back(), Tile(25, 6));
}

TEST_F(Third_Cave, BumperCallsTheKiddiesThreeStalactitesFallInOrderAndTheLairStaysSo)
{
	bramblet::start_autosave_thread();
	party_of_three_on("cave3_boss", {{7, 9}, {6, 9}, {5, 9}}, trestle::DIR_E, "Wit", "wit");
	for (const char *name : {"bumper", "stalactite1", "stalactite2", "stalactite3", "kiddie1", "kiddie2", "kiddie3"}) {
		EXPECT_EQ(count_named(name), 1) << name;
	}
	// A companion on column 9 starts nothing.
	member(1)->set_position({9, 7});
	EXPECT_FALSE(hooks<bramblet::Area_Hooks_Cave3_Boss>()->on_tile(member(1)));
	member(1)->set_position({6, 9});
	walk(globals->key_r, 2);
	EXPECT_TRUE(milestone(bramblet::milestone_bumper_scene));
	EXPECT_FALSE(globals->instance->party_following_player);

	// When each stalactite starts falling and lands, on the game clock.
	uint32_t starts[3] = {0, 0, 0}, lands[3] = {0, 0, 0};
	auto watch = [&] {
		for (int k = 0; k < 3; k++) {
			trestle::Map_Entity *s = area()->find_entity("stalactite" + std::to_string(k + 1));
			const uint32_t now = trestle::Globals::get_ticks();
			if (starts[k] == 0 && s->get_offset().y > -10.0f) {
				starts[k] = now;
			}
			if (lands[k] == 0 && s->is_solid()) {
				lands[k] = now;
				gl_test::shoot_window("cave3_boss_stalactite" + std::to_string(k + 1));
			}
		}
		return bramblet::running_battle() != nullptr && lands[2] != 0;
	};
	ASSERT_TRUE(play_until(watch));
	EXPECT_EQ(read, texts({539, 540, 541, 542, 543, 544}));
	for (int k = 0; k < 3; k++) {
		EXPECT_GT(starts[k], 0u) << k;
		EXPECT_GE(lands[k], starts[k] + 1100) << k;
		EXPECT_LE(lands[k], starts[k] + 1100 + 200) << k;
	}
	// Each charge ends 300 ms (and a few ticks) before the next stalactite starts to fall.
	zin::gfx::Sprite bumper("bumper");
	ASSERT_TRUE(bumper.set_animation("attack"));
	const uint32_t charge = bumper.get_length();
	EXPECT_LT(starts[0], starts[1]);
	EXPECT_LT(starts[1], starts[2]);
	EXPECT_GE(starts[1] - starts[0], charge);
	EXPECT_LE(starts[1] - starts[0], charge + 150);
	EXPECT_GE(starts[2] - starts[1], charge);
	EXPECT_LE(starts[2] - starts[1], charge + 150);
	// Landed: solid over two tiles each, shadowless, lying in pieces.
	const std::vector<zin::util::Rectangle<int>> solids = area()->get_entity_solids({}, false);
	for (int k = 0; k < 3; k++) {
		trestle::Map_Entity *s = area()->find_entity("stalactite" + std::to_string(k + 1));
		EXPECT_FALSE(s->has_shadow()) << k;
		EXPECT_EQ(s->get_sprite()->get_animation(), "ground") << k;
		EXPECT_NE(std::find(solids.begin(), solids.end(), zin::util::Rectangle<int>(7, 8 + k, 2, 1)), solids.end()) << k;
	}
	for (const char *kiddie : {"kiddie1", "kiddie2", "kiddie3"}) {
		EXPECT_EQ(area()->find_entity(kiddie)->get_offset(), zin::util::Point<float>(0.0f, 0.0f)) << kiddie;
		EXPECT_EQ(animation_of(kiddie), "idle") << kiddie;
	}

	// The battle is won; the kiddies go, Bumper sits, the party follows again.
	const int saves_before = autosaves();
	finish_battle([](bramblet::Battle_Game &fight) {
		for (trestle::Battle_Enemy *enemy : fight.get_enemies()) {
			enemy->take_hit(nullptr, enemy->get_stats()->hp + 1);
		}
	});
	read.clear();
	ASSERT_TRUE(play_scene());
	EXPECT_EQ(read, texts({545}));
	EXPECT_TRUE(globals->instance->party_following_player);
	ASSERT_TRUE(passes_until([&] { return autosaves() > saves_before; }, 3000));
	auto expect_after = [this] {
		for (const char *kiddie : {"kiddie1", "kiddie2", "kiddie3"}) {
			EXPECT_FALSE(on_map(kiddie)) << kiddie;
		}
		EXPECT_EQ(animation_of("bumper"), "sit_s");
		EXPECT_EQ(count_named("bumper"), 1);
		for (int k = 1; k <= 3; k++) {
			EXPECT_EQ(count_named("stalactite" + std::to_string(k)), 1);
			trestle::Map_Entity *s = area()->find_entity("stalactite" + std::to_string(k));
			EXPECT_TRUE(s->is_solid());
			EXPECT_EQ(s->get_offset(), zin::util::Point<float>(0.0f, 0.0f));
		}
	};
	expect_after();

	// Saved and loaded in the lair: the same, and column 9 starts nothing.
	ASSERT_TRUE(bramblet::save());
	load_slot(0);
	settle();
	ASSERT_EQ(area_name(), "cave3_boss");
	expect_after();
	lead()->set_position({9, 6});
	EXPECT_FALSE(area()->get_hooks()->on_tile(lead()));

	// On to the final area.
	const Tile by_the_exit[] = {{24, 5}, {23, 5}, {22, 5}};
	for (int i = 0; i < 3; i++) {
		member(i)->set_position(by_the_exit[i]);
	}
	walk(globals->key_u, 1);
	ASSERT_TRUE(passes_until([this] { return area_name() == "end" && !mode()->changing_areas(); }, 20000));
	// Arrived on (8, 30), from where the hall's arrival scene walks the lead in up column 8.
	EXPECT_EQ(lead_tile().x, 8);
	EXPECT_GE(lead_tile().y, 25);
	EXPECT_LE(lead_tile().y, 30);
}

TEST_F(Third_Cave, ALairMadeAgainAfterItsSceneShowsItsAftermathNotItsScene)
{
	// A game whose saved lair was lost (an odd save): the scene has started, the area is new.
	new_game(0);
	settle();
	globals->instance->set_milestone_complete(bramblet::milestone_bumper_scene, true);
	go_to("cave3_boss", {{7, 6}}, trestle::DIR_E);
	EXPECT_EQ(animation_of("bumper"), "sit_s");
	for (const char *kiddie : {"kiddie1", "kiddie2", "kiddie3"}) {
		EXPECT_FALSE(on_map(kiddie)) << kiddie;
	}
	for (int k = 1; k <= 3; k++) {
		trestle::Map_Entity *s = area()->find_entity("stalactite" + std::to_string(k));
		ASSERT_NE(s, nullptr) << k;
		EXPECT_TRUE(s->is_solid()) << "lying where it fell";
		EXPECT_EQ(s->get_offset(), zin::util::Point<float>(0.0f, 0.0f));
		EXPECT_EQ(animation_of("stalactite" + std::to_string(k)), "ground");
	}
	walk(globals->key_r, 2);
	EXPECT_EQ(lead_tile(), Tile(9, 6));
	EXPECT_FALSE(trestle::are_presses_paused()) << "column 9 starts nothing";
}
