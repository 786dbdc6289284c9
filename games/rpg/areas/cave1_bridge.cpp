// The collapsing bridge, "cave1_5" (see first_areas.h): the ends' milestones follow the lead on
// and off the bridge, the first arrival in its middle breaks it (the deck cracks, boards fall and
// spin away, the party falls out of sight and the game fades to "cave1_drop"), and from then on it
// stays broken. Random battles happen everywhere but on the bridge's columns, and a walk aimed
// below the deck ends on it.
#include "rpg/areas/first_areas.h"
#include "rpg/areas/first_world_facts.h"

#include "rpg/scenes/scene_script.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/milestones.h"

#include "audio/audio.h"
#include "content/sprite.h"
#include "rpg_framework/area.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/chest.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/instance.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/media_steps.h"
#include "rpg_framework/object.h"
#include "rpg_framework/services.h"

namespace bramblet {

namespace {

using Tile = zin::util::Point<int>;
using Offset = zin::util::Point<float>;

// Both ends count as bridge, in the battle test and in the way points alike: columns 8 to 19,
// twelve in all.
constexpr int first_bridge_column = 8;
constexpr int last_bridge_column = 19;
constexpr float fall_distance = 20.0f;
// The entities' names, by which end() clears them away. They are not sprite names: "board4" and
// "board5" are drawn with the sprite "board1".
const char *const boards[] = {"board1", "board2", "board3", "board4", "board5"};

// The boards belong to the collapse alone, so each is marked not to be saved with the area.
trestle::Map_Entity *add_board(trestle::Area *area, const char *name, Tile tile, const char *sprite, Offset offset,
	bool pivot)
{
	trestle::Map_Entity *board = add_prop(area, name, tile, sprite, false);
	area->dont_save(name);
	if (pivot) {
		board->set_pivot_offset({-7.0f, 0.0f});
	}
	board->set_offset(offset);
	return board;
}

// A board falls out of sight, then goes.
void fall(Scene_Task task, trestle::Map_Entity *board, Offset from, unsigned int ms, trestle::Step *then_wait_for)
{
	// The horizontal offset is kept, so the board drops straight down: from {0.5, 0.25} to {0.5,
	// 20}, for example.
	task.arc(board, from, {from.x, fall_distance}, 0.0f, ms);
	// A spinning board must not be deleted while its spin still runs on another track. Boards that
	// do not spin pass null here.
	task.wait_for(then_wait_for);
	task.delete_entity(board);
}

// First stage: the deck cracks and two boards drop without spinning. Like the next stage it plays
// its own scene, so the calling scene's clock runs on meanwhile.
void bridge_collapse1(void *data)
{
	auto *area = static_cast<trestle::Area *>(data);
	first_world::apply(*area->get_tilemap(), first_world::bridge_crack_writes());
	trestle::Map_Entity *board1 = add_board(area, "board1", {14, 8}, "board1", {0.5f, 0.25f}, false);
	trestle::Map_Entity *board2 = add_board(area, "board2", {15, 8}, "board2", {0.0f, 0.5f}, false);
	Scene scene;
	fall(scene.task(), board1, {0.5f, 0.25f}, 2000, nullptr);
	fall(scene.task(), board2, {0.0f, 0.5f}, 1500, nullptr);
	scene.play();
}

void bridge_collapse2(void *data)
{
	auto *area = static_cast<trestle::Area *>(data);
	first_world::apply(*area->get_tilemap(), first_world::bridge_break_writes());
	trestle::Map_Entity *board3 = add_board(area, "board3", {14, 8}, "board3", {0.66f, 0.5f}, true);
	trestle::Map_Entity *board4 = add_board(area, "board4", {14, 8}, "board1", {0.25f, 0.25f}, true);
	trestle::Map_Entity *board5 = add_board(area, "board5", {15, 8}, "board1", {0.2f, 0.5f}, true);
	Scene scene;
	// The angles are whole turns in radians: -37.699112 is six turns one way and 43.9823 seven
	// turns the other. Each spin is planned 100 ms shorter than its board's fall, so the wait
	// before deletion normally adds nothing.
	trestle::Step *spin3 = scene.task().spin(board3, 0.0f, -37.699112f, 1900);
	fall(scene.task(), board3, {0.66f, 0.5f}, 2000, spin3);
	trestle::Step *spin4 = scene.task().spin(board4, 0.0f, 43.9823f, 1500);
	fall(scene.task(), board4, {0.25f, 0.25f}, 1600, spin4);
	fall(scene.task(), board5, {0.2f, 0.5f}, 1600, nullptr);
	scene.play();
}

void bridge_done(void *)
{
	trestle::Area *area = current_area();
	if (area == nullptr) {
		return;
	}
	const bool from_west = milestone(milestone_bridge_from_west);
	// The same two landing tiles, in an order that depends on the side the party came from: {11,
	// 9} first from the west, {10, 9} first otherwise.
	const std::vector<Tile> tiles = from_west ? std::vector<Tile>{{11, 9}, {10, 9}} : std::vector<Tile>{{10, 9}, {11, 9}};
	area->set_next_area("cave1_drop", tiles, {trestle::DIR_S, trestle::DIR_S});
}

// Lead and Tom fall on separate tracks with equal times, so they go down together; bridge_done is
// called at the end as a step.
void bridge_fall(void *)
{
	play_game_sound("fall");
	trestle::Map_Entity *p = party_member(0);
	trestle::Map_Entity *t = party_member(1);
	set_entity_animation(p, "fall");
	set_entity_animation(t, "fall");
	Scene scene;
	Scene_Task t1 = scene.task();
	trestle::Step *p_fell = t1.arc(p, {0.0f, 0.0f}, {0.0f, fall_distance}, 0.0f, 2000);
	// The change of area comes after the last member's fall (the lead's alone without Tom).
	Scene_Task t2 = scene.task();
	if (t) {
		t2.arc(t, {0.0f, 0.0f}, {0.0f, fall_distance}, 0.0f, 2000);
	}
	else {
		t2.wait_for(p_fell);
	}
	t2.callback(bridge_done, nullptr);
	scene.play();
}

} // namespace

bool Area_Hooks_Cave1_5::start(bool, bool, std::string)
{
	zin::audio::play_music("music/underground.mml");
	// The chest is looked up first, so that coming back does not put a second one on the tile.
	if (area->find_entity("chest") == nullptr) {
		add_chest(area, "chest", {6, 13}, trestle::OBJECT_ITEM, 10, 5, "chest");
	}
	// The milestone decides the state of the deck, so the broken tiles are written again at each
	// start after the fall.
	if (milestone(milestone_bridge_fell)) {
		first_world::apply(*area->get_tilemap(), first_world::bridge_broken_writes());
	}
	return true;
}

// The area can be left while boards are still falling. Those already deleted by their own scene
// are simply not found.
void Area_Hooks_Cave1_5::end()
{
	for (const char *name : boards) {
		if (trestle::Map_Entity *board = area->find_entity(name)) {
			area->remove_entity(board, true);
		}
	}
}

// Only the lead on an unbroken bridge matters here; for anyone else, and after the fall, the base
// class decides alone.
bool Area_Hooks_Cave1_5::on_tile(trestle::Map_Entity *entity)
{
	if (entity == nullptr || entity != party_member(0) || milestone(milestone_bridge_fell)) {
		return trestle::Area_Hooks::on_tile(entity);
	}
	const Tile tile = entity->get_position();
	// At each end the outer tile clears that side's milestone and the next tile inward sets it.
	// Stepping on at 9 and back to 8 therefore leaves the west milestone clear.
	if (tile == Tile(8, 8)) {
		set_milestone(milestone_bridge_from_west, false);
	}
	else if (tile == Tile(9, 8)) {
		set_milestone(milestone_bridge_from_west, true);
	}
	else if (tile == Tile(18, 8)) {
		set_milestone(milestone_bridge_from_east, true);
	}
	else if (tile == Tile(19, 8)) {
		set_milestone(milestone_bridge_from_east, false);
	}
	// The break comes on the farther of the two middle tiles. A lead from the west sets the west
	// milestone at 9, passes 14 unharmed and breaks the bridge at 15; one from the east passes 15
	// and breaks it at 14.
	const bool breaks = (tile == Tile(15, 8) && milestone(milestone_bridge_from_west)) ||
		(tile == Tile(14, 8) && milestone(milestone_bridge_from_east));
	if (!breaks) {
		return trestle::Area_Hooks::on_tile(entity);
	}
	// Set at once, so that no further arrival can start the collapse again while it plays.
	set_milestone(milestone_bridge_fell, true);
	trestle::pause_presses(true, false);
	trestle::globals->area_game->set_after_fade_delay(3000);
	Scene scene;
	Scene_Task task = scene.task();
	Globals *g = game_globals();
	// The crash is optional: without the globals or the sound, the collapse goes on in silence.
	if (zin::audio::Sound *crash = g ? g->sound("bridge_collapse.flac") : nullptr) {
		task.add(new trestle::Play_Sound_Step(crash, false, false, task.get(), 10.0f));
	}
	// Counted from this step, the second stage follows at 250 ms and the party's fall at 400 ms.
	// That fall takes 2000 ms, so the change of area is asked for at about 2.4 seconds.
	task.callback(bridge_collapse1, area);
	task.wait(250);
	task.callback(bridge_collapse2, area);
	task.wait(150);
	task.callback(bridge_fall, area);
	scene.play();
	return true;
}

trestle::Battle_Game *Area_Hooks_Cave1_5::get_random_battle()
{
	trestle::Map_Entity *lead = party_member(0);
	if (lead && lead->get_position().x >= first_bridge_column && lead->get_position().x <= last_bridge_column) {
		// The step is given back, so that a battle refused on the bridge does not use it up.
		if (trestle::globals->instance) {
			trestle::globals->instance->step_count--;
		}
		return nullptr;
	}
	return next_random_battle(*this, Battle_Table::A);
}

// Adds one point for each bridge column to those of the base class: a walk aimed at {12, 9}, for
// example, is led to {12, 8} and ends there.
std::vector<zin::util::Way_Point> Area_Hooks_Cave1_5::get_way_points(zin::util::Point<int> start)
{
	std::vector<zin::util::Way_Point> points = trestle::Area_Hooks::get_way_points(start);
	for (int x = first_bridge_column; x <= last_bridge_column; x++) {
		zin::util::Way_Point point;
		point.goals = {{x, 9}};
		point.route = {{x, 8}};
		point.ends_at_route = true;
		points.push_back(point);
	}
	return points;
}

} // namespace bramblet
