// The second cave's passages (see cave2_areas.h): "cave2_2" with Tik's remark and the hidden find,
// the lava bridge "cave2_3", and the plain corridors "cave2_5", "cave2_7" and "cave2_8".
#include "rpg/areas/cave2_areas.h"
#include "rpg/areas/cave2_facts.h"
#include "rpg/areas/cave2_scenes.h"

#include "rpg/scenes/scene_script.h"
#include "rpg/shell/instance.h"
#include "rpg/shell/milestones.h"
#include "rpg/shell/text_ids.h"

#include "audio/audio.h"
#include "rpg_framework/area.h"
#include "rpg_framework/chest.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/services.h"

namespace bramblet {

namespace {

using Tile = zin::util::Point<int>;


// Without a lead the answer is -1, which lies outside the columns lava_bridge_backdrop() tests, so
// the plain cave backdrop is chosen.
int lead_tile_x()
{
	trestle::Map_Entity *lead = party_member(0);
	return lead ? lead->get_position().x : -1;
}

// The -1 for a missing lead likewise falls outside the rows lava_gallery_backdrop() tests.
int lead_tile_y()
{
	trestle::Map_Entity *lead = party_member(0);
	return lead ? lead->get_position().y : -1;
}

} // namespace

// ---- cave2_2 ----

Area_Hooks_Cave2_2::Area_Hooks_Cave2_2(trestle::Area *area) : Heat_Haze_Area_Hooks(area, 3, false)
{
	second_cave::add_exits(*this, "cave2_2");
}

bool Area_Hooks_Cave2_2::start(bool new_game, bool was_loaded, std::string saved_text)
{
	start_lava_map(*this, new_game, was_loaded, saved_text);
	return true;
}

// The base class goes first, and if it handles the step the remark waits for a later visit to the
// tile. The milestone limits the remark to one showing.
bool Area_Hooks_Cave2_2::on_tile(trestle::Map_Entity *entity)
{
	if (trestle::Area_Hooks::on_tile(entity)) {
		return true;
	}
	if (entity == nullptr || milestone(milestone_tik_remark) || entity->get_position() != Tile(7, 8)) {
		return false;
	}
	// The milestone is set before the scene is queued, so another step on the tile can't start it
	// twice. Presses stay paused until the task's resume_presses() step, which must remain last.
	set_milestone(milestone_tik_remark, true);
	trestle::pause_presses(true, false);
	for (int i = 0; i < 2; i++) {
		if (trestle::Map_Entity *member = party_member(i)) {
			member->set_direction(trestle::DIR_W, true, false);
		}
	}
	Scene scene;
	Scene_Task task = scene.task();
	task.speech(name_tik, text_hot_isnt, trestle::DIALOGUE_AUTO);
	task.resume_presses();
	scene.play();
	return true;
}

// The find answers only to someone standing on {7, 6} and facing north, and only once. The result
// is false in every case, so it doesn't tell a caller whether anything was given.
bool Area_Hooks_Cave2_2::activate_with(trestle::Map_Entity *activator)
{
	Globals::Instance *game = running_game();
	if (activator == nullptr || game == nullptr || milestone(milestone_hidden_find) || activator->get_position() != Tile(7, 6) ||
		activator->get_direction() != trestle::DIR_N) {
		return false;
	}
	set_milestone(milestone_hidden_find, true);
	play_game_sound("pickup");
	game->inventory.add(trestle::globals->object_interface->make_object(trestle::OBJECT_ITEM, 4, 2));
	// The first two players gain 50 maximum hit points each, or fewer players if the party is
	// smaller. Current hit points are left as they are.
	for (size_t i = 0; i < 2 && i < game->players.size(); i++) {
		game->players[i].base.fixed.max_hp += 50;
	}
	return false;
}

// ---- cave2_3 ----

Area_Hooks_Cave2_3::Area_Hooks_Cave2_3(trestle::Area *area) : Heat_Haze_Area_Hooks(area, 5, false)
{
	second_cave::add_exits(*this, "cave2_3");
	using trestle::DIR_E;
	using trestle::DIR_W;
	// Rows marked true head toward the bridge, rows marked false away from it. The east slope
	// mirrors the west one: x becomes 33 - x and the direction flips, so {8, 6} east pairs with
	// {25, 6} west.
	slopes = {{{7, 7}, DIR_E, true}, {{8, 6}, DIR_E, true}, {{7, 5}, DIR_W, false}, {{6, 6}, DIR_W, false},
		{{26, 5}, DIR_E, false}, {{27, 6}, DIR_E, false}, {{26, 7}, DIR_W, true}, {{25, 6}, DIR_W, true}};
}

bool Area_Hooks_Cave2_3::start(bool new_game, bool was_loaded, std::string saved_text)
{
	start_lava_map(*this, new_game, was_loaded, saved_text);
	return true;
}

// The lead's column at the moment of the call decides between the bridge's backdrop and the
// cave's.
trestle::Battle_Game *Area_Hooks_Cave2_3::get_random_battle()
{
	return next_lava_battle(*this, {"Battle_2Bot", "Battle_2RedWasp", "Battle_1RedWasp2Goblin", "Battle_3Goblin"},
		lava_bridge_backdrop(lead_tile_x()));
}

// The base class's way points are kept and one more is appended. Its redirects pair the two slope
// feet and the bridge's tiles in row 5 with the tile one row further down, so {9, 5} goes with {9,
// 6}.
std::vector<zin::util::Way_Point> Area_Hooks_Cave2_3::get_way_points(zin::util::Point<int> start)
{
	std::vector<zin::util::Way_Point> points = trestle::Area_Hooks::get_way_points(start);
	zin::util::Way_Point onto_bridge;
	onto_bridge.redirects = {{{7, 7}, {7, 6}}, {{26, 7}, {26, 6}}};
	// Columns 9 to 24 are the bridge's ends as listed in places(), both included, which makes
	// sixteen pairs.
	for (int x = 9; x <= 24; x++) {
		onto_bridge.redirects.push_back({{x, 5}, {x, 6}});
	}
	points.push_back(onto_bridge);
	return points;
}

// ---- cave2_5 ----

Area_Hooks_Cave2_5::Area_Hooks_Cave2_5(trestle::Area *area) : Heat_Haze_Area_Hooks(area, 3, false)
{
	second_cave::add_exits(*this, "cave2_5");
}

bool Area_Hooks_Cave2_5::start(bool new_game, bool was_loaded, std::string saved_text)
{
	start_lava_map(*this, new_game, was_loaded, saved_text);
	if (!was_loaded) {
		add_chest(area, "chest", {5, 13}, trestle::OBJECT_ITEM, 7, 3, "chest");
	}
	// This chest goes by presence and not by was_loaded, so a loaded map that has no "chest2"
	// receives one as well, while an existing one is left alone.
	if (area->find_entity("chest2") == nullptr) {
		add_chest(area, "chest2", {13, 6}, trestle::OBJECT_ITEM, 10, 5, "chest");
	}
	return true;
}

trestle::Battle_Game *Area_Hooks_Cave2_5::get_random_battle()
{
	return next_lava_battle(*this, {"Battle_2Bot", "Battle_1FlameFrog1Bot", "Battle_4Goblin", "Battle_2RedWasp"},
		lava_gallery_backdrop(lead_tile_y()));
}

// ---- cave2_7 ----

Area_Hooks_Cave2_7::Area_Hooks_Cave2_7(trestle::Area *area) : Heat_Haze_Area_Hooks(area, 3, false)
{
	second_cave::add_exits(*this, "cave2_7");
}

bool Area_Hooks_Cave2_7::start(bool new_game, bool was_loaded, std::string saved_text)
{
	start_lava_map(*this, new_game, was_loaded, saved_text);
	if (!was_loaded) {
		add_chest(area, "chest", {12, 5}, trestle::OBJECT_ITEM, 8, 1, "chest");
		add_chest(area, "chest2", {13, 5}, trestle::OBJECT_ITEM, 9, 3, "chest");
	}
	// This runs for new and loaded maps alike, after any chests were added, so a loaded chest
	// standing elsewhere is put back on its tile. A chest that isn't found is skipped.
	for (auto [name, tile] : {std::pair("chest", Tile(12, 5)), std::pair("chest2", Tile(13, 5))}) {
		if (trestle::Map_Entity *chest = area->find_entity(name)) {
			chest->set_position(tile);
		}
	}
	return true;
}

// The backdrop is the same wherever the lead stands, unlike on the bridge and in the gallery.
trestle::Battle_Game *Area_Hooks_Cave2_7::get_random_battle()
{
	return next_lava_battle(*this, {"Battle_3FlameFrog", "Battle_1FlameFrog1Bot", "Battle_4Goblin", "Battle_2RedWasp"},
		{"cave2-", 0});
}

// ---- cave2_8 ----

Area_Hooks_Cave2_8::Area_Hooks_Cave2_8(trestle::Area *area) : Heat_Haze_Area_Hooks(area, 3, false)
{
	second_cave::add_exits(*this, "cave2_8");
}

bool Area_Hooks_Cave2_8::start(bool new_game, bool was_loaded, std::string saved_text)
{
	start_lava_map(*this, new_game, was_loaded, saved_text);
	return true;
}

} // namespace bramblet
