// The rolling rocks' hall, "cave2_4" (see cave2_areas.h): the endless rock and its rumble, the
// crushing that ends the game, and the crossings of the channel with the party re-forming after.
#include "rpg/areas/cave2_areas.h"
#include "rpg/areas/cave2_facts.h"
#include "rpg/areas/cave2_scenes.h"

#include "rpg/scenes/scene_script.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/instance.h"
#include "rpg/shell/milestones.h"
#include "rpg/shell/save_files.h"
#include "rpg/shell/text_ids.h"

#include "audio/audio.h"
#include "audio/mml.h"
#include "content/notification.h"
#include "content/sprite.h"
#include "core/error.h"
#include "core/log.h"
#include "core/plinth_state.h"
#include "gfx/present.h"
#include "rpg_framework/area.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/chest.h"
#include "rpg_framework/entity_steps.h"
#include "rpg_framework/input_step.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/scheduler.h"
#include "rpg_framework/script_steps.h"
#include "rpg_framework/services.h"
#include "rpg_framework/tiles.h"

#include <cmath>
#include <cstdint>

namespace bramblet {

namespace {

// The texts said here, named by their words.
constexpr int text_listen_to_the_rumble = 327;
constexpr int text_tom_and_i_will = 328;
// run() shows this text when the rock hits the lead. It is also the upper end of one of the runs
// in text_ids(), so the two must agree.
constexpr int text_crushed_by_the_rock = 332;

using Tile = zin::util::Point<int>;

// When the rock's position reaches this row it is two rows below the party's crossing row, 29, and
// run() reports it as passed.
constexpr int rock_watch_row = 31;

// The pointer must be exactly the Area_Hooks_Cave2_4 pointer that add_rock() hands to the
// callback, since void * carries no type to check.
void add_a_rock(void *data)
{
	static_cast<Area_Hooks_Cave2_4 *>(data)->add_rock();
}

// The offset within the tile is included, so the rumble's volume changes smoothly and not in jumps
// of a whole tile.
zin::util::Point<float> pixels_of(trestle::Map_Entity *entity)
{
	zin::util::Point<float> at;
	trestle::tile_to_abs(entity->get_position(), entity->get_offset(), at);
	return at;
}

// Either entity may be null, because party_member() can come back empty; nothing happens then.
void face(trestle::Map_Entity *entity, trestle::Map_Entity *other)
{
	if (entity && other) {
		entity->face(other, false);
	}
}

// One way of crossing the channel: the edges' tiles and facings, mirrored for the two ways.
struct Crossing {
	// Set when the crossing starts and cleared near the end of rejoin_scene(). While it is set,
	// the lead still has to come across.
	int milestone;
	trestle::Direction ahead, back;
	// There is no tile across for the lead, because the player walks that stretch.
	Tile p2_edge, p1_edge, lead_edge, p2_across, p1_across;
	bool may_explain;
};
// The edge tiles stop at column 9, just short of the columns 10 to 12 that rock_crushes() tests.
const Crossing eastward{milestone_rock_eastward, trestle::DIR_E, trestle::DIR_W, {9, 29}, {9, 28}, {8, 29}, {18, 29},
	{17, 29}, true};
// Each column is 22 minus its eastward counterpart: 9 becomes 13, 8 becomes 14, 18 becomes 4 and
// 17 becomes 5. The rows are unchanged.
const Crossing westward{milestone_rock_westward, trestle::DIR_W, trestle::DIR_E, {13, 29}, {13, 28}, {14, 29}, {4, 29},
	{5, 29}, false};

// The first task lines the party up, waits for a rock to pass and gives the signal. The other two
// wait for that signal, so the second member's crossing and the return of control overlap the
// third member's walk.
void crossing_scene(Area_Hooks_Cave2_4 &hooks, const Crossing &c)
{
	trestle::Map_Entity *p0 = party_member(0);
	trestle::Map_Entity *p1 = party_member(1);
	trestle::Map_Entity *p2 = party_member(2);
	// The flag is still true after an earlier crossing, and on_tile() would then refuse to start
	// the rejoining on the far side.
	hooks.rejoin_started = false;
	trestle::pause_presses(true, false);
	break_ranks();
	set_milestone(c.milestone, true);
	face(p0, p2);
	face(p1, p2);
	const bool explain = c.may_explain && !milestone(milestone_rock_explained);
	const auto auto_pos = trestle::DIALOGUE_AUTO;

	Scene scene;
	Scene_Task t1 = scene.task();
	t1.speech(name_tik, explain ? text_see_that_channel : text_same_as_before, auto_pos);
	t1.walk(p2, c.p2_edge);
	t1.turn(p2, c.back);
	t1.turn(p0, c.ahead);
	t1.turn(p1, c.ahead);
	if (explain) {
		t1.speech(name_tik, text_listen_to_the_rumble, auto_pos);
	}
	t1.walk(p1, c.p1_edge);
	t1.turn(p1, c.back);
	t1.walk(p0, c.lead_edge);
	t1.turn(p0, c.ahead);
	if (explain) {
		// This happens while the scene is being queued, not when the line is spoken. The choice of
		// lines is unaffected because `explain` was read beforehand.
		set_milestone(milestone_rock_explained, true);
		t1.speech(name_tik, text_tom_and_i_will, auto_pos);
	}
	t1.turn(p2, c.ahead);
	t1.turn(p1, c.ahead);
	// Clearing the flag as a step, once everybody is in place, discards any rock that passed
	// earlier. run() then raises it when a rock reaches the watch row, so the signal comes just
	// behind a rock.
	t1.add(new trestle::Set_Integer_Step(&hooks.rock_passed, 0, t1.get()));
	t1.add(new trestle::Wait_For_Integer_Step(&hooks.rock_passed, 1, t1.get()));
	trestle::Step *go = t1.speech(name_tik, text_now_go_go, auto_pos);
	t1.walk(p2, c.p2_across);
	t1.turn(p2, c.back);

	Scene_Task t2 = scene.task();
	t2.wait_for(go);
	t2.walk(p1, c.p1_across);
	t2.turn(p1, c.back);

	Scene_Task t3 = scene.task();
	t3.wait_for(go);
	// The player gets control back shortly after the signal, possibly while the others are still
	// walking.
	t3.wait(500);
	t3.resume_presses();
	scene.play();
}

void rejoin_scene(Area_Hooks_Cave2_4 &hooks, int crossing_milestone, Tile lead_to)
{
	// The milestone stays set until late in the scene, so this flag is what stops on_tile() from
	// starting the rejoining again.
	hooks.rejoin_started = true;
	trestle::pause_presses(true, false);
	Scene scene;
	Scene_Task task = scene.task();
	task.walk(party_member(0), lead_to);
	task.speech(name_tik, text_made_it_nobody, trestle::DIALOGUE_AUTO);
	reform_ranks(task);
	// The milestone is cleared only after the walk. Going from column 13 to 16 the lead passes
	// column 14, which would match the opposite crossing if neither milestone were set.
	task.milestone(crossing_milestone, false);
	task.resume_presses();
	scene.play();
}

} // namespace

// The volume falls in a straight line to zero at 20 tiles. With 16-pixel tiles the reach is 320,
// so a rock 80 pixels away gives 0.75 of `factor`, or 0.1875 when dialogue has lowered that to
// 0.25.
float rumble_volume(zin::util::Point<float> rock, zin::util::Point<float> lead, int tile_size, float factor)
{
	const float reach = 20.0f * float(tile_size);
	const float d = std::hypot(rock.x - lead.x, rock.y - lead.y);
	return d > reach ? 0.0f : factor * (reach - d) / reach;
}

// Columns 10 to 12 are the ones covered by a rock three tiles wide placed at column 10. Only the
// row of the rock's own position counts: with the rock at row 29, a lead on {11, 29} is hit and
// one on {11, 28} is not.
bool rock_crushes(int rock_row, zin::util::Point<int> lead)
{
	return lead.x >= 10 && lead.x <= 12 && lead.y == rock_row;
}

Area_Hooks_Cave2_4::Area_Hooks_Cave2_4(trestle::Area *area) : Heat_Haze_Area_Hooks(area, 3, false)
{
	second_cave::add_exits(*this, "cave2_4");
}

// This covers the case where end() didn't run. After end() the pointer is null and deleting it
// does nothing.
Area_Hooks_Cave2_4::~Area_Hooks_Cave2_4()
{
	delete rolling_sound;
}

bool Area_Hooks_Cave2_4::start(bool new_game, bool was_loaded, std::string saved_text)
{
	// The name must match the one add_rock() uses. The rock is left out of saves because started()
	// makes a new one.
	area->dont_save("rock");
	start_lava_map(*this, new_game, was_loaded, saved_text);
	if (was_loaded) {
		trestle::Map_Entity *chest = area->find_entity("chest");
		// A loaded chest found in row 15 is moved to the tile a new map uses.
		if (chest && chest->get_position().y == 15) {
			chest->set_position({14, 23});
		}
		return true;
	}
	add_chest(area, "chest", {14, 23}, trestle::OBJECT_ARMOUR, 4, 3, "chest")->set_shadow(true, {12, 6});
	return true;
}

void Area_Hooks_Cave2_4::started()
{
	Heat_Haze_Area_Hooks::started();
	// A sound that fails to load is only logged. The pointer stays null, which is why its other
	// users test it first.
	try {
		rolling_sound = new zin::audio::MML("sfx/rolling_rock.mml");
		// It starts silent; run() sets the real volume from the distance.
		rolling_sound->play(0.0f, true);
	}
	catch (zin::util::Error &e) {
		zin::util::infomsg("The rocks roll without their rumble: %s\n", e.error_message.c_str());
		rolling_sound = nullptr;
	}
	add_rock();
}

// Each rock slides from row 2 to row 48, is deleted, and the last step calls this method again,
// which keeps the rocks coming. Deletion comes before the callback so that find_entity("rock")
// doesn't meet two of them.
void Area_Hooks_Cave2_4::add_rock()
{
	auto *rock = new trestle::Map_Entity("rock");
	rock->start(area);
	rock->set_position({10, 2});
	rock->set_size({3, 3});
	rock->set_sprite(new zin::gfx::Sprite("rolling_rock"));
	// The rock doesn't block anyone; run() decides about contact through rock_crushes().
	rock->set_solid(false);
	rock->set_speed(0.1f);
	rock->set_do_tilt(false);
	rock->set_shadow(true, {36, 18});
	area->add_entity(rock);

	Scene scene;
	Scene_Task task = scene.task();
	task.add(new trestle::Slide_Entity_Step(rock, {10, 48}, float(zin::plinth::tile_size) * 0.1f, task.get()));
	task.add(new trestle::Delete_Map_Entity_Step(rock, task.get()));
	task.callback(add_a_rock, this);
	rock_task = task.get();
	// This handle lets end() find out whether the task still exists without touching a pointer
	// that may be stale.
	rock_task_alive = rock_task->watch();
	scene.play();
}

void Area_Hooks_Cave2_4::end()
{
	if (rolling_sound) {
		rolling_sound->stop();
		delete rolling_sound;
		rolling_sound = nullptr;
	}
	// The task may be gone already: its owner deletes it with its system or mode.
	if (rock_task && !rock_task_alive.expired()) {
		// The task leaves its system before it is deleted, or the system would keep a dangling
		// pointer.
		rock_task->get_system()->remove_task(rock_task);
		delete rock_task;
	}
	rock_task = nullptr;
	rock_task_alive.reset();
	Heat_Haze_Area_Hooks::end();
}

void Area_Hooks_Cave2_4::run()
{
	Heat_Haze_Area_Hooks::run();
	Globals *g = game_globals();
	trestle::Area_Game *mode = trestle::globals->area_game;
	const bool dialogue = g && mode && g->dialogue_active(mode, true, false);
	// The factor changes only when dialogue begins or ends, so the 0.25 set by the crushing below
	// isn't overwritten on the next frame.
	if (dialogue != dialogue_was_active) {
		rolling_volume = dialogue ? 0.25f : 1.0f;
	}
	dialogue_was_active = dialogue;
	trestle::Map_Entity *rock = area->find_entity("rock");
	trestle::Map_Entity *lead = party_member(0);
	if (rock == nullptr || lead == nullptr) {
		return;
	}
	if (rolling_sound) {
		rolling_sound->set_master_volume(
			rumble_volume(pixels_of(rock), pixels_of(lead), zin::plinth::tile_size, rolling_volume));
	}
	const int rock_row = rock->get_position().y;
	// The game-over test keeps the crushing from repeating on later frames, because
	// set_gameover(true) closes this branch.
	if (mode && !mode->get_gameover() && rock_crushes(rock_row, lead->get_position())) {
		trestle::rumble(1000);
		zin::gfx::screen_shake(1.0f, 500);
		rolling_volume = 0.25f;
		play_game_sound("hit");
		save_play_time();
		if (trestle::globals->instance && !trestle::globals->instance->players.empty()) {
			trestle::globals->instance->players[0].base.hp = 0;
		}
		if (trestle::Map_Entity_Input_Step *input = lead->get_input_step()) {
			input->end_movement(false, false, false);
		}
		trestle::pause_presses(true, false);
		set_entity_animation(lead, "dead_on_map");
		zin::audio::stop_music();
		if (trestle::globals->gameover_music) {
			trestle::globals->gameover_music->play(float(zin::plinth::music_volume), true);
		}
		zin::gfx::add_notification(trestle::globals->translate(text_crushed_by_the_rock));
		mode->set_gameover(true);
		return;
	}
	// The flag is raised only during a crossing and only from 0, the value the crossing's steps
	// have just given it.
	if ((milestone(milestone_rock_eastward) || milestone(milestone_rock_westward)) && rock_passed == 0 &&
		rock_row == rock_watch_row) {
		rock_passed = 1;
	}
}

// During a crossing the lead can't turn back: column 7 lies just behind the eastward edge tile and
// column 15 just behind the westward one. The true result skips the base class.
bool Area_Hooks_Cave2_4::try_tile(trestle::Map_Entity *entity, zin::util::Point<int> tile)
{
	const bool lead = entity != nullptr && entity == party_member(0);
	if (lead && ((milestone(milestone_rock_eastward) && tile.x == 7) || (milestone(milestone_rock_westward) && tile.x == 15))) {
		trestle::globals->do_dialogue(trestle::globals->translate(name_pleasant) + trestle::globals->tag_end(),
			trestle::globals->translate(text_we_cant_go), trestle::DIALOGUE_SPEECH, trestle::DIALOGUE_AUTO, nullptr);
		return true;
	}
	return trestle::Area_Hooks::try_tile(entity, tile);
}

// Going east, column 8 starts the crossing and column 13 the rejoining; going west, columns 14 and
// 9 do the same. A crossing needs both milestones clear, so the far edge can't start the opposite
// one midway.
bool Area_Hooks_Cave2_4::on_tile(trestle::Map_Entity *entity)
{
	if (entity != nullptr && entity == party_member(0)) {
		const Tile at = entity->get_position();
		const bool east = milestone(milestone_rock_eastward);
		const bool west = milestone(milestone_rock_westward);
		if (east && !rejoin_started && at.x == 13 && at.y >= 28) {
			rejoin_scene(*this, milestone_rock_eastward, {16, 29});
			return true;
		}
		if (west && !rejoin_started && at.x == 9) {
			rejoin_scene(*this, milestone_rock_westward, {6, 29});
			return true;
		}
		if (!east && !west && at.x == 8) {
			crossing_scene(*this, eastward);
			return true;
		}
		if (!east && !west && at.x == 14) {
			crossing_scene(*this, westward);
			return true;
		}
	}
	return trestle::Area_Hooks::on_tile(entity);
}

void Area_Hooks_Cave2_4::pause(bool paused)
{
	if (rolling_sound) {
		if (paused) {
			rolling_sound->stop();
		}
		else {
			rolling_sound->play(true);
		}
	}
	Heat_Haze_Area_Hooks::pause(paused);
}

trestle::Battle_Game *Area_Hooks_Cave2_4::get_random_battle()
{
	if (rolling_sound) {
		rolling_sound->stop();
	}
	return next_lava_battle(*this, {"Battle_2Bot", "Battle_2RedWasp", "Battle_1RedWasp2Goblin", "Battle_3Goblin"},
		{"cave2-", 0});
}

} // namespace bramblet
