// Pleasant's yard, "start" (see first_areas.h): the props and first save of a new game, the
// opening scene in which Jellybean chases the stick into the well, the descent into the well once
// Tom has joined, and the well's answer when inspected.
#include "rpg/areas/first_areas.h"
#include "rpg/areas/first_world_facts.h"

#include "rpg/scenes/scene_script.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/milestones.h"
#include "rpg/shell/save_files.h"
#include "rpg/shell/text_ids.h"

#include "audio/audio.h"
#include "audio/sound.h"
#include "content/sprite.h"
#include "core/plinth_state.h"
#include "rpg_framework/area.h"
#include "rpg_framework/chest.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/instance.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/object.h"
#include "rpg_framework/services.h"

namespace bramblet {

namespace {

using Tile = zin::util::Point<int>;
using Offset = zin::util::Point<float>;

constexpr float pi = 3.14159265f;
const zin::util::Size<int> shadow{12, 6};
// The yard's chest is drawn by its own picture, which opens; the grass under it draws only its
// shadow.
const char *const yard_chest = "chest";

// The descent's entities leave with the area; they are never saved with it.
const char *const descent_entities[] = {"descent", "bucket_shadow", "pleasant_bucket"};

// Does nothing when the game's globals or the "rope" sound are absent. The descent starts the
// sound in just_tom_start and stops it in tom_going_in_well; Area_Hooks_Start::end stops it too,
// so leaving the yard in between doesn't leave it running.
void rope_sound(bool on)
{
	Globals *g = game_globals();
	if (zin::audio::Sound *rope = g ? g->sound("rope") : nullptr) {
		if (on) {
			rope->play(true);
		}
		else {
			rope->stop();
		}
	}
}

// The stick is hidden, not removed, because throw_stick shows the same entity again and the later
// spin and arc steps hold a pointer to it.
void pickup_stick(void *)
{
	if (trestle::Map_Entity *stick = area_entity("stick")) {
		stick->set_visible(false);
	}
	set_entity_animation(party_member(0), "stick");
}

void throw_stick(void *)
{
	if (trestle::Map_Entity *stick = area_entity("stick")) {
		stick->set_visible(true);
	}
	set_entity_animation(party_member(0), "threw_w");
	play_game_sound("throw");
}

// Looks the entity up at the moment of the call, so a name that is already gone, or a missing
// area, does nothing.
void remove_entity_named(const char *name)
{
	trestle::Area *area = current_area();
	if (trestle::Map_Entity *entity = area ? area->find_entity(name) : nullptr) {
		area->remove_entity(entity, true);
	}
}

void remove_stick_start(void *)
{
	remove_entity_named("stick");
}

// Hands the current shadow flag back unchanged and shrinks only the size to nothing.
void remove_jb_shadow(void *)
{
	if (trestle::Map_Entity *jellybean = area_entity("jellybean")) {
		jellybean->set_shadow(jellybean->has_shadow(), {0, 0});
	}
}

void remove_jellybean_start(void *)
{
	remove_entity_named("jellybean");
}

trestle::Map_Entity *tom()
{
	return area_entity("Tom");
}

// Swaps the combined "descent" picture to its "no_tom" animation and shows Tom's own entity in his
// place, because only a separate entity can be moved by the arcs that follow. just_tom_start swaps
// them back.
void no_tom(void *)
{
	trestle::Map_Entity *descent = area_entity("descent");
	set_entity_animation(descent, "no_tom");
	if (descent) {
		descent->set_shadow(false, shadow);
	}
	if (trestle::Map_Entity *t = tom()) {
		t->set_visible(true);
		set_entity_animation(t, "kick");
		t->set_sub_offset_from_shadow_pos(true);
	}
	play_game_sound("jump");
}

void kick_sfx_callback(void *)
{
	play_game_sound("hit");
	play_game_sound("jump");
	remove_entity_named("bucket_shadow");
}

// Tom's entity is hidden again while the descent entity draws him, and the bucket that
// descent_scene placed hidden becomes visible, ready for the second task to drop it.
void just_tom_start(void *)
{
	trestle::Map_Entity *descent = area_entity("descent");
	set_entity_animation(descent, "just_tom_start");
	if (descent) {
		descent->set_shadow(true, shadow);
	}
	if (trestle::Map_Entity *t = tom()) {
		t->set_visible(false);
	}
	if (trestle::Map_Entity *bucket = area_entity("pleasant_bucket")) {
		bucket->set_visible(true);
		set_entity_animation(bucket, "only");
	}
	play_game_sound("fall");
	play_game_sound("shock");
	rope_sound(true);
}

void just_tom(void *)
{
	set_entity_animation(area_entity("descent"), "just_tom");
}

// Second swap of the scene: the descent entity keeps just the rope and Tom's entity returns for
// the leap. The rope sound ends here, before the jump sound.
void tom_going_in_well(void *)
{
	trestle::Map_Entity *descent = area_entity("descent");
	set_entity_animation(descent, "just_rope");
	if (descent) {
		descent->set_shadow(false, shadow);
	}
	if (trestle::Map_Entity *t = tom()) {
		t->set_visible(true);
	}
	rope_sound(false);
	play_game_sound("big_jump");
}

// Acts on "pleasant_bucket", not on the "bucket_shadow" entity, which kick_sfx_callback has
// already removed by this point.
void remove_bucket_shadow(void *)
{
	if (trestle::Map_Entity *bucket = area_entity("pleasant_bucket")) {
		bucket->set_shadow(bucket->has_shadow(), {0, 0});
	}
}

// The tiles and the facings are parallel lists, so an entry added to one needs its partner in the
// other.
void change_to_cave1(void *)
{
	if (trestle::Area *area = current_area()) {
		area->set_next_area("cave1_start", {{7, 10}, {7, 11}}, {trestle::DIR_S, trestle::DIR_S});
	}
}

void add_props(trestle::Area *area)
{
	add_prop(area, "stick", {11, 11}, "stick", false);
	trestle::Map_Entity *jellybean = add_prop(area, "jellybean", {14, 9}, "jellybean", false);
	jellybean->set_direction(trestle::DIR_S, true, false);
	jellybean->set_shadow(true, shadow);
	jellybean->set_sub_offset_from_shadow_pos(true);
	// The well is an entity of 3 by 3 tiles so that it can be a target; activate recognises it by
	// this name.
	trestle::Map_Entity *well = add_prop(area, "well", {6, 10}, "");
	well->set_size({3, 3});
	add_chest(area, "chest", {5, 11}, trestle::OBJECT_ITEM, 1, 1, yard_chest);
}

// Builds one scene of up to six tasks that run side by side and meet through wait_for on steps
// kept from other tasks. The milestone is set before anything plays, so started() won't pick this
// scene again. Presses are paused here and resumed by the last step of the last task, so that step
// must stay reachable.
void opening_scene()
{
	set_milestone(milestone_opening, true);
	trestle::Map_Entity *p = party_member(0);
	trestle::Map_Entity *j = area_entity("jellybean");
	trestle::Map_Entity *s = area_entity("stick");
	trestle::pause_presses(true, false);
	Scene scene;

	Scene_Task t1 = scene.task();
	trestle::Step *d1 = t1.speech(name_pleasant, text_jellybean_fetch, trestle::DIALOGUE_BOTTOM);
	t1.walk(p, {12, 11});
	t1.callback(pickup_stick, nullptr);
	t1.wait(500);
	t1.animation(p, "throw_stick");
	t1.wait(500);
	trestle::Step *d2 = t1.speech(name_pleasant, text_go_get_it_boy, trestle::DIALOGUE_BOTTOM);
	t1.callback(throw_stick, nullptr);
	t1.wait(500);
	t1.turn(p, trestle::DIR_W);

	Scene_Task t2 = scene.task();
	trestle::Step *w2 = nullptr;
	// w2 is set only when Jellybean exists; the later tasks that wait for it sit behind the same
	// check.
	if (j) {
		t2.wait_for(d1);
		t2.walk(j, {12, 9});
		t2.turn(j, trestle::DIR_S);
		t2.wait_for(d2);
		w2 = t2.walk(j, {10, 9});
		t2.animation(j, "jump_w");
	}

	if (s) {
		Scene_Task t3 = scene.task();
		t3.wait_for(d2);
		// From 0 to -6 pi is three full turns, in the same 800 ms as the first arc of the next
		// task.
		trestle::Step *a1 = t3.spin(s, 0.0f, -6.0f * pi, 800);
		Scene_Task t4 = scene.task();
		t4.wait_for(d2);
		t4.arc(s, {0.5f, -0.5f}, {-3.9f, -2.0f}, 2.0f, 800);
		// Starts where the previous arc ended. The stick stands at (11, 11), so it finishes at 11
		// - 4 = 7 and 11 - 1.2 = 9.8, the point where Jellybean's fall also ends: 10 - 3 = 7 and 9
		// + 0.8 = 9.8.
		t4.arc(s, {-3.9f, -2.0f}, {-4.0f, -1.2f}, 0.0f, 66);
		t4.wait_for(a1);
		t4.callback(remove_stick_start, nullptr);
	}

	trestle::Step *a2 = nullptr;
	if (j) {
		Scene_Task t5 = scene.task();
		t5.wait_for(w2);
		a2 = t5.spin(j, pi / 4.0f, -pi / 2.0f, 500);
	}

	// The last task waits for the others' beats and gives the lead back.
	Scene_Task t6 = scene.task();
	if (j) {
		t6.wait_for(w2);
		t6.sound("jump");
		t6.arc(j, {0.0f, 0.0f}, {-2.9f, 0.0f}, 1.5f, 533);
		t6.sound("fall");
		t6.callback(remove_jb_shadow, nullptr);
		t6.arc(j, {-2.9f, 0.0f}, {-3.0f, 0.8f}, 0.0f, 66);
		// The two arcs take 533 + 66 = 599 ms and the spin 500 ms, both from the same walk.
		// Waiting for the spin keeps the entity alive until no step is still turning it.
		t6.wait_for(a2);
		t6.callback(remove_jellybean_start, nullptr);
	}
	else {
		// Without Jellybean there is no walk to wait for, so the closing lines are held until the
		// throw's speech instead.
		t6.wait_for(d2);
	}
	t6.wait(1000);
	t6.sound("shock");
	t6.animation(p, "stand_w_exclamation");
	t6.wait(1000);
	t6.speech(name_pleasant, text_are_you_all_right, trestle::DIALOGUE_BOTTOM);
	t6.walk(p, {9, 9});
	t6.turn(p, trestle::DIR_W);
	t6.speech(name_pleasant, text_hes_not_answering, trestle::DIALOGUE_BOTTOM);
	t6.speech(name_pleasant, text_tom_is_fishing, trestle::DIALOGUE_BOTTOM);
	t6.turn(p, trestle::DIR_E);
	t6.speech(name_pleasant, text_hang_on_jellybean, trestle::DIALOGUE_BOTTOM);
	t6.resume_presses();
	scene.play();
}

void descent_scene(trestle::Area *area)
{
	trestle::pause_presses(true, false);
	first_world::apply(*area->get_tilemap(), first_world::descent_writes());
	trestle::Map_Entity *p = party_member(0);
	// Without Tom (a game whose party lost him) the scene goes on without his part.
	trestle::Map_Entity *t = area->find_entity("Tom");
	// Both members are hidden because the "descent" entity draws them at first. Tom's tile
	// matters: his arcs are offsets from (10, 9).
	if (p) {
		p->set_position({7, 9});
		p->set_visible(false);
	}
	if (t) {
		t->set_position({10, 9});
		t->set_visible(false);
	}
	const int ts = zin::plinth::tile_size;
	// Marked before the entities are added. An entity added to this scene under a new name needs
	// an entry in the list too.
	for (const char *name : descent_entities) {
		area->dont_save(name);
	}
	trestle::Map_Entity *descent = add_prop(area, "descent", {7, 11}, "descent");
	set_entity_animation(descent, "start");
	descent->set_shadow(true, shadow);
	// Three tiles right and two up from (7, 11) is (10, 9), so this shadow lies on Tom's tile.
	descent->set_shadow_offset(Offset(float(3 * ts), float(-2 * ts)));
	trestle::Map_Entity *bucket_shadow = add_prop(area, "bucket_shadow", {8, 9}, "blank16x16");
	bucket_shadow->set_shadow(true, shadow);
	bucket_shadow->set_shadow_offset(Offset(float(-ts / 4), -1.0f));
	trestle::Map_Entity *bucket = add_prop(area, "pleasant_bucket", {7, 10}, "pleasant_bucket");
	bucket->set_visible(false);
	bucket->set_shadow(true, shadow);

	Scene scene;
	Scene_Task t1 = scene.task();
	t1.speech(name_pleasant, text_get_in_the_bucket, trestle::DIALOGUE_BOTTOM);
	t1.speech(name_tom, text_and_who_lowers, trestle::DIALOGUE_BOTTOM);
	t1.speech(name_pleasant, text_easy_now_easy, trestle::DIALOGUE_BOTTOM);
	t1.callback(no_tom, nullptr);
	t1.arc(t, {0.0f, 0.0f}, {-1.5f, -0.375f}, 1.0f, 333);
	t1.rumble(500);
	t1.callback(kick_sfx_callback, nullptr);
	// Returns Tom to a zero offset, so the swap back to the descent picture happens where he left
	// it.
	t1.arc(t, {-1.5f, -0.375f}, {0.0f, 0.0f}, 1.0f, 333);
	trestle::Step *c1 = t1.callback(just_tom_start, nullptr);
	t1.speech(name_tom, text_whoa_the_ropes, trestle::DIALOGUE_AUTO);
	t1.callback(just_tom, nullptr);
	t1.wait(1800);
	trestle::Step *c2 = t1.callback(tom_going_in_well, nullptr);
	t1.rumble(500);
	t1.arc(t, {0.0f, 0.0f}, {-3.0f, 0.0f}, 3.0f, 750);
	t1.sound("fall");
	// Three tiles left and two down from (10, 9) ends at (7, 11).
	t1.arc(t, {-3.0f, 0.0f}, {-3.0f, 2.0f}, 0.0f, 250);
	t1.wait(2500);
	t1.callback(change_to_cave1, nullptr);

	Scene_Task t2 = scene.task();
	t2.wait_for(c1);
	t2.callback(remove_bucket_shadow, nullptr);
	t2.arc(bucket, {0.0f, 0.0f}, {0.0f, 2.0f}, 0.0f, 250);

	if (t) {
		Scene_Task t3 = scene.task();
		t3.wait_for(c2);
		// Four full turns in 1000 ms, the length of the leap's two arcs together: 750 + 250.
		t3.spin(t, 0.0f, -8.0f * pi, 1000);
	}
	scene.play();
}

} // namespace

bool Area_Hooks_Start::start(bool new_game, bool was_loaded, std::string)
{
	zin::audio::play_music("music/town.mml");
	if (new_game) {
		add_props(area);
	}
	else if (was_loaded) {
		give_chest_its_picture(area, "chest", yard_chest);
	}
	if (!milestone(milestone_first_save)) {
		// Set before saving, and after the props are added, so the save is made with the flag true
		// and the yard furnished.
		set_milestone(milestone_first_save, true);
		// The game's save, not the hooks' own save text.
		bramblet::save();
	}
	return true;
}

// Between the opening and Tom's joining neither scene plays. The descent has no milestone of its
// own: it plays whenever the yard starts with Tom joined.
void Area_Hooks_Start::started()
{
	if (!milestone(milestone_opening)) {
		opening_scene();
	}
	else if (milestone(milestone_tom_joined)) {
		descent_scene(area);
	}
	Area_Hooks::started();
}

void Area_Hooks_Start::end()
{
	rope_sound(false);
}

bool Area_Hooks_Start::activate(trestle::Map_Entity *, trestle::Map_Entity *target)
{
	if (target == nullptr || target->get_name() != "well") {
		return false;
	}
	trestle::globals->do_dialogue(trestle::globals->translate(name_pleasant) + trestle::globals->tag_end(),
		trestle::globals->translate(text_the_well_is_deep), trestle::DIALOGUE_SPEECH, trestle::DIALOGUE_AUTO, nullptr);
	return true;
}

// Runs each tick and shifts the shadow once an entity is two or more to the left of its tile.
// Jellybean's leap to -2.9 and Tom's to -3.0 cross that limit; Tom's earlier kick reaches only
// -1.5 and doesn't.
void Area_Hooks_Start::run()
{
	for (const char *name : {"jellybean", "Tom"}) {
		trestle::Map_Entity *entity = area->find_entity(name);
		if (entity && entity->get_offset().x <= -2.0f) {
			entity->set_shadow_offset(Offset(0.0f, -8.0f));
		}
	}
}

} // namespace bramblet
