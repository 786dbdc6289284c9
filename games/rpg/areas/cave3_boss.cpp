// Bumper's lair, "cave3_boss" (see cave3_areas.h): the first time the lead reaches column 9 the
// party lines up facing east, Bumper hoots, growls and screams, three kiddies drop in beside him,
// three stalactites crash down behind the party (after his growl and after each of his first two
// charges) and the battle begins. The stalactites stay where they landed, solid; the battle's
// aftermath (the exploration mode's) takes the kiddies away and sits Bumper down.
#include "rpg/areas/cave3_areas.h"
#include "rpg/areas/cave3_facts.h"

#include "rpg/enemies/encounters.h"
#include "rpg/fight/battle_steps.h"
#include "rpg/scenes/scene_script.h"
#include "rpg/shell/milestones.h"

#include "content/sprite.h"
#include "gfx/vertex_cache.h"
#include "rpg_framework/area.h"
#include "rpg_framework/entity_steps.h"
#include "rpg_framework/instance.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/script_steps.h"
#include "rpg_framework/services.h"

#include <cstdint>
#include <string>

namespace bramblet {

using namespace third_cave;

namespace {

// The texts said here, named by their words.
constexpr int text_hoo_hoo_visitors = 539;
constexpr int text_were_only_passing = 540;
constexpr int text_a_dog_bumper = 541;
constexpr int text_calm_down = 542;
constexpr int text_kiddies_come = 543;
constexpr int text_no_way_out = 544;

using Tile = zin::util::Point<int>;
constexpr float drop_height = 10.0f;
constexpr int stalactites = 3;
const auto bottom = trestle::DIALOGUE_BOTTOM;

std::string stalactite_name(int number)
{
	return "stalactite" + std::to_string(number);
}

void stalactite_landed(void *number)
{
	if (trestle::Map_Entity *stalactite = area_entity(stalactite_name(int(reinterpret_cast<std::intptr_t>(number))))) {
		stalactite->set_shadow(false, {0, 0});
	}
}

void *number_datum(int number)
{
	return reinterpret_cast<void *>(std::intptr_t(number));
}

void bumper_scene(trestle::Area *area)
{
	trestle::pause_presses(true, false);
	if (trestle::globals->instance) {
		trestle::globals->instance->party_following_player = false;
	}
	set_milestone(milestone_bumper_scene, true);
	trestle::Map_Entity *members[] = {party_member(0), party_member(1), party_member(2)};
	const Tile line_up[] = {{10, 9}, {10, 8}, {10, 7}};
	trestle::Map_Entity *bumper = area->find_entity("bumper");

	Scene scene;
	Scene_Task lead = scene.task();
	lead.walk(members[0], line_up[0]);
	std::vector<trestle::Map_Entity *> waiting;
	std::vector<Tile> tiles;
	for (int i = 0; i < 3; i++) {
		if (members[i]) {
			waiting.push_back(members[i]);
			tiles.push_back(line_up[i]);
		}
	}
	lead.add(new trestle::Check_Positions_Step(waiting, tiles, true, lead.get()));
	for (trestle::Map_Entity *member : members) {
		lead.animation(member, "stand_e");
	}
	lead.sound("hoohoo.flac");
	lead.animation(bumper, "mouth_open");
	lead.speech(name_bumper, text_hoo_hoo_visitors, bottom);
	lead.animation(bumper, "idle");
	lead.speech(name_pleasant, text_were_only_passing, bottom);
	lead.sound("bumper_growl.flac");
	lead.animation(bumper, "scream");
	lead.speech(name_bumper, text_a_dog_bumper, bottom);
	lead.animation(bumper, "idle");
	lead.speech(name_pleasant, text_calm_down, bottom);
	lead.sound("bumper_growl.flac");
	lead.animation(bumper, "scream");
	lead.speech(name_bumper, text_kiddies_come, bottom);
	lead.callback(add_kiddies, nullptr);
	lead.wait(1200);
	// The stalactites' cues: the growl, then the end of each of the first two charges. A cue left
	// out (no growl sound, no Bumper) is replaced by a plain beat so every stalactite still falls.
	trestle::Step *cues[stalactites] = {lead.sound("bumper_growl.flac"), nullptr, nullptr};
	if (cues[0] == nullptr) {
		cues[0] = lead.wait(0);
	}
	for (int k = 1; k <= stalactites; k++) {
		trestle::Step *charge = lead.play_animation(bumper, "attack");
		if (k < stalactites) {
			cues[k] = charge ? charge : lead.wait(0);
		}
	}
	lead.animation(bumper, "idle");
	lead.speech(name_bumper, text_no_way_out, bottom);
	lead.add(new Start_Battle_Step(new Battle_Bumper(), lead.get()));

	for (int i = 1; i < 3; i++) {
		scene.task().walk(members[i], line_up[i]);
	}
	for (int k = 0; k < stalactites; k++) {
		Scene_Task fall = scene.task();
		fall.wait_for(cues[k]);
		fall.wait(200);
		fall.sound("loud_thud");
		fall.rumble(500);
		fall.wait(100);
		fall.callback(add_stalactite, number_datum(k + 1));
	}
	scene.play();
}

} // namespace

void add_stalactite(void *number)
{
	const int n = int(reinterpret_cast<std::intptr_t>(number));
	trestle::Map_Entity *stalactite = area_entity(stalactite_name(n));
	if (stalactite == nullptr) {
		return;
	}
	falling_shadow(stalactite, {20, 10});
	Scene scene;
	Scene_Task task = scene.task();
	task.drop_in(stalactite, "full", drop_height);
	task.callback(stalactite_landed, number);
	task.sound("crash");
	task.rumble(500);
	task.animation(stalactite, "ground");
	task.add(new trestle::Set_Solid_Step(stalactite, true, task.get()));
	scene.play();
}

void add_kiddies(void *)
{
	Scene scene;
	for (int k = 1; k <= 3; k++) {
		trestle::Map_Entity *kiddie = area_entity("kiddie" + std::to_string(k));
		if (kiddie == nullptr) {
			continue;
		}
		falling_shadow(kiddie, {20, 10});
		Scene_Task task = scene.task();
		task.drop_in(kiddie, "fall", drop_height);
		task.sound("land");
		task.animation(kiddie, "idle");
	}
	scene.play();
}

Area_Hooks_Cave3_Boss::Area_Hooks_Cave3_Boss(trestle::Area *area) : Water_Area_Hooks(area, FULL_TABLE)
{
	add_exits_and_slopes(*this, "cave3_boss");
	fade_zones.push_back(lair_exit());
}

bool Area_Hooks_Cave3_Boss::start(bool, bool was_loaded, std::string)
{
	play_cave_music();
	if (!was_loaded && area->find_entity("bumper") == nullptr) {
		trestle::Map_Entity *bumper = add_scene_entity(area, "bumper", {14, 8}, "bumper", {0.0f, 0.0f}, true);
		bumper->set_direction(trestle::DIR_S, true, false);
		bumper->set_shadow(true, {36, 18});
		bumper->set_draw_flags(zin::gfx::FLIP_H);
		bumper->set_auto_shadow_pos(true);
		// Made again after the scene (its saved state lost), the stalactites lie where they fell.
		const bool fallen = milestone(milestone_bumper_scene);
		for (int k = 1; k <= stalactites; k++) {
			trestle::Map_Entity *stalactite = add_scene_entity(area, stalactite_name(k), {7, 7 + k}, "stalactite",
				{0.0f, fallen ? 0.0f : -drop_height}, fallen, 4);
			stalactite->set_size({2, 1});
			if (fallen) {
				set_entity_animation(stalactite, "ground");
			}
		}
		// Once the battle is over the kiddies are gone for good.
		if (!milestone(milestone_bumper_scene)) {
			const Tile kiddies[] = {{12, 7}, {12, 9}, {14, 10}};
			for (int k = 0; k < 3; k++) {
				trestle::Map_Entity *kiddie = add_scene_entity(area, "kiddie" + std::to_string(k + 1), kiddies[k], "kiddie",
					{0.0f, -drop_height}, false, k == 2 ? 4 : -1);
				kiddie->set_draw_flags(zin::gfx::FLIP_H);
			}
		}
	}
	if (milestone(milestone_bumper_scene)) {
		set_entity_animation(area->find_entity("bumper"), "sit_s");
	}
	return true;
}

bool Area_Hooks_Cave3_Boss::on_tile(trestle::Map_Entity *entity)
{
	return exit_or_scene(*this, entity, milestone_bumper_scene, {9, -1, true}, bumper_scene);
}

} // namespace bramblet
