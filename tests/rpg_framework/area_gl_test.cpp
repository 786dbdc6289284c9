// The area in play, over the tests' maps and figures: a new game's party, saved entities restored
// by kind, the party's input steps in a new, loaded and walked-into area, the save text,
// activation, footprints, the camera, water ripples and change-of-area requests.
#include "area_fixture.h"

#include "content/tilemap.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/instance.h"

using namespace trestle_test;
using trestle::Area;
using trestle::Map_Entity;

namespace {

using Area_Start = Area_Suite;

// Expected values come from the tables the fixture fills in before the game starts, read by party
// index: for i = 1 that is Bo at (2, 5) facing north, drawn as "walker_b" and so standing in
// "stand_n".
TEST_F(Area_Start, ANewGameLoadsTheStartMapAndPlacesTheParty)
{
	Area *area = start_new_game();
	ASSERT_NE(area, nullptr);
	EXPECT_EQ(area->get_name(), "start");
	EXPECT_TRUE(area->is_new_game());
	EXPECT_FALSE(area->was_loaded());
	ASSERT_NE(area->get_tilemap(), nullptr);
	EXPECT_EQ(area->get_tilemap()->get_num_layers(), 3);

	const std::vector<Map_Entity *> party = exploration->get_players();
	// This has to stop the test on failure, since the loop below indexes the first three entries.
	ASSERT_EQ(party.size(), 3u);
	const char *names[] = {"Ann", "Bo", "Cy"};
	const char *sprites[] = {"walker", "walker_b", "walker_c"};
	const char *standing[] = {"stand_e", "stand_n", "stand_s"};
	for (size_t i = 0; i < 3; i++) {
		SCOPED_TRACE(names[i]);
		ASSERT_NE(party[i], nullptr);
		EXPECT_EQ(party[i]->get_name(), names[i]);
		EXPECT_EQ(party[i]->get_position(), globals->start_positions[i]);
		EXPECT_EQ(party[i]->get_direction(), globals->start_directions[i]);
		EXPECT_TRUE(party[i]->has_shadow());
		EXPECT_EQ(party[i]->get_shadow_size(), zin::util::Size<int>(12, 6));
		EXPECT_EQ(party[i]->get_layer(), 1) << "the middle of three layers";
		EXPECT_EQ(party[i]->get_area(), area);
		std::string json, directory;
		party[i]->get_sprite()->get_filenames(json, directory);
		EXPECT_EQ(directory, std::string("gfx/sprites/") + sprites[i]);
		EXPECT_EQ(party[i]->get_sprite()->get_animation(), standing[i]);
	}
	EXPECT_EQ(area->get_entities().size(), 3u);
	// The hooks write "loaded" into their start entry only for an area from a save, so the exact
	// text also shows that flag was off. A new game hands them an empty state, and "started"
	// follows as a separate call.
	EXPECT_EQ(take(), (Log{"hooks for start", "start new \"\"", "started"}));
}

// The leader's plain step is replaced by the player's; the party's steps run after every other
// entity's, input steps first, each in party order.
TEST_F(Area_Start, ThePartysStepsRunLastInPartyOrder)
{
	Area *area = start_new_game();
	// The leader's two replaced steps are still in the system, marked dying, because no update has
	// run since the swap. tasks_of looks at the front step of each task, so every live step shows
	// up as an entry of its own.
	EXPECT_EQ(tasks_of(area), (Log{"move Ann dying", "input Ann dying", "player Ann", "input Bo", "input Cy", "move Ann",
								  "move Bo", "move Cy"}));
	EXPECT_NE(dynamic_cast<trestle::Player_Input_Step *>(exploration->get_player(0)->get_input_step()), nullptr);

	// A villager started later runs before the party once a party member is added again.
	place(area, "villager", {8, 8});
	// Adding a member is what moves the party's steps back to the end. Bo is taken straight out of
	// the list, because he has to stay alive and keep his steps for the second add_entity.
	Map_Entity *bo = exploration->get_player(1);
	area->get_entities().remove(bo);
	area->add_entity(bo);
	const Log tasks = tasks_of(area);
	// Three members with an input and a movement step each make six entries. Only these are
	// compared, since the villager's steps stand in the same list ahead of them.
	const Log tail(tasks.end() - 6, tasks.end());
	EXPECT_EQ(tail, (Log{"player Ann", "input Bo", "input Cy", "move Ann", "move Bo", "move Cy"}));
	// If the villager's step were missing, find would return the end, which is not less than end -
	// 6, so this check covers both its presence and its place.
	EXPECT_LT(std::find(tasks.begin(), tasks.end(), "input villager"), tasks.end() - 6);
}

TEST_F(Area_Start, AnUnreadableNameIsRefusedBeforeAnyFileIsRead)
{
	// The names try a climb out of the directory, an absolute path, a space and nothing at all.
	// The constructor stands outside the expectation: it has to accept any name, and start() is
	// what throws.
	for (const char *name : {"../start", "/tmp/start", "a b", ""}) {
		Area area(name);
		EXPECT_THROW(area.start(), zin::util::LoadError) << name;
	}
	Area missing("nowhere");
	EXPECT_THROW(missing.start(), zin::util::Error) << "no map of that name";
}

using Area_Save = Area_Suite;

TEST_F(Area_Save, AnAreaHoldingOnlyThePartySavesNoEntitiesWithoutIt)
{
	// This must be set before the game starts, as the hooks are asked for during the start.
	// Without hooks there is no state to save, and the "hook" member is written as an empty
	// string.
	exploration->no_hooks = true;
	Area *area = start_new_game();
	EXPECT_EQ(area->save(false), "{\"entities\": {},\"hook\": \"\"}");
	const std::string with_party = area->save(true);
	// rfind with position 0 can match only at the very beginning, so this tests for a prefix.
	EXPECT_EQ(with_party.rfind("{\"entities\": {\"Ann\": {\"position\": { \"x\": 3, \"y\": 5 },", 0), 0u) << with_party;
	EXPECT_NE(with_party.find("},\"Bo\": {"), std::string::npos);
	EXPECT_NE(with_party.find("\"shadow_layer\": -1,}},\"hook\": \"\"}"), std::string::npos)
		<< "the entries end with their member's comma, the entities object without one";
	// Reading the text back shows that the reader accepts the comma left before an entity's
	// closing brace, and that it counts no extra child for it.
	auto json = read_json(with_party);
	EXPECT_EQ(json->get_root()->find("entities")->children.size(), 3u);
}

// Of the four entities placed, only "well" may reach the text: "prop" is excluded by request,
// "[0]" and the empty name because of what they are. The party is left out by save(false).
TEST_F(Area_Save, DontSaveAndUnwritableNamesAreLeftOut)
{
	Area *area = start_new_game();
	place(area, "prop", {4, 4});
	place(area, "well", {5, 4});
	place(area, "[0]", {6, 4});
	place(area, "", {7, 4});
	area->dont_save("prop");
	// The state is set after the start, because the hooks' start() overwrites it with the text it
	// is given.
	exploration->last_hooks->saved_text = "bridge down";
	const std::string text = area->save(false);
	EXPECT_EQ(text.rfind("{\"entities\": {\"well\": {", 0), 0u) << text;
	EXPECT_NE(text.find("}},\"hook\": \"bridge down\"}"), std::string::npos) << text;
	EXPECT_EQ(read_json(text)->get_root()->find("entities")->children.size(), 1u);
}

// Names and hook texts holding quotes and backslashes read back as they were.
TEST_F(Area_Save, QuotesAndBackslashesRoundTrip)
{
	Area *area = start_new_game();
	const std::string odd = "Old \"Tom\" \\ the smith";
	place(area, odd, {4, 4});
	exploration->last_hooks->saved_text = "door \"open\" \\";
	// An area's save text is a bare object, so it is wrapped under the area's name here. That is
	// the shape a saved area is looked up in, as the restore test below does with "yard".
	auto json = read_json("{\"start\": " + area->save(false) + "}");
	zin::util::JSON::Node *saved = json->get_root()->find("start");
	ASSERT_NE(saved, nullptr);
	// The smith is the only child, since save(false) leaves out the party. The key is compared
	// after reading, so both the escaping on save and the unescaping on load have to be right.
	EXPECT_EQ(saved->find("entities")->children.at(0)->key, odd);
	EXPECT_EQ(saved->find("hook")->as_string(), "door \"open\" \\");
}

using Area_Restore = Area_Suite;

TEST_F(Area_Restore, SavedEntitiesComeBackByKindWithThePartyInItsSlots)
{
	// Bo is listed before Ann and Cy is absent, so that list order and party order differ and one
	// slot has nobody to fill it. The commas before the closing braces are those that save()
	// writes.
	const std::string text = "{\"yard\": {\"entities\": {"
							 "\"Bo\": {\"position\": { \"x\": 2, \"y\": 2 },},"
							 "\"idol\": {\"type\": \"statue\",\"pose\": \"kneeling\",\"position\": { \"x\": 4, \"y\": 3 },},"
							 "\"box\": {\"type\": \"crate\",\"position\": { \"x\": 5, \"y\": 3 },\"movement_type\": \"wander\",},"
							 "\"Ann\": {\"position\": { \"x\": 1, \"y\": 2 },\"layer\": 2,}"
							 "},\"hook\": \"lever pulled\"}}";
	auto json = read_json(text);
	auto *area = new Area(json->get_root()->find("yard"));
	exploration->take_area(area);
	ASSERT_TRUE(area->start());
	// The area is started directly and not through start_area, so the test attaches the hooks
	// itself. set_hooks then starts them with the saved state, which is why the log at the end
	// holds a start entry but no "started".
	area->set_hooks(exploration->get_area_hooks(area->get_name(), area));
	EXPECT_TRUE(area->was_loaded());
	EXPECT_FALSE(area->is_new_game());

	std::vector<std::string> names;
	for (Map_Entity *entity : area->get_entities()) {
		names.push_back(entity->get_name());
	}
	EXPECT_EQ(names, (std::vector<std::string>{"Bo", "idol", "box", "Ann"}));
	auto *idol = dynamic_cast<Statue *>(area->find_entity("idol"));
	ASSERT_NE(idol, nullptr) << "the game's kind";
	EXPECT_EQ(idol->pose, "kneeling");
	// create_entity returns null for "crate". The area then builds a plain entity from the same
	// node, so the remaining saved members, such as the movement type, still apply.
	EXPECT_EQ(area->find_entity("box")->get_movement_type(), Map_Entity::MOVEMENT_WANDER) << "an unknown kind is plain";
	EXPECT_EQ(area->find_entity("Ann")->get_layer(), 2) << "a saved layer stays";
	EXPECT_EQ(area->find_entity("Bo")->get_layer(), 1) << "the middle layer of three";

	// Slots are filled by name from the game's list of players, not by the order of the saved
	// entities: Bo was restored first and still gets slot 1.
	EXPECT_EQ(exploration->get_player(0), area->find_entity("Ann"));
	EXPECT_EQ(exploration->get_player(1), area->find_entity("Bo"));
	EXPECT_EQ(exploration->get_player(2), nullptr);
	EXPECT_NE(dynamic_cast<trestle::Player_Input_Step *>(area->find_entity("Ann")->get_input_step()), nullptr);
	const Log tasks = tasks_of(area);
	// Two members with two steps each make the last four entries, again in party order although Bo
	// came first in the save.
	EXPECT_EQ(Log(tasks.end() - 4, tasks.end()), (Log{"player Ann", "input Bo", "move Ann", "move Bo"}));
	EXPECT_NE(dynamic_cast<trestle::Wander_Input_Step *>(area->find_entity("box")->get_input_step()), nullptr);
	EXPECT_EQ(take(), (Log{"hooks for yard", "start loaded \"lever pulled\""}));
}

// The party walks from one area into the next: the leader keeps its step, carried into the new
// area's system; the followers get new steps there.
TEST_F(Area_Restore, APartyWalkingInKeepsItsLeadersStep)
{
	Area *first = start_new_game();
	trestle::Map_Entity_Input_Step *lead_step = exploration->get_player(0)->get_input_step();
	// The leader's step has to leave the old area's task before the next area starts and takes it
	// over. Its get_task() still answers with the old task, which the check below relies on.
	first->disconnect_player_input_step();
	EXPECT_EQ(std::find(lead_step->get_task()->get_steps().begin(), lead_step->get_task()->get_steps().end(), lead_step),
		lead_step->get_task()->get_steps().end());
	// Kept only to compare addresses: once the next area has started, this step has been replaced
	// and must not be used.
	trestle::Map_Entity_Input_Step *bo_step = exploration->get_player(1)->get_input_step();

	Area next("yard");
	ASSERT_TRUE(next.start());
	EXPECT_EQ(exploration->get_player(0)->get_input_step(), lead_step);
	EXPECT_EQ(lead_step->get_task()->get_system(), next.get_entity_movement_system());
	EXPECT_NE(exploration->get_player(1)->get_input_step(), bo_step);
	// No dying entries here, unlike in a new game: the leader brings the player's step along, so
	// no plain step is made for it and then replaced.
	EXPECT_EQ(tasks_of(&next), (Log{"player Ann", "input Bo", "input Cy", "move Ann", "move Bo", "move Cy"}));
	EXPECT_TRUE(next.get_entities().empty()) << "the mode adds the party at the switch";
	// The party stays in the first area here: its steps must not outlive the second's system.
	for (Map_Entity *member : exploration->get_players()) {
		member->set_input_step(nullptr);
	}
}

using Area_Entities = Area_Suite;

TEST_F(Area_Entities, ActivationPassesOverThePartyToTheEntityBehind)
{
	// Ann at (5, 6) facing east reaches for (6, 6), where both Bo and the villager stand. The
	// villager records into its own log, so its answer can be told apart from the calls to the
	// hooks.
	Area *area = start_new_game();
	Log record;
	Map_Entity *ann = exploration->get_player(0);
	Map_Entity *bo = exploration->get_player(1);
	ann->set_position({5, 6});
	ann->set_direction(trestle::DIR_E, false, false);
	bo->set_position({6, 6});
	Rec_Entity *villager = place(area, "villager", {6, 6}, &record);
	take();

	// True comes from the villager's own answer, as both hooks answer false. The hooks are asked
	// about the target first, and their activate_with is called even though the target has
	// reacted.
	EXPECT_TRUE(area->activate_with(ann));
	EXPECT_EQ(record, (Log{"activate villager by Ann"}));
	EXPECT_EQ(take(), (Log{"hooks activate Ann villager", "hooks activate_with Ann"}));

	// A villager activating to the west reaches the party member standing there.
	villager->set_direction(trestle::DIR_W, false, false);
	villager->set_position({7, 6});
	EXPECT_FALSE(area->activate_with(villager)) << "plain entities don't react";
	EXPECT_EQ(take(), (Log{"hooks activate villager Bo", "hooks activate_with villager"}));

	// Hooks that take the activation keep it from the target and answer false themselves.
	villager->set_position({6, 6});
	// Taking the activation does not count as a reaction: the result stays false until
	// activate_with answers true as well.
	exploration->last_hooks->takes_activation = true;
	record.clear();
	EXPECT_FALSE(area->activate_with(ann));
	EXPECT_TRUE(record.empty());
	exploration->last_hooks->reacts_to_anything = true;
	EXPECT_TRUE(area->activate_with(ann));
}

TEST_F(Area_Entities, FootprintsCoverTilesUpAndRight)
{
	Area *area = start_new_game();
	// An entity's position is the bottom left tile of its footprint. With a height of 2 at (5, 7)
	// it covers rows 6 and 7; the width of 3 at (8, 7) covers columns 8 to 10.
	Rec_Entity *tall = place(area, "tall", {5, 7});
	tall->set_size({1, 2});
	Rec_Entity *wide = place(area, "wide", {8, 7});
	wide->set_size({3, 1});
	EXPECT_EQ(area->entity_on_tile({5, 6}, {}), tall);
	EXPECT_EQ(area->entity_on_tile({5, 7}, {}), tall);
	EXPECT_EQ(area->entity_on_tile({5, 5}, {}), nullptr);
	EXPECT_EQ(area->entity_on_tile({10, 7}, {}), wide);
	EXPECT_EQ(area->entity_on_tile({11, 7}, {}), nullptr);
	// The second argument lists entities to look past, so the tile counts as empty.
	EXPECT_EQ(area->entity_on_tile({5, 6}, {tall}), nullptr);

	wide->set_solid(false);
	using R = zin::util::Rectangle<int>;
	const std::vector<Map_Entity *> party = exploration->get_players();
	// Rectangles start at the top left tile, so the tall one begins at row 7 - 2 + 1 = 6. The flag
	// decides whether entities that are not solid, like the wide one now, are included.
	EXPECT_EQ(area->get_entity_solids(party, false), (std::vector<R>{R(5, 6, 1, 2)}));
	EXPECT_EQ(area->get_entity_solids(party, true), (std::vector<R>{R(5, 6, 1, 2), R(8, 7, 3, 1)}));

	EXPECT_EQ(area->find_entity("wide"), wide);
	EXPECT_EQ(area->find_entity("nobody"), nullptr);
	area->remove_entity(wide, true);
	EXPECT_EQ(area->find_entity("wide"), nullptr);
	area->remove_entity(wide, true); // no longer listed: nothing happens
	EXPECT_EQ(take().back(), "remove wide");
}

TEST_F(Area_Entities, WalkersStandStillForASave)
{
	Area *area = start_new_game();
	Map_Entity *bo = exploration->get_player(1);
	bo->set_direction(trestle::DIR_W, true, true);
	bo->set_angle(0.2f);
	Map_Entity *cy = exploration->get_player(2);
	// With tilting off, the angle is not the walk's doing, so standing still must leave it alone
	// while the animation changes all the same.
	cy->set_do_tilt(false);
	cy->set_direction(trestle::DIR_N, true, true);
	cy->set_angle(0.3f);
	area->set_entities_standing();
	EXPECT_EQ(bo->get_sprite()->get_animation(), "stand_w");
	EXPECT_FLOAT_EQ(bo->get_angle(), 0.0f);
	EXPECT_EQ(cy->get_sprite()->get_animation(), "stand_n");
	EXPECT_FLOAT_EQ(cy->get_angle(), 0.3f) << "no tilt to undo";
}

TEST_F(Area_Entities, TheCameraCentresAndKeepsToTheMap)
{
	// The start map is 20 x 11 tiles (320 x 176 pixels) on a 240 x 135 screen.
	Area *area = start_new_game();
	using P = zin::util::Point<float>;
	// The point is the tile's corner plus the offset in tiles, at 16 pixels a tile: (10.5 * 16, 5
	// * 16) = (168, 80). It is subtracted from half the screen, (120, 67.5).
	EXPECT_EQ(area->get_centred_offset({10, 5}, {0.5f, 0.0f}, false), P(120.0f - 168.0f, 67.5f - 80.0f));
	// Kept to the map, x may run from 240 - 320 = -80 to 0 and y from 135 - 176 = -41 to 0. This
	// offset lies inside both ranges and stays as it is.
	EXPECT_EQ(area->get_centred_offset({10, 5}, {0.5f, 0.0f}, true), P(-48.0f, -12.5f));
	// Unclamped this would be (104, 51.5), leaving a gap left of and above the map.
	EXPECT_EQ(area->get_centred_offset({1, 1}, {}, true), P(0.0f, 0.0f)) << "at the top-left edge";
	EXPECT_EQ(area->get_centred_offset({19, 10}, {}, true), P(240.0f - 320.0f, 135.0f - 176.0f)) << "bottom right";

	// The yard (10 x 6 tiles) is smaller than the screen: centred wherever the point is.
	exploration->set_players({});
	Area yard("yard");
	ASSERT_TRUE(yard.start());
	for (zin::util::Point<int> tile : {zin::util::Point<int>(0, 0), zin::util::Point<int>(9, 5)}) {
		// The yard is 160 x 96 pixels, so half of what is left over is (240 - 160) / 2 = 40 and
		// (135 - 96) / 2 = 19.5.
		EXPECT_EQ(yard.get_centred_offset(tile, {}, true), P(40.0f, 19.5f));
	}
}

TEST_F(Area_Entities, AChangeOfAreaRequestReplacesThePreviousOne)
{
	Area *area = start_new_game();
	area->set_next_area("yard", {{1, 1}, {2, 1}, {3, 1}}, {trestle::DIR_S, trestle::DIR_S, trestle::DIR_S});
	EXPECT_FALSE(area->get_next_area_scrolls_in());
	EXPECT_TRUE(area->get_entity_movement_system()->is_paused());
	// The setting is read at each request, so the second request also lifts the pause that the
	// first one put on.
	exploration->set_pause_entity_movement_on_next_area_change(false);
	// The form taking a single tile and direction is the one that scrolls in, and its lists hold
	// one entry however large the party is.
	area->set_next_area("meadow", {0, 7}, trestle::DIR_W);
	EXPECT_EQ(area->get_next_area_name(), "meadow");
	EXPECT_TRUE(area->get_next_area_scrolls_in());
	EXPECT_EQ(area->get_next_area_positions(), (std::vector<zin::util::Point<int>>{{0, 7}}));
	EXPECT_EQ(area->get_next_area_directions(), std::vector<trestle::Direction>{trestle::DIR_W});
	EXPECT_FALSE(area->get_entity_movement_system()->is_paused());

	Map_Entity *ann = exploration->get_player(0);
	ann->set_on_slope(true);
	EXPECT_FALSE(area->on_tile(ann));
	EXPECT_FALSE(ann->is_on_slope()) << "a finished step leaves the slope";
}

// The engine's path finder asks the framework for way points: those of the current area's script.
TEST_F(Area_Entities, TheWayPointsComeFromTheCurrentAreasScript)
{
	EXPECT_TRUE(trestle::get_way_points({3, 4}).empty()) << "no area yet";
	start_new_game();
	// The recording hooks return the tile they were asked about as the goal, so getting (3, 4)
	// back shows that the start tile reached them.
	const std::vector<zin::util::Way_Point> ways = trestle::get_way_points({3, 4});
	ASSERT_EQ(ways.size(), 1u);
	EXPECT_EQ(ways[0].goals, std::vector<zin::util::Point<int>>{zin::util::Point<int>(3, 4)});
}

using Area_Water = Area_Suite;

TEST_F(Area_Water, OneRippleATileEndingWithItsAnimation)
{
	Area *area = start_new_game();
	// The water covers columns 5 to 8 and rows 3 and 4. So (4, 3) lies just outside it, while (8,
	// 4) is inside and refused only because of the no-ripple list.
	area->set_water({zin::util::Rectangle<int>(5, 3, 4, 2)});
	area->set_no_ripple_tiles({{8, 4}});
	area->start_water_ripple({4, 3});
	area->start_water_ripple({8, 4});
	EXPECT_TRUE(area->get_water_ripples().empty()) << "dry land and a no-ripple tile";

	area->start_water_ripple({5, 3});
	// The first ripple needs some time on it, or the new one that replaces it could not be told
	// from it by its elapsed time.
	zin::gfx::Sprite::update_all();
	ASSERT_GT(area->get_water_ripples().at(0).sprite->get_elapsed(), 0u);
	area->start_water_ripple({5, 3});
	ASSERT_EQ(area->get_water_ripples().size(), 1u);
	EXPECT_EQ(area->get_water_ripples()[0].sprite->get_elapsed(), 0u) << "the newer ripple";
	// Taken after the replacement, so this is the sprite of the ripple now in the list. It is kept
	// for the call at the end, when the list no longer holds it.
	zin::gfx::Sprite *first = area->get_water_ripples()[0].sprite;
	area->start_water_ripple({6, 4});
	EXPECT_EQ(area->get_water_ripples().size(), 2u);

	// Four frames of 100 ms: both are gone once their animations have run.
	for (int tick = 0; tick < 30; tick++) {
		// Only the sprites are updated, not the area, so a ripple's removal must follow from its
		// animation's end. The 30 updates have to add up to at least the 400 ms.
		zin::gfx::Sprite::update_all();
	}
	EXPECT_TRUE(area->get_water_ripples().empty());
	area->end_water_ripple(first); // a sprite that is no ripple any more: nothing happens
}

TEST_F(Area_Water, AnEntityInTheWaterKnowsIt)
{
	Area *area = start_new_game();
	area->set_water({zin::util::Rectangle<int>(5, 3, 4, 2)});
	// Column 8 is the last one in the water (5 + 4 - 1) and column 9 the first outside. Setting
	// the position is enough for the answer to change.
	Rec_Entity *wader = place(area, "wader", {8, 4});
	EXPECT_TRUE(wader->in_water());
	wader->set_position({9, 4});
	EXPECT_FALSE(wader->in_water());
}

} // namespace
