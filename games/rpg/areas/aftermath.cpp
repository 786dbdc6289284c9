// The battle aftermath (see aftermath.h). A speech beat is a dialogue step, so the scene waits
// until the player has read it; the other beats are the framework's ready-made steps.
#include "rpg/areas/aftermath.h"

#include "rpg/areas/later_areas.h"
#include "rpg/areas/scene_callbacks.h"
#include "rpg/enemies/encounters.h"
#include "rpg/shell/area_hooks.h"
#include "rpg/shell/autosave.h"
#include "rpg/shell/dialogue_step.h"
#include "rpg/shell/text_ids.h"

#include "content/sprite.h"
#include "core/log.h"
#include "rpg_framework/area.h"
#include "rpg_framework/entity_steps.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/scheduler.h"
#include "rpg_framework/script_steps.h"
#include "rpg_framework/services.h"

#include <cstdint>

namespace bramblet {

namespace {

// The texts said here, named by their words.
constexpr int text_ow_ow_ow = 269;
constexpr int text_then_give_back = 270;
constexpr int text_not_the_last_of_me = 271;

// Speakers.
constexpr int pleasant = 15;
constexpr int tom = 16;
constexpr int master = 193;
constexpr int octopus = 258;
constexpr int chilly = 419;
constexpr int bumper = 546;

Scene_Beat say(int speaker, int text, trestle::Dialogue_Position position)
{
	Scene_Beat beat(Scene_Beat::SAY);
	beat.speaker = speaker;
	beat.text = text;
	beat.position = position;
	return beat;
}

Scene_Beat call(void (*callback)(void *), void *data = nullptr)
{
	Scene_Beat beat(Scene_Beat::CALL);
	beat.callback = callback;
	beat.data = data;
	return beat;
}

Scene_Beat resume_presses()
{
	return Scene_Beat(Scene_Beat::RESUME_PRESSES);
}

Scene_Beat autosave_beat()
{
	return Scene_Beat(Scene_Beat::AUTOSAVE);
}

// Appends a beat that acts on `entity`, or leaves it out when the map lacks the entity.
void add_entity_beat(std::vector<Scene_Beat> &scene, Scene_Beat beat, trestle::Map_Entity *entity,
	const std::string &name)
{
	if (entity == nullptr) {
		zin::util::infomsg("The aftermath skips \"%s\": it is not on the map.\n", name.c_str());
		return;
	}
	beat.entity = entity;
	scene.push_back(beat);
}

void turn(std::vector<Scene_Beat> &scene, trestle::Map_Entity *entity, const std::string &name,
	trestle::Direction direction)
{
	Scene_Beat beat(Scene_Beat::TURN);
	beat.direction = direction;
	add_entity_beat(scene, beat, entity, name);
}

void animate(std::vector<Scene_Beat> &scene, trestle::Area *area, const std::string &name,
	const std::string &animation)
{
	Scene_Beat beat(Scene_Beat::ANIMATE);
	beat.animation = animation;
	add_entity_beat(scene, beat, area ? area->find_entity(name) : nullptr, name);
}

trestle::Map_Entity *find(trestle::Area *area, const std::string &name)
{
	return area ? area->find_entity(name) : nullptr;
}

void remove(trestle::Area *area, trestle::Map_Entity *entity)
{
	if (area && entity) {
		area->remove_entity(entity, true);
	}
}

// Everyone back to full hit points; answers whether anyone was standing before.
bool heal_party(std::vector<trestle::Player_Stats> &party)
{
	bool anyone_standing = false;
	for (trestle::Player_Stats &member : party) {
		anyone_standing = anyone_standing || member.base.hp > 0;
		member.base.hp = member.base.fixed.max_hp;
	}
	return anyone_standing;
}

void *const datum_one = reinterpret_cast<void *>(std::uintptr_t(1));

} // namespace

Boss boss_of(const trestle::Battle_Game *battle)
{
	if (dynamic_cast<const Battle_BigTuna *>(battle)) {
		return Boss::FINAL;
	}
	if (dynamic_cast<const Battle_Sensei1 *>(battle)) {
		return Boss::TUTORIAL;
	}
	if (dynamic_cast<const Battle_Octo *>(battle)) {
		return Boss::FIRST;
	}
	if (dynamic_cast<const Battle_Chilly *>(battle)) {
		return Boss::SECOND;
	}
	if (dynamic_cast<const Battle_Bumper *>(battle)) {
		return Boss::THIRD;
	}
	return Boss::NONE;
}

Aftermath begin_aftermath(Boss boss, trestle::Area *area, std::vector<trestle::Player_Stats> &party,
	trestle::Map_Entity *lead)
{
	Aftermath after;
	std::vector<Scene_Beat> &scene = after.scene;
	switch (boss) {
	case Boss::NONE:
		break;
	case Boss::FINAL:
		// A lost final battle heals the party and plays no ending.
		if (heal_party(party)) {
			remove(area, find(area, "bigtuna"));
			turn(scene, find(area, "jellybean"), "jellybean", trestle::DIR_E);
			turn(scene, lead, "the lead player", trestle::DIR_W);
			scene.push_back(say(pleasant, text_the_big_tuna_is_beaten, trestle::DIALOGUE_TOP));
			turn(scene, lead, "the lead player", trestle::DIR_S);
			scene.push_back(say(tom, text_what_a_trip, trestle::DIALOGUE_TOP));
			scene.push_back(say(pleasant, text_lets_go_home, trestle::DIALOGUE_TOP));
			scene.push_back(say(tom, text_race_you_back, trestle::DIALOGUE_TOP));
			scene.push_back(call(credits));
		}
		break;
	case Boss::TUTORIAL: {
		if (trestle::Map_Entity *sensei = find(area, "sensei")) {
			sensei->set_visible(true);
		}
		const bool won = heal_party(party);
		scene.push_back(say(master, won ? text_well_done_ready : text_too_hasty_breathe, trestle::DIALOGUE_AUTO));
		scene.push_back(call(won ? sensei_leave1 : run_retry));
		after.then_ambience_and_autosave = false;
		break;
	}
	case Boss::FIRST:
		for (int i = 0; i < 8; i++) {
			remove(area, find(area, "tentacle" + std::to_string(i)));
		}
		animate(scene, area, "octo", "scared");
		scene.push_back(say(octopus, text_ow_ow_ow, trestle::DIALOGUE_AUTO));
		scene.push_back(say(pleasant, text_then_give_back, trestle::DIALOGUE_AUTO));
		animate(scene, area, "octo", "alert");
		scene.push_back(say(octopus, text_not_the_last_of_me, trestle::DIALOGUE_AUTO));
		scene.push_back(call(octo_leave));
		after.then_ambience_and_autosave = false;
		break;
	case Boss::SECOND:
		animate(scene, area, "chilly", "idle");
		scene.push_back(say(chilly, text_brrr_im_all, trestle::DIALOGUE_BOTTOM));
		scene.push_back(say(tom, text_told_you_wed, trestle::DIALOGUE_BOTTOM));
		scene.push_back(resume_presses());
		scene.push_back(autosave_beat());
		after.then_ambience_and_autosave = false;
		break;
	case Boss::THIRD: {
		// All three are looked up before any goes.
		trestle::Map_Entity *kiddies[] = {find(area, "kiddie1"), find(area, "kiddie2"), find(area, "kiddie3")};
		for (trestle::Map_Entity *kiddie : kiddies) {
			remove(area, kiddie);
		}
		trestle::Map_Entity *bumper_entity = find(area, "bumper");
		if (zin::gfx::Sprite *sprite = bumper_entity ? bumper_entity->get_sprite() : nullptr) {
			sprite->set_animation("sit_s");
		}
		else {
			zin::util::infomsg("The aftermath skips \"bumper\": it is not on the map.\n");
		}
		scene.push_back(say(bumper, text_okay_okay_no, trestle::DIALOGUE_BOTTOM));
		scene.push_back(call(set_following, datum_one));
		scene.push_back(resume_presses());
		scene.push_back(autosave_beat());
		break;
	}
	}
	return after;
}

trestle::Step *make_beat_step(const Scene_Beat &beat, trestle::Task *task)
{
	switch (beat.kind) {
	case Scene_Beat::SAY:
		break;
	case Scene_Beat::TURN:
		return new trestle::Set_Direction_Step(beat.entity, beat.direction, true, false, task);
	case Scene_Beat::ANIMATE:
		return new trestle::Set_Animation_Step(beat.entity, beat.animation, task);
	case Scene_Beat::RESUME_PRESSES:
		return new trestle::Pause_Presses_Step(false, true, task);
	case Scene_Beat::CALL:
		return new trestle::Generic_Immediate_Callback_Step(beat.callback, beat.data, task);
	case Scene_Beat::AUTOSAVE:
		return new Autosave_Step(task);
	}
	// A speech, the speaker's name tagging each of its pages.
	return new Dialogue_Step(trestle::globals->translate(beat.speaker) + trestle::globals->tag_end(),
		trestle::globals->translate(beat.text), trestle::DIALOGUE_SPEECH, beat.position, task, false);
}

void play_scene(trestle::Game &mode, const std::vector<Scene_Beat> &scene)
{
	if (scene.empty()) {
		return;
	}
	auto *system = new trestle::System(&mode);
	auto *task = new trestle::Task(system);
	for (const Scene_Beat &beat : scene) {
		task->get_steps().push_back(make_beat_step(beat, task));
	}
	system->get_tasks().push_back(task);
	mode.get_systems().push_back(system);
}

zin::audio::MML *ambience_of(trestle::Area_Hooks *hooks, zin::audio::MML *waterfall)
{
	if (auto *rocks = dynamic_cast<Area_Hooks_Cave2_4 *>(hooks)) {
		return rocks->rolling_sound;
	}
	if (dynamic_cast<Area_Hooks_Cave3_4 *>(hooks) || dynamic_cast<Area_Hooks_Cave3_Falls *>(hooks) ||
		dynamic_cast<Area_Hooks_Cave3_5 *>(hooks)) {
		return waterfall;
	}
	return nullptr;
}

} // namespace bramblet
