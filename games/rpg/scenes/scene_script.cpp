// The map scripts' scene builder (see scene_script.h).
#include "rpg/scenes/scene_script.h"

#include "rpg/shell/autosave.h"
#include "rpg/shell/dialogue_step.h"
#include "rpg/shell/globals.h"

#include "audio/sound.h"
#include "content/sprite.h"
#include "core/log.h"
#include "rpg_framework/area.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/chest.h"
#include "rpg_framework/entity_steps.h"
#include "rpg_framework/input_step.h"
#include "rpg_framework/instance.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/media_steps.h"
#include "rpg_framework/scheduler.h"
#include "rpg_framework/script_steps.h"

namespace bramblet {

// Builds scenes by appending steps to a task's list, where their order in the list is the order of
// the beats. The `Scene_Task` methods make a step for the wrapped task and hand it back, so a
// second task can be held up with `wait_for` until that step finishes. Entity beats given a null
// entity append nothing and answer null, which `wait_for` accepts in turn. `Scene` keeps the
// system that holds the tasks until `play` passes it to the mode. The free functions at the end
// find, place and dress entities, and read or set the running game's milestones.
trestle::Step *Scene_Task::add(trestle::Step *step)
{
	task->get_steps().push_back(step);
	return step;
}

trestle::Step *Scene_Task::walk(trestle::Map_Entity *entity, zin::util::Point<int> tile)
{
	return entity ? add(new trestle::A_Star_Step(entity, tile, task)) : nullptr;
}

trestle::Step *Scene_Task::turn(trestle::Map_Entity *entity, trestle::Direction direction)
{
	return entity ? add(new trestle::Set_Direction_Step(entity, direction, true, false, task)) : nullptr;
}

trestle::Step *Scene_Task::animation(trestle::Map_Entity *entity, const std::string &name)
{
	return entity ? add(new trestle::Set_Animation_Step(entity, name, task)) : nullptr;
}

trestle::Step *Scene_Task::play_animation(trestle::Map_Entity *entity, const std::string &name)
{
	// The step is handed the sprite the entity has while the scene is being built, not when the
	// beat comes up, so an entity needs its sprite before this call.
	if (entity == nullptr || entity->get_sprite() == nullptr) {
		return nullptr;
	}
	return add(new trestle::Play_Animation_Step(entity->get_sprite(), name, task));
}

trestle::Step *Scene_Task::visible(trestle::Map_Entity *entity, bool visible)
{
	return entity ? add(new trestle::Set_Visible_Step(entity, visible, task)) : nullptr;
}

trestle::Step *Scene_Task::wait(int milliseconds)
{
	return add(new trestle::Delay_Step(milliseconds, task));
}

trestle::Step *Scene_Task::wait_for(trestle::Step *other)
{
	// A null `other` appends nothing at all, so this task's next beat directly follows its
	// previous one. That lets the result of a left-out beat be passed in unchecked.
	if (other == nullptr) {
		return nullptr;
	}
	trestle::Step *waiting = add(new trestle::Wait_Step(task));
	// The waiting step sits in this task while `other` usually runs in another one. Registering it
	// as a monitor is the only link between the two, so `other` has to be made first.
	other->add_monitor(waiting);
	return waiting;
}

trestle::Step *Scene_Task::speech(int speaker, int text, trestle::Dialogue_Position position)
{
	// Both texts are translated while the scene is being built, so the language of that moment is
	// used. The global object must exist here; unlike `sound`, this does not check for it.
	return add(new Dialogue_Step(trestle::globals->translate(speaker) + trestle::globals->tag_end(),
		trestle::globals->translate(text), trestle::DIALOGUE_SPEECH, position, task, false));
}

trestle::Step *Scene_Task::sound(const std::string &name)
{
	Globals *g = game_globals();
	zin::audio::Sound *sound = g ? g->sound(name) : nullptr;
	// The lookup happens at building time. A missing sound costs the scene one beat and a log
	// line, and the beats around it stay as they are.
	if (sound == nullptr) {
		zin::util::infomsg("A scene leaves out the sound \"%s\": the game has none.\n", name.c_str());
		return nullptr;
	}
	return add(new trestle::Play_Sound_Step(sound, false, false, task));
}

trestle::Step *Scene_Task::sound_file(const std::string &file)
{
	return add(new trestle::Play_Sound_Step(file, task));
}

trestle::Step *Scene_Task::music(const std::string &name)
{
	return add(new trestle::Play_Music_Step(name, task));
}

trestle::Step *Scene_Task::arc(trestle::Map_Entity *entity, zin::util::Point<float> from, zin::util::Point<float> to,
	float height, unsigned int milliseconds)
{
	return entity ? add(new trestle::Offset_Arc_Step(entity, from, to, height, milliseconds, task)) : nullptr;
}

trestle::Step *Scene_Task::spin(trestle::Map_Entity *entity, float from, float to, unsigned int milliseconds)
{
	return entity ? add(new trestle::Change_Angle_Step(entity, from, to, milliseconds, task)) : nullptr;
}

trestle::Step *Scene_Task::callback(void (*function)(void *), void *data)
{
	return add(new trestle::Generic_Immediate_Callback_Step(function, data, task));
}

trestle::Step *Scene_Task::delete_entity(trestle::Map_Entity *entity)
{
	return entity ? add(new trestle::Delete_Map_Entity_Step(entity, task)) : nullptr;
}

trestle::Step *Scene_Task::rumble(unsigned int milliseconds)
{
	return add(new trestle::Rumble_Step(milliseconds, task));
}

trestle::Step *Scene_Task::achieve(const char *id)
{
	return add(new trestle::Achieve_Step(const_cast<char *>(id), task));
}

trestle::Step *Scene_Task::milestone(int number, bool complete)
{
	return add(new trestle::Set_Milestone_Complete_Step(number, complete, task));
}

trestle::Step *Scene_Task::resume_presses()
{
	return add(new trestle::Pause_Presses_Step(false, true, task));
}

trestle::Step *Scene_Task::drop_in(trestle::Map_Entity *entity, const std::string &name, float height)
{
	if (entity == nullptr) {
		return nullptr;
	}
	// Picture and sound come before the arc so that they accompany the fall instead of following
	// it.
	animation(entity, name);
	sound("fall");
	// Offsets are relative to the entity's own tile, with negative y above it: a `height` of 6
	// goes from (0, -6) to (0, 0). The arc is the last step, so waiting for the answer means
	// waiting for the touchdown.
	return arc(entity, {0.0f, -height}, {0.0f, 0.0f}, 3.0f, 1100);
}

// Without an entity only the two animations drop out; the sound and the one-second wait are still
// appended, so the task keeps its timing.
void Scene_Task::land(trestle::Map_Entity *entity, const std::string &stand)
{
	sound("land");
	animation(entity, "crouch_s");
	wait(1000);
	animation(entity, stand);
}

void Scene_Task::turn_beats(void (*first)(void *), void (*next)(void *), void *data, int more, int milliseconds)
{
	callback(first, data);
	wait(milliseconds);
	// With `more` 3 and `milliseconds` 200 the task makes four calls, one of `first` and three of
	// `next`, and lasts about 800 ms. With `more` 0 only `first` and its wait remain.
	for (int i = 0; i < more; i++) {
		callback(next, data);
		wait(milliseconds);
	}
}

void Scene_Task::master_falls(trestle::Map_Entity *sensei)
{
	drop_in(sensei, "fall", 6.0f);
	land(sensei, "stand_s");
}

trestle::Step *Scene_Task::autosave()
{
	return add(new Autosave_Step(task));
}

Scene::Scene() : Scene(trestle::globals->area_game) {}

Scene::Scene(trestle::Game *mode) : mode(mode), system(new trestle::System(mode)) {}

Scene::~Scene()
{
	// Once played, the system is in the mode's list, and deleting it here would leave a dangling
	// pointer there. A `Scene` can therefore be a local variable that goes out of scope right
	// after `play`.
	if (!played) {
		delete system;
	}
}

Scene_Task Scene::task()
{
	// The answer only wraps a pointer to the task, so copies of it append to the same list, and
	// none may be used after an unplayed scene is destroyed.
	auto *task = new trestle::Task(system);
	system->get_tasks().push_back(task);
	return Scene_Task(task);
}

void Scene::play()
{
	// A second call does nothing; otherwise the same system would stand in the mode's list twice.
	if (!played) {
		played = true;
		mode->get_systems().push_back(system);
	}
}

trestle::Area *current_area()
{
	return trestle::globals && trestle::globals->area_game ? trestle::globals->area_game->get_current_area() : nullptr;
}

trestle::Map_Entity *party_member(int index)
{
	return trestle::globals && trestle::globals->area_game ? trestle::globals->area_game->get_player(index) : nullptr;
}

trestle::Map_Entity *area_entity(const std::string &name)
{
	trestle::Area *area = current_area();
	// No area and no such entity both come back as null, which the entity beats of `Scene_Task`
	// take as a beat to leave out.
	return area ? area->find_entity(name) : nullptr;
}

trestle::Map_Entity *add_prop(trestle::Area *area, const std::string &name, zin::util::Point<int> tile,
	const std::string &sprite, bool solid)
{
	auto *entity = new trestle::Map_Entity(name);
	entity->start(area);
	entity->set_position(tile);
	if (!sprite.empty()) {
		entity->set_sprite(new zin::gfx::Sprite(sprite));
	}
	entity->set_solid(solid);
	// The area receives the entity only when it is fully set up. The pointer answered is for
	// further changes by the caller, who must not add it again.
	area->add_entity(entity);
	return entity;
}

trestle::Chest *add_chest(trestle::Area *area, const std::string &name, zin::util::Point<int> tile,
	trestle::Object_Type type, int id, int quantity, const std::string &sprite)
{
	// The contents come from the game's catalogue, so the global object and its `object_interface`
	// must exist before a chest is placed.
	trestle::Object object = trestle::globals->object_interface->make_object(type, id, quantity);
	auto *chest = new trestle::Chest(name, "", object, -1, trestle::DIALOGUE_AUTO);
	chest->start(area);
	chest->set_position(tile);
	if (!sprite.empty()) {
		chest->set_sprite(new zin::gfx::Sprite(sprite));
	}
	area->add_entity(chest);
	return chest;
}

void give_chest_its_picture(trestle::Area *area, const std::string &name, const std::string &sprite)
{
	// The cast gives null both when nothing has that name and when the entity found is not a
	// chest, so one test covers the two cases.
	auto *chest = dynamic_cast<trestle::Chest *>(area->find_entity(name));
	if (chest == nullptr || chest->get_sprite() != nullptr) {
		return;
	}
	chest->set_sprite(new zin::gfx::Sprite(sprite));
	// The new sprite knows nothing of the chest's state; without this, a chest already opened in
	// the save would not show its open picture.
	if (chest->is_open()) {
		chest->get_sprite()->set_animation("open");
	}
}

bool set_entity_animation(trestle::Map_Entity *entity, const std::string &animation)
{
	if (entity == nullptr || entity->get_sprite() == nullptr) {
		return false;
	}
	entity->get_sprite()->set_animation(animation);
	return true;
}

void play_game_sound(const std::string &name)
{
	Globals *g = game_globals();
	if (zin::audio::Sound *sound = g ? g->sound(name) : nullptr) {
		sound->play(false);
	}
}

bool milestone(int number)
{
	return trestle::globals && trestle::globals->instance && trestle::globals->instance->is_milestone_complete(number);
}

void set_milestone(int number, bool complete)
{
	if (trestle::globals && trestle::globals->instance) {
		trestle::globals->instance->set_milestone_complete(number, complete);
	}
}

} // namespace bramblet
