// The first world played by a scripted player on Bramblet's maps, in a real window: every speech is
// read as a player reads it (the action key on each open page), everything else runs through real
// passes of the main loop. The opening scene in the yard; Tom joining in the village, the west exit
// turning into a door and the fish jumping; the descent into the well and the wake-up below it with
// its autosave; Jellybean's shake with the camera panning and back; the master's meeting, tutorial
// battle (a real battle the test settles), retry question and departure; the bridge
// breaking under the party from either end and the landing in the right order, the party lying
// at the map figures' size; the octopus's
// lair with its battle, the bridge rising column by column and Jellybean running off over it.
// Beside them the rules as tables: the random battles of each passage, the bridge's milestones,
// no battle on the bridge, and the rising bridge's tile writes.
#include "games/rpg/support/areas/scene_player.h"

#include "rpg/areas/area_hooks_factory.h"
#include "rpg/areas/first_areas.h"
#include "rpg/areas/first_world_facts.h"
#include "rpg/enemies/encounters.h"
#include "rpg/enemies/plain_enemies.h"
#include "rpg/fight/battle_game.h"
#include "rpg/scenes/scene_area_game.h"
#include "rpg/screens/message_dialogs.h"
#include "rpg/shell/autosave.h"
#include "rpg/shell/dialogue_step.h"
#include "rpg/shell/game_queries.h"
#include "rpg/shell/milestones.h"
#include "rpg/shell/save_files.h"
#include "rpg/shell/text_ids.h"

#include "content/sprite.h"
#include "content/tilemap.h"
#include "rpg_framework/npc.h"
#include "rpg_framework/services.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <typeindex>

using namespace exploration_test;
using Tile = zin::util::Point<int>;
namespace fw = bramblet::first_world;

namespace {

// Tom's mother's line before Tom joins (the map's data).
constexpr int text_tom_by_the_pond = 1102;

class First_World : public Scene_Player_Suite {
public:
	// The tutorial battle ends with the master's closing words (`won`) or the party all down.
	void fight_tutorial(bool won)
	{
		finish_battle([won](bramblet::Battle_Game &fight) {
			if (won) {
				fight.set_done(true);
				return;
			}
			for (trestle::Battle_Player *member : fight.get_players()) {
				member->get_stats()->hp = 0;
			}
		});
	}
};

std::string text(int id)
{
	return trestle::globals->translate(id);
}

} // namespace

TEST_F(First_World, TheOpeningSendsJellybeanDownTheWellOnceAndTheFirstSaveComesFirst)
{
	new_game(0, true);
	EXPECT_TRUE(std::filesystem::exists(bramblet::save_filename(0, "save"))) << "saved before any scene step";
	EXPECT_TRUE(milestone(bramblet::milestone_opening)) << "set as the scene is built";
	EXPECT_TRUE(milestone(bramblet::milestone_first_save));
	EXPECT_TRUE(trestle::are_presses_paused());
	EXPECT_TRUE(on_map("stick"));
	EXPECT_TRUE(on_map("jellybean"));
	EXPECT_TRUE(on_map("well"));
	ASSERT_TRUE(play_scene());
	EXPECT_FALSE(on_map("stick"));
	EXPECT_FALSE(on_map("jellybean"));
	EXPECT_TRUE(on_map("well"));
	EXPECT_TRUE(on_map("chest"));
	EXPECT_EQ(lead_tile(), Tile(9, 9));
	EXPECT_EQ(lead()->get_direction(), trestle::DIR_E);
	EXPECT_EQ(read, (std::vector<std::string>{text(bramblet::text_jellybean_fetch),
		text(bramblet::text_go_get_it_boy), text(bramblet::text_are_you_all_right),
		text(bramblet::text_hes_not_answering), text(bramblet::text_tom_is_fishing),
		text(bramblet::text_hang_on_jellybean)}));
	EXPECT_EQ(autosaves(), 0) << "the first area of a session never autosaves";

	// Inspecting the well: Pleasant's line; the lead walks on.
	lead()->set_direction(trestle::DIR_W, true, false);
	read.clear();
	settle(); // the question has opened
	key(globals->key_action);
	ASSERT_TRUE(play_until([this] { return open_speech() == nullptr; }, 5000));
	EXPECT_EQ(read, std::vector<std::string>{text(bramblet::text_the_well_is_deep)});
}

TEST_F(First_World, AVillageAppleIsTakenByFacingItNotByStandingOnIt)
{
	new_game(0);
	settle();
	const auto apple_here = [this] {
		for (trestle::Map_Entity *e : area()->get_entities()) {
			if (e->get_name() == "chest" && e->get_position() == zin::util::Point<int>(11, 9)) {
				return true;
			}
		}
		return false;
	};
	const auto apples = [this] {
		int n = 0;
		for (const trestle::Object &slot : globals->instance->inventory.get_all()) {
			n += slot.type == trestle::OBJECT_ITEM && slot.id == 1 ? slot.quantity : 0;
		}
		return n;
	};
	// Apples aren't solid: the lead can stand on one, and Return there reaches past it.
	go_to("village", {{11, 9}}, trestle::DIR_N);
	ASSERT_TRUE(apple_here());
	const int before = apples();
	key(globals->key_action);
	EXPECT_EQ(open_speech(), nullptr);
	EXPECT_EQ(apples(), before);
	EXPECT_TRUE(apple_here()) << "left lying under the lead";

	// From the tile below, facing it, Return takes it.
	lead()->set_position({11, 10});
	lead()->set_direction(trestle::DIR_N, true, false);
	settle();
	key(globals->key_action);
	ASSERT_TRUE(play_until([this] { return open_speech() == nullptr; }, 5000));
	settle();
	EXPECT_EQ(apples(), before + 1);
	EXPECT_FALSE(apple_here()) << "taken from the ground";
	gl_test::shoot_window("village_apple_taken");
}

TEST_F(First_World, TomJoinsTheWestExitBecomesADoorAndTheFishJumpsOnce)
{
	new_game(0);
	settle();
	go_to("village", {{31, 14}}, trestle::DIR_S);
	auto *village = hooks<bramblet::Area_Hooks_Village>();
	ASSERT_NE(village, nullptr);
	ASSERT_NE(village->tom, nullptr);
	EXPECT_EQ(village->scroll_zones.size(), 1u) << "the west exit scrolls before Tom joins";
	EXPECT_FALSE(area()->find_entity("fishing_rod")->is_visible());

	key(globals->key_action);
	EXPECT_TRUE(milestone(bramblet::milestone_tom_joined)) << "set before the scene's first step";
	ASSERT_TRUE(play_until([this] { return member(1) != nullptr; }));
	EXPECT_EQ(member(1)->get_name(), "Tom");
	ASSERT_EQ(globals->instance->players.size(), 2u);
	EXPECT_EQ(globals->instance->players[1].base.get_name(), "Tom");
	EXPECT_EQ(globals->instance->players[1].base.fixed.max_mp, 25);
	EXPECT_EQ(member(1)->get_direction(), trestle::DIR_N) << "Tom faces Pleasant";
	EXPECT_EQ(member(1)->get_extra_offset(), Tile(0, 0));
	EXPECT_TRUE(area()->find_entity("fishing_rod")->is_visible());
	EXPECT_TRUE(village->scroll_zones.empty());
	ASSERT_FALSE(village->fade_zones.empty());
	EXPECT_EQ(village->fade_zones.back().area, "start");
	EXPECT_EQ(village->fade_zones.back().zone, zin::util::Rectangle<int>(0, 6, 1, 9));
	EXPECT_EQ(read, (std::vector<std::string>{text(bramblet::text_tom_jellybean_fell),
		text(bramblet::text_down_the_well), text(bramblet::text_please_i_cant),
		text(bramblet::text_alright_alright_let), text(bramblet::text_to_the_well)}));

	// The next step of the lead: the fish jumps, once.
	EXPECT_FALSE(milestone(bramblet::milestone_fish_jumped));
	walk(globals->key_u, 1);
	EXPECT_EQ(lead_tile(), Tile(31, 13));
	EXPECT_TRUE(milestone(bramblet::milestone_fish_jumped));
	EXPECT_TRUE(on_map("fish_jump"));
	// Saved within its leap, the village comes back without it, as every passing effect.
	const std::string saved = area()->save(false);
	EXPECT_NE(saved.find("\"fishing_rod\""), std::string::npos) << saved;
	EXPECT_EQ(saved.find("fish_jump"), std::string::npos) << saved;
	ASSERT_TRUE(passes_until([this] { return !on_map("fish_jump"); }, 3000)) << "gone when its leap is over";
	walk(globals->key_d, 1);
	EXPECT_FALSE(on_map("fish_jump"));
}

TEST_F(First_World, FrancesKeepsTheLeadOffTheSouthernPath)
{
	new_game(0);
	settle();
	go_to("village", {{19, 22}}, trestle::DIR_S);
	walk(globals->key_d, 1);
	EXPECT_EQ(lead_tile(), Tile(19, 22)) << "the step onto (19, 23) is refused";
	ASSERT_TRUE(play_until([this] { return read.size() == 2 && open_speech() == nullptr; }, 10000));
	EXPECT_EQ(read, (std::vector<std::string>{text(bramblet::text_the_south_road),
		text(bramblet::text_fine_ill_find)}));
}

TEST_F(First_World, TheDescentLeadsToTheWakeUpWhichAutosavesOnce)
{
	bramblet::start_autosave_thread();
	party_of_two_on("village", {{2, 10}, {3, 10}}, trestle::DIR_W);
	// A village built after Tom joined fades west into the descent.
	ASSERT_TRUE(hooks<bramblet::Area_Hooks_Village>()->scroll_zones.empty());
	const int saves_before = autosaves();
	go_to("start", {{0, 0}, {0, 0}}, trestle::DIR_N);
	EXPECT_TRUE(milestone(bramblet::milestone_no_entry_autosave)) << "entering the yard after Tom joined stops the entry autosaves";
	EXPECT_TRUE(on_map("descent"));
	EXPECT_TRUE(trestle::are_presses_paused());
	ASSERT_TRUE(play_until([this] { return area_name() == "cave1_start"; }));
	EXPECT_EQ(read, (std::vector<std::string>{text(bramblet::text_get_in_the_bucket),
		text(bramblet::text_and_who_lowers), text(bramblet::text_easy_now_easy), text(bramblet::text_whoa_the_ropes)}));
	EXPECT_EQ(autosaves(), saves_before) << "no autosave on the way down";
	read.clear();
	ASSERT_TRUE(play_scene());
	EXPECT_TRUE(milestone(bramblet::milestone_woke_up)) << "set before the lead is given back";
	ASSERT_TRUE(passes_until([this] { return !milestone(bramblet::milestone_no_entry_autosave); }, 1000)) << "cleared at the scene's end";
	EXPECT_EQ(autosaves(), saves_before + 1) << "the wake-up's own autosave";
	EXPECT_EQ(lead_tile(), Tile(8, 10));
	EXPECT_EQ(member(1)->get_position(), Tile(7, 10));
	EXPECT_TRUE(member(1)->is_visible());
	EXPECT_FALSE(on_map("blank"));
	EXPECT_EQ(read, (std::vector<std::string>{text(bramblet::text_tom_tom_wake), text(bramblet::text_blergh_i_think),
		text(bramblet::text_where_are_we), text(bramblet::text_caves_the_old),
		text(bramblet::text_then_jellybean_could), text(bramblet::text_lets_keep_moving)}));
}

TEST_F(First_World, JellybeanShakesHimselfDryWhileTheCameraLooksAtHim)
{
	new_game(0);
	settle();
	tom_joins_directly();
	globals->instance->set_milestone_complete(bramblet::milestone_woke_up, true);
	go_to("cave1_start", {{10, 10}, {9, 10}}, trestle::DIR_E);
	ASSERT_TRUE(on_map("jellybean"));
	bramblet::Scene_Area_Game *camera = bramblet::scene_area_game();
	walk(globals->key_r, 1);
	EXPECT_EQ(lead_tile(), Tile(11, 10));
	EXPECT_TRUE(milestone(bramblet::milestone_jellybean_shook));
	EXPECT_TRUE(camera->get_use_camera());
	const zin::util::Point<float> centred = area()->get_centred_offset(lead());
	run_for(2100);
	EXPECT_FLOAT_EQ(camera->get_camera().x, centred.x - 32.0f) << "two tiles on";
	ASSERT_TRUE(passes_until(
		[this] { return !hooks<bramblet::Area_Hooks_Cave1_Start>()->spray_particles.empty(); }, 3000))
		<< "Jellybean's spray";
	ASSERT_TRUE(play_scene());
	EXPECT_FALSE(camera->get_use_camera());
	EXPECT_FALSE(on_map("jellybean"));
	EXPECT_EQ(read, (std::vector<std::string>{text(bramblet::text_jellybean_wait),
		text(bramblet::text_hes_faster_than_us)}));
	// Once only: stepping off and back on starts nothing.
	walk(globals->key_l, 1);
	walk(globals->key_r, 1);
	EXPECT_FALSE(trestle::are_presses_paused());
}

TEST_F(First_World, TheMasterDropsInFightsAndLeavesWithAnAutosave)
{
	bramblet::start_autosave_thread();
	party_of_two_on("cave1_battletut", {{5, 8}, {4, 8}}, trestle::DIR_E);
	const int saves_before = autosaves();
	walk(globals->key_r, 1);
	EXPECT_TRUE(milestone(bramblet::milestone_met_master));
	EXPECT_TRUE(on_map("sensei"));
	EXPECT_FALSE(globals->instance->party_following_player);
	fight_tutorial(true);
	ASSERT_TRUE(play_scene());
	EXPECT_FALSE(on_map("sensei"));
	EXPECT_TRUE(globals->instance->party_following_player);
	EXPECT_EQ(member(1)->get_position(), lead_tile()) << "Tom joins Pleasant";
	ASSERT_TRUE(passes_until([&] { return autosaves() > saves_before; }, 3000));
	const std::vector<std::string> meeting = {text(bramblet::text_ho_ho_visitors), text(bramblet::text_who_are_you),
		text(bramblet::text_a_dog_many), text(bramblet::text_is_that_a_threat), text(bramblet::text_it_is_a_lesson),
		text(bramblet::text_we_can_handle), text(bramblet::text_can_you_show), text(bramblet::text_he_wants_to_fight),
		text(bramblet::text_hyaah_defend_yourselves)};
	ASSERT_GE(read.size(), meeting.size() + 3);
	EXPECT_EQ(std::vector<std::string>(read.begin(), read.begin() + long(meeting.size())), meeting);
	EXPECT_EQ(std::vector<std::string>(read.end() - 3, read.end()),
		(std::vector<std::string>{text(bramblet::text_well_done_ready), text(bramblet::text_that_old_man),
			text(bramblet::text_he_wasnt_even)}));
	// Never again.
	read.clear();
	walk(globals->key_l, 1);
	walk(globals->key_r, 1);
	EXPECT_FALSE(on_map("sensei"));
	EXPECT_TRUE(read.empty());
}

TEST_F(First_World, TheMasterMeetsThePartyStandingApartHoweverTheLeadWalkedIn)
{
	// The lead walks in by a key held on past the meeting's tile, or by a click on a tile beyond it
	// in the hall; either way the meeting stops the walk, and Tom, when he speaks, stands on his own
	// tile beside Pleasant, not hidden under her.
	struct Case {
		const char *how;
		std::function<void(First_World &)> walk_in;
	};
	const Case cases[] = {
		{"key", [](First_World &t) { t.walk(t.globals->key_r, 8); }},
		// Tile (9, 8) on the screen, the lead on (1, 8): the hall is narrower than the screen and
		// stands 8 pixels in; row 8 is at the screen's middle.
		{"click", [](First_World &t) { t.click({9 * 16 + 8 + 8, 67}); }},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.how);
		restart();
		party_of_two_on("cave1_battletut", {{1, 8}, {0, 8}}, trestle::DIR_E);
		c.walk_in(*this);
		const std::string threat = text(bramblet::text_is_that_a_threat);
		Tile lead_at{-1, -1}, tom_at{-1, -1};
		ASSERT_TRUE(play_until([&] {
			bramblet::Dialogue_Step *speech = open_speech();
			if (speech != nullptr && speech->get_text() == threat) {
				lead_at = lead_tile();
				tom_at = member(1)->get_position();
				return true;
			}
			return false;
		}));
		EXPECT_EQ(lead_at, Tile(7, 8)) << "Pleasant";
		EXPECT_EQ(tom_at, Tile(9, 8)) << "Tom";
		gl_test::shoot_window(std::string("master_meeting_by_") + c.how);
	}
}

TEST_F(First_World, ALostTutorialAsksToRetryAndDecliningEndsIt)
{
	party_of_two_on("cave1_battletut", {{5, 8}, {4, 8}}, trestle::DIR_E);
	walk(globals->key_r, 1);
	fight_tutorial(false);
	ASSERT_TRUE(play_until([] { return question() != nullptr; }, 20000));
	EXPECT_EQ(read.back(), text(bramblet::text_too_hasty_breathe));
	// Yes: the battle again, lost again, and the question after it again.
	read.clear();
	settle(); // the question has opened
	key(globals->key_action);
	fight_tutorial(false);
	ASSERT_TRUE(play_until([this] { return question() != nullptr && !read.empty(); }, 20000));
	EXPECT_EQ(read, std::vector<std::string>{text(bramblet::text_too_hasty_breathe)});
	// No (the back key): the master's word and the departure.
	read.clear();
	settle();
	key(globals->key_back);
	ASSERT_TRUE(play_scene());
	EXPECT_EQ(read.front(), text(bramblet::text_hmph_then_go));
	EXPECT_FALSE(on_map("sensei"));
	EXPECT_TRUE(globals->instance->party_following_player);
}

TEST_F(First_World, TheBridgeBreaksInItsMiddleAndThePartyLandsInOrder)
{
	struct Case {
		std::vector<int> columns; // the lead's tiles along row 8, in order
		int breaks_at;            // -1: no collapse
		Tile lead_lands, tom_lands;
	};
	const Case cases[] = {{{8, 9, 10, 11, 12, 13, 14, 15}, 15, {11, 9}, {10, 9}},
		{{19, 18, 17, 16, 15, 14}, 14, {10, 9}, {11, 9}}, {{8, 9, 10, 9, 8, 9, 10}, -1, {}, {}},
		{{9, 10, 11, 12, 13, 14, 13, 14}, -1, {}, {}}, {{19, 18, 17, 18, 19}, -1, {}, {}}};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.columns.front());
		restart();
		party_of_two_on("cave1_5", {{2, 9}, {1, 9}}, trestle::DIR_E);
		auto *bridge = hooks<bramblet::Area_Hooks_Cave1_5>();
		int broke = -1;
		for (int x : c.columns) {
			lead()->set_position({x, 8});
			if (bridge->on_tile(lead())) {
				broke = x;
				break;
			}
		}
		EXPECT_EQ(broke, c.breaks_at);
		EXPECT_EQ(milestone(bramblet::milestone_bridge_fell), c.breaks_at >= 0);
		if (c.breaks_at < 0) {
			continue;
		}
		EXPECT_TRUE(trestle::are_presses_paused());
		ASSERT_TRUE(passes_until([this] { return area_name() == "cave1_drop"; }, 20000));
		EXPECT_EQ(lead_tile(), c.lead_lands);
		EXPECT_EQ(member(1)->get_position(), c.tom_lands);
		EXPECT_EQ(lead()->get_direction(), trestle::DIR_S);
		EXPECT_TRUE(milestone(bramblet::milestone_landed));
		EXPECT_TRUE(trestle::are_presses_paused()) << "the landing holds the lead";
		read.clear();
		ASSERT_TRUE(play_scene());
		EXPECT_EQ(read, (std::vector<std::string>{text(bramblet::text_are_you_in_one_piece),
			text(bramblet::text_the_bridge_wasnt)}));
		// The debris lies where they landed, and it stays broken above.
		zin::util::Point<int> sheet;
		bool solid = true;
		area()->get_tilemap()->get_tile(1, {10, 9}, sheet, solid);
		EXPECT_EQ(sheet, Tile(30, 5));
		EXPECT_FALSE(solid);
		go_to("cave1_5", {{2, 9}, {1, 9}}, trestle::DIR_E);
		area()->get_tilemap()->get_tile(1, {15, 8}, sheet, solid);
		EXPECT_EQ(sheet, Tile(20, 13));
		EXPECT_TRUE(solid);
		EXPECT_FALSE(trestle::are_presses_paused()) << "no scene on the way back";
	}
}

TEST_F(First_World, TheLandedPartyLiesStillAtTheMapFiguresSize)
{
	party_of_two_on("cave1_5", {{2, 9}, {1, 9}}, trestle::DIR_E);
	auto *bridge = hooks<bramblet::Area_Hooks_Cave1_5>();
	bool broke = false;
	for (int x = 8; x <= 15 && !broke; x++) {
		lead()->set_position({x, 8});
		broke = bridge->on_tile(lead());
	}
	ASSERT_TRUE(broke);
	ASSERT_TRUE(passes_until([this] { return area_name() == "cave1_drop" && !mode()->changing_areas(); }, 20000));
	ASSERT_TRUE(trestle::are_presses_paused()) << "within the landing's wait";
	trestle::Map_Entity *party[] = {lead(), member(1)};
	for (trestle::Map_Entity *m : party) {
		EXPECT_EQ(m->get_sprite()->get_animation(), "dead_on_map");
	}
	// Each lying figure alone against the floor: a map figure's size, and apart from the other.
	// Window pixels that `map_pixels` cover at the window's scale, one more where a figure's edge
	// falls between pixels.
	const auto most = [](int map_pixels) { return int(std::ceil(float(map_pixels) * zin::plinth::scale)) + 1; };
	ASSERT_GE(zin::plinth::scale, 1.0f);
	const auto picture = [&](bool lead_shown, bool tom_shown) {
		party[0]->set_visible(lead_shown);
		party[1]->set_visible(tom_shown);
		draw_mode();
		return gl_test::read_window();
	};
	const test_support::Screenshot floor = picture(false, false);
	struct Box {
		int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
	};
	Box boxes[2];
	for (int who = 0; who < 2; who++) {
		const test_support::Screenshot alone = picture(who == 0, who == 1);
		for (int y = 0; y < alone.h; y++) {
			for (int x = 0; x < alone.w; x++) {
				const size_t i = (size_t(y) * alone.w + x) * 4;
				if (std::equal(&alone.rgba[i], &alone.rgba[i] + 3, &floor.rgba[i])) {
					continue;
				}
				Box &b = boxes[who];
				b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x), std::max(b.bottom, y)};
			}
		}
		SCOPED_TRACE(who);
		ASSERT_GE(boxes[who].right, 0) << "drawn";
		EXPECT_LE(boxes[who].right - boxes[who].left + 1, most(16));
		EXPECT_LE(boxes[who].bottom - boxes[who].top + 1, most(24));
	}
	EXPECT_TRUE(boxes[0].left > boxes[1].right || boxes[1].left > boxes[0].right) << "side by side, not overlapping";
	picture(true, true);
	gl_test::shoot_window("cave1_drop_landing");
}

TEST_F(First_World, NoRandomBattleOnTheBridgeAndWalksBelowItEndOnTheDeck)
{
	party_of_two_on("cave1_5", {{2, 9}, {1, 9}}, trestle::DIR_E);
	auto *bridge = hooks<bramblet::Area_Hooks_Cave1_5>();
	for (int x : {8, 13, 19}) {
		lead()->set_position({x, 8});
		globals->instance->step_count = 20;
		EXPECT_EQ(bridge->get_random_battle(), nullptr) << x;
		EXPECT_EQ(globals->instance->step_count, 19) << "the step is taken back";
		EXPECT_TRUE(bridge->rand_battle_table.empty()) << "the table is not touched";
	}
	lead()->set_position({7, 9});
	std::unique_ptr<trestle::Battle_Game> battle(bridge->get_random_battle());
	EXPECT_NE(battle, nullptr);
	const std::vector<zin::util::Way_Point> points = bridge->get_way_points({2, 9});
	ASSERT_GE(points.size(), 12u);
	for (int x = 8; x <= 19; x++) {
		const zin::util::Way_Point &p = points[points.size() - 12 + size_t(x - 8)];
		EXPECT_EQ(p.goals, std::vector<Tile>{Tile(x, 9)});
		EXPECT_EQ(p.route, std::vector<Tile>{Tile(x, 8)});
		EXPECT_TRUE(p.ends_at_route);
	}
}

TEST_F(First_World, EachPassageDrawsItsBattlesFromItsTable)
{
	new_game(0);
	settle();
	using A = std::set<std::type_index>;
	const A table_a = {typeid(bramblet::Battle_2Puddle), typeid(bramblet::Battle_3Unicorn),
		typeid(bramblet::Battle_2Coinman), typeid(bramblet::Battle_1Coinman1Puddle)};
	const A table_b = {typeid(bramblet::Battle_2Puddle), typeid(bramblet::Battle_3Unicorn),
		typeid(bramblet::Battle_2Wrath), typeid(bramblet::Battle_1Wrath1Puddle)};
	const struct {
		const char *area;
		const A *table;
	} passages[] = {{"cave1_3", &table_a}, {"cave1_4", &table_a}, {"cave1_5", &table_a}, {"cave1_6", &table_a},
		{"cave1_7", &table_b}, {"cave1_drop", &table_b}, {"cave1_8", nullptr}};
	lead()->set_position({0, 0}); // off any bridge column
	for (const auto &p : passages) {
		SCOPED_TRACE(p.area);
		std::unique_ptr<trestle::Area_Hooks> hooks(bramblet::get_area_hooks(p.area, area()));
		ASSERT_NE(hooks, nullptr);
		EXPECT_EQ(hooks->has_battles(), p.table != nullptr);
		if (p.table == nullptr) {
			EXPECT_EQ(hooks->get_random_battle(), nullptr);
			continue;
		}
		for (int filling = 0; filling < 3; filling++) {
			std::map<std::type_index, int> seen;
			std::unique_ptr<trestle::Battle_Game> first(hooks->get_random_battle());
			ASSERT_NE(first, nullptr);
			seen[typeid(*first)]++;
			while (!hooks->rand_battle_table.empty()) {
				std::unique_ptr<trestle::Battle_Game> next(hooks->get_random_battle());
				seen[typeid(*next)]++;
			}
			EXPECT_EQ(seen.size(), 4u) << "every kind once or twice in a filling";
			for (const auto &[type, n] : seen) {
				EXPECT_TRUE(p.table->count(type));
				EXPECT_GE(n, 1);
				EXPECT_LE(n, 2);
			}
		}
	}
	// Any kind outside the table is two puddles.
	std::unique_ptr<trestle::Battle_Game> odd(bramblet::make_encounter(bramblet::Battle_Table::B, 7));
	EXPECT_EQ(std::type_index(typeid(*odd)), std::type_index(typeid(bramblet::Battle_2Puddle)));
}

TEST_F(First_World, TheRisingBridgeWritesItsColumnsFrameByFrame)
{
	EXPECT_TRUE(fw::raise_bridge_writes(0).empty());
	EXPECT_TRUE(fw::raise_bridge_writes(-3).empty());
	// Step 1: column 17 only, its first rising frame on layer 4, the west end's row.
	const std::vector<fw::Tile_Write> one = fw::raise_bridge_writes(1);
	const std::vector<fw::Tile_Write> expected_one = {{0, {17, 12}, {19, 6}, false}, {0, {17, 11}, {23, 7}, true},
		{2, {17, 11}, {28, 7}, true}, {0, {17, 13}, {28, 6}, true}, {1, {17, 13}, {18, 7}, true},
		{2, {17, 13}, {28, 5}, true}, {1, {17, 12}, {-1, -1}, false}, {3, {17, 13}, {27, 6}, false},
		{4, {17, 11}, {28, 11}, true}, {4, {17, 12}, {28, 11}, false}, {4, {17, 13}, {28, 11}, true}};
	EXPECT_EQ(one, expected_one);
	// Step 10: columns 26 down to 17; 26 rises (first frame, east end row), 25 and 24 follow.
	const std::vector<fw::Tile_Write> ten = fw::raise_bridge_writes(10);
	ASSERT_EQ(ten.size(), 2u * 11u + 8u * 9u);
	auto layer4 = [](const std::vector<fw::Tile_Write> &writes, int x) {
		for (const fw::Tile_Write &w : writes) {
			if (w.layer == 4 && w.map == Tile(x, 12)) {
				return w.sheet;
			}
		}
		return Tile(-9, -9);
	};
	EXPECT_EQ(layer4(ten, 26), Tile(28, 13));
	EXPECT_EQ(layer4(ten, 25), Tile(29, 12));
	EXPECT_EQ(layer4(ten, 24), Tile(30, 12));
	EXPECT_EQ(layer4(ten, 23), Tile(-1, -1));
	EXPECT_EQ(ten.front().map, Tile(26, 12)) << "from the newest column back";
	EXPECT_EQ(ten.front().sheet, Tile(20, 6)) << "even columns' planks";
	// Steps 13 and 14: the settled bridge, the same writes.
	const std::vector<fw::Tile_Write> settled = fw::raise_bridge_writes(13);
	EXPECT_EQ(settled, fw::raise_bridge_writes(14));
	for (int x = 17; x <= 26; x++) {
		EXPECT_EQ(layer4(settled, x), Tile(-1, -1)) << x;
	}
}

TEST_F(First_World, TheOctopusRisesTheBridgeFollowsAndJellybeanRunsOff)
{
	bramblet::start_autosave_thread();
	party_of_two_on("cave1_boss", {{11, 12}, {10, 12}}, trestle::DIR_E);
	ASSERT_TRUE(on_map("jellybean"));
	const int saves_before = autosaves();
	walk(globals->key_r, 2);
	EXPECT_TRUE(milestone(bramblet::milestone_met_octopus));
	EXPECT_TRUE(on_map("octo"));
	for (int i = 0; i < 8; i++) {
		EXPECT_TRUE(on_map("tentacle" + std::to_string(i))) << i;
	}
	// The fight is won as its last tentacle dies.
	finish_battle([](bramblet::Battle_Game &fight) {
		for (trestle::Battle_Enemy *enemy : fight.get_enemies()) {
			if (dynamic_cast<bramblet::Enemy_Tentacle *>(enemy) != nullptr) {
				enemy->take_hit(nullptr, enemy->get_stats()->hp + 1);
			}
		}
	});
	EXPECT_FALSE(on_map("tentacle0")) << "the tentacles go with the battle";
	auto *lair = hooks<bramblet::Area_Hooks_Cave1_Boss>();
	ASSERT_TRUE(play_scene());
	EXPECT_FALSE(on_map("octo"));
	EXPECT_EQ(lair->bridge_step, 13);
	EXPECT_TRUE(globals->instance->party_following_player);
	ASSERT_TRUE(passes_until([&] { return autosaves() > saves_before; }, 3000));
	for (int x = 17; x <= 26; x++) {
		EXPECT_FALSE(area()->get_tilemap()->is_solid(0, {x, 12})) << x;
		EXPECT_TRUE(area()->get_tilemap()->is_solid(0, {x, 11})) << x;
		EXPECT_TRUE(area()->get_tilemap()->is_solid(0, {x, 13})) << x;
	}
	// Across the bridge: Jellybean runs off east, once.
	read.clear();
	lead()->set_position({24, 12});
	member(1)->set_position({23, 12});
	walk(globals->key_r, 1);
	EXPECT_TRUE(milestone(bramblet::milestone_jellybean_ran_off));
	ASSERT_TRUE(play_scene());
	EXPECT_FALSE(on_map("jellybean"));
	EXPECT_EQ(read.front(), text(bramblet::text_jellybean_over_here));
	// Back in the lair later: the finished bridge at once, no scene, no Jellybean.
	go_to("cave1_8", {{23, 9}, {22, 9}}, trestle::DIR_E);
	go_to("cave1_boss", {{1, 12}, {0, 12}}, trestle::DIR_E);
	EXPECT_FALSE(area()->get_tilemap()->is_solid(0, {20, 12}));
	EXPECT_FALSE(on_map("jellybean"));
	EXPECT_EQ(hooks<bramblet::Area_Hooks_Cave1_Boss>()->bridge_step, 0);
}

TEST_F(First_World, JellybeanRunsAheadWhenTheLeadReachesTheTurnOnly)
{
	party_of_two_on("cave1_3", {{9, 3}, {9, 2}}, trestle::DIR_S);
	for (const char *chest : {"chest1", "chest2", "chest3"}) {
		EXPECT_TRUE(on_map(chest)) << chest;
	}
	ASSERT_TRUE(on_map("jb"));
	auto *passage = hooks<bramblet::Area_Hooks_Cave1_3>();
	// Tom on the tile starts nothing.
	member(1)->set_position({9, 5});
	passage->on_tile(member(1));
	EXPECT_FALSE(milestone(bramblet::milestone_jellybean_ran_ahead));
	walk(globals->key_d, 2);
	EXPECT_EQ(lead_tile(), Tile(9, 5));
	EXPECT_TRUE(milestone(bramblet::milestone_jellybean_ran_ahead));
	EXPECT_FALSE(trestle::are_presses_paused()) << "the lead walks on meanwhile";
	ASSERT_TRUE(passes_until([this] { return !on_map("jb"); }, 10000)) << "Jellybean leaves by the east exit";
}

TEST_F(First_World, TheDarkPassageRemarksOnceAndDrawsItsDarkness)
{
	party_of_two_on("cave1_8", {{0, 9}, {0, 9}}, trestle::DIR_E);
	auto *dark = hooks<bramblet::Area_Hooks_Cave1_8>();
	ASSERT_NE(dark->darkness_layer1, nullptr);
	ASSERT_NE(dark->darkness_layer2, nullptr);
	EXPECT_EQ(dark->get_post_draw_layers(), std::vector<int>{5});
	const zin::util::Point<float> drift = dark->darkness_offset1;
	pass();
	EXPECT_GT(dark->darkness_offset1.x, drift.x) << "the noise drifts every tick";
	ASSERT_TRUE(play_scene());
	EXPECT_TRUE(milestone(bramblet::milestone_dark_remark));
	EXPECT_EQ(lead_tile(), Tile(2, 9));
	EXPECT_EQ(lead()->get_direction(), trestle::DIR_E);
	EXPECT_EQ(read, std::vector<std::string>{text(bramblet::text_its_so_dark)});
	// A lost device takes the layers and brings them back.
	dark->lost_device();
	EXPECT_EQ(dark->darkness_layer1, nullptr);
	dark->lost_device();
	dark->found_device();
	EXPECT_NE(dark->darkness_layer2, nullptr);
	// Once only.
	go_to("cave1_8", {{1, 9}, {0, 9}}, trestle::DIR_E);
	walk(globals->key_r, 1);
	EXPECT_FALSE(trestle::are_presses_paused());
}

TEST_F(First_World, TheHousesHaveTheirPeopleAndAReturnToTheVillageKeepsItsOwn)
{
	new_game(0);
	settle();
	go_to("toms", {{6, 8}}, trestle::DIR_N);
	auto *mom = dynamic_cast<trestle::NPC *>(area()->find_entity("Tom's Mom"));
	ASSERT_NE(mom, nullptr);
	ASSERT_NE(mom->choose_text(), nullptr);
	EXPECT_EQ(text(mom->choose_text()->text_id), text(text_tom_by_the_pond)) << "before Tom joins";
	EXPECT_FLOAT_EQ(mom->get_speed(), 0.025f);
	EXPECT_TRUE(on_map("chest"));
	go_to("vances", {{8, 8}}, trestle::DIR_N);
	ASSERT_NE(area()->find_entity("Vance"), nullptr);
	go_to("pleasants", {{6, 8}}, trestle::DIR_N);
	ASSERT_NE(area()->find_entity("chest"), nullptr);
	EXPECT_EQ(area()->find_entity("chest")->get_layer(), 3);
	// The village on a second visit: its entities come back from its saved state.
	go_to("village", {{19, 9}}, trestle::DIR_S);
	area()->remove_entity(area()->find_entity("chest"), true); // an apple picked up
	const size_t entities = area()->get_entities().size();
	go_to("pleasants", {{6, 8}}, trestle::DIR_N);
	go_to("village", {{19, 9}}, trestle::DIR_S);
	auto *village = hooks<bramblet::Area_Hooks_Village>();
	EXPECT_EQ(area()->get_entities().size(), entities) << "nothing made twice, the apple stays gone";
	EXPECT_EQ(village->cat, area()->find_entity("cat"));
	EXPECT_EQ(village->tom, area()->find_entity("Tom"));
	EXPECT_EQ(village->dog_house, area()->find_entity("dog_house"));
	EXPECT_NE(village->cat, nullptr);
}

TEST_F(First_World, TheLandingWaitsForTheBridgeToFall)
{
	party_of_two_on("cave1_drop", {{16, 9}, {15, 9}}, trestle::DIR_W);
	EXPECT_FALSE(milestone(bramblet::milestone_landed));
	EXPECT_FALSE(trestle::are_presses_paused());
	zin::util::Point<int> sheet;
	bool solid = false;
	area()->get_tilemap()->get_tile(1, {10, 9}, sheet, solid);
	EXPECT_NE(sheet, Tile(30, 5)) << "no debris before the fall";
}
