// The third cave's flooded hall "cave3_3" with its dog tag, and the passages "cave3_6" to
// "cave3_8" towards Bumper's lair (see cave3_areas.h).
#include "rpg/areas/cave3_areas.h"
#include "rpg/areas/cave3_facts.h"

#include "rpg/scenes/scene_script.h"
#include "rpg/shell/dialogue_step.h"
#include "rpg/shell/milestones.h"

#include "rpg_framework/area.h"
#include "rpg_framework/instance.h"
#include "rpg_framework/inventory.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/services.h"

namespace bramblet {

using namespace third_cave;

namespace {

// The texts said here, named by their words.
constexpr int text_jellybeans_tag_no = 495;

using Tile = zin::util::Point<int>;

// Called from the middle of dog_tag_scene, which passes the area as `data`. The tag is looked up
// again by name at that moment, and the item goes into the inventory even if the entity is no
// longer there.
void remove_dog_tag(void *data)
{
	auto *area = static_cast<trestle::Area *>(data);
	if (trestle::Map_Entity *tag = area ? area->find_entity("dog_tag") : nullptr) {
		area->remove_entity(tag, true);
	}
	if (trestle::globals && trestle::globals->instance) {
		trestle::globals->instance->inventory.add(
			trestle::globals->object_interface->make_object(trestle::OBJECT_OTHER, 2, 1));
	}
}

void dog_tag_scene(trestle::Area *area)
{
	// Set before anything moves: the walk below crosses more tiles, and exit_or_scene refuses the
	// scene only once the milestone is set.
	set_milestone(milestone_dog_tag, true);
	trestle::Map_Entity *p = party_member(0);
	trestle::pause_presses(true, false);
	Scene scene;
	Scene_Task task = scene.task();
	// The tag lies on (16, 18), so the lead stops one tile west of it and then turns east to face
	// it.
	task.walk(p, {15, 18});
	task.turn(p, trestle::DIR_E);
	task.wait(500);
	task.sound("pickup");
	task.callback(remove_dog_tag, area);
	task.speech(name_pleasant, text_jellybeans_tag_no, trestle::DIALOGUE_BOTTOM);
	// Undoes the pause from the start of the scene. It comes after the speech so that the player
	// can't walk off while the line is still up.
	task.resume_presses();
	scene.play();
}

} // namespace

Area_Hooks_Cave3_3::Area_Hooks_Cave3_3(trestle::Area *area) : Water_Area_Hooks(area, FULL_TABLE)
{
	add_exits_and_slopes(*this, "cave3_3");
	// The exits and staircases are set up even without an area; only the water needs one.
	if (area) {
		// Each rectangle is x, y, width and height: the first covers columns 28 to 37 and rows 7
		// to 11. The two tiles without ripples are corners of the water next to staircase tiles.
		area->set_water({{28, 7, 10, 5}, {20, 11, 8, 5}, {28, 12, 2, 4}});
		area->set_no_ripple_tiles({{20, 11}, {37, 7}});
	}
}

bool Area_Hooks_Cave3_3::start(bool, bool was_loaded, std::string)
{
	play_cave_music();
	// The tag is placed only if the map wasn't loaded, the scene hasn't played and no tag is there
	// yet. Without the milestone check it would lie there again on every later visit.
	if (!was_loaded && !milestone(milestone_dog_tag) && area->find_entity("dog_tag") == nullptr) {
		add_prop(area, "dog_tag", {16, 18}, "dog_tag", false);
	}
	place_chests(area, "cave3_3");
	return true;
}

bool Area_Hooks_Cave3_3::on_tile(trestle::Map_Entity *entity)
{
	// Column 14 in any row starts the scene, two columns short of the tag, and any entity may
	// trigger it, not just the lead.
	return exit_or_scene(*this, entity, milestone_dog_tag, {14, -1, false}, dog_tag_scene);
}

trestle::Battle_Game *Area_Hooks_Cave3_3::get_random_battle()
{
	return next_encounter(*this, "cave3_3", lead_in_water(area));
}

std::vector<zin::util::Way_Point> Area_Hooks_Cave3_3::get_way_points(Tile start)
{
	std::vector<std::pair<Tile, Tile>> shore;
	// Eight pairs along the western edge, each joining a tile of row 18 to the one below it, as
	// (3, 18) to (3, 19). The first, (0, 18), is also the exit to cave3_2.
	for (int x = 0; x <= 7; x++) {
		shore.push_back({{x, 18}, {x, 19}});
	}
	return way_points_with_redirects(*this, start, std::move(shore));
}

Cave3_Passage_Hooks::Cave3_Passage_Hooks(trestle::Area *area, std::string name)
	: Water_Area_Hooks(area, FULL_TABLE), name(std::move(name))
{
	// The member has to be named through `this`: the parameter of the same name has been moved
	// from by now and can't be relied on to hold the area's name.
	add_exits_and_slopes(*this, this->name);
}

bool Cave3_Passage_Hooks::start(bool, bool was_loaded, std::string)
{
	play_cave_music();
	if (!was_loaded) {
		place_chests(area, name);
	}
	return true;
}

bool Cave3_Passage_Hooks::has_battles()
{
	return !encounters(name).empty();
}

trestle::Battle_Game *Cave3_Passage_Hooks::get_random_battle()
{
	// Always the land battle: the passages with encounters list the same battle for water and
	// land.
	return next_encounter(*this, name, false);
}

std::vector<zin::util::Way_Point> Area_Hooks_Cave3_7::get_way_points(Tile start)
{
	std::vector<std::pair<Tile, Tile>> steps = {{{8, 8}, {8, 7}}};
	for (int x = 10; x <= 19; x++) {
		steps.push_back({{x, 6}, {x, 7}});
	}
	std::vector<zin::util::Way_Point> points = way_points_with_redirects(*this, start, std::move(steps));
	// Only a start in the upper left corner, up to column 7 and row 7, gets this extra point. Its
	// goals are the 36 tiles of columns 8 to 19 and rows 6 to 8, and its route leads through (7,
	// 8) first.
	if (start.x <= 7 && start.y <= 7) {
		zin::util::Way_Point by_the_stairs;
		for (int y = 6; y <= 8; y++) {
			for (int x = 8; x <= 19; x++) {
				by_the_stairs.goals.push_back({x, y});
			}
		}
		by_the_stairs.route.push_back({7, 8});
		// One flag for the one route tile; the two lists grow together.
		by_the_stairs.direct.push_back(false);
		points.push_back(by_the_stairs);
	}
	return points;
}

} // namespace bramblet
