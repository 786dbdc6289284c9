// The master's chamber, "cave1_battletut" (see first_areas.h): the meeting scene, the master's
// fall into the chamber and the tutorial battle, and after it (scene_callbacks.h) the retry
// question and the master's departure with the autosave.
#include "rpg/areas/first_areas.h"
#include "rpg/areas/scene_callbacks.h"

#include "rpg/enemies/encounters.h"
#include "rpg/fight/battle_steps.h"
#include "rpg/scenes/scene_script.h"
#include "rpg/screens/message_dialogs.h"
#include "rpg/shell/milestones.h"
#include "rpg/shell/text_ids.h"

#include "audio/audio.h"
#include "rpg_framework/area.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/instance.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/services.h"

#include <cstdint>

namespace bramblet {

namespace {

// The texts said here, named by their words.
constexpr int text_would_you_like = 220;

// The one tile that opens the meeting, compared exactly in on_tile; standing beside it does
// nothing.
const zin::util::Point<int> trigger{6, 8};
const char tutorial_achievement[] = "tutorial";

// Runs as a callback step inside the meeting, once both members have reached their places. The
// fall is a scene of its own, so the meeting's tracks do not wait for its end; their fixed pauses
// leave it the time.
void add_sensei_battletut(void *)
{
	trestle::Map_Entity *sensei = area_entity("sensei");
	if (sensei == nullptr) {
		return;
	}
	sensei->set_shadow(true, {12, 6});
	sensei->set_sub_offset_from_shadow_pos(true);
	Scene scene;
	scene.task().master_falls(sensei);
	scene.play();
}

// The master laughs: the sample, the whole laugh, then he stands again.
void laugh(Scene_Task &task, trestle::Map_Entity *sensei)
{
	task.sound("laugh.flac");
	task.play_animation(sensei, "laugh");
	task.animation(sensei, "stand_s");
}

// Two tracks move the lead and Tom side by side, and after the shock the first alone carries the
// talk up to the battle. The entity it adds under the name "sensei" is the one the fall, the retry
// and the departure look up again by that name.
void meeting_scene(trestle::Area *area)
{
	// Set before any step plays, so that another arrival on the trigger tile starts no second
	// meeting.
	set_milestone(milestone_met_master, true);
	trestle::Map_Entity *sensei = add_prop(area, "sensei", {8, 7}, "sensei", false);
	sensei->set_offset({0.0f, -6.0f});
	// Nothing in this scene gives the presses back: they stay paused through the battle until
	// sensei_leave1 resumes them. The same goes for the following switched off below, without
	// which Tom could not be walked to a place of his own.
	trestle::pause_presses(true, false);
	if (trestle::globals->instance) {
		trestle::globals->instance->party_following_player = false;
	}
	trestle::Map_Entity *p = party_member(0);
	trestle::Map_Entity *t = party_member(1);

	Scene scene;
	Scene_Task a = scene.task();
	Scene_Task b = scene.task();
	a.walk(p, {7, 8});
	b.walk(t, {9, 8});
	b.turn(t, trestle::DIR_W);
	trestle::Step *fall = b.callback(add_sensei_battletut, nullptr);
	// Tom's track starts the fall after his walk; the lead's track waits for that step, so both go
	// on from the same moment however long either walk took.
	a.wait_for(fall);
	// Both tracks get the same pauses and so stay in step: 250 + 1600 = 1850 ms after the fall
	// begins comes the shock, held for 1000 ms. The music belongs to one track so that it is
	// started once.
	for (Scene_Task *task : {&a, &b}) {
		trestle::Map_Entity *who = task == &a ? p : t;
		task->wait(250);
		task->turn(who, trestle::DIR_N);
		task->wait(1600);
		task->sound("shock");
		if (task == &a) {
			task->music("music/sensei.mml");
		}
		task->animation(who, "stand_n_exclamation");
		task->wait(1000);
		task->animation(who, "stand_n");
	}
	a.speech(name_sensei, text_ho_ho_visitors, trestle::DIALOGUE_AUTO);
	a.speech(name_pleasant, text_who_are_you, trestle::DIALOGUE_AUTO);
	laugh(a, sensei);
	a.speech(name_sensei, text_a_dog_many, trestle::DIALOGUE_AUTO);
	// Tom's lines need Tom; without him the master goes on.
	if (t) {
		a.speech(name_tom, text_is_that_a_threat, trestle::DIALOGUE_AUTO);
	}
	laugh(a, sensei);
	a.speech(name_sensei, text_it_is_a_lesson, trestle::DIALOGUE_AUTO);
	a.speech(name_pleasant, text_we_can_handle, trestle::DIALOGUE_AUTO);
	a.speech(name_sensei, text_can_you_show, trestle::DIALOGUE_AUTO);
	if (t) {
		a.speech(name_tom, text_he_wants_to_fight, trestle::DIALOGUE_AUTO);
	}
	a.speech(name_sensei, text_hyaah_defend_yourselves, trestle::DIALOGUE_AUTO);
	a.visible(sensei, false);
	a.add(new Start_Battle_Step(new Battle_Sensei1(), a.get()));
	scene.play();
}

// Only a plain yes fights again: a missing result, a no, or a cancelled dialog (even with `choice`
// set) all fall through to the farewell and the departure.
void retry_battle_tut_callback(void *data)
{
	const auto *result = static_cast<const Yes_No_Result *>(data);
	if (result && result->choice && !result->cancelled) {
		if (trestle::Map_Entity *sensei = area_entity("sensei")) {
			sensei->set_visible(false);
		}
		(new Battle_Sensei1())->start_transition_in();
		return;
	}
	Scene scene;
	Scene_Task task = scene.task();
	task.speech(name_sensei, text_hmph_then_go, trestle::DIALOGUE_AUTO);
	// The departure builds its own scene, so it is called as a step here to begin after the
	// master's line has ended.
	task.callback(sensei_leave1, nullptr);
	scene.play();
}

} // namespace

bool Area_Hooks_Cave1_BattleTut::start(bool, bool, std::string)
{
	zin::audio::play_music("music/underground.mml");
	return true;
}

// The base class is asked first, so an arrival it handles starts no meeting.
bool Area_Hooks_Cave1_BattleTut::on_tile(trestle::Map_Entity *entity)
{
	if (trestle::Area_Hooks::on_tile(entity)) {
		return true;
	}
	if (entity != nullptr && entity == party_member(0) && entity->get_position() == trigger &&
		!milestone(milestone_met_master)) {
		meeting_scene(area);
		// Handled: the lead's walk (a key held on, a tile clicked in the hall) stops here, so that
		// the meeting walks the lead to its place and Tom to his beside it.
		return true;
	}
	return false;
}

// Returns as soon as the question is up; the answer arrives later in retry_battle_tut_callback.
void run_retry(void *)
{
	trestle::globals->add_yes_no_gui(trestle::globals->translate(text_would_you_like), true, true,
		retry_battle_tut_callback, nullptr);
}

// Ends what meeting_scene began: the master goes, then following and presses come back. It also
// works without the master, when the pause and the jump's sound are left out.
void sensei_leave1(void *)
{
	trestle::Map_Entity *sensei = area_entity("sensei");
	trestle::Map_Entity *p = party_member(0);
	trestle::Map_Entity *t = party_member(1);
	Scene scene;
	Scene_Task task = scene.task();
	task.animation(sensei, "crouch_s");
	if (sensei) {
		task.wait(250);
	}
	task.animation(sensei, "jump");
	if (sensei) {
		task.sound("sensei_jump");
	}
	// In half a second his offset goes from the floor to -6, the height he was given in
	// meeting_scene before his fall.
	task.arc(sensei, {0.0f, 0.0f}, {0.0f, -6.0f}, 0.0f, 500);
	// Deleted only after the arc has finished with him; no later step may use `sensei`.
	task.callback(delete_sensei, nullptr);
	task.achieve(tutorial_achievement);
	task.music("music/underground.mml");
	task.turn(p, trestle::DIR_E);
	task.turn(t, trestle::DIR_W);
	task.speech(name_pleasant, text_that_old_man, trestle::DIALOGUE_AUTO);
	if (t) {
		task.speech(name_tom, text_he_wasnt_even, trestle::DIALOGUE_AUTO);
	}
	task.turn(p, trestle::DIR_N);
	task.turn(t, trestle::DIR_N);
	task.wait(1000);
	task.turn(p, trestle::DIR_S);
	// The lead's tile is read now, while the scene is being built. That holds when the step runs
	// because the lead only turns in this scene.
	if (p) {
		task.walk(t, p->get_position());
	}
	// The 1 is carried in the pointer's own value; there is no object behind it to dereference.
	task.callback(set_following, reinterpret_cast<void *>(std::uintptr_t(1)));
	task.resume_presses();
	// Saved last, after the master is gone and control is back, so that the save does not catch
	// the scene half done.
	task.autosave();
	scene.play();
}

} // namespace bramblet
