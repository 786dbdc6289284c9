// Exits and changes of area on a running engine with the injected clock: the exit rules of the map
// scripts (scroll zones, the arrival zone's facing rule, scroll over fade, corner portals), the
// walk-in, the fade's switch and its sound, each member's own tile after a fade, the step count
// started afresh on entering battles, the after-fade delay, the scroll of one tile with the
// party closing up, coming back to an area built from its saved text, the staircase way points in
// the engine's A*, game over and a pause without a menu.
#include "walking_fixture.h"

#include "content/a_star.h"
#include "content/sprite.h"
#include "content/tilemap.h"
#include "plinth/plinth.h"
#include "rpg_framework/entity_steps.h"
#include "rpg_framework/frame.h"
#include "rpg_framework/instance.h"
#include "rpg_framework/media_steps.h"
#include "rpg_framework/script_steps.h"
#include "rpg_framework/way_points.h"

using namespace trestle_test;
using trestle::DIR_E;
using trestle::DIR_N;
using trestle::DIR_S;
using trestle::DIR_W;
using trestle::Map_Entity;
using zin::util::Point;
using zin::util::Rectangle;

namespace {

using Exits = Walk_Suite;

TEST_F(Exits, AScrollZoneSendsTheLeadAlongTheEdgeToTheNeighbouringArea)
{
	trestle::Area *area = begin();
	Walk_Hooks *hooks = walk->hooks_of("start");
	hooks->scroll_zones.push_back({{33, 7, 1, 1}, "yard", {0, 29}, DIR_E});
	lead()->set_position({33, 7});
	EXPECT_TRUE(hooks->on_tile(lead()));
	EXPECT_EQ(area->get_next_area_name(), "yard");
	EXPECT_EQ(area->get_next_area_positions(), std::vector<Point<int>>{Point<int>(0, 29)});
	EXPECT_EQ(area->get_next_area_directions(), std::vector<trestle::Direction>{DIR_E});
	EXPECT_TRUE(area->get_next_area_scrolls_in());
	EXPECT_TRUE(area->get_entity_movement_system()->is_paused()) << "the party stands still meanwhile";

	hooks->scroll_zones[0].zone = {18, 3, 1, 4};
	lead()->set_position({18, 5});
	EXPECT_TRUE(hooks->on_tile(lead()));
	EXPECT_EQ(area->get_next_area_positions(), std::vector<Point<int>>{Point<int>(0, 31)}) << "its place along the edge";
	Rec_Entity *villager = place(area, "villager", {18, 5});
	EXPECT_FALSE(hooks->on_tile(villager)) << "only the lead leaves";
}

TEST_F(Exits, ArrivingInAZoneLeavesThroughItOnlyFacingItsWayAndScrollBeatsFade)
{
	begin();
	Walk_Hooks *hooks = walk->hooks_of("start");
	hooks->scroll_zones.push_back({{18, 3, 1, 4}, "yard", {0, 0}, DIR_E});
	hooks->fade_zones.push_back({{18, 6, 1, 1}, "yard", {{2, 2}}, {DIR_S}});
	trestle::Area *area = walk->get_current_area();
	lead()->set_position({18, 4});
	hooks->set_player_start_zones();
	lead()->set_direction(DIR_S, false, false);
	lead()->set_position({18, 5});
	EXPECT_FALSE(hooks->on_tile(lead())) << "along the arrival zone, facing away";
	EXPECT_TRUE(area->get_next_area_name().empty());
	lead()->set_direction(DIR_E, false, false);
	EXPECT_TRUE(hooks->on_tile(lead())) << "facing its way";
	EXPECT_TRUE(area->get_next_area_scrolls_in());

	hooks->start_scroll_zones.clear();
	lead()->set_direction(DIR_S, false, false);
	lead()->set_position({18, 6});
	EXPECT_TRUE(hooks->on_tile(lead()));
	EXPECT_TRUE(area->get_next_area_scrolls_in()) << "a scroll zone wins over a fade zone on its tile";
}

TEST_F(Exits, APathCrossingACornerPortalDoesNotFadeButOneEndingInItsZoneDoes)
{
	begin();
	Walk_Hooks *hooks = walk->hooks_of("start");
	hooks->fade_zones.push_back({{5, 5, 1, 1}, "yard", {{2, 2}}, {DIR_S}});
	hooks->corner_portals = {{5, 5}};
	ASSERT_TRUE(input()->set_path({7, 5}, true, true, false));
	ticks_until([&] { return lead()->get_position() == Point<int>(6, 5); });
	EXPECT_FALSE(walk->changing_areas()) << "walked on through the portal";
	ticks_until([&] { return !input()->is_following_path(); });

	ASSERT_TRUE(input()->set_path({5, 5}, true, true, false));
	EXPECT_GT(ticks_until([&] { return walk->changing_areas(); }), 0);
	EXPECT_TRUE(walk->is_fading());
}

TEST_F(Exits, AScrollStepsOneTileAtTheLeadsSpeedWithTheFollowersClosingUp)
{
	party_of(3);
	globals->start_positions = {{17, 5}, {19, 5}, {17, 6}};
	begin();
	walk->hooks_of("start")->scroll_zones.push_back({{18, 1, 1, 9}, "yard", {0, 1}, DIR_E});
	Map_Entity *bo = walk->get_player(1), *cy = walk->get_player(2);
	// A scene walks the lead out alone: Bo stands beyond it and steps back two tiles with a
	// two-tile offset, Cy stands beside Bo's new tile and comes round behind it.
	globals->instance->party_following_player = false;
	movement()->go(DIR_E);
	const int arrival = ticks_until([&] { return walk->is_scrolling(); });
	ASSERT_GT(arrival, 0);
	EXPECT_EQ(lead()->get_position(), Point<int>(18, 5));
	EXPECT_EQ(bo->get_position(), Point<int>(17, 5));
	EXPECT_EQ(bo->get_offset(), zin::util::Point<float>(2.0f, 0.0f));
	EXPECT_EQ(animation(bo), "walk_w");
	EXPECT_EQ(cy->get_position(), Point<int>(16, 5));
	EXPECT_EQ(cy->get_offset(), zin::util::Point<float>(1.0f, 1.0f));
	EXPECT_EQ(animation(cy), "walk_n");
	tick();
	EXPECT_NEAR(bo->get_offset().x, 2.0f - 0.15f, 1e-4f) << "one axis: twice the speed";
	EXPECT_NEAR(cy->get_offset().x, 1.0f - 0.075f, 1e-4f) << "two axes: the speed";
	ticks(12);
	EXPECT_TRUE(walk->is_scrolling());
	tick();
	EXPECT_FALSE(walk->is_scrolling()) << "the 14th tick: 0.075 x 14 reaches a tile";
	trestle::Area *yard = walk->get_current_area();
	EXPECT_EQ(yard->get_name(), "yard");
	EXPECT_EQ(lead()->get_position(), Point<int>(0, 5));
	EXPECT_EQ(bo->get_position(), Point<int>(0, 5)) << "the line's places are off the map: on the lead's tile";
	EXPECT_EQ(cy->get_position(), Point<int>(0, 5));
	EXPECT_EQ(cy->get_area(), yard);
	for (Map_Entity *member : {lead(), bo, cy}) {
		EXPECT_EQ(member->get_offset(), zin::util::Point<float>(0.0f, 0.0f));
		EXPECT_EQ(member->get_direction(), DIR_E);
		EXPECT_EQ(animation(member), "stand_e");
	}
	EXPECT_EQ(walk->hooks_of("yard")->started_and_moved_asked, 0) << "the yard is small: no walk-in";
	EXPECT_TRUE(walk->hooks_of("yard")->get_done_started_and_moved());
}

TEST_F(Exits, AModeEndedMidScrollLeavesNoPartyMemberBehind)
{
	party_of(2);
	globals->start_positions = {{17, 5}, {16, 5}};
	begin();
	walk->hooks_of("start")->scroll_zones.push_back({{18, 1, 1, 9}, "yard", {0, 1}, DIR_E});
	movement()->go(DIR_E);
	ASSERT_GT(ticks_until([&] { return walk->is_scrolling(); }), 0);
	trestle::quit_all(); // the sanitizer build reports a member that no area owned any more
	EXPECT_EQ(globals->area_game, nullptr);
}

TEST_F(Exits, TheLeadWalksInFromTheEdgeOfALargeMapWithoutABattle)
{
	globals->start_positions = {{0, 5}};
	trestle::Area *area = start_new_game();
	Walk_Hooks *hooks = walk->hooks_of("start");
	hooks->battles = true;
	globals->instance->step_count = 100;
	EXPECT_TRUE(trestle::are_presses_paused());
	EXPECT_FALSE(hooks->get_done_started_and_moved());
	press(globals->key_d); // stashed meanwhile
	ticks_until([&] { return hooks->get_done_started_and_moved(); });
	EXPECT_EQ(hooks->started_and_moved_asked, 1);
	EXPECT_FALSE(trestle::are_presses_paused());
	EXPECT_TRUE(hooks->battle_steps.empty()) << "no battle on the walk-in";
	EXPECT_EQ(lead()->get_position(), Point<int>(1, 6)) << "in at (1, 5), the key held meanwhile walks on at once";
	release(globals->key_d);
	ticks_until([&] { return !movement()->is_moving(); });
	EXPECT_FALSE(hooks->battle_steps.empty());
	(void)area;
}

TEST_F(Exits, AWalkInThatCannotBeWalkedGivesThePressesBack)
{
	globals->start_positions = {{0, 5}};
	trestle::Area *area = start_new_game();
	place(area, "crate", {1, 5});
	EXPECT_TRUE(trestle::are_presses_paused());
	tick();
	EXPECT_FALSE(trestle::are_presses_paused());
	EXPECT_TRUE(walk->hooks_of("start")->get_done_started_and_moved());
}

using Area_Change = Walk_Suite;

TEST_F(Area_Change, AFadeSwitchesAtTheFirstTickPastHalfAndEndsAtTheFull2000Ms)
{
	globals->start_positions = {{4, 5}};
	begin();
	walk->hooks_of("start")->fade_zones.push_back({{5, 5, 1, 1}, "yard", {{2, 2}}, {DIR_S}});
	walk->set_fade_sfx_volume(true);
	zin::plinth::sfx_volume = 0.8;
	press(globals->key_r);
	release(globals->key_r);
	ticks_until([&] { return walk->is_fading(); });
	const uint32_t start = walk->fade_start();
	EXPECT_EQ(start, Fake_Clock::now);
	while (Fake_Clock::now + 16 - start < 1000) {
		tick();
		EXPECT_EQ(walk->get_current_area()->get_name(), "start");
		if (Fake_Clock::now - start == 496) {
			EXPECT_NEAR(zin::plinth::sfx_volume, 0.8 * (1.0 - 496.0 / 1000.0), 1e-3) << "the sound fades with the picture";
		}
	}
	tick();
	EXPECT_GE(Fake_Clock::now - start, 1000u);
	EXPECT_EQ(walk->get_current_area()->get_name(), "yard");
	EXPECT_EQ(lead()->get_position(), Point<int>(2, 2));
	EXPECT_EQ(lead()->get_direction(), DIR_S);
	EXPECT_NEAR(zin::plinth::sfx_volume, 0.0, 0.02);
	while (Fake_Clock::now + 16 - start < 2000) {
		tick();
		EXPECT_TRUE(walk->is_fading());
	}
	tick();
	EXPECT_FALSE(walk->is_fading());
	EXPECT_DOUBLE_EQ(zin::plinth::sfx_volume, double(0.8f)) << "exactly back at the end";
	zin::plinth::sfx_volume = 1.0;
}

// A scripted move left running on an entity of the area (an elevator's slides outlast its ride)
// ends when the entity is deleted, whether its area is left by a fade or removes it: it never
// reaches the deleted entity. Each kind that holds an entity across ticks is tried; a wait for
// several entities goes on waiting for those that are left.
class Deleted_Entity : public Walk_Suite {
protected:
	void scripts_end_with_their_entity(bool by_fade)
	{
		globals->start_positions = {{4, 5}};
		trestle::Area *area = begin();
		walk->hooks_of("start")->fade_zones.push_back({{5, 5, 1, 1}, "yard", {{2, 2}}, {DIR_S}});
		Rec_Entity *platform = place(area, "platform", {8, 8});
		platform->set_sprite(new zin::gfx::Sprite("walker"));
		struct Script {
			const char *what;
			trestle::System *system;
		};
		std::vector<Script> scripts;
		auto script = [&](const char *what, auto make) {
			auto *system = new trestle::System(walk);
			auto *task = new trestle::Task(system);
			task->get_steps().push_back(make(task));
			system->get_tasks().push_back(task);
			walk->get_systems().push_back(system);
			scripts.push_back({what, system});
		};
		script("offset slide", [&](trestle::Task *t) { return new trestle::Slide_Entity_Offset_Step(platform, {0.0f, -16.0f}, 0.001f, t); });
		script("turn", [&](trestle::Task *t) { return new trestle::Change_Angle_Step(platform, 0.0f, 3.0f, 60000, t); });
		script("jump", [&](trestle::Task *t) { return new trestle::Offset_Arc_Step(platform, {0, 0}, {0, 4}, 2.0f, 60000, t); });
		script("slide", [&](trestle::Task *t) { return new trestle::Slide_Entity_Step(platform, {8, 20}, 0.001f, t); });
		script("position wait", [&](trestle::Task *t) { return new trestle::Check_Positions_Step({platform}, {{30, 30}}, false, t); });
		// Its sprite goes with it, and with the sprite the end its animation waited for.
		script("animation", [&](trestle::Task *t) { return new trestle::Play_Animation_Step(platform->get_sprite(), "hop", t); });
		// The lead stays: the wait goes on for it alone.
		const Point<int> lead_goal(6, 6);
		script("position wait with the lead",
			[&](trestle::Task *t) { return new trestle::Check_Positions_Step({platform, lead()}, {{30, 30}, lead_goal}, false, t); });
		// A walker on its way when it goes: its walk waited on its own input step, which goes with it.
		auto *walker = new Rec_Entity("walker", nullptr);
		walker->set_movement_type(Map_Entity::MOVEMENT_INPUT);
		walker->set_position({10, 8});
		walker->start(area);
		area->add_entity(walker);
		script("walk", [&](trestle::Task *t) { return new trestle::A_Star_Step(walker, {10, 2}, t); });
		auto running = [&] {
			std::vector<std::string> names;
			for (const Script &s : scripts) {
				if (std::count(walk->get_systems().begin(), walk->get_systems().end(), s.system) > 0) {
					names.push_back(s.what);
				}
			}
			return names;
		};
		ticks(3);
		// The hop held halfway: only the platform's going can end the wait for it.
		platform->get_sprite()->stop();
		ASSERT_EQ(running().size(), scripts.size()) << "every script still runs on the platform and the walker";
		if (by_fade) {
			press(globals->key_r);
			release(globals->key_r);
			ASSERT_GT(ticks_until([&] { return walk->get_current_area()->get_name() == "yard"; }), 0);
		}
		else {
			area->remove_entity(platform, true);
			area->remove_entity(walker, true);
		}
		ticks(2);
		EXPECT_EQ(running(), std::vector<std::string>{"position wait with the lead"}) << "each script ended with its entity";
		lead()->set_position(lead_goal);
		ticks(1);
		EXPECT_EQ(running(), std::vector<std::string>{}) << "the lead reached its tile";
	}
};

TEST_F(Deleted_Entity, ScriptsOnAnEntityOfAnAreaLeftByAFadeEnd)
{
	scripts_end_with_their_entity(true);
}

TEST_F(Deleted_Entity, ScriptsOnAnEntityItsAreaRemovesEnd)
{
	scripts_end_with_their_entity(false);
}

// A fade puts each member on its own tile of the door's list, facing its own way: a party on one
// tile would walk out of each other.
TEST_F(Area_Change, AFadePutsEachMemberOnItsOwnTileFacingItsOwnWay)
{
	party_of(3);
	globals->start_positions = {{4, 5}, {3, 5}, {2, 5}};
	begin();
	walk->hooks_of("start")->fade_zones.push_back(
		{{5, 5, 1, 1}, "yard", {{2, 2}, {3, 4}, {1, 3}}, {DIR_S, DIR_E, DIR_W}});
	press(globals->key_r);
	release(globals->key_r);
	ticks_until([&] { return walk->is_fading(); });
	ticks_until([&] { return !walk->is_fading(); }, 400);
	ASSERT_EQ(walk->get_current_area()->get_name(), "yard");
	const Point<int> tiles[] = {{2, 2}, {3, 4}, {1, 3}};
	const trestle::Direction facings[] = {DIR_S, DIR_E, DIR_W};
	for (int i = 0; i < 3; i++) {
		Map_Entity *member = walk->get_player(i);
		EXPECT_EQ(member->get_position(), tiles[i]) << "member " << i;
		EXPECT_EQ(member->get_direction(), facings[i]) << "member " << i;
		EXPECT_EQ(member->get_area(), walk->get_current_area()) << "member " << i;
	}
}

// Entering an area with battles from one without starts the count of steps afresh: a long walk
// through a town does not bring a battle at the first step outside it. Between two areas with
// battles the count goes on.
TEST_F(Area_Change, TheStepCountStartsAfreshOnEnteringBattlesFromAnAreaWithout)
{
	// No battle comes on the way to a door.
	globals->min_battle_steps = globals->max_battle_steps = 100000;
	walk->scripts["yard"] = [](Walk_Hooks &h) {
		h.battles = true;
		h.fade_zones.push_back({{3, 2, 1, 1}, "start", {{4, 5}}, {DIR_W}});
	};
	globals->start_positions = {{4, 5}};
	begin();
	walk->hooks_of("start")->fade_zones.push_back({{5, 5, 1, 1}, "yard", {{2, 2}}, {DIR_S}});
	// Through the door east of the lead to `to`, with `steps` counted before.
	const auto walk_through = [&](const std::string &to, int steps) {
		globals->instance->step_count = steps;
		press(globals->key_r);
		release(globals->key_r);
		ticks_until([&] { return walk->is_fading(); });
		ticks_until([&] { return !walk->is_fading(); }, 400);
		ASSERT_EQ(walk->get_current_area()->get_name(), to);
	};
	walk_through("yard", 500);
	EXPECT_EQ(globals->instance->step_count, 0) << "from the town without battles";

	walk->scripts["start"] = [](Walk_Hooks &h) {
		h.battles = true;
		h.fade_zones.push_back({{5, 5, 1, 1}, "yard", {{2, 2}}, {DIR_S}});
	};
	walk_through("start", 500);
	EXPECT_GE(globals->instance->step_count, 500) << "between areas with battles";
	walk_through("yard", 600);
	EXPECT_GE(globals->instance->step_count, 600) << "between areas with battles";
}

TEST_F(Area_Change, TheAfterFadeDelayHoldsAFrameAndLengthensTheChangeOnce)
{
	globals->start_positions = {{4, 5}};
	begin();
	walk->hooks_of("start")->fade_zones.push_back({{5, 5, 1, 1}, "yard", {{2, 2}}, {DIR_S}});
	walk->set_after_fade_delay(500);
	press(globals->key_r);
	release(globals->key_r);
	ticks_until([&] { return walk->is_fading(); });
	const uint32_t start = walk->fade_start();
	ticks_until([&] { return !walk->is_fading(); }, 400);
	EXPECT_EQ(walk->held_frames, std::vector<uint32_t>{500});
	EXPECT_GE(Fake_Clock::now - start, 2500u);
	EXPECT_LT(Fake_Clock::now - start, 2500u + 16u);

	// The next change has no delay.
	walk->hooks_of("yard")->fade_zones.push_back({{3, 2, 1, 1}, "start", {{4, 5}}, {DIR_W}});
	press(globals->key_r);
	release(globals->key_r);
	ticks_until([&] { return !walk->is_fading() && walk->get_current_area()->get_name() == "start"; }, 400);
	EXPECT_EQ(walk->held_frames.size(), 1u);
}

TEST_F(Area_Change, AnAreaLeftIsBuiltAgainFromItsSavedTextAsItWasLeft)
{
	globals->start_positions = {{4, 5}};
	trestle::Area *start = begin();
	walk->scripts["start"] = [](Walk_Hooks &h) { h.fade_zones.push_back({{5, 5, 1, 1}, "yard", {{2, 2}}, {DIR_N}}); };
	walk->scripts["yard"] = [](Walk_Hooks &h) { h.fade_zones.push_back({{2, 3, 1, 1}, "start", {{4, 6}}, {DIR_E}}); };
	walk->hooks_of("start")->fade_zones.push_back({{5, 5, 1, 1}, "yard", {{2, 2}}, {DIR_N}});
	walk->hooks_of("start")->state = "lever pulled";
	Rec_Entity *rock = place(start, "rock", {9, 3});
	rock->set_direction(DIR_W, false, false);
	rock->set_layer(2);
	const std::string left_as = start->save(false);

	press(globals->key_r);
	release(globals->key_r);
	ticks_until([&] { return walk->get_current_area()->get_name() == "yard" && !walk->is_fading(); }, 400);
	EXPECT_EQ(globals->instance->saved_areas["start"], "\"start\": " + left_as);
	EXPECT_TRUE(walk->hooks_of("yard")->state.empty()) << "a first visit reads the map";

	walk->hooks_of("yard")->set_done_started_and_moved(true);
	press(globals->key_d);
	release(globals->key_d);
	ticks_until([&] { return walk->get_current_area()->get_name() == "start" && !walk->is_fading(); }, 400);
	trestle::Area *again = walk->get_current_area();
	EXPECT_TRUE(again->was_loaded());
	EXPECT_EQ(walk->hooks_of("start")->state, "lever pulled");
	EXPECT_EQ(again->save(false), left_as);
	Map_Entity *rock_again = again->find_entity("rock");
	ASSERT_NE(rock_again, nullptr);
	EXPECT_EQ(rock_again->get_position(), Point<int>(9, 3));
	EXPECT_EQ(rock_again->get_direction(), DIR_W);
	EXPECT_EQ(lead()->get_position(), Point<int>(4, 6));
	EXPECT_EQ(lead()->get_area(), again);
}

TEST_F(Area_Change, GameOverEndsTheModeAfterTheTimeout)
{
	begin();
	walk->set_gameover(true);
	Fake_Clock::now += uint32_t(globals->gameover_timeout) - 17;
	EXPECT_TRUE(tick());
	EXPECT_FALSE(tick());
}

TEST_F(Area_Change, APauseWithoutAMenuIsCancelledAtOnce)
{
	begin();
	globals->instance->play_time = 0;
	globals->instance->play_time_start = Fake_Clock::now - 61500;
	walk->start_menu();
	EXPECT_FALSE(walk->is_pausing());
	EXPECT_FALSE(walk->is_paused());
	EXPECT_TRUE(walk->has_pause_ended());
	EXPECT_EQ(globals->menu_game, nullptr);
	EXPECT_EQ(globals->instance->play_time, 61);
	EXPECT_EQ(globals->instance->play_time_start, Fake_Clock::now);
	EXPECT_TRUE(tick()) << "the mode keeps running";
}

// The climbing-east staircase: (7, 7) and (8, 6) east up, (7, 5) and (6, 6) west down.
std::vector<trestle::Area_Hooks::Slope> climbing_east()
{
	return {{{7, 7}, DIR_E, true}, {{8, 6}, DIR_E, true}, {{7, 5}, DIR_W, false}, {{6, 6}, DIR_W, false}};
}

TEST_F(Area_Change, TheEnginesPathFinderTakesTheStaircaseWayPointsOfTheCurrentArea)
{
	walk->scripts["start"] = [](Walk_Hooks &h) { h.slopes = climbing_east(); };
	trestle::Area *area = begin();
	const std::vector<zin::util::Way_Point> ways = trestle::get_way_points({7, 6});
	EXPECT_EQ(ways.size(), size_t(18 * 9)) << "every open tile of the walled 20 x 11 map";

	zin::util::A_Star finder(area->get_tilemap(), {});
	std::vector<Point<int>> tiles;
	for (const zin::util::A_Star::Node &node : finder.find_path({7, 6}, {8, 5}, true, true, false)) {
		tiles.push_back(node.position);
	}
	// The route's direct tile over the staircase, then a search to the goal: no plain search
	// passes (8, 4) on a way of two tiles.
	EXPECT_EQ(tiles, (std::vector<Point<int>>{{8, 4}, {8, 5}}));
}

TEST_F(Area_Change, TheLeadClimbsASlopeDiagonallyAndItsFollowerRoundsTheCorner)
{
	party_of(2);
	globals->start_positions = {{6, 7}, {5, 7}};
	walk->scripts["start"] = [](Walk_Hooks &h) { h.slopes = climbing_east(); };
	begin();
	Map_Entity *bo = walk->get_player(1);
	press(globals->key_r);
	release(globals->key_r);
	EXPECT_EQ(lead()->get_position(), Point<int>(7, 6)) << "one row up";
	EXPECT_EQ(lead()->get_offset(), zin::util::Point<float>(-1.0f, 1.0f));
	EXPECT_TRUE(lead()->is_on_slope());
	EXPECT_EQ(bo->get_position(), Point<int>(6, 7)) << "the follower heads for the foot";
	ticks_until([&] { return !movement()->is_moving(); });
	EXPECT_EQ(lead()->get_offset(), zin::util::Point<float>(0.0f, 0.0f));
	EXPECT_FALSE(lead()->is_on_slope()) << "a finished step leaves the slope";
	// A west step onto a tile with only an east record is a flat step.
	lead()->set_position({9, 6});
	movement()->go(DIR_W);
	EXPECT_EQ(lead()->get_position(), Point<int>(8, 6));
}

} // namespace
