// The second cave played by a scripted player on Bramblet's maps, in a real window (the scene
// harness, scene_player.h): Tik bouncing over and joining with his record, moves, gifts and belts,
// and only for the lead, his scene ending without him when the room lost him; tok's question backed
// out of; the hidden find's facing table; the lava
// maps' battles and backdrops and the bridge's redirected walks; the rolling rock's one rock at a
// time, its 460-tick run, its stillness while a speech is open, the rumble's law, the crushing
// (once), the refused back steps, a whole eastward crossing with the party re-formed, and the map
// left with its rock task already gone; the master's visit; Chilly's scene into his battle and its
// aftermath; the elevator's quarter turns and the ride up to the third cave's request.
#include "games/rpg/support/areas/scene_player.h"

#include "rpg/areas/aftermath.h"
#include "rpg/areas/area_hooks_factory.h"
#include "rpg/areas/cave2_areas.h"
#include "rpg/areas/elevator.h"
#include "rpg/enemies/encounters.h"
#include "rpg/screens/message_dialogs.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/milestones.h"
#include "rpg/shell/text_ids.h"

#include "audio/mml.h"
#include "audio/sample.h"
#include "content/sprite.h"
#include "rpg_framework/scheduler.h"
#include "rpg_framework/services.h"

#include <memory>
#include <set>
#include <typeindex>

using namespace exploration_test;
using Tile = zin::util::Point<int>;

namespace {

class Second_Cave : public Scene_Player_Suite {
public:
	// A party of two on `name` at `tiles` with Tik joined directly (as his scene leaves him).
	void party_of_three_on(const std::string &name, std::vector<Tile> tiles, trestle::Direction facing)
	{
		// The pair enters the map first and Tik is added afterwards as the third member, so the
		// map is built while his milestone is still unset. When `tiles` holds fewer than three, he
		// stands on the lead's own tile.
		party_of_two_on(name, tiles, facing);
		globals->instance->set_milestone_complete(bramblet::milestone_tik_joined, true);
		joins_directly(2, "Tik", "tik", 150, tiles.size() > 2 ? tiles[2] : lead_tile());
	}
	// Adds up the quantities of all inventory entries with this type and id, so the result is the
	// same whether the units lie in one stack or several, and 0 when none is held.
	int units(trestle::Object_Type type, int id) const
	{
		int n = 0;
		for (const trestle::Object &o : globals->instance->inventory.get_all()) {
			n += o.type == type && o.id == id ? o.quantity : 0;
		}
		return n;
	}
	// The entity must already have a sprite, as the pointer is followed without a check.
	static std::string animation(trestle::Map_Entity *entity) { return entity->get_sprite()->get_animation(); }
};

// Goes through the running game's own translation, so the expected lines compare equal to what the
// speeches showed. It needs the globals in place, so it can be called only once a test has been
// set up.
std::string text(int id)
{
	return trestle::globals->translate(id);
}

} // namespace

// Tom's step is tried by calling on_tile directly, the lead's by a real key press. The scene is
// then played to its end and judged by what it leaves behind: the third member, the gifts, the
// belts and the order of the lines.
TEST_F(Second_Cave, TikBouncesOverJoinsWithGiftsAndOnlyTheLeadStartsIt)
{
	party_of_two_on("cave2_1", {{10, 11}, {9, 11}}, trestle::DIR_E);
	ASSERT_TRUE(on_map("Tik"));
	ASSERT_TRUE(on_map("tok"));
	ASSERT_TRUE(on_map("bag"));
	auto *room = hooks<bramblet::Area_Hooks_Cave2_1>();
	ASSERT_NE(room, nullptr);
	// Tom on the tile starts nothing.
	member(1)->set_position({11, 11});
	EXPECT_FALSE(room->on_tile(member(1)));
	EXPECT_FALSE(milestone(bramblet::milestone_tik_joined));
	// Tom goes back behind the lead before the real step, so the scene starts from the usual
	// formation and its tile is free.
	member(1)->set_position({9, 11});
	lead()->set_position({10, 11});
	walk(globals->key_r, 1);
	ASSERT_EQ(lead_tile(), Tile(11, 11));
	EXPECT_TRUE(milestone(bramblet::milestone_tik_joined)) << "set as the scene starts";
	EXPECT_TRUE(trestle::are_presses_paused());
	ASSERT_TRUE(play_scene());
	expect_third_member({"Tik", 150, 50, 40, 25, 25, 3, {"Headbutt", "Stomp", "Cannonball", "Fast"}});
	// The member is the very entity that stood on the map, compared by pointer: joining turns the
	// room's Tik into a party member and leaves no second one behind.
	EXPECT_EQ(member(2), area()->find_entity("Tik"));
	EXPECT_TRUE(member(2)->is_solid());
	EXPECT_EQ(units(trestle::OBJECT_ITEM, 4), 3);
	EXPECT_EQ(units(trestle::OBJECT_ITEM, 6), 2);
	EXPECT_EQ(units(trestle::OBJECT_ITEM, 3), 1);
	for (int belt = 1; belt <= 3; belt++) {
		EXPECT_EQ(units(trestle::OBJECT_ARMOUR, belt), 1) << belt;
	}
	std::vector<std::string> lines;
	for (int id = 303; id <= 315; id++) {
		lines.push_back(text(id));
	}
	std::vector<std::string> said;
	// Keeps just the lines with ids 303 to 315, in the order they were read and with repeats, so
	// other speeches do not disturb the comparison. A line read twice would make `said` longer
	// than the thirteen in `lines`, and a skipped one shorter.
	for (const std::string &r : read) {
		if (std::find(lines.begin(), lines.end(), r) != lines.end()) {
			said.push_back(r);
		}
	}
	EXPECT_EQ(said, lines) << "every line once, in order";
	// Never again.
	read.clear();
	walk(globals->key_l, 1);
	walk(globals->key_r, 1);
	EXPECT_FALSE(trestle::are_presses_paused());
	EXPECT_EQ(globals->instance->players.size(), 3u);
}

TEST_F(Second_Cave, WithoutTikOnTheMapHisSceneStillEndsAndGivesTheLeadBack)
{
	// A damaged save: the room comes back without Tik. Both hops leave him out; the talk goes on.
	party_of_two_on("cave2_1", {{10, 11}, {9, 11}}, trestle::DIR_E);
	// Tik has to be taken away after the map is entered, because entering it puts him there. The
	// milestone is still unset at this point, so the lead's step starts the scene as usual.
	area()->remove_entity(area()->find_entity("Tik"), true);
	ASSERT_FALSE(on_map("Tik"));
	member(1)->set_position({9, 11});
	lead()->set_position({10, 11});
	walk(globals->key_r, 1);
	ASSERT_EQ(lead_tile(), Tile(11, 11));
	EXPECT_TRUE(milestone(bramblet::milestone_tik_joined));
	ASSERT_TRUE(play_scene());
	EXPECT_EQ(globals->instance->players.size(), 2u) << "nobody joins";
	EXPECT_NE(std::find(read.begin(), read.end(), text(bramblet::text_then_take_these)),
		read.end()) << "tok's gifts are still offered";
	// The scene itself moves the lead from (11, 11), where it started, to (14, 11). The single
	// step left afterwards therefore ends on (13, 11), which shows that the presses reach him
	// again.
	EXPECT_EQ(lead_tile(), Tile(14, 11)) << "walked over to tok";
	EXPECT_FALSE(trestle::are_presses_paused());
	walk(globals->key_l, 1);
	EXPECT_EQ(lead_tile(), Tile(13, 11)) << "the lead walks again";
}

TEST_F(Second_Cave, BackingOutOfToksQuestionIsTheThirdAnswer)
{
	party_of_two_on("cave2_1", {{14, 11}, {13, 11}}, trestle::DIR_N);
	auto *room = hooks<bramblet::Area_Hooks_Cave2_1>();
	// activate returns false for the bag and for tok alike, although a conversation follows. The
	// result cannot be used to tell whether a talk began, so the test waits for the list of
	// answers to appear.
	EXPECT_FALSE(room->activate(lead(), area()->find_entity("bag")));
	EXPECT_FALSE(room->activate(lead(), area()->find_entity("tok")));
	ASSERT_TRUE(play_until([] { return !zin::plinth::guis.empty(); }, 10000)) << "the answers' list";
	settle();
	ASSERT_TRUE(trestle::are_presses_paused()) << "the question holds the lead";
	key(globals->key_back);
	// The speech is checked for null first, since a pass may find none open between the question
	// and the parting line.
	ASSERT_TRUE(passes_until([this] { return open_speech() != nullptr && open_speech()->get_text() == text(bramblet::text_shop_parting); }, 10000))
		<< "tok's parting line";
	ASSERT_TRUE(play_until([] { return !trestle::are_presses_paused(); }, 20000));
	EXPECT_EQ(trestle::globals->shop_game, nullptr) << "no shop";
}

// Tries each condition by itself: first the right tile with three wrong facings, then the right
// facing on the wrong tile (7, 7), and last both together. The milestone has to stay unset until
// that last try, or the later checks would measure a find already spent.
TEST_F(Second_Cave, TheFindWorksOnceFacingNorthAndRaisesTheFirstTwo)
{
	party_of_three_on("cave2_2", {{7, 6}, {6, 6}, {5, 6}}, trestle::DIR_N);
	auto *passage = hooks<bramblet::Area_Hooks_Cave2_2>();
	std::vector<trestle::Player_Stats> &party = globals->instance->players;
	ASSERT_EQ(party.size(), 3u);
	const int hp0 = party[0].base.hp;
	for (trestle::Direction d : {trestle::DIR_E, trestle::DIR_S, trestle::DIR_W}) {
		lead()->set_direction(d, true, false);
		EXPECT_FALSE(passage->activate_with(lead()));
		EXPECT_FALSE(milestone(bramblet::milestone_hidden_find)) << d;
	}
	lead()->set_position({7, 7});
	lead()->set_direction(trestle::DIR_N, true, false);
	passage->activate_with(lead());
	EXPECT_FALSE(milestone(bramblet::milestone_hidden_find)) << "only on (7, 6)";
	lead()->set_position({7, 6});
	// The maxima are read just before the find, so the comparisons below show its effect alone: 50
	// more for the first two members, nothing for the third. Current HP is compared with the value
	// taken at the start.
	const int max0 = party[0].base.fixed.max_hp, max1 = party[1].base.fixed.max_hp, max2 = party[2].base.fixed.max_hp;
	passage->activate_with(lead());
	EXPECT_TRUE(milestone(bramblet::milestone_hidden_find));
	EXPECT_EQ(party[0].base.fixed.max_hp, max0 + 50);
	EXPECT_EQ(party[1].base.fixed.max_hp, max1 + 50);
	EXPECT_EQ(party[2].base.fixed.max_hp, max2) << "Tik is not raised";
	EXPECT_EQ(party[0].base.hp, hp0) << "current HP unchanged";
	EXPECT_EQ(units(trestle::OBJECT_ITEM, 4), 2);
	passage->activate_with(lead());
	EXPECT_EQ(party[0].base.fixed.max_hp, max0 + 50) << "once only";
	EXPECT_EQ(units(trestle::OBJECT_ITEM, 4), 2);
}

TEST_F(Second_Cave, TheLavaMapsChooseTheirBattlesAndBackdrops)
{
	using bramblet::Backdrop;
	// Each pair of samples straddles an edge. The bridge's backdrop covers columns 8 to 25 and the
	// boss backdrop rows 3 to 14, both ends included; 7 and 26, or 2 and 15, already give the
	// cave's.
	const Backdrop cave{"cave2-", 0}, bridge{"lavabridge-", 500}, boss{"lavaboss-", 500};
	for (auto [x, expected] : {std::pair(7, cave), std::pair(8, bridge), std::pair(25, bridge), std::pair(26, cave)}) {
		EXPECT_EQ(bramblet::lava_bridge_backdrop(x), expected) << x;
	}
	for (auto [y, expected] : {std::pair(2, cave), std::pair(3, boss), std::pair(14, boss), std::pair(15, cave)}) {
		EXPECT_EQ(bramblet::lava_gallery_backdrop(y), expected) << y;
	}
	// A game must be running before hooks are built, because every factory call below is handed
	// area(). All the maps' hooks are made over that one area, so this looks at their battle
	// tables and way points without entering the maps.
	new_game(0);
	settle();
	using Types = std::set<std::type_index>;
	const Types bridge_kinds = {typeid(bramblet::Battle_2Bot), typeid(bramblet::Battle_2RedWasp),
		typeid(bramblet::Battle_1RedWasp2Goblin), typeid(bramblet::Battle_3Goblin)};
	const Types frog_kinds = {typeid(bramblet::Battle_3FlameFrog), typeid(bramblet::Battle_1FlameFrog1Bot),
		typeid(bramblet::Battle_4Goblin), typeid(bramblet::Battle_2RedWasp)};
	const Types gallery_kinds = {typeid(bramblet::Battle_2Bot), typeid(bramblet::Battle_1FlameFrog1Bot),
		typeid(bramblet::Battle_4Goblin), typeid(bramblet::Battle_2RedWasp)};
	const struct {
		const char *area;
		const Types *kinds;
	} maps[] = {{"cave2_3", &bridge_kinds}, {"cave2_4", &bridge_kinds}, {"cave2_5", &gallery_kinds},
		{"cave2_6", &frog_kinds}, {"cave2_7", &frog_kinds}, {"cave2_1", nullptr}, {"cave2_2", nullptr},
		{"cave2_8", nullptr}, {"cave2_boss", nullptr}};
	for (const auto &m : maps) {
		SCOPED_TRACE(m.area);
		std::unique_ptr<trestle::Area_Hooks> h(bramblet::get_area_hooks(m.area, area()));
		ASSERT_NE(h, nullptr);
		EXPECT_EQ(h->has_battles(), m.kinds != nullptr);
		if (m.kinds == nullptr) {
			continue;
		}
		// Draws until the table is empty again, which makes one filling. The test for empty comes
		// after the draw, since the first draw is what fills an empty table. Four different kinds
		// seen, each belonging to the expected four, means exactly that set; how often each came
		// is left open. Three rounds show that the table refills properly.
		for (int filling = 0; filling < 3; filling++) {
			std::map<std::type_index, int> seen;
			do {
				std::unique_ptr<trestle::Battle_Game> battle(h->get_random_battle());
				ASSERT_NE(battle, nullptr);
				seen[typeid(*battle)]++;
			} while (!h->rand_battle_table.empty());
			EXPECT_EQ(seen.size(), 4u);
			for (const auto &[type, n] : seen) {
				EXPECT_TRUE(m.kinds->count(type));
			}
		}
	}
	// Walks aimed below the bridge end on it.
	std::unique_ptr<trestle::Area_Hooks> lava_bridge(bramblet::get_area_hooks("cave2_3", area()));
	const std::vector<zin::util::Way_Point> points = lava_bridge->get_way_points({0, 7});
	ASSERT_FALSE(points.empty());
	// Each redirect is a pair, the tile aimed at and then the tile to walk to instead. A walk
	// aimed at (15, 5) goes to (15, 6), and one aimed at (7, 7) goes to (7, 6). The list's first
	// entry is checked too, so its order matters here.
	const auto &redirects = points.back().redirects;
	EXPECT_EQ(redirects.size(), 18u);
	EXPECT_NE(std::find(redirects.begin(), redirects.end(), std::pair(Tile(15, 5), Tile(15, 6))), redirects.end());
	EXPECT_EQ(redirects.front(), std::pair(Tile(7, 7), Tile(7, 6)));
	EXPECT_EQ(lava_bridge->slopes.size(), 8u);
}

TEST_F(Second_Cave, TheRumbleFollowsTheDistanceLaw)
{
	// Positions are in pixels, with 16 to a tile. The volume falls in a straight line to nothing
	// at 20 tiles and is scaled by the last argument: 10 tiles give 1 - 10/20 = 0.5. At 21 tiles
	// the line would reach -0.05, so the result must stop at 0.
	const float tile = 16.0f;
	EXPECT_FLOAT_EQ(bramblet::rumble_volume({0, 0}, {0, 0}, 16, 1.0f), 1.0f);
	EXPECT_FLOAT_EQ(bramblet::rumble_volume({0, 0}, {10 * tile, 0}, 16, 1.0f), 0.5f);
	EXPECT_FLOAT_EQ(bramblet::rumble_volume({0, 0}, {0, 20 * tile}, 16, 1.0f), 0.0f);
	EXPECT_FLOAT_EQ(bramblet::rumble_volume({0, 0}, {0, 21 * tile}, 16, 1.0f), 0.0f);
	EXPECT_FLOAT_EQ(bramblet::rumble_volume({5, 5}, {5, 5}, 16, 0.25f), 0.25f);
	// The crushing columns are 10 to 12, both ends included, and 9 and 13 lie just outside. The
	// row counts as well: with the lead on row 29, a rock on row 27 or 31 does not reach him.
	const struct {
		int rock_row;
		Tile lead;
		bool crushed;
	} cases[] = {{29, {10, 29}, true}, {29, {12, 29}, true}, {29, {9, 29}, false}, {29, {13, 29}, false},
		{31, {11, 29}, false}, {27, {11, 29}, false}};
	for (const auto &c : cases) {
		EXPECT_EQ(bramblet::rock_crushes(c.rock_row, c.lead), c.crushed) << c.rock_row << " " << c.lead.x;
	}
}

// Measures one complete run from the top, then opens a speech in the middle of another run and
// compares the rock's tile and the rumble before, during and after it. The last part restarts the
// sound by hand, as happens on coming back from a battle.
TEST_F(Second_Cave, OneRockAtATimeTakes460TicksAndStandsStillWhileASpeechIsOpen)
{
	party_of_three_on("cave2_4", {{3, 29}, {2, 29}, {1, 29}}, trestle::DIR_E);
	auto *hall = hooks<bramblet::Area_Hooks_Cave2_4>();
	ASSERT_NE(hall->rolling_sound, nullptr);
	ASSERT_TRUE(passes_until([this] { return on_map("rock"); }, 2000));
	// Wait for a fresh rock at the top, then count its run.
	ASSERT_TRUE(passes_until([this] { return !on_map("rock"); }, 12000));
	ASSERT_TRUE(passes_until([this] { return on_map("rock"); }, 1000));
	trestle::Map_Entity *rock = area()->find_entity("rock");
	EXPECT_EQ(rock->get_position(), Tile(10, 2));
	int ticks = 0;
	// The pointer is compared as well as the name, so the count ends when another rock takes this
	// one's place without a gap. The limit of 1000 keeps a rock that never leaves from hanging the
	// test.
	while (on_map("rock") && area()->find_entity("rock") == rock && ticks < 1000) {
		int rocks = 0;
		for (trestle::Map_Entity *e : area()->get_entities()) {
			rocks += e->get_name() == "rock";
		}
		ASSERT_EQ(rocks, 1);
		pass();
		ticks++;
	}
	// The tolerance covers the few ticks by which noticing the rock can differ from the moment it
	// was made.
	EXPECT_NEAR(ticks, 460, 3);
	// A speech freezes the rock and quiets the rumble to a quarter.
	ASSERT_TRUE(passes_until([this] { return on_map("rock") && area()->find_entity("rock")->get_position().y > 5; }, 3000));
	// Looked up again, because the rock counted above is gone and its pointer with it. Waiting for
	// a row below 5 makes sure that this one is already rolling when the speech opens.
	rock = area()->find_entity("rock");
	trestle::globals->do_dialogue("", "Wait.", trestle::DIALOGUE_SPEECH, trestle::DIALOGUE_AUTO, nullptr);
	run_for(300);
	const Tile frozen = rock->get_position();
	run_for(500);
	EXPECT_EQ(rock->get_position(), frozen);
	EXPECT_FLOAT_EQ(hall->rolling_volume, 0.25f);
	ASSERT_TRUE(play_until([this] { return open_speech() == nullptr; }, 5000));
	// The volume is set by the hall's own tick, so one more pass is needed after the speech closes
	// before the full value can be read.
	pass();
	EXPECT_FLOAT_EQ(hall->rolling_volume, 1.0f);
	// After a battle the rumble starts again silent and takes the distance's volume next tick.
	lead()->set_position({9, rock->get_position().y});
	std::unique_ptr<trestle::Battle_Game> battle(hall->get_random_battle());
	zin::audio::MML *rumble = bramblet::ambience_of(hall, nullptr);
	ASSERT_EQ(rumble, hall->rolling_sound);
	rumble->play(0.0f, true);
	EXPECT_FLOAT_EQ(rumble->get_master_volume(), 0.0f);
	// The hall's tick is called directly, so nothing else moves between the silent start and the
	// reading. Two tiles away the distance law gives 1 - 2/20 = 0.9, hence the bound of 0.8.
	// Column 9 lies just outside the crushing columns, so the lead survives standing on the rock's
	// row.
	hall->run();
	EXPECT_GT(rumble->get_master_volume(), 0.8f) << "two tiles from the rock";
}

TEST_F(Second_Cave, TheRockCrushesTheLeadOnceOnItsRowInTheChannel)
{
	party_of_three_on("cave2_4", {{3, 29}, {2, 29}, {1, 29}}, trestle::DIR_E);
	ASSERT_TRUE(passes_until([this] { return on_map("rock") && area()->find_entity("rock")->get_position().y >= 10; }, 10000));
	trestle::Map_Entity *rock = area()->find_entity("rock");
	// Column 11 is the middle of the channel, and two rows further down puts the lead in the
	// rock's path without touching it yet. The first check can then find him alive, and the rock's
	// own movement does the rest.
	lead()->set_position({11, rock->get_position().y + 2});
	pass();
	draw_mode();
	gl_test::shoot_window("second_cave_rock_nears");
	EXPECT_FALSE(mode()->get_gameover()) << "two rows away is safe";
	ASSERT_TRUE(passes_until([this] { return mode()->get_gameover(); }, 2000));
	EXPECT_EQ(globals->instance->players[0].base.hp, 0);
	EXPECT_EQ(animation(lead()), "dead_on_map");
	// Being crushed quiets the rumble to the same quarter as an open speech does.
	EXPECT_FLOAT_EQ(hooks<bramblet::Area_Hooks_Cave2_4>()->rolling_volume, 0.25f);
	EXPECT_TRUE(trestle::are_presses_paused());
}

// Follows one crossing from edge to edge. The step onto column 8 parts the group, the companions
// go ahead to the far side, and the lead's arrival on column 13 brings them together again.
TEST_F(Second_Cave, AnEastwardCrossingReformsThePartyAndBackStepsAreRefused)
{
	party_of_three_on("cave2_4", {{7, 29}, {6, 29}, {5, 29}}, trestle::DIR_E);
	auto *hall = hooks<bramblet::Area_Hooks_Cave2_4>();
	// A companion on the edge starts nothing.
	member(1)->set_position({8, 29});
	EXPECT_FALSE(hall->on_tile(member(1)));
	member(1)->set_position({6, 29});
	walk(globals->key_r, 1);
	ASSERT_EQ(lead_tile(), Tile(8, 29));
	EXPECT_TRUE(milestone(bramblet::milestone_rock_eastward));
	EXPECT_TRUE(milestone(bramblet::milestone_rock_explained)) << "the long explanation, once";
	// While the crossing lasts the companions neither follow the lead nor block his way. Both
	// settings have to be undone by the rejoin, which is checked at the end.
	EXPECT_FALSE(globals->instance->party_following_player);
	EXPECT_FALSE(member(1)->is_solid());
	ASSERT_TRUE(play_scene());
	// Tik's tile alone is not enough: he must also have stopped moving, so that the rest of the
	// test starts with him at rest.
	ASSERT_TRUE(passes_until([this] { return member(2)->get_position() == Tile(18, 29) && !member(2)->is_moving(); }, 10000));
	EXPECT_EQ(read.front(), text(bramblet::text_see_that_channel));
	// The lead can't go back, a companion can.
	EXPECT_TRUE(hall->try_tile(lead(), {7, 29}));
	// A true result from try_tile means that the step is refused. The lead, on his way east, gets
	// true for (7, 29), while the companion gets false for the same tile and may go.
	EXPECT_FALSE(hall->try_tile(member(1), {7, 29}));
	ASSERT_TRUE(play_until([this] { return open_speech() == nullptr; }, 5000));
	// Across (the rock kept away), on column 13 above row 28 nothing; on row 29 the rejoin.
	lead()->set_position({13, 27});
	EXPECT_FALSE(hall->on_tile(lead()));
	lead()->set_position({13, 29});
	// The first call on (13, 29) starts the rejoin, and the second, from the same tile, must find
	// it under way and return false. On (13, 27), above, the column was right but the row too
	// high.
	EXPECT_TRUE(hall->on_tile(lead()));
	EXPECT_FALSE(hall->on_tile(lead())) << "the rejoin starts once";
	ASSERT_TRUE(play_scene());
	EXPECT_EQ(read.back(), text(bramblet::text_made_it_nobody));
	// This milestone marks a crossing in progress and not something done for good, so the rejoin
	// clears it again.
	EXPECT_FALSE(milestone(bramblet::milestone_rock_eastward));
	EXPECT_TRUE(globals->instance->party_following_player);
	EXPECT_TRUE(member(1)->is_solid());
	EXPECT_TRUE(member(2)->is_solid());
	EXPECT_EQ(lead_tile(), Tile(16, 29));
}

TEST_F(Second_Cave, LeavingTheHallStopsTheRocksEvenWhenTheirTaskIsGone)
{
	party_of_three_on("cave2_4", {{3, 29}, {2, 29}, {1, 29}}, trestle::DIR_E);
	auto *hall = hooks<bramblet::Area_Hooks_Cave2_4>();
	ASSERT_NE(hall->rock_task, nullptr);
	// The task's owner deletes it first (as a mode torn down does).
	trestle::System *system = hall->rock_task->get_system();
	// The system is taken out of the mode before it is deleted, or the mode would go on running a
	// freed pointer. hall->end() then has to cope with a task that is already gone and leave both
	// of its pointers null, so that a second end() finds nothing left to stop.
	mode()->remove_system(system);
	delete system;
	hall->end();
	EXPECT_EQ(hall->rock_task, nullptr);
	EXPECT_EQ(hall->rolling_sound, nullptr);
	hall->end();
	// Leaving normally: the next map has no rock and no rock comes back.
	restart();
	party_of_three_on("cave2_4", {{3, 29}, {2, 29}, {1, 29}}, trestle::DIR_E);
	// This time the hall is left through an ordinary change of area with its task still alive. The
	// long run afterwards gives a leftover task time to show itself by putting a rock on the new
	// map.
	go_to("cave2_3", {{32, 7}, {31, 7}, {30, 7}}, trestle::DIR_W);
	run_for(9000);
	EXPECT_FALSE(on_map("rock"));
}

TEST_F(Second_Cave, TheMasterDropsInGivesThreeBeltsAndLeaves)
{
	party_of_three_on("cave2_6", {{11, 7}, {10, 7}, {9, 7}}, trestle::DIR_S);
	auto *vents = hooks<bramblet::Area_Hooks_Cave2_6>();
	// Row 8 starts the scene, but for the lead alone. The companion is put back on row 7 before
	// the lead takes his step down from (11, 7).
	member(1)->set_position({10, 8});
	EXPECT_FALSE(vents->on_tile(member(1))) << "a companion on row 8 starts nothing";
	member(1)->set_position({10, 7});
	walk(globals->key_d, 1);
	EXPECT_TRUE(milestone(bramblet::milestone_master_visited));
	ASSERT_TRUE(play_scene());
	EXPECT_FALSE(on_map("sensei"));
	EXPECT_EQ(units(trestle::OBJECT_ARMOUR, 5), 3);
	EXPECT_TRUE(globals->instance->party_following_player);
	EXPECT_TRUE(member(2)->is_solid());
	// Stops the test here when too little was read, since read.back() on an empty list is
	// undefined.
	ASSERT_GE(read.size(), 2u);
	EXPECT_EQ(read.back(), text(bramblet::text_hes_always_dropping));
}

TEST_F(Second_Cave, ChillysSceneLeadsIntoHisBattleAndItsAftermath)
{
	party_of_three_on("cave2_boss", {{12, 10}, {11, 10}, {10, 10}}, trestle::DIR_E);
	ASSERT_TRUE(on_map("chilly"));
	ASSERT_TRUE(on_map("elevator"));
	ASSERT_TRUE(on_map("elevator_edges"));
	// Two steps bring the lead from (12, 10) to (14, 10), the tile where the scene starts. The
	// scene then runs by itself until a battle is found running.
	walk(globals->key_r, 2);
	EXPECT_TRUE(milestone(bramblet::milestone_met_chilly));
	trestle::Battle_Game *fight = nullptr;
	ASSERT_TRUE(play_until([&] {
		fight = bramblet::running_battle();
		return fight != nullptr;
	}));
	EXPECT_NE(dynamic_cast<bramblet::Battle_Chilly *>(fight), nullptr);
	EXPECT_EQ(read.front(), text(bramblet::text_hey_big_fellow));
	EXPECT_EQ(read.back(), text(bramblet::text_thats_it_chilly));
	// The battle is declared done without being fought, which is enough to bring on the aftermath.
	// Clearing `read` next leaves just the aftermath's lines to compare, exactly two of them.
	finish_battle([](bramblet::Battle_Game &battle) { battle.set_done(true); });
	read.clear();
	ASSERT_TRUE(play_scene());
	EXPECT_EQ(read, (std::vector<std::string>{text(bramblet::text_brrr_im_all), text(bramblet::text_told_you_wed)}));
	EXPECT_TRUE(on_map("chilly"));
}

TEST_F(Second_Cave, FourQuarterTurnsComeBackAndTheRideRequestsTheThirdCave)
{
	// The riders stand around the platform's centre at (32, 10), one to the west, one to the east
	// and tok to the north. Each quarter turn must therefore move them to new tiles.
	party_of_three_on("cave2_boss", {{32, 10}, {31, 10}, {33, 10}}, trestle::DIR_S);
	auto *den = hooks<bramblet::Area_Hooks_Cave2_Boss>();
	auto *tok = new trestle::Map_Entity("tok");
	tok->start(area());
	tok->set_position({32, 9});
	tok->set_sprite(new zin::gfx::Sprite("tok"));
	area()->add_entity(tok);
	trestle::Map_Entity *platform = area()->find_entity("elevator");
	for (int turn = 1; turn <= 4; turn++) {
		den->inc_angle();
		// The pose is worked out from the angle after the turn, as inc_angle has already advanced
		// it. Angles run from 0 to 3 and wrap, so the fourth turn is back at 0 with everyone on
		// the starting tiles.
		const bramblet::Elevator_Pose pose = bramblet::elevator_pose(den->elevator_angle, {32, 10});
		EXPECT_EQ(animation(platform), pose.platform_animation);
		EXPECT_EQ(member(1)->get_position(), pose.member1);
		EXPECT_EQ(tok->get_position(), pose.tok);
		EXPECT_EQ(animation(member(2)), pose.rider_animation);
	}
	EXPECT_EQ(den->elevator_angle, 0);
	EXPECT_EQ(member(1)->get_position(), Tile(31, 10)) << "four turns are the identity";
	EXPECT_EQ(member(2)->get_position(), Tile(33, 10));
	EXPECT_EQ(tok->get_position(), Tile(32, 9));
	// Starting from the last angle tests the wrap alone: 3 goes to 0, where the platform shows
	// animation "1" and the lead faces south.
	den->elevator_angle = 3;
	den->inc_angle();
	EXPECT_EQ(animation(platform), "1");
	EXPECT_EQ(animation(lead()), "stand_s");
	// The tok made by hand must go before the boarding, which brings its own. The wait below looks
	// for him by name and could otherwise find the wrong one.
	area()->remove_entity(tok, true);
	// The boarding and the ride, from the den's column 26.
	globals->instance->set_milestone_complete(bramblet::milestone_met_chilly, true);
	lead()->set_position({25, 11});
	member(1)->set_position({24, 11});
	member(2)->set_position({23, 11});
	walk(globals->key_r, 1);
	EXPECT_TRUE(milestone(bramblet::milestone_elevator_boarded));
	ASSERT_TRUE(play_until([this] { return on_map("tok") && area()->find_entity("tok")->get_position() == Tile(32, 9); }, 60000));
	draw_mode();
	gl_test::shoot_window("second_cave_elevator_boarded");
	bool requested = false;
	ASSERT_TRUE(play_until([&] {
		// Looks at both the area asked for and the area already entered, since the change may be
		// complete by the time the condition is next tested.
		requested = area()->get_next_area_name() == "cave3_1" || area_name() == "cave3_1";
		return requested;
	}, 120000));
	// 32 quarter turns are eight full ones, so the angle ends at 0 again.
	EXPECT_EQ(den->elevator_angle, 0) << "32 quarter turns";
	EXPECT_EQ(area()->get_next_area_positions(), (std::vector<Tile>{{0, 10}, {0, 10}, {0, 10}}));
	auto *hum = dynamic_cast<zin::audio::Sample *>(bramblet::game_globals()->sound("elevator_raising.flac"));
	ASSERT_NE(hum, nullptr);
	ASSERT_TRUE(passes_until([this] { return area_name() == "cave3_1" && !mode()->changing_areas(); }, 20000));
	EXPECT_TRUE(hum->is_playing()) << "the hum goes on through the change of area";
	hum->stop();
}

TEST_F(Second_Cave, EveryLavaMapIsDrawnAndItsLavaAndHazeMove)
{
	const struct {
		const char *area;
		Tile lead;
	} maps[] = {{"cave2_1", {12, 11}}, {"cave2_2", {1, 8}}, {"cave2_3", {1, 7}}, {"cave2_4", {1, 29}},
		{"cave2_5", {7, 1}}, {"cave2_6", {10, 1}}, {"cave2_7", {1, 13}}, {"cave2_8", {1, 7}},
		{"cave2_boss", {17, 10}}};
	party_of_two_on("cave2_8", {{1, 7}, {1, 7}}, trestle::DIR_E);
	for (const auto &m : maps) {
		SCOPED_TRACE(m.area);
		go_to(m.area, {m.lead, m.lead}, trestle::DIR_E);
		run_for(300);
		draw_mode();
		// Two pictures of the same map are compared, with the lead left standing in between. The
		// first must not be filled mostly by one colour, and the second must differ from it in
		// more than 500 places, so a still backdrop fails.
		const test_support::Screenshot first = gl_test::read_window();
		gl_test::shoot_window(std::string("second_cave_") + m.area);
		EXPECT_LT(first.dominant().second, 0.8) << "a picture, not a blank";
		run_for(1100);
		draw_mode();
		const test_support::Screenshot later = gl_test::read_window();
		EXPECT_GT(first.differing(later, 0, 0, first.w, first.h), 500) << "the lava and its haze move";
	}
}

TEST_F(Second_Cave, ScenesShortenThemselvesWithoutTheCompanions)
{
	// The lead alone (an odd save): every scene that walks the companions still ends and gives the
	// lead back, leaving out what the missing members would do.
	const struct {
		const char *area;
		Tile from;
		int key;
		int milestone;
	} scenes[] = {{"cave2_1", {10, 11}, 0, bramblet::milestone_tik_joined}, {"cave2_6", {11, 7}, 0, bramblet::milestone_master_visited},
		{"cave2_4", {7, 29}, 0, bramblet::milestone_rock_eastward}};
	for (const auto &s : scenes) {
		SCOPED_TRACE(s.area);
		restart();
		new_game(0);
		settle();
		go_to(s.area, {s.from}, trestle::DIR_E);
		ASSERT_EQ(member(1), nullptr);
		lead()->set_position(s.from);
		// The vents' scene starts on a step down, from (11, 7) to row 8. The other two start on a
		// step east, to (11, 11) and to (8, 29).
		walk(std::string(s.area) == "cave2_6" ? globals->key_d : globals->key_r, 1);
		EXPECT_TRUE(milestone(s.milestone));
		ASSERT_TRUE(play_scene());
	}
	// Tik joins a party of one as its second member.
	restart();
	new_game(0);
	settle();
	go_to("cave2_1", {{10, 11}}, trestle::DIR_E);
	lead()->set_position({10, 11});
	walk(globals->key_r, 1);
	ASSERT_TRUE(play_scene());
	ASSERT_EQ(globals->instance->players.size(), 2u);
	EXPECT_EQ(member(1), area()->find_entity("Tik"));
	// The elevator leaves with the lead and tok alone.
	globals->instance->set_milestone_complete(bramblet::milestone_met_chilly, true);
	area()->remove_entity(area()->find_entity("Tik"), true);
	// Tik has to be removed from each place that holds him: the map, the mode's list of players
	// and the party's stats. His sprite is deleted before the resize, which would otherwise drop
	// the last pointer to it.
	mode()->set_players({lead()});
	delete globals->instance->players[1].sprite; // the running game owns its members' sprites
	globals->instance->players.resize(1);
	go_to("cave2_boss", {{25, 11}}, trestle::DIR_E);
	lead()->set_position({25, 11});
	walk(globals->key_r, 1);
	EXPECT_TRUE(milestone(bramblet::milestone_elevator_boarded));
	ASSERT_TRUE(play_until([this] { return area()->get_next_area_name() == "cave3_1" || area_name() == "cave3_1"; }, 120000));
	ASSERT_TRUE(passes_until([this] { return area_name() == "cave3_1" && !mode()->changing_areas(); }, 20000));
	if (auto *hum = dynamic_cast<zin::audio::Sample *>(bramblet::game_globals()->sound("elevator_raising.flac"))) {
		hum->stop();
	}
}

TEST_F(Second_Cave, RevisitsKeepTheirPropsAndPutTheChestsBack)
{
	party_of_two_on("cave2_7", {{1, 13}, {1, 14}}, trestle::DIR_E);
	// Asks for area() at each call, so it counts on whichever map the party is on at that moment.
	auto count = [this](const std::string &name) {
		int n = 0;
		for (trestle::Map_Entity *e : area()->get_entities()) {
			n += e->get_name() == name;
		}
		return n;
	};
	// "cave2_7" puts both chests back on their tiles on every visit.
	area()->find_entity("chest")->set_position({3, 13});
	go_to("cave2_8", {{1, 7}, {1, 8}}, trestle::DIR_E);
	go_to("cave2_7", {{1, 13}, {1, 14}}, trestle::DIR_E);
	EXPECT_EQ(area()->find_entity("chest")->get_position(), Tile(12, 5));
	EXPECT_EQ(area()->find_entity("chest2")->get_position(), Tile(13, 5));
	EXPECT_EQ(count("chest"), 1);
	// "cave2_5" makes its second chest again whenever it is missing, the first never again.
	go_to("cave2_5", {{7, 1}, {7, 1}}, trestle::DIR_S);
	area()->remove_entity(area()->find_entity("chest"), true);
	area()->remove_entity(area()->find_entity("chest2"), true);
	go_to("cave2_8", {{1, 7}, {1, 8}}, trestle::DIR_E);
	go_to("cave2_5", {{7, 1}, {7, 1}}, trestle::DIR_S);
	// The two chests were removed in the same way but come back differently: the first stays gone
	// for good, the second is made anew on its own tile.
	EXPECT_EQ(count("chest"), 0);
	ASSERT_EQ(count("chest2"), 1);
	EXPECT_EQ(area()->find_entity("chest2")->get_position(), Tile(13, 6));
	// "cave2_4": a chest saved on row 15 stands on (14, 23); rocks are never saved.
	go_to("cave2_4", {{1, 29}, {1, 29}}, trestle::DIR_E);
	area()->find_entity("chest")->set_position({14, 15});
	go_to("cave2_8", {{1, 7}, {1, 8}}, trestle::DIR_E);
	go_to("cave2_4", {{1, 29}, {1, 29}}, trestle::DIR_E);
	EXPECT_EQ(count("chest"), 1);
	EXPECT_EQ(area()->find_entity("chest")->get_position(), Tile(14, 23));
	// A new rock may already be rolling by the time of the count, so one is allowed. Two would
	// mean that an old one had been saved with the map.
	EXPECT_LE(count("rock"), 1);
	// The props of "cave2_1" and the den are made once.
	for (const char *map : {"cave2_1", "cave2_boss"}) {
		go_to(map, {{12, 11}, {12, 11}}, trestle::DIR_E);
		go_to("cave2_8", {{1, 7}, {1, 8}}, trestle::DIR_E);
		go_to(map, {{12, 11}, {12, 11}}, trestle::DIR_E);
	}
	// The loop ends on the den, so its props can be counted at once, while the first cave room has
	// to be entered again for its own.
	EXPECT_EQ(count("chilly"), 1);
	EXPECT_EQ(count("elevator"), 1);
	EXPECT_EQ(count("elevator_edges"), 1);
	go_to("cave2_1", {{12, 11}, {12, 11}}, trestle::DIR_E);
	EXPECT_EQ(count("Tik"), 1);
	EXPECT_EQ(count("tok"), 1);
	EXPECT_EQ(count("bag"), 1);
}

TEST_F(Second_Cave, APartyScrolledThroughAGapOneTileWideStaysTogether)
{
	// Each way walks the party in a row onto a scroll exit into a gap one tile wide: out of the
	// rocks' hall along its bottom row round a corner, into the gallery between walls; down the
	// gallery's south gap, into the master's vents from above their top edge. A companion left in
	// a wall or beyond the edge would never catch up, and the master's lineup would wait for it
	// for ever.
	const struct {
		const char *from;
		std::vector<Tile> tiles;
		std::vector<std::pair<int, int>> walks; // key, tiles
		const char *to;
	} ways[] = {{"cave2_4", {{22, 42}, {22, 41}, {22, 40}}, {{globals->key_d, 3}, {globals->key_r, 4}}, "cave2_5"},
		{"cave2_5", {{9, 16}, {9, 15}, {9, 14}}, {{globals->key_d, 1}}, "cave2_6"}};
	for (const auto &way : ways) {
		SCOPED_TRACE(way.from);
		restart();
		party_of_three_on(way.from, way.tiles, trestle::DIR_S);
		// Puts each member on the exact tile listed, so the party starts in a row behind the lead
		// whatever the entry did with them.
		for (int i = 0; i < 3; i++) {
			member(i)->set_position(way.tiles[size_t(i)]);
		}
		for (auto [key, tiles] : way.walks) {
			walk(key, tiles);
		}
		ASSERT_TRUE(passes_until([&] { return area_name() == way.to && !mode()->changing_areas(); }, 10000))
			<< area_name() << " " << lead_tile().x << ", " << lead_tile().y;
		// On down: each companion keeps to the one before it.
		walk(globals->key_d, 6);
		for (int i = 1; i < 3; i++) {
			const Tile ahead = member(i - 1)->get_position(), at = member(i)->get_position();
			// The distance is the sum of both axes, so each companion must share the tile of the
			// one ahead or stand directly beside it. A diagonal neighbour already counts 2 and
			// fails.
			EXPECT_LE(std::abs(ahead.x - at.x) + std::abs(ahead.y - at.y), 1) << i << " at " << at.x << ", " << at.y;
			EXPECT_FALSE(area()->get_tilemap()->is_solid(-1, at)) << i << " in a wall at " << at.x << ", " << at.y;
		}
	}
}
