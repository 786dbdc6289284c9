// The master's visit to the lava cave, "cave2_6" (see cave2_areas.h): the party lines up, the master
// drops from above to his own music, talks, hands over three belts and leaps away; the cave's music
// returns and the party re-forms (`add_sensei_cave2`, `sensei_walk_s_cave2`).
#include "rpg/areas/cave2_areas.h"
#include "rpg/areas/cave2_facts.h"
#include "rpg/areas/cave2_scenes.h"

#include "rpg/scenes/scene_script.h"
#include "rpg/shell/area_hooks.h"
#include "rpg/shell/milestones.h"
#include "rpg/shell/text_ids.h"

#include "content/sprite.h"
#include "rpg_framework/area.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/script_steps.h"
#include "rpg_framework/services.h"

namespace bramblet {

namespace {

// The texts said here, named by their words.
constexpr int text_phew_lets_catch = 339;
constexpr int text_did_you_hear = 340;
constexpr int text_ho_ho_still = 341;
constexpr int text_master_what_are_you_doing = 342;
constexpr int text_keeping_an_eye = 343;
constexpr int text_well_manage_weve = 344;
constexpr int text_you_need_better_belts = 345;
constexpr int text_thank_you_master = 346;
constexpr int text_train_hard = 347;

using Tile = zin::util::Point<int>;

// The landing tile. It is also the fallback in `sensei_walk_s_cave2` when the master can't be
// found, and lies two rows north of the middle of the lineup at (10, 9).
const Tile master_tile{10, 7};

// Runs as a callback in the middle of the lead's scene, and plays the fall in a scene of its own,
// so the drop goes on beside the party's beats instead of holding them up.
void add_sensei_cave2(void *data)
{
	auto *area = static_cast<trestle::Area *>(data);
	trestle::Map_Entity *sensei = add_prop(area, "sensei", master_tile, "sensei", false);
	// He starts six tiles above his landing tile; the leap in `sensei_walk_s_cave2` ends at the
	// same offset, so the two must be changed together.
	sensei->set_offset({0.0f, -6.0f});
	sensei->set_shadow(true, {12, 6});
	sensei->set_sub_offset_from_shadow_pos(true);
	Scene scene;
	scene.task().master_falls(sensei);
	scene.play();
}

// The second half of the visit, built only when the first has run out. The first scene is put
// together before the master exists, so beats that need his entity have to wait until this
// callback can look him up.
void sensei_walk_s_cave2(void *data)
{
	auto *area = static_cast<trestle::Area *>(data);
	trestle::Map_Entity *sensei = area->find_entity("sensei");
	const Tile t = sensei ? sensei->get_position() : master_tile;
	trestle::Map_Entity *p0 = party_member(0);
	const auto auto_pos = trestle::DIALOGUE_AUTO;
	Scene scene;
	Scene_Task a = scene.task();
	a.walk(sensei, {t.x, t.y + 1});
	// Three belts are given however many members are present.
	give(a, trestle::OBJECT_ARMOUR, 5, 3);
	if (party_member(1)) {
		a.speech(name_tom, text_thank_you_master, auto_pos);
	}
	a.speech(name_sensei, text_train_hard, auto_pos);
	a.walk(sensei, t);
	a.animation(sensei, "crouch_s");
	a.wait(250);
	a.animation(sensei, "jump");
	a.sound("sensei_jump");
	a.arc(sensei, {0.0f, 0.0f}, {0.0f, -6.0f}, 0.0f, 500);
	// Only after the leap, or he would vanish before reaching the top.
	a.callback(delete_sensei, nullptr);
	// Kept as the cue for the companions' tasks below, so they turn to the lead as the cave's
	// music comes back.
	trestle::Step *cave_music = a.music("music/cave2.mml");
	a.turn(p0, trestle::DIR_W);
	a.speech(name_pleasant, text_hes_always_dropping, auto_pos);
	// Undoes `break_ranks` from `on_tile`. The order matters: ranks first, then the player's
	// presses, then the autosave, so neither the player nor the save meets a party still broken
	// up.
	reform_ranks(a);
	a.resume_presses();
	a.autosave();
	for (int i = 1; i <= 2; i++) {
		if (trestle::Map_Entity *member = party_member(i)) {
			Scene_Task task = scene.task();
			task.wait_for(cave_music);
			task.turn(member, trestle::DIR_E);
		}
	}
	scene.play();
}

// A companion's part while the master drops in: to its place, facing the lead, then up in surprise.
void companion_lines_up(Scene_Task &task, trestle::Map_Entity *member, Tile place, trestle::Step *master_comes,
	const std::vector<trestle::Map_Entity *> &lineup, const std::vector<Tile> &places)
{
	task.walk(member, place);
	// The check covers the whole lineup, not just this member, so nobody turns before the last one
	// is in place.
	task.add(new trestle::Check_Positions_Step(lineup, places, true, task.get()));
	task.turn(member, trestle::DIR_E);
	// The lead goes straight from this cue into `looks_up`, so waiting on it starts everyone's
	// delays at the same moment.
	task.wait_for(master_comes);
}

// Looking up as the master lands: a turn north, the surprise mark, then standing.
void looks_up(Scene_Task &task, trestle::Map_Entity *member)
{
	task.wait(250);
	task.turn(member, trestle::DIR_N);
	task.wait(1600);
	task.sound("shock");
}

// Split from `looks_up` so that the lead can start the master's music between the two; the
// companions run them back to back.
void surprised(Scene_Task &task, trestle::Map_Entity *member)
{
	task.animation(member, "stand_n_exclamation");
	task.wait(1000);
	task.animation(member, "stand_n");
}

} // namespace

Area_Hooks_Cave2_6::Area_Hooks_Cave2_6(trestle::Area *area) : Heat_Haze_Area_Hooks(area, 3, false)
{
	second_cave::add_exits(*this, "cave2_6");
}

bool Area_Hooks_Cave2_6::start(bool new_game, bool was_loaded, std::string saved_text)
{
	start_lava_map(*this, new_game, was_loaded, saved_text);
	return true;
}

trestle::Battle_Game *Area_Hooks_Cave2_6::get_random_battle()
{
	return next_lava_battle(*this, {"Battle_3FlameFrog", "Battle_1FlameFrog1Bot", "Battle_4Goblin", "Battle_2RedWasp"},
		{"cave2-", 0});
}

bool Area_Hooks_Cave2_6::on_tile(trestle::Map_Entity *entity)
{
	trestle::Map_Entity *p0 = party_member(0);
	// The null test on `entity` is needed besides the comparison: with no lead both would be null
	// and equal, and `p0` would then be dereferenced.
	if (entity == nullptr || entity != p0 || p0->get_position().y != 8 || milestone(milestone_master_visited)) {
		return trestle::Area_Hooks::on_tile(entity);
	}
	set_milestone(milestone_master_visited, true);
	// Presses stay paused through both scenes, until `sensei_walk_s_cave2` resumes them.
	trestle::pause_presses(true, false);
	break_ranks();
	// The lineup of those present.
	std::vector<trestle::Map_Entity *> lineup;
	std::vector<Tile> places;
	// Places go by member number, not by order of arrival: with member 1 missing, member 2 still
	// goes to (9, 9) and `places` holds (11, 9) and (9, 9).
	const Tile spots[3] = {{11, 9}, {10, 9}, {9, 9}};
	for (int i = 0; i < 3; i++) {
		if (trestle::Map_Entity *member = party_member(i)) {
			lineup.push_back(member);
			places.push_back(spots[i]);
		}
	}
	const auto auto_pos = trestle::DIALOGUE_AUTO;
	Scene scene;
	Scene_Task lead = scene.task();
	lead.walk(p0, spots[0]);
	lead.add(new trestle::Check_Positions_Step(lineup, places, true, lead.get()));
	lead.turn(p0, trestle::DIR_W);
	lead.speech(name_pleasant, text_phew_lets_catch, auto_pos);
	if (party_member(2)) {
		lead.speech(name_tik, text_did_you_hear, auto_pos);
	}
	// Built before the companions' tasks because they take this step as their cue.
	trestle::Step *master_comes = lead.callback(add_sensei_cave2, area);
	looks_up(lead, p0);
	lead.music("music/sensei.mml");
	surprised(lead, p0);
	lead.speech(name_sensei, text_ho_ho_still, auto_pos);
	lead.speech(name_pleasant, text_master_what_are_you_doing, auto_pos);
	lead.speech(name_sensei, text_keeping_an_eye, auto_pos);
	lead.speech(name_pleasant, text_well_manage_weve, auto_pos);
	lead.speech(name_sensei, text_you_need_better_belts, auto_pos);
	lead.callback(sensei_walk_s_cave2, area);
	for (int i = 1; i <= 2; i++) {
		if (trestle::Map_Entity *member = party_member(i)) {
			Scene_Task task = scene.task();
			companion_lines_up(task, member, spots[i], master_comes, lineup, places);
			looks_up(task, member);
			surprised(task, member);
		}
	}
	scene.play();
	return true;
}

} // namespace bramblet
