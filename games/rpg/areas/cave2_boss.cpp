// Chilly's den, "cave2_boss" (see cave2_areas.h): Chilly's scene with its rage and the boss battle
// (the battle's aftermath is the exploration mode's), the boarding of the elevator, tok's arrival to
// work it and the ride of 32 quarter turns up the shaft to the third cave.
#include "rpg/areas/cave2_areas.h"
#include "rpg/areas/cave2_facts.h"
#include "rpg/areas/cave2_scenes.h"
#include "rpg/areas/elevator.h"

#include "rpg/enemies/encounters.h"
#include "rpg/fight/battle_steps.h"
#include "rpg/scenes/scene_script.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/milestones.h"
#include "rpg/shell/text_ids.h"

#include "audio/sample.h"
#include "content/sprite.h"
#include "core/error.h"
#include "core/log.h"
#include "gfx/present.h"
#include "rpg_framework/area.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/media_steps.h"
#include "rpg_framework/script_steps.h"
#include "rpg_framework/services.h"

namespace bramblet {

namespace {

// The texts said here, named by their words.
constexpr int text_huh_who_dares = 411;
constexpr int text_little_warm_things = 412;
constexpr int text_no_we_only = 413;
constexpr int text_everybody_wants = 414;
constexpr int text_how_do_you_feel = 415;
constexpr int text_hot_chilly = 416;
constexpr int text_move_somewhere_colder = 417;
constexpr int text_this_is_the_old = 424;
constexpr int text_everybody_on_lets = 425;
constexpr int text_wait_for_tok = 426;
constexpr int text_tok_you_followed = 427;
constexpr int text_up_we_go = 428;

using Tile = zin::util::Point<int>;

// 32 quarter turns are eight full circles, so the elevator ends the way it began. At 125 ms each
// the ride takes about 4 seconds.
constexpr int ride_turns = 32;
constexpr int turn_ms = 125;

// Turns a failed load into a log line and a null, so that the map still opens without the sound.
// The caller owns the result.
zin::audio::Sample *load_sample(const char *name)
{
	try {
		return new zin::audio::Sample(name, false);
	}
	catch (zin::util::Error &e) {
		zin::util::infomsg("Chilly's den goes without %s: %s\n", name, e.error_message.c_str());
		return nullptr;
	}
}

// The size is in tiles and `tile` is the lower left one: size 3 by 3 on (31, 11) covers columns 31
// to 33 and rows 9 to 11.
trestle::Map_Entity *add_big_prop(trestle::Area *area, const std::string &name, const std::string &sprite, Tile tile,
	zin::util::Size<int> size, int layer)
{
	trestle::Map_Entity *entity = add_prop(area, name, tile, sprite, false);
	entity->set_size(size);
	entity->set_layer(layer);
	return entity;
}

// One jolt of the rage: the screen shakes and the controller rumbles for the same 500 ms. The
// rumble is a scene step, so it gets a small scene of its own.
void chilly_rage_rumble(void *)
{
	zin::gfx::screen_shake(1.0f, 500);
	Scene scene;
	scene.task().rumble(500);
	scene.play();
}

// Plays beside the boss scene, which goes straight on to the rage animation. `data` is the thud
// sample. One task plays the two sounds while the other sets off the jolts.
void chilly_rage_nonbattle(void *data)
{
	Scene scene;
	Scene_Task sounds = scene.task();
	sounds.sound("jump");
	play_once(sounds, static_cast<zin::audio::Sample *>(data));
	Scene_Task shakes = scene.task();
	for (int i = 0; i < 3; i++) {
		// The jolts come at about 550, 1100 and 1650 ms; each lasts 500, so one has died down
		// before the next.
		shakes.wait(550);
		shakes.callback(chilly_rage_rumble, nullptr);
	}
	scene.play();
}

// Plays the meeting as a single task, from the lead's approach to the battle. The milestone is set
// first, so crossing the column again does not start it a second time.
void boss_scene(Area_Hooks_Cave2_Boss &hooks)
{
	set_milestone(milestone_met_chilly, true);
	trestle::Map_Entity *chilly = hooks.area->find_entity("chilly");
	trestle::Map_Entity *p0 = party_member(0);
	trestle::pause_presses(true, false);
	const auto bottom = trestle::DIALOGUE_BOTTOM;
	Scene scene;
	Scene_Task task = scene.task();
	// The scene starts on any row of column 14, so the lead first goes to row 10 and then straight
	// east to stop two tiles short of Chilly's left edge at column 19.
	task.walk(p0, {14, 10});
	task.walk(p0, {17, 10});
	task.wait(1000);
	task.speech(name_pleasant, text_hey_big_fellow, bottom);
	play_once(task, hooks.huh_sample);
	task.play_animation(chilly, "turn_w");
	task.animation(chilly, "stand_w");
	task.speech(name_chilly, text_huh_who_dares, bottom);
	task.animation(chilly, "slant_w");
	task.speech(name_chilly, text_little_warm_things, bottom);
	task.speech(name_pleasant, text_no_we_only, bottom);
	task.animation(chilly, "annoyed");
	play_once(task, hooks.groan_sample);
	task.speech(name_chilly, text_everybody_wants, bottom);
	task.speech(name_pleasant, text_how_do_you_feel, bottom);
	task.animation(chilly, "idle");
	task.speech(name_chilly, text_hot_chilly, bottom);
	task.speech(name_pleasant, text_move_somewhere_colder, bottom);
	task.animation(chilly, "annoyed");
	play_once(task, hooks.groan_sample);
	task.speech(name_chilly, text_thats_it_chilly, bottom);
	// Comes before the animation, so that sounds and shakes run along with it instead of after it.
	task.callback(chilly_rage_nonbattle, hooks.thud_sample);
	task.play_animation(chilly, "rage");
	task.animation(chilly, "idle");
	task.add(new Start_Battle_Step(new Battle_Chilly(), task.get()));
	scene.play();
}

// Gathers the party in column 30, just west of the platform, then sends each member to a place on
// it. It works with one, two or three members; the absent ones are skipped throughout.
void boarding_scene(Area_Hooks_Cave2_Boss &hooks)
{
	set_milestone(milestone_elevator_boarded, true);
	trestle::Map_Entity *p[3] = {party_member(0), party_member(1), party_member(2)};
	for (trestle::Map_Entity *member : p) {
		if (member) {
			// Above the platform and the shaft's walls, which lie on layer 2. `add_tok` gives tok
			// the same layer.
			member->set_layer(5);
		}
	}
	trestle::pause_presses(true, false);
	// Each member gets a walk of their own below, so they must not be following the lead.
	break_ranks();
	const Tile boarding[3] = {{30, 11}, {30, 10}, {30, 9}};
	// Two lists that match by index and hold only those present. Without Tom they are the lead and
	// Tik, with (30, 11) and (30, 9).
	std::vector<trestle::Map_Entity *> present;
	std::vector<Tile> places;
	for (int i = 0; i < 3; i++) {
		if (p[i]) {
			present.push_back(p[i]);
			places.push_back(boarding[i]);
		}
	}
	const auto bottom = trestle::DIALOGUE_BOTTOM;
	Scene scene;
	Scene_Task lead = scene.task();
	lead.walk(p[0], boarding[0]);
	lead.turn(p[0], trestle::DIR_E);
	// The talk waits until everyone present stands in place; the companions walk there in their
	// own tasks below.
	lead.add(new trestle::Check_Positions_Step(present, places, true, lead.get()));
	if (p[2]) {
		lead.speech(name_tik, text_this_is_the_old, bottom);
	}
	lead.turn(p[0], trestle::DIR_N);
	// The companions' cue: their tasks wait for this line before they step on.
	trestle::Step *d = lead.speech(name_pleasant, text_everybody_on_lets, bottom);
	lead.walk(p[0], cave2_elevator_centre);
	lead.turn(p[0], trestle::DIR_S);
	// Each companion to its place beside the centre; tok comes once the last one stands there.
	const Tile rides[3] = {{32, 10}, {31, 10}, {33, 10}};
	const trestle::Direction waits_facing[3] = {trestle::DIR_S, trestle::DIR_E, trestle::DIR_S};
	// Ends up as the task of the last companion present, or stays the lead's when there is none.
	// The copy refers to the same task, so the callback added below lands in the right queue.
	Scene_Task last = lead;
	for (int i = 1; i <= 2; i++) {
		if (p[i] == nullptr) {
			continue;
		}
		Scene_Task task = scene.task();
		task.walk(p[i], boarding[i]);
		task.turn(p[i], waits_facing[i]);
		task.wait_for(d);
		task.walk(p[i], rides[i]);
		task.turn(p[i], trestle::DIR_S);
		last = task;
	}
	last.callback(add_tok, &hooks);
	scene.play();
}

} // namespace

// Last part of the departure. Task `c` brings tok in, talks and runs the ride; `a` and `b` only
// turn the lead and Tom to look at tok between two of its lines. `data` must be the boss map's
// hooks, as it is passed on to the turning callbacks.
void add_tok(void *data)
{
	auto *hooks = static_cast<Area_Hooks_Cave2_Boss *>(data);
	trestle::Area *area = current_area();
	if (area == nullptr) {
		return;
	}
	trestle::Map_Entity *tok = add_prop(area, "tok", {19, 11}, "tok", false);
	tok->set_layer(5);
	tok->set_shadow(true, {12, 6});
	tok->set_auto_shadow_pos(true);
	trestle::Map_Entity *p0 = party_member(0);
	trestle::Map_Entity *p1 = party_member(1);
	trestle::Map_Entity *p2 = party_member(2);
	const auto bottom = trestle::DIALOGUE_BOTTOM;

	Scene scene;
	Scene_Task a = scene.task();
	Scene_Task b = scene.task();
	Scene_Task c = scene.task();
	// Stops in column 26 to call out, then goes on to (32, 9), the platform tile behind the lead.
	c.walk(tok, {26, 11});
	trestle::Step *d1 = c.speech(name_tok, text_wait_for_tok, bottom);
	c.turn(p2, trestle::DIR_W);
	trestle::Step *d2 = p2 ? c.speech(name_tik, text_tok_you_followed, bottom) : nullptr;
	c.turn(p2, trestle::DIR_S);
	c.walk(tok, {32, 9});
	c.turn(tok, trestle::DIR_S);
	c.speech(name_pleasant, text_up_we_go, bottom);
	Globals *g = game_globals();
	// A sound that can't be had is left out and the ride goes on without it.
	if (zin::audio::Sound *start = g ? g->sound("elevator_start.flac") : nullptr) {
		c.add(new trestle::Play_Sound_Step(start, true, false, c.get()));
	}
	if (zin::audio::Sound *raising = g ? g->sound("elevator_raising.flac") : nullptr) {
		c.add(new trestle::Play_Sound_Step(raising, false, true, c.get()));
	}
	// The first beat turns the elevator and starts its slide; the other 31 only turn it.
	c.turn_beats(cave2_boss_inc_angle_and_move, cave2_boss_inc_angle, hooks, ride_turns - 1, turn_ms);
	// Given the area and not the hooks, because `change_to_cave3` casts its pointer straight to an
	// area.
	c.callback(change_to_cave3, area);
	for (auto [task, member] : {std::pair(a, p0), std::pair(b, p1)}) {
		task.wait_for(d1);
		task.turn(member, trestle::DIR_W);
		task.wait_for(d2);
		task.turn(member, trestle::DIR_S);
	}
	scene.play();
}

void cave2_boss_inc_angle(void *data)
{
	static_cast<Area_Hooks_Cave2_Boss *>(data)->inc_angle();
}

void cave2_boss_inc_angle_and_move(void *data)
{
	static_cast<Area_Hooks_Cave2_Boss *>(data)->inc_angle();
	if (trestle::Area *area = current_area()) {
		// Called on one beat only, since it sets the whole slide going; negative y is up.
		elevator_slide(elevator_assembly(*area), {0.0f, -16.0f});
	}
}

void change_to_cave3(void *data)
{
	// One place and one direction for each of the three party slots: all arrive on the same tile,
	// facing south.
	static_cast<trestle::Area *>(data)->set_next_area("cave3_1", {{0, 10}, {0, 10}, {0, 10}},
		{trestle::DIR_S, trestle::DIR_S, trestle::DIR_S});
}

Area_Hooks_Cave2_Boss::Area_Hooks_Cave2_Boss(trestle::Area *area) : Heat_Haze_Area_Hooks(area, 5, false)
{
	second_cave::add_exits(*this, "cave2_boss");
	huh_sample = load_sample("chilly_huh.flac");
	groan_sample = load_sample("chilly_groan.flac");
	thud_sample = load_sample("chilly_thud.flac");
}

Area_Hooks_Cave2_Boss::~Area_Hooks_Cave2_Boss()
{
	delete huh_sample;
	delete groan_sample;
	delete thud_sample;
}

bool Area_Hooks_Cave2_Boss::start(bool new_game, bool was_loaded, std::string saved_text)
{
	start_lava_map(*this, new_game, was_loaded, saved_text);
	// A loaded map stops here, so that Chilly and the elevator are not added a second time.
	if (was_loaded) {
		return true;
	}
	trestle::Map_Entity *chilly = add_big_prop(area, "chilly", "chilly", {19, 10}, {3, 3}, 3);
	set_entity_animation(chilly, "idle");
	chilly->set_shadow(true, {48, 24});
	chilly->set_shadow_offset({19.0f, 0.0f});
	// One layer below Chilly, so the shadow falls under the body.
	chilly->set_shadow_layer(2);
	// Covers columns 31 to 33 and rows 9 to 11, which puts its middle on `cave2_elevator_centre`.
	// The walls start at the same column and reach from row 9 down to 24.
	add_big_prop(area, "elevator", "elevator_ground", {31, 11}, {3, 3}, 2);
	add_big_prop(area, "elevator_edges", "elevator_edges", {31, 24}, {3, 16}, 2);
	return true;
}

void Area_Hooks_Cave2_Boss::end()
{
	Globals *g = game_globals();
	auto *hum = g ? dynamic_cast<zin::audio::Sample *>(g->sound("elevator_raising.flac")) : nullptr;
	trestle::Area_Game *mode = trestle::globals->area_game;
	// During a change of maps the hum plays on, so the ride sounds unbroken into the third cave.
	// In other cases, such as the mode being gone, it is stopped here.
	if (hum && hum->is_playing() && !(mode && mode->changing_areas())) {
		hum->stop();
	}
	Heat_Haze_Area_Hooks::end();
}

bool Area_Hooks_Cave2_Boss::on_tile(trestle::Map_Entity *entity)
{
	if (trestle::Area_Hooks::on_tile(entity)) {
		return true;
	}
	if (entity == nullptr || entity != party_member(0)) {
		return false;
	}
	// Only the column matters, so the lead can't slip past a scene on another row. Each milestone
	// lets its scene start once.
	const int column = entity->get_position().x;
	if (column == 26 && !milestone(milestone_elevator_boarded)) {
		boarding_scene(*this);
		return true;
	}
	if (column == 14 && !milestone(milestone_met_chilly)) {
		boss_scene(*this);
		return true;
	}
	return false;
}

void Area_Hooks_Cave2_Boss::inc_angle()
{
	// The angle is kept in the hooks because the beats are separate callbacks; the pivot is the
	// tile where the lead stands.
	elevator_quarter_turn(*area, elevator_angle, cave2_elevator_centre);
}

} // namespace bramblet
