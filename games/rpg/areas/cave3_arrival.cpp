// The third cave's landing, "cave3_1" (see cave3_areas.h): the elevator rising into place with
// the party, Tik and tok turning on it, Tik leaving the party, the empty platform sinking away and
// the shaft hole closing; tok's shop and Tik's line afterwards; Jellybean running off east once.
#include "rpg/areas/cave3_areas.h"
#include "rpg/areas/cave3_facts.h"
#include "rpg/areas/elevator.h"

#include "rpg/scenes/question_step.h"
#include "rpg/scenes/scene_script.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/milestones.h"
#include "rpg/shell/party.h"
#include "rpg/shell/text_ids.h"

#include "audio/sample.h"
#include "content/sprite.h"
#include "content/tilemap.h"
#include "rpg_framework/area.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/instance.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/media_steps.h"
#include "rpg_framework/script_steps.h"
#include "rpg_framework/services.h"

#include <cstdint>

namespace bramblet {

using namespace third_cave;

namespace {

// The texts said here, named by their words.
constexpr int text_we_made_it_up = 429;
constexpr int text_well_theres_no = 430;
constexpr int text_toks_elevator_always = 432;
constexpr int text_apples_carrots_potions = 433;
constexpr int text_and_im_staying = 434;
constexpr int text_so_its_just = 435;
constexpr int text_then_lets_go = 436;
constexpr int text_jellybean_there = 438;
constexpr int text_hes_off_again = 439;
constexpr int text_after_him_before = 440;

using Tile = zin::util::Point<int>;
const auto top = trestle::DIALOGUE_TOP;
const auto bottom = trestle::DIALOGUE_BOTTOM;
const auto automatic = trestle::DIALOGUE_AUTO;
// Counts the beats after the opening one, so a run makes six quarter turns, one and a half times
// round. The rise and the descent share both numbers.
constexpr int quarter_turns_after_the_first = 5;
constexpr int quarter_turn_ms = 125;

// The landing's hooks while the party is on it, else null. The callbacks look them up rather than
// keep the datum they were given: a scene outliving its area must not reach hooks deleted with it.
Area_Hooks_Cave3_1 *landing(void *)
{
	trestle::Area *area = current_area();
	// The cast also gives null when the party has moved on to a map with other hooks, so a late
	// callback does nothing there.
	return area ? dynamic_cast<Area_Hooks_Cave3_1 *>(area->get_hooks()) : nullptr;
}

zin::audio::Sound *game_sound(const char *name)
{
	Globals *g = game_globals();
	return g ? g->sound(name) : nullptr;
}

// A global sample, waited for or looped; left out when the game has none.
void sample(Scene_Task &task, const char *name, bool wait, bool loop)
{
	if (zin::audio::Sound *sound = game_sound(name)) {
		task.add(new trestle::Play_Sound_Step(sound, wait, loop, task.get()));
	}
}

// Does nothing when the area or the entity is missing, so a scene can call it without checking
// first.
void remove_named(const char *name)
{
	trestle::Area *area = current_area();
	if (trestle::Map_Entity *entity = area ? area->find_entity(name) : nullptr) {
		area->remove_entity(entity, true);
	}
}

// Lasts from the moment the party steps off the platform until `cave3_set_hole_solid` puts both
// back on layer 3. Tik isn't included because `pop_tik` has run by then.
void set_layer_6(void *)
{
	for (int i : {0, 1}) {
		if (trestle::Map_Entity *member = party_member(i)) {
			member->set_layer(6);
		}
	}
}

void face_north(void *)
{
	for (int i : {0, 1}) {
		if (trestle::Map_Entity *member = party_member(i)) {
			member->set_direction(trestle::DIR_N, true, false);
		}
	}
}

void face_each_other(void *)
{
	trestle::Map_Entity *p = party_member(0);
	trestle::Map_Entity *t = party_member(1);
	if (p && t) {
		p->face(t, false);
		t->face(p, false);
	}
}

// Tik is looked up by name in the area, since he has left the party by the time this runs;
// `party_member` would no longer find him.
void set_riders_solid(void *)
{
	for (trestle::Map_Entity *entity : {party_member(0), party_member(1), area_entity("Tik"), area_entity("tok")}) {
		if (entity) {
			entity->set_solid(true);
		}
	}
}

void remove_jellybean(void *)
{
	remove_named("jellybean");
}

// Builds three tasks that run side by side: `a` carries the lead, the speeches and the platform,
// `b` takes tok off the platform and `c` takes Tik off after him. `b` and `c` hang on steps of the
// others, and `a` in turn waits for everybody's position before the first line is spoken.
void arrival_scene(Area_Hooks_Cave3_1 *hooks, trestle::Area *area)
{
	trestle::pause_presses(true, false);
	trestle::Map_Entity *p = party_member(0);
	trestle::Map_Entity *t = party_member(1);
	// Tik rides as the third member; a party that arrives without him (an odd save) rides without.
	trestle::Map_Entity *tik = party_member(2);
	if (tik && tik->get_name() != "Tik") {
		tik = nullptr;
	}
	trestle::Map_Entity *tok = area->find_entity("tok");
	if (p) {
		p->set_solid(false);
		p->set_position(elevator_centre);
	}
	// Three tiles down, the same offset `start` gives the platform, its walls and tok, so that
	// everything rises together.
	for (trestle::Map_Entity *rider : {p, t, tik}) {
		if (rider) {
			rider->set_offset({0.0f, 3.0f});
		}
	}
	// The riders share a small platform and cross each other's way when leaving it, so none may
	// block another; `set_riders_solid` makes them solid again.
	for (trestle::Map_Entity *rider : {t, tik, tok}) {
		if (rider) {
			rider->set_solid(false);
		}
	}
	set_milestone(milestone_elevator_arrived, true);

	Scene scene;
	Scene_Task a = scene.task();
	a.wait(1000);
	a.turn_beats(cave3_1_inc_angle_and_move, cave3_1_inc_angle, hooks, quarter_turns_after_the_first, quarter_turn_ms);
	a.callback(end_elevator_sample, nullptr);
	// Tik has to leave the party before following is switched on, or he would trail the lead off
	// the platform instead of taking his own way in task `c`.
	a.callback(pop_tik, nullptr);
	// The datum is a flag packed into the pointer, 1 for on. The step is also the cue that lets
	// tok, and after him Tik, set off.
	trestle::Step *following = a.callback(set_following, reinterpret_cast<void *>(std::uintptr_t(1)));
	a.callback(set_layer_6, nullptr);
	// The lead goes one tile further east than where he steps off, which leaves (4, 8) free for
	// the member following him.
	a.walk(p, {4, 8});
	a.walk(p, {5, 8});
	a.callback(face_north, nullptr);
	std::vector<trestle::Map_Entity *> waiting;
	std::vector<Tile> tiles;
	const std::pair<trestle::Map_Entity *, Tile> stops[] = {{p, {5, 8}}, {t, {4, 8}}, {tik, {5, 4}}, {tok, {6, 4}}};
	// Missing riders are left out of both lists together, which keeps each entity paired with its
	// tile. The tiles are the ends of the walks in all three tasks, so a walk changed there must
	// be changed here too, or the check never passes.
	for (const auto &[entity, tile] : stops) {
		if (entity) {
			waiting.push_back(entity);
			tiles.push_back(tile);
		}
	}
	a.add(new trestle::Check_Positions_Step(waiting, tiles, true, a.get()));
	a.speech(name_pleasant, text_we_made_it_up, top);
	// The starting sound is waited for and played once; the hum is looped and not waited for, so
	// it runs under the descent until `end_elevator_sample` stops it.
	sample(a, "elevator_start.flac", true, false);
	sample(a, "elevator_raising.flac", false, true);
	a.turn_beats(cave3_1_dec_angle_and_move, cave3_1_dec_angle, hooks, quarter_turns_after_the_first, quarter_turn_ms);
	// Gives the platform time to sink out of sight before it is removed.
	a.wait(3000);
	a.callback(end_elevator_sample, nullptr);
	a.callback(remove_elevator, hooks);
	a.callback(cave3_set_hole_solid, hooks);
	if (t) {
		a.speech(name_tom, text_well_theres_no, top);
	}
	// Held back until everyone stands clear of the platform and the hole is closed.
	a.callback(set_riders_solid, hooks);
	if (tok) {
		a.turn(tok, trestle::DIR_E);
		a.speech(name_tok, text_toks_elevator_always, bottom);
		// tok goes before Tik because he stands east of him on the same row, (6, 4) against (5,
		// 4), and both are solid again by now.
		a.walk(tok, {12, 4});
		a.turn(tok, trestle::DIR_S);
		a.speech(name_tok, text_apples_carrots_potions, bottom);
	}
	if (tik) {
		a.walk(tik, {8, 4});
		a.turn(tik, trestle::DIR_S);
		a.speech(name_tik, text_and_im_staying, bottom);
		a.walk(tik, {11, 4});
		a.turn(tik, trestle::DIR_S);
	}
	a.turn(p, trestle::DIR_W);
	if (t) {
		a.turn(t, trestle::DIR_E);
		a.speech(name_tom, text_so_its_just, top);
	}
	a.speech(name_pleasant, text_then_lets_go, top);
	a.resume_presses();
	a.autosave();

	Scene_Task b = scene.task();
	b.wait_for(following);
	trestle::Step *tok_off = b.walk(tok, {5, 5});
	b.walk(tok, {6, 5});
	b.walk(tok, {6, 4});
	b.turn(tok, trestle::DIR_S);

	Scene_Task c = scene.task();
	c.wait_for(following);
	// Tik holds still until tok has reached (5, 5), so the two leave one after the other.
	c.wait_for(tok_off);
	c.wait(1);
	c.walk(tik, {5, 4});
	c.turn(tik, trestle::DIR_S);
	scene.play();
}

void jellybean_scene(trestle::Area *area)
{
	set_milestone(milestone_jellybean_ran_east, true);
	trestle::pause_presses(true, false);
	trestle::Map_Entity *p = party_member(0);
	trestle::Map_Entity *jellybean = area->find_entity("jellybean");
	Scene scene;
	Scene_Task task = scene.task();
	task.wait(1000);
	task.walk(jellybean, {24, 6});
	// He is removed at the end of his run, so he doesn't stay standing at (24, 6).
	task.callback(remove_jellybean, nullptr);
	task.wait(250);
	task.callback(face_each_other, nullptr);
	task.speech(name_pleasant, text_jellybean_there, automatic);
	if (party_member(1)) {
		task.speech(name_tom, text_hes_off_again, automatic);
	}
	task.speech(name_pleasant, text_after_him_before, automatic);
	task.turn(p, trestle::DIR_E);
	task.resume_presses();
	scene.play();
}

// Sets up a short task that pauses presses, barters and resumes them, then asks the question. The
// barter step is the link between the two: it is handed to `do_question`, and presses return only
// once it has finished.
void tok_shop()
{
	trestle::Globals *g = trestle::globals;
	std::vector<trestle::Object> goods;
	// Pairs of item id and quantity, so the first is item 1, thirty of it. Only the first entry
	// names `std::pair`; the element type is deduced from it, and the bare braces after it
	// wouldn't compile without it.
	for (const auto &[id, quantity] : {std::pair{1, 30}, {9, 50}, {3, 50}, {6, 75}, {11, 125}}) {
		goods.push_back(g->object_interface->make_object(trestle::OBJECT_ITEM, id, quantity));
	}
	Scene scene;
	Scene_Task task = scene.task();
	task.add(new trestle::Pause_Presses_Step(true, false, task.get()));
	trestle::Step *barter = task.add(new Barter_Step(std::move(goods), task.get()));
	task.add(new trestle::Pause_Presses_Step(false, false, task.get()));
	scene.play();
	do_question(g->translate(name_tok) + g->tag_end(), g->translate(text_shop_question), trestle::DIALOGUE_SPEECH,
		{g->translate(text_buy), g->translate(text_sell), g->translate(text_nothing)}, barter, 2);
}

} // namespace

void cave3_1_inc_angle(void *hooks)
{
	if (Area_Hooks_Cave3_1 *on_landing = landing(hooks)) {
		on_landing->inc_angle();
	}
}

// The opening beat of the rise. The slide is started once, here, and carries the platform with its
// riders from three tiles down to offset zero; the later beats only turn.
void cave3_1_inc_angle_and_move(void *hooks)
{
	cave3_1_inc_angle(hooks);
	if (trestle::Area *area = current_area()) {
		elevator_slide(elevator_assembly(*area), {0.0f, 0.0f});
	}
}

// Turns the platform alone, unlike `cave3_1_inc_angle`, because the riders have stepped off before
// the descent.
void cave3_1_dec_angle(void *hooks)
{
	if (Area_Hooks_Cave3_1 *on_landing = landing(hooks)) {
		elevator_turn_platform(*on_landing->area, on_landing->elevator_angle);
	}
}

void cave3_1_dec_angle_and_move(void *hooks)
{
	cave3_1_dec_angle(hooks);
	// The parts are listed by hand rather than taken from `elevator_assembly`, which the rise
	// uses, so that only the platform and its walls sink and nobody who rode on it is dragged
	// along.
	std::vector<trestle::Map_Entity *> platform;
	for (const char *part : {"elevator", "elevator_edges"}) {
		if (trestle::Map_Entity *entity = area_entity(part)) {
			platform.push_back(entity);
		}
	}
	elevator_slide(platform, {0.0f, 3.0f});
}

void end_elevator_sample(void *)
{
	if (zin::audio::Sound *hum = game_sound("elevator_raising.flac")) {
		hum->stop();
	}
}

void pop_tik(void *)
{
	// Only Tik leaves, and only while he is the party's third member.
	trestle::Map_Entity *third = party_member(2);
	if (third && third->get_name() == "Tik") {
		pop_player();
	}
}

void remove_elevator(void *)
{
	remove_named("elevator");
	remove_named("elevator_edges");
}

// The party's layer and the hole change together, as they do in `start` when the arrival is
// already over.
void cave3_set_hole_solid(void *hooks)
{
	for (int i : {0, 1}) {
		if (trestle::Map_Entity *member = party_member(i)) {
			member->set_layer(3);
		}
	}
	if (Area_Hooks_Cave3_1 *on_landing = landing(hooks)) {
		on_landing->close_hole();
	}
}

Area_Hooks_Cave3_1::Area_Hooks_Cave3_1(trestle::Area *area) : Water_Area_Hooks(area, STILL_WATER)
{
	add_exits_and_slopes(*this, "cave3_1");
}

// Three cases: after the arrival with a loaded area, only the layers and the hole are put right;
// after the arrival with a fresh area, tok and Jellybean are also put back; before the arrival,
// the whole set for the scene is built, and `started` then plays it.
bool Area_Hooks_Cave3_1::start(bool, bool was_loaded, std::string)
{
	play_cave_music();
	const bool arrived = milestone(milestone_elevator_arrived);
	if (arrived) {
		// The platform has gone: only the closed hole, which the saved area doesn't hold.
		for (int i : {0, 1}) {
			if (trestle::Map_Entity *member = party_member(i)) {
				member->set_layer(3);
			}
		}
		// Runs once a visit, either here or from the arrival scene, never both: the scene plays
		// only when this branch was skipped. A second call would swap the rim's layers back.
		close_hole();
	}
	// A loaded area brings its own entities, so nothing more is made.
	if (was_loaded && arrived) {
		return true;
	}
	if (arrived) {
		// An area made again after the arrival (its saved state lost): tok at his counter, and
		// Jellybean only while he hasn't run off; never a second platform.
		if (area->find_entity("tok") == nullptr) {
			// The tile, the direction and the solidity are those the arrival scene leaves him
			// with.
			add_scene_entity(area, "tok", {12, 4}, "tok", {0.0f, 0.0f}, true, 3)->set_direction(trestle::DIR_S, true, false);
		}
		if (!milestone(milestone_jellybean_ran_east) && area->find_entity("jellybean") == nullptr) {
			add_scene_entity(area, "jellybean", {22, 6}, "jellybean", {0.0f, 0.0f}, true, 3)
				->set_direction(trestle::DIR_W, true, false);
		}
		return true;
	}
	// Before the arrival the landing is set up afresh, also when it was saved with the party on the
	// arrival tile: the riders' offsets are not saved, so the saved platform, walls, tok and
	// Jellybean are made again.
	for (const char *name : {"elevator", "elevator_edges", "tok", "jellybean"}) {
		if (trestle::Map_Entity *saved = area->find_entity(name)) {
			area->remove_entity(saved, true);
		}
	}
	trestle::Map_Entity *platform = add_scene_entity(area, "elevator", corner(shaft_rim), "elevator_ground",
		{0.0f, 0.0f}, false, 2);
	platform->set_size({3, 3});
	trestle::Map_Entity *walls = add_scene_entity(area, "elevator_edges", corner(shaft_rim), "elevator_edges",
		{0.0f, 0.0f}, false, 2);
	walls->set_size({3, 3});
	set_entity_animation(walls, "short");
	trestle::Map_Entity *tok = add_scene_entity(area, "tok", {0, 10}, "tok", {0.0f, 0.0f}, false, 3);
	tok->set_shadow(true, {12, 6});
	tok->set_auto_shadow_pos(true);
	trestle::Map_Entity *jellybean = add_scene_entity(area, "jellybean", {22, 6}, "jellybean", {0.0f, 0.0f}, true, 3);
	set_entity_animation(jellybean, "stand_w");
	// Jellybean isn't among them: he waits on the landing at (22, 6) and doesn't ride.
	for (trestle::Map_Entity *riding : {tok, platform, walls}) {
		riding->set_offset({0.0f, 3.0f});
	}
	return true;
}

void Area_Hooks_Cave3_1::started()
{
	// Relies on `start` having run first, since the scene looks up the tok made there.
	if (!milestone(milestone_elevator_arrived)) {
		arrival_scene(this, area);
	}
	Water_Area_Hooks::started();
}

void Area_Hooks_Cave3_1::end()
{
	Water_Area_Hooks::end();
	// The cast gives null for a missing sound as well, so one test covers both. The hum is looped
	// and wouldn't end by itself if the map were left during the descent.
	auto *hum = dynamic_cast<zin::audio::Sample *>(game_sound("elevator_raising.flac"));
	if (hum && hum->is_playing()) {
		hum->stop();
	}
}

bool Area_Hooks_Cave3_1::on_tile(trestle::Map_Entity *entity)
{
	// No walk in the arrival scene has a goal beyond column 12, so its walkers don't set this one
	// off.
	return exit_or_scene(*this, entity, milestone_jellybean_ran_east, {16, -1, false}, jellybean_scene);
}

bool Area_Hooks_Cave3_1::activate(trestle::Map_Entity *, trestle::Map_Entity *target)
{
	if (target == nullptr) {
		return false;
	}
	if (target->get_name() == "tok") {
		tok_shop();
	}
	else if (target->get_name() == "Tik") {
		trestle::globals->do_dialogue(trestle::globals->translate(name_tik) + trestle::globals->tag_end(),
			trestle::globals->translate(text_watch_your_step), trestle::DIALOGUE_SPEECH, trestle::DIALOGUE_AUTO,
				nullptr);
	}
	return false;
}

void Area_Hooks_Cave3_1::inc_angle()
{
	// The angle is kept in the hooks because each beat of a turn is a separate callback.
	if (area) {
		elevator_quarter_turn(*area, elevator_angle, elevator_centre);
	}
}

void Area_Hooks_Cave3_1::close_hole()
{
	zin::gfx::Tilemap *map = area ? area->get_tilemap() : nullptr;
	if (map == nullptr) {
		return;
	}
	map->set_solid(0, corner(shaft_hole), extent(shaft_hole), true);
	// The upper layer's index must exist in the map: index 4, say, needs at least five layers. On
	// a map with fewer the swap is left out, but the hole is still made solid.
	if (map->get_num_layers() > shaft_rim_layer_above) {
		map->swap_tiles(shaft_rim_layer_below, shaft_rim_layer_above, corner(shaft_rim), extent(shaft_rim));
	}
}

} // namespace bramblet
