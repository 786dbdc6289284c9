// Walking on a running engine with the injected clock and seeded random numbers: tile moves and
// their refusals, held keys, ties, the stick and the d-pad, paths, touches, the arrival's step count,
// poison and battles, the menu asked for mid-tile, wandering and looking around.
#include "walking_fixture.h"

#include "step_harness.h"

#include "plinth/plinth.h"
#include "rpg_framework/chest.h"
#include "rpg_framework/instance.h"

#include <SDL2/SDL.h>

#include <set>

using namespace trestle_test;
using trestle::DIR_E;
using trestle::DIR_N;
using trestle::DIR_NONE;
using trestle::DIR_S;
using trestle::DIR_W;
using trestle::Map_Entity;
using zin::util::Point;

namespace {

// Counts the done signals of the step it monitors.
class Probe : public trestle::Step {
public:
	using Step::Step;
	// Step's monitors are called through this hook, so counting here tells whether a signal came
	// and also in which tick it came, which a flag read at the end would not show.
	void done_signal(trestle::Step *) override { signals++; }
	int signals = 0;
};

using Tile_Movement = Walk_Suite;

TEST_F(Tile_Movement, AMoveAtTheDefaultSpeedTakes14TicksAndEndsExactlyOnTheTile)
{
	// begin() puts the lead at (3, 5), so one step right ends on (4, 5). The release comes before
	// any tick: a tile once begun is finished without the key, and no second one follows.
	begin();
	press(globals->key_r);
	release(globals->key_r);
	EXPECT_EQ(lead()->get_position(), Point<int>(4, 5)) << "the tile changes at once";
	// The offset is counted in tiles from the entity's position. The position is already the goal,
	// so -1 on x draws the lead where it came from, and the walk brings the offset up to 0.
	EXPECT_EQ(lead()->get_offset(), zin::util::Point<float>(-1.0f, 0.0f)) << "drawn on the tile left";
	EXPECT_EQ(animation(lead()), "walk_e");
	// Each tick adds 0.075 of a tile: 13 ticks give 0.975, which leaves -0.025. A 14th full step
	// would overshoot to +0.05, so the exact zero expected below shows that the arrival cuts the
	// last step short.
	ticks(13);
	EXPECT_NEAR(lead()->get_offset().x, -0.025f, 1e-4f);
	EXPECT_TRUE(movement()->is_moving());
	tick();
	EXPECT_EQ(lead()->get_offset(), zin::util::Point<float>(0.0f, 0.0f));
	EXPECT_FALSE(movement()->is_moving());
	EXPECT_EQ(animation(lead()), "stand_e");
	EXPECT_FLOAT_EQ(lead()->get_angle(), 0.0f) << "the tilt is undone on arrival";
}

TEST_F(Tile_Movement, ARefusedMoveFacesTheWallAndSignalsOneTickLater)
{
	// Next to the west wall, so that the very first press to the left is refused.
	globals->start_positions = {{1, 5}};
	begin();
	auto *probe = new Probe(nullptr);
	movement()->add_monitor(probe);
	press(globals->key_l); // the wall at x = 0
	EXPECT_EQ(lead()->get_position(), Point<int>(1, 5));
	// The refusal still turns the lead: it stands facing west although its tile has not changed.
	EXPECT_EQ(animation(lead()), "stand_w");
	EXPECT_TRUE(movement()->hit_wall());
	EXPECT_EQ(probe->signals, 0) << "not in the same tick";
	tick();
	EXPECT_EQ(probe->signals, 1);
	EXPECT_FALSE(movement()->is_moving());
	EXPECT_TRUE(input()->is_held(DIR_W)) << "a refused move keeps the key held";
	// The step outlives the probe, so the probe has to be taken off its monitors before it is
	// deleted. Otherwise a later signal would reach freed memory.
	movement()->remove_monitor(probe);
	delete probe;
}

TEST_F(Tile_Movement, WallsEntitiesTheMapsEdgeAndThePartyDecideWhoMayPass)
{
	party_of(2);
	globals->start_positions = {{3, 5}, {2, 5}};
	trestle::Area *area = begin();
	Map_Entity *bo = walk->get_player(1);
	Rec_Entity *ghost = place(area, "ghost", {1, 2});
	// Not being solid lifts the walls and the map's edge for the ghost, but not other solid
	// entities, as its third case shows with the rock one tile below it.
	ghost->set_solid(false);
	Rec_Entity *rock = place(area, "rock", {1, 3});
	struct Case {
		const char *what;
		Map_Entity *mover;
		Point<int> from;
		trestle::Direction direction;
		bool moves;
	};
	const Case cases[] = {
		{"a ghost walks through a wall", ghost, {1, 2}, DIR_W, true},
		{"and off the map", ghost, {0, 2}, DIR_W, true},
		{"but not through a solid entity", ghost, {1, 2}, DIR_S, false},
		{"the lead passes through a member", lead(), {3, 5}, DIR_W, true},
		{"a member through the lead", bo, {2, 5}, DIR_E, true},
		{"a solid member not through a rock", bo, {1, 4}, DIR_N, false},
	};
	// The cases share their movers and the area, so each one sets its own start tile and clears
	// the offset first. A mover left half way through a step would otherwise decide the next case.
	for (const Case &c : cases) {
		c.mover->set_position(c.from);
		c.mover->set_offset({0.0f, 0.0f});
		trestle::Tile_Movement_Step *step = movement(c.mover);
		step->go(c.direction);
		// The tile changes inside go() when a move is accepted, so comparing positions right after
		// the call is enough to tell a move from a refusal, without waiting for the walk to end.
		EXPECT_EQ(c.mover->get_position() != c.from, c.moves) << c.what;
		EXPECT_EQ(step->hit_wall(), !c.moves) << c.what;
		tick(); // the refusal is reported
		// One tick has taken an accepted move only 0.075 of the way. Clearing the offset and the
		// moving flag abandons the rest, so the next case with the same mover starts from rest.
		c.mover->set_offset({0.0f, 0.0f});
		step->set_moving(false);
	}
	// A follower never leaves the map, even when it walks through walls.
	bo->set_solid(false);
	// The move would lead to (-1, 7). The ghost above was let off the map in the same situation,
	// so being in the party is what makes the difference here.
	bo->set_position({0, 7});
	movement(bo)->go(DIR_W);
	EXPECT_EQ(bo->get_position(), Point<int>(0, 7));
	tick();
	(void)rock;
}

TEST_F(Tile_Movement, ADiagonalOffsetBlocksAMoveAndAOneAxisOffsetIsReplaced)
{
	begin();
	// Off its tile on both axes, the lead could not slide straight to a neighbouring tile, so go()
	// leaves both position and moving flag alone.
	lead()->set_offset({0.5f, 0.5f});
	movement()->go(DIR_E);
	EXPECT_EQ(lead()->get_position(), Point<int>(3, 5));
	EXPECT_FALSE(movement()->is_moving());
	// Only one axis is off here, and by as much as three tiles. The new move overwrites it with
	// its own starting offset of (-1, 0) and adds nothing to it.
	lead()->set_offset({0.0f, -3.0f});
	movement()->go(DIR_E);
	EXPECT_EQ(lead()->get_position(), Point<int>(4, 5));
	EXPECT_EQ(lead()->get_offset(), zin::util::Point<float>(-1.0f, 0.0f));
}

TEST_F(Tile_Movement, TheTiltRocksOverTheWalkingCycleAndACycleOfNoLengthStaysUpright)
{
	// A quarter into a cycle of 400 the tilt is half of the 10 degrees, in radians: 10 * pi / 360,
	// about 0.087. East leans the other way at the same moment, and three quarters into the cycle
	// west has the opposite sign of south a quarter in.
	EXPECT_FLOAT_EQ(trestle::walking_tilt(100, 400, 10, DIR_S), 10.0f * float(M_PI) / 360.0f);
	EXPECT_FLOAT_EQ(trestle::walking_tilt(100, 400, 10, DIR_E), -10.0f * float(M_PI) / 360.0f);
	EXPECT_FLOAT_EQ(trestle::walking_tilt(300, 400, 10, DIR_W), -10.0f * float(M_PI) / 360.0f);
	EXPECT_FLOAT_EQ(trestle::walking_tilt(0, 400, 10, DIR_S), 0.0f);
	// A cycle of length 0 has no phase to compute and must give 0 instead of dividing by it.
	EXPECT_FLOAT_EQ(trestle::walking_tilt(123, 0, 10, DIR_S), 0.0f);
}

TEST_F(Tile_Movement, TheMemberBehindIsPulledOntoTheTileLeftAndTheThirdWaitsTwoTicks)
{
	party_of(3);
	begin();
	Map_Entity *bo = walk->get_player(1), *cy = walk->get_player(2);
	// The three start at x = 3, 2 and 1. One press moves the whole line at once in tiles, to 4, 3
	// and 2, while the delays of 1 and 2 ticks stagger when the members begin to slide.
	press(globals->key_r);
	EXPECT_EQ(bo->get_position(), Point<int>(3, 5)) << "Bo heads for the tile Ann left";
	EXPECT_EQ(movement(bo)->get_delay(), 1);
	EXPECT_EQ(cy->get_position(), Point<int>(2, 5));
	EXPECT_EQ(movement(cy)->get_delay(), 2);
	ticks(3);
	// After three ticks Ann has slid for 3 of them, Bo for 2 and Cy for 1, so the offsets are
	// -0.775, -0.85 and -0.925.
	EXPECT_NEAR(lead()->get_offset().x, -1.0f + 3 * 0.075f, 1e-4f);
	EXPECT_NEAR(bo->get_offset().x, -1.0f + 2 * 0.075f, 1e-4f);
	EXPECT_NEAR(cy->get_offset().x, -1.0f + 1 * 0.075f, 1e-4f);
	// Held on, the party keeps walking in a line without a standing frame.
	for (int i = 0; i < 60; i++) {
		// 60 ticks cross several tile ends at 14 ticks a tile. If a member finished its tile
		// before the next pull reached it, its animation would drop to a standing one for a tick.
		tick();
		for (Map_Entity *member : {lead(), bo, cy}) {
			ASSERT_EQ(animation(member).rfind("stand", 0), std::string::npos) << "tick " << i;
		}
	}
	release(globals->key_r);
	// Cy starts last and so arrives last. Waiting for the lead alone would compare the places
	// while the line is still closing up.
	ticks_until([&] { return !movement(cy)->is_moving() && !movement()->is_moving(); });
	EXPECT_EQ(bo->get_position().x, lead()->get_position().x - 1);
	EXPECT_EQ(cy->get_position().x, lead()->get_position().x - 2);
}

// A scene's walks to tiles (the step the scripts wait on), ticked beside the exploration mode.
class Scene_Walk : public Walk_Suite {
protected:
	trestle::A_Star_Step *walk_to(Map_Entity *entity, Point<int> goal)
	{
		// Each walk gets a task of its own from the script, so several can run side by side. The
		// shared listener counts the walks that have ended, whichever way they end.
		return script.add(new trestle::A_Star_Step(entity, goal, script.add_task()), &listener);
	}
	// Ticks the mode and the scene until every walk has finished; answers how many ticks, or -1.
	int play(int limit = 1000)
	{
		// The condition does work too: after each tick of the exploration mode it ticks the script
		// once, then asks whether the script is finished. The two thus advance in step, the mode
		// first.
		return ticks_until(
			[&] {
				script.tick();
				return script.finished();
			},
			limit);
	}

	Script script;
	Listener listener;
};

TEST_F(Scene_Walk, FollowersStillInTheirStepWhenTheSceneBeginsStillWalkToTheirPlaces)
{
	party_of(3);
	begin();
	Map_Entity *bo = walk->get_player(1), *cy = walk->get_player(2);
	press(globals->key_r);
	release(globals->key_r);
	// The test depends on Bo being between tiles here. Were he already standing, the walks below
	// would start from rest and the case would not be covered.
	ASSERT_TRUE(movement(bo)->is_moving());
	// The scene stops the following and lines the party up at once, mid-step.
	globals->instance->party_following_player = false;
	// The goals are three tiles in one column, so no walk's goal is another's. At this moment the
	// party's tiles are (4, 5), (3, 5) and (2, 5).
	walk_to(lead(), {6, 5});
	walk_to(bo, {6, 4});
	walk_to(cy, {6, 3});
	ASSERT_GT(play(), 0) << "a walk never ended";
	// Three endings for three walks: none was lost when its member was still busy with the step it
	// was pulled into.
	EXPECT_EQ(listener.told, 3);
	EXPECT_EQ(lead()->get_position(), Point<int>(6, 5));
	EXPECT_EQ(bo->get_position(), Point<int>(6, 4));
	EXPECT_EQ(cy->get_position(), Point<int>(6, 3));
}

TEST_F(Scene_Walk, AWalkStoppedBySomeoneInTheWayGoesRoundAndOneWithNoWayEnds)
{
	trestle::Area *area = begin();
	// The script's tick comes first so that the walk plans its path, and the mode's tick then
	// moves the lead along it. Only with a path under way does the rock placed below block
	// something already planned.
	walk_to(lead(), {9, 5});
	script.tick();
	tick();
	ASSERT_TRUE(input()->is_following_path());
	// A rock rolls into the row ahead after the way was planned.
	Rec_Entity *rock = place(area, "rock", {6, 5});
	// A blocked step has to lead to a new path, because the old one runs straight through (6, 5).
	ASSERT_GT(play(), 0);
	EXPECT_EQ(lead()->get_position(), Point<int>(9, 5)) << "round the rock";

	// Walled in: no way to the goal, tried for a while and given up where the lead stands.
	for (Point<int> tile : {Point<int>(10, 5), Point<int>(8, 5), Point<int>(9, 4), Point<int>(9, 6)}) {
		place(area, "wall", tile);
	}
	// The lead stands on (9, 5) with its four neighbours taken, so no first step exists. The walk
	// tries about once a tick until max_tries runs out, and the bounds below leave a few ticks of
	// room for how the two tick loops interleave.
	walk_to(lead(), {12, 5});
	const int ticks_taken = play();
	EXPECT_GE(ticks_taken, trestle::A_Star_Step::max_tries - 1);
	EXPECT_LE(ticks_taken, trestle::A_Star_Step::max_tries + 2);
	EXPECT_EQ(lead()->get_position(), Point<int>(9, 5));
	// The walk given up tells its listener just as the finished one did. A script waiting on it
	// would hang otherwise.
	EXPECT_EQ(listener.told, 2);
	(void)rock;
}

using Input_Step = Walk_Suite;

TEST_F(Input_Step, HoldingRightThenDownTurnsAtTheNextTileAndBackAfterTheReleaseWithoutStopping)
{
	begin();
	std::vector<Point<int>> tiles;
	press(globals->key_r);
	tick();
	press(globals->key_d);
	// With the tick above this makes 42 ticks, three tiles of 14. Down is pressed in the first
	// tile and let go some ticks into the second, so the turn back to the right is due when the
	// second tile ends.
	for (int i = 0; i < 14 * 3 - 1; i++) {
		if (i == 14 + 3) {
			release(globals->key_d);
		}
		tick();
		ASSERT_EQ(animation(lead()).rfind("stand", 0), std::string::npos) << "tick " << i;
		// The tile is recorded only when it changes, which reduces the 41 samples to the route.
		if (tiles.empty() || tiles.back() != lead()->get_position()) {
			tiles.push_back(lead()->get_position());
		}
	}
	// Right is still held when the third tile ends, so a fourth may already have begun on the last
	// tick; it is cut off. The min keeps a route that came out too short from being padded with
	// default points.
	tiles.resize(std::min<size_t>(tiles.size(), 3));
	EXPECT_EQ(tiles, (std::vector<Point<int>>{{4, 5}, {4, 6}, {5, 6}}));
	release(globals->key_r);
}

TEST_F(Input_Step, PressesOfTheSameMillisecondGoLeftRightUpDown)
{
	begin();
	struct Case {
		std::vector<int> keys; // pressed in this order, in one millisecond
		trestle::Direction latest;
	};
	const Case cases[] = {
		{{globals->key_r, globals->key_l}, DIR_W},
		{{globals->key_u, globals->key_r}, DIR_E},
		{{globals->key_d, globals->key_u}, DIR_N},
		{{globals->key_d}, DIR_S},
	};
	for (const Case &c : cases) {
		input()->clear();
		// Without this the first press would start a walk.
		movement()->set_moving(true); // mid-tile: the presses are only held
		for (int k : c.keys) {
			press(k);
		}
		// No tick runs between the presses, so their times are equal and the order of pressing
		// can't decide. Left beats right although pressed second, and up beats down in the same
		// way; right beats up.
		EXPECT_EQ(input()->latest(), c.latest);
		movement()->set_moving(false);
	}
	input()->clear();
	EXPECT_EQ(input()->latest(), DIR_NONE);
}

TEST_F(Input_Step, TheStickTurnsAWalkAcrossOnADiagonalAndDoesNothingFromRest)
{
	begin();
	// The handler may rewrite the event it is given, so the helper returns it afterwards. joy_x
	// and joy_y hold the stick's state, which is set before the event announces a change.
	auto stick = [&](int x, int y) {
		globals->joy_x = x;
		globals->joy_y = y;
		Lattice_Event event;
		event.type = EVENT_JOY_AXIS;
		event.joystick.axis = 0;
		event.joystick.button = -1;
		event.joystick.is_repeat = false;
		walk->handle_event(&event);
		return event;
	};
	stick(1, 1);
	EXPECT_FALSE(movement()->is_moving()) << "a diagonal from rest";
	EXPECT_TRUE(take_pushed_keys().empty());

	Lattice_Event right = stick(1, 0);
	EXPECT_EQ(right.type, EVENT_KEY_DOWN) << "the event itself becomes the key";
	EXPECT_EQ(right.keyboard.code, globals->key_r);
	EXPECT_EQ(lead()->get_position(), Point<int>(4, 5));

	// This is two changes at once, right let go and down pressed, but one event can become only
	// one key. The press of down goes into the queue, where the next check finds it.
	stick(1, 1); // walking across: the diagonal turns it down
	EXPECT_FALSE(input()->is_held(DIR_E));
	EXPECT_EQ(take_pushed_keys(), Log{"down " + std::to_string(globals->key_d)});
	// Nothing in this fixture delivers queued keys by itself, so the test hands the press over.
	// The lead is still crossing to (4, 5) and turns down from there.
	press(globals->key_d); // the queued key, as a later pass delivers it
	ticks_until([&] { return lead()->get_position().y == 6; });
	EXPECT_EQ(lead()->get_position(), Point<int>(4, 6));

	stick(0, 0);
	EXPECT_EQ(take_pushed_keys(), Log{}) << "one change: written into the event";
	EXPECT_FALSE(input()->is_held(DIR_S));
}

TEST_F(Input_Step, TheDPadWalksAndItsReleaseStops)
{
	begin();
	button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
	EXPECT_EQ(lead()->get_position(), Point<int>(2, 5));
	EXPECT_TRUE(input()->is_held(DIR_W));
	// Let go before a single tick has run: the hold ends at once, but the tile already begun is
	// walked to its end.
	button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
	EXPECT_FALSE(input()->is_held(DIR_W));
	ticks_until([&] { return !movement()->is_moving(); });
	EXPECT_EQ(lead()->get_position(), Point<int>(2, 5));
	EXPECT_EQ(animation(lead()), "stand_w");
}

TEST_F(Input_Step, AKeyDuringAPathStopsItAtTheEndOfTheTileAndAReleaseOnlyClearsTheStash)
{
	begin();
	// A path to the tile stood on is refused with false, so a caller must not wait for such a walk
	// to end.
	EXPECT_FALSE(input()->set_path({3, 5}, true, true, false)) << "its own tile";
	ASSERT_TRUE(input()->set_path({8, 5}, true, true, false));
	EXPECT_EQ(input()->get_path_goal(), Point<int>(8, 5));
	tick();
	// The press asks the path to stop but can't end it between tiles, so the path still counts as
	// followed until the lead reaches (4, 5). The release must not undo that request.
	press(globals->key_u);
	release(globals->key_u);
	EXPECT_TRUE(input()->is_following_path());
	ticks_until([&] { return !movement()->is_moving(); });
	EXPECT_EQ(lead()->get_position(), Point<int>(4, 5)) << "stopped at the end of the tile";
	EXPECT_FALSE(input()->is_following_path());
	// (-1, -1) stands for no goal.
	EXPECT_EQ(input()->get_path_goal(), Point<int>(-1, -1));
}

TEST_F(Input_Step, TouchesWalkAlongAPathActivateWhatStandsThereAndTheCornerStops)
{
	trestle::Area *area = begin();
	Log record;
	Rec_Entity *villager = place(area, "villager", {4, 5}, &record);
	auto touch = [&](Point<int> tile) {
		// The camera follows the lead, so the offset is taken anew for each touch. Tile (4, 5) has
		// its middle at offset + (4 * 16 + 8, 5 * 16 + 8) on the screen.
		const zin::util::Point<float> offset = area->get_centred_offset(lead());
		Lattice_Event event;
		event.type = EVENT_MOUSE_DOWN;
		event.mouse.x = offset.x + float(tile.x * 16 + 8);
		event.mouse.y = offset.y + float(tile.y * 16 + 8);
		walk->handle_event(&event);
	};
	// The villager stands right beside the lead, so the touch turns the lead and activates him and
	// no path is begun.
	touch({4, 5});
	EXPECT_EQ(record, Log{"activate villager by Ann"});
	EXPECT_EQ(lead()->get_direction(), DIR_E);
	EXPECT_FALSE(movement()->is_moving());

	touch({3, 8});
	EXPECT_TRUE(input()->is_following_path());
	EXPECT_EQ(input()->get_path_goal(), Point<int>(3, 8));
	touch({6, 8}); // re-planned while walking
	EXPECT_EQ(input()->get_path_goal(), Point<int>(6, 8));
	ticks_until([&] { return !input()->is_following_path(); });
	EXPECT_EQ(lead()->get_position(), Point<int>(6, 8));

	// The lead is on (6, 8) and the goal six tiles up, so stopping at (6, 7) below proves that the
	// corner cut the path short after its first tile.
	input()->set_path({6, 2}, true, true, false);
	Lattice_Event corner;
	corner.type = EVENT_MOUSE_DOWN;
	corner.mouse.x = 4;
	corner.mouse.y = 4;
	walk->handle_event(&corner);
	ticks_until([&] { return !movement()->is_moving(); });
	EXPECT_EQ(lead()->get_position(), Point<int>(6, 7)) << "the back corner ends the walk at the next tile";
	(void)villager;
}

// A thing lying on the ground (a chest that isn't solid) under the lead is never what a touch
// activates: a touch on another such thing in line turns the lead and, nothing being in front,
// walks it there, both left lying.
TEST_F(Input_Step, StandingOnAThingOnTheGroundATouchInLineWalksThereAndTakesNothing)
{
	trestle::Area *area = begin();
	auto lying = [&](const std::string &name, int id, Point<int> tile) {
		auto *chest = new trestle::Chest(name, "chest", trestle::Object(trestle::OBJECT_ITEM, id, 1), -1, trestle::DIALOGUE_TOP);
		chest->set_position(tile);
		chest->set_solid(false);
		chest->set_movement_type(Map_Entity::MOVEMENT_NONE);
		chest->start(area);
		area->add_entity(chest);
		return chest;
	};
	// This one lies on the lead's own tile (3, 5), the other three tiles to the east in the same
	// row.
	trestle::Chest *apple = lying("apple", 1, {3, 5});
	trestle::Chest *carrot = lying("carrot", 2, {6, 5});
	// Facing away from the row first makes the turn to the east visible as an effect of the touch.
	lead()->set_direction(DIR_N, true, false);
	const zin::util::Point<float> offset = area->get_centred_offset(lead());
	Lattice_Event event;
	event.type = EVENT_MOUSE_DOWN;
	event.mouse.x = offset.x + float(6 * 16 + 8);
	event.mouse.y = offset.y + float(5 * 16 + 8);
	walk->handle_event(&event);
	EXPECT_EQ(lead()->get_direction(), DIR_E);
	EXPECT_TRUE(input()->is_following_path()) << "a walk to the touched tile";
	EXPECT_EQ(input()->get_path_goal(), Point<int>(6, 5));
	ticks_until([&] { return !input()->is_following_path(); });
	EXPECT_EQ(lead()->get_position(), Point<int>(6, 5));
	EXPECT_FALSE(apple->is_open());
	EXPECT_FALSE(carrot->is_open());
	// Every slot of the inventory still holds nothing, so neither chest gave its item away, even
	// though the lead ended on top of the second.
	EXPECT_EQ(globals->instance->inventory.count(trestle::OBJECT_NONE), trestle::Inventory::SIZE);
}

TEST_F(Input_Step, PausedInputIgnoresMovementButNotTheMenuAndPausedPressesAreStashedThenRepeated)
{
	begin();
	EXPECT_FALSE(trestle::are_presses_paused());
	trestle::pause_player_input(true);
	press(globals->key_r);
	EXPECT_FALSE(movement()->is_moving());
	press(globals->key_menu);
	EXPECT_TRUE(walk->has_pause_ended()) << "the menu is still asked for";
	trestle::pause_player_input(false);

	// Unlike the pause above, this one remembers what is pressed. The second argument matters when
	// the pause is lifted: true replays the stashed presses, so the key still held starts a walk
	// without being pressed again.
	trestle::pause_presses(true, false);
	EXPECT_TRUE(trestle::are_presses_paused());
	press(globals->key_d);
	EXPECT_FALSE(movement()->is_moving());
	EXPECT_TRUE(input()->is_stashed(DIR_S));
	trestle::pause_presses(false, true);
	EXPECT_EQ(lead()->get_position(), Point<int>(3, 6)) << "the stashed press walks on";
	release(globals->key_d);
}

TEST_F(Input_Step, TheLeadIsFreeExactlyWhenAPressedDirectionStartsAWalk)
{
	begin();
	struct Case {
		const char *what;
		std::function<void()> hold, let_go;
	};
	const auto nothing = [] {};
	const Case cases[] = {
		{"nothing holds it", nothing, nothing},
		{"its presses paused", [] { trestle::pause_presses(true, false); }, [] { trestle::pause_presses(false, false); }},
		{"its movement input paused", [] { trestle::pause_player_input(true); }, [] { trestle::pause_player_input(false); }},
		{"its input task held", [this] { input()->get_task()->set_paused(true); },
			[this] { input()->get_task()->set_paused(false); }},
		{"a path followed",
			[this] {
				// The goal is three tiles below wherever the earlier cases left the lead. A failed
				// ASSERT in here leaves only this lambda, not the whole test.
				const Point<int> at = lead()->get_position();
				ASSERT_TRUE(input()->set_path({at.x, at.y + 3}, true, true, false));
			},
			nothing},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		c.hold();
		// Asked before the press, since the walk that the press may start would change the answer.
		const bool free = walk->is_lead_free();
		EXPECT_EQ(free, &c == &cases[0]);
		press(globals->key_r);
		tick();
		// Moving alone proves nothing in the path case, where the lead is already walking south.
		// Only a walk to the east can have come from the key.
		EXPECT_EQ(movement()->is_moving() && lead()->get_direction() == DIR_E, free) << "a walk east began";
		release(globals->key_r);
		c.let_go();
		ticks_until([&] { return !movement()->is_moving() && !input()->is_following_path(); });
		EXPECT_TRUE(walk->is_lead_free()) << "free again once let go";
	}
}

TEST_F(Input_Step, ThePauseKeyAsksToQuitUnlessAnOpenMenuOwnsItAsItsBackKey)
{
	begin();
	// One key now has both meanings. While a menu mode exists the key belongs to it as its way
	// back, so no question may appear.
	globals->key_back = globals->key_pause;
	globals->menu_game = new Rec_Mode<>("menu", log);
	press(globals->key_pause);
	EXPECT_TRUE(globals->questions.empty());
	delete globals->menu_game;
	// Cleared before the next press, which would otherwise find a pointer to the deleted mode.
	globals->menu_game = nullptr;
	press(globals->key_pause);
	EXPECT_EQ(globals->questions.size(), 1u);
	globals->answer(false, true);
}

using Arrival = Walk_Suite;

TEST_F(Arrival, NoBattleBeforeStep15AndOneOnEveryStepFrom30)
{
	begin();
	walk->hooks_of("start")->battles = true;
	int steps = 0;
	auto walk_row = [&](int key, int n) {
		const int from = lead()->get_position().x;
		press(key);
		// The position changes when a tile is begun, so the key is let go during the last of the n
		// tiles and no further one follows.
		ticks_until([&] { return std::abs(lead()->get_position().x - from) == n; });
		release(key);
		ticks_until([&] { return !movement()->is_moving(); });
		steps += n;
	};
	// Inside the walls x runs from 1 to 18, so 15 tiles from x = 3 just fit. The three rows add up
	// to 35 steps, enough to check 30 to 35.
	walk_row(globals->key_r, 15);
	walk_row(globals->key_l, 15);
	walk_row(globals->key_r, 5);
	EXPECT_EQ(globals->instance->step_count, steps);
	const std::vector<int> &asked = walk->hooks_of("start")->battle_steps;
	// From 15 to 29 a battle is left to chance, so only the two ends are checked: none earlier,
	// and none missing from 30 on. The script answers each request with no battle, so the walk and
	// the count go on.
	for (int step : asked) {
		EXPECT_GE(step, 15);
	}
	for (int step = 30; step <= steps; step++) {
		EXPECT_NE(std::find(asked.begin(), asked.end(), step), asked.end()) << step;
	}
}

TEST_F(Arrival, NoBattlesWithTheSwitchOrOnATileWhoseHookTookTheStep)
{
	begin();
	Walk_Hooks *hooks = walk->hooks_of("start");
	hooks->battles = true;
	// At 40 every step would ask for a battle, so an empty list can't be put down to luck.
	globals->instance->step_count = 40;
	char name[] = "game", sw[] = "+no-battles";
	char *args[] = {name, sw};
	const int saved_argc = zin::plinth::argc;
	char **saved_argv = zin::plinth::argv;
	zin::plinth::argc = 2;
	zin::plinth::argv = args;
	press(globals->key_r);
	release(globals->key_r);
	ticks_until([&] { return !movement()->is_moving(); });
	// Restored before the hook's part, so that there the hook alone holds the battles back. It
	// also has to happen before the local arrays that argv points to go away.
	zin::plinth::argc = saved_argc;
	zin::plinth::argv = saved_argv;
	EXPECT_TRUE(hooks->battle_steps.empty());

	hooks->hold_every_tile = true;
	press(globals->key_r);
	// Exactly one tile. The key is still held, so it is the hook that stops the walk and clears
	// the hold.
	ticks(14);
	EXPECT_FALSE(movement()->is_moving()) << "the walk stops on the tile the hook took";
	EXPECT_FALSE(input()->is_held(DIR_E));
	EXPECT_TRUE(hooks->battle_steps.empty());
	release(globals->key_r);
}

TEST_F(Arrival, PoisonStrikesOnCountedTenthStepsOnly)
{
	party_of(3);
	begin();
	std::vector<trestle::Player_Stats> &party = globals->instance->players;
	party[0].base.status = 1;
	party[0].base.hp = 100; // of 150: loses 1
	// Same hit points as the first member but a higher maximum, so the different loss shows that
	// poison goes by the maximum.
	party[1].base.status = 1;
	party[1].base.fixed.max_hp = 250;
	party[1].base.hp = 100; // of 250: loses 2
	party[2].base.status = 1;
	party[2].base.hp = 1; // drops to 0 and is cured
	globals->instance->step_count = 9;
	press(globals->key_r);
	release(globals->key_r);
	ticks_until([&] { return !movement()->is_moving(); });
	EXPECT_EQ(globals->instance->step_count, 10);
	EXPECT_EQ(party[0].base.hp, 99);
	EXPECT_EQ(party[1].base.hp, 98);
	EXPECT_EQ(party[2].base.hp, 0);
	EXPECT_EQ(party[2].base.status, 0);
	EXPECT_FALSE(walk->get_gameover());

	// A scene walks the party without it following the player: the count stands on 10, and no
	// tile may strike again.
	globals->instance->party_following_player = false;
	// Three tiles lead from x = 4 to x = 1, just inside the wall. The count stays on 10, so a
	// check of the count alone would strike again on each of them.
	for (int i = 0; i < 3; i++) {
		press(globals->key_l);
		release(globals->key_l);
		ticks_until([&] { return !movement()->is_moving(); });
	}
	EXPECT_EQ(globals->instance->step_count, 10);
	EXPECT_EQ(party[0].base.hp, 99);
}

TEST_F(Arrival, PoisonTakingTheLastLifeEndsTheGameAtThatTile)
{
	begin();
	globals->instance->players[0].base.status = 1;
	globals->instance->players[0].base.hp = 1;
	// The arrival makes this step 20, a tenth step, and takes the last hit point of a party of
	// one.
	globals->instance->step_count = 19;
	press(globals->key_r);
	ticks_until([&] { return !movement()->is_moving(); });
	EXPECT_TRUE(walk->get_gameover());
	EXPECT_EQ(lead()->get_position(), Point<int>(4, 5)) << "held on, the walk still ends";
	release(globals->key_r);
	// The game is over but the mode runs on until gameover_timeout has passed on the injected
	// clock.
	EXPECT_TRUE(tick());
	Fake_Clock::now += uint32_t(globals->gameover_timeout);
	EXPECT_FALSE(tick()) << "the mode ends after the timeout";
}

TEST_F(Arrival, TheMenuAskedForMidTileOpensWhenTheTileEnds)
{
	begin();
	press(globals->key_r);
	release(globals->key_r);
	ticks(5);
	press(globals->key_menu);
	// Five of 14 ticks in, the request is only noted. Opening now would catch the lead between two
	// tiles.
	EXPECT_FALSE(walk->has_pause_ended());
	ticks_until([&] { return !movement()->is_moving(); });
	// The tests' mode makes no menu: the pause is asked for, and ends at once.
	EXPECT_TRUE(walk->has_pause_ended());
	EXPECT_EQ(lead()->get_position(), Point<int>(4, 5));
}

using Wandering = Walk_Suite;

TEST_F(Wandering, AWandererPastItsRangeWalksBackAndAwayFromAnExit)
{
	trestle::Area *area = begin();
	auto *villager = new Rec_Entity("villager", nullptr);
	villager->set_position({9, 5});
	villager->set_wanders(false, true, false, false, {7, 5}, 2); // only right is permitted
	villager->start(area);
	area->add_entity(villager);
	// Confirms that set_wanders gave the villager a wandering input step; without one the wait
	// below would just run out.
	auto *step = dynamic_cast<trestle::Wander_Input_Step *>(villager->get_input_step());
	ASSERT_NE(step, nullptr);
	// When a wanderer moves is random, hence the generous limit. Stopping at the first change of
	// tile shows the direction of exactly one step.
	ticks_until([&] { return villager->get_position().x != 9; }, 400);
	EXPECT_EQ(villager->get_position(), Point<int>(8, 5)) << "two right of home: left, whatever the flags";

	// Beside a scroll zone it steps away from it instead.
	walk->hooks_of("start")->scroll_zones.push_back({{10, 7, 1, 1}, "yard", {0, 0}, DIR_E});
	auto *edge = new Rec_Entity("edge", nullptr);
	edge->set_position({9, 7});
	// It stands on its home tile, so its range gives no reason to turn back. The zone begins on
	// the next tile to the right, the only direction permitted, and it still has to step left.
	edge->set_wanders(false, true, false, false, {9, 7}, 3);
	edge->start(area);
	area->add_entity(edge);
	ticks_until([&] { return edge->get_position().x != 9; }, 400);
	EXPECT_EQ(edge->get_position(), Point<int>(8, 7));
}

TEST_F(Wandering, LookingAroundNeverTurnsToAnExcludedDirection)
{
	trestle::Area *area = begin();
	auto *guard = new Rec_Entity("guard", nullptr);
	guard->set_position({8, 8});
	guard->set_looks_around({DIR_N, DIR_E});
	guard->start(area);
	area->add_entity(guard);
	auto *statue = new Rec_Entity("statue", nullptr);
	statue->set_position({10, 8});
	statue->set_looks_around({DIR_N, DIR_E, DIR_S, DIR_W});
	statue->start(area);
	area->add_entity(statue);
	std::set<int> seen;
	// 2400 ticks of 16 ms are about 38 seconds of game clock, long enough for the guard to have
	// looked both ways left to it.
	for (int i = 0; i < 60 * 40; i++) {
		tick();
		seen.insert(guard->get_direction());
		// With all four directions excluded there is nothing to choose, and the statue keeps
		// having no direction instead of picking one anyway.
		EXPECT_EQ(statue->get_direction(), DIR_NONE);
	}
	EXPECT_EQ(seen.count(DIR_N) + seen.count(DIR_E), 0u);
	EXPECT_EQ(seen.count(DIR_W) + seen.count(DIR_S), 2u);
}

} // namespace
