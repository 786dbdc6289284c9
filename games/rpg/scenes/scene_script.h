// How the map scripts and the battles write their scenes: a `Scene` is a new system of a mode (the
// exploration mode unless told) whose tasks run side by side, each a list of steps in order;
// `Scene_Task` appends the usual beats (walk, turn, animate, wait, wait for another step, speak,
// sound, jump along an arc, spin, call back, resume the lead's presses) and answers the step it
// made, so another task can wait for it.
// The scene joins the mode's systems when `play` is called. Beats on an entity that is not there
// (a companion missing from an odd save) are left out, so a scene shortens itself instead of
// acting on nothing. Also the lookups the scripts share. Main thread only.
#pragma once

#include "rpg/shell/text_ids.h"

#include "core/geometry.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/object.h"
#include "rpg_framework/tiles.h"

#include <string>

namespace trestle {
class Area;
class Chest;
class Game;
class Map_Entity;
class Step;
class System;
class Task;
} // namespace trestle

namespace bramblet {

class Scene_Task {
public:
	explicit Scene_Task(trestle::Task *task) : task(task) {}

	// Each answers the step it appended, or null when it left the beat out.
	trestle::Step *walk(trestle::Map_Entity *entity, zin::util::Point<int> tile);
	trestle::Step *turn(trestle::Map_Entity *entity, trestle::Direction direction);
	trestle::Step *animation(trestle::Map_Entity *entity, const std::string &name);
	// Goes on once the animation has played through.
	trestle::Step *play_animation(trestle::Map_Entity *entity, const std::string &name);
	trestle::Step *visible(trestle::Map_Entity *entity, bool visible);
	trestle::Step *wait(int milliseconds);
	// Ends when `other` has finished; with no `other` (left out) it ends at once.
	trestle::Step *wait_for(trestle::Step *other);
	// Speech `text` of `speaker` (text ids), at `position`; ends when the player closed it.
	trestle::Step *speech(int speaker, int text, trestle::Dialogue_Position position);
	// The global object's sound effect or sample of that name ("shock", "laugh.flac"), not waited
	// for; left out when the game has no such sound.
	trestle::Step *sound(const std::string &name);
	// A sound loaded by file name ("sfx/drag.mml"), played once; the step ends with the sound.
	trestle::Step *sound_file(const std::string &file);
	trestle::Step *music(const std::string &name);
	trestle::Step *arc(trestle::Map_Entity *entity, zin::util::Point<float> from, zin::util::Point<float> to,
		float height, unsigned int milliseconds);
	trestle::Step *spin(trestle::Map_Entity *entity, float from, float to, unsigned int milliseconds);
	trestle::Step *callback(void (*function)(void *), void *data);
	trestle::Step *delete_entity(trestle::Map_Entity *entity);
	trestle::Step *rumble(unsigned int milliseconds);
	trestle::Step *achieve(const char *id);
	trestle::Step *milestone(int number, bool complete);
	// The lead's presses resume, held directions pressed again.
	trestle::Step *resume_presses();
	trestle::Step *autosave();
	// `entity` shows `animation` and falls with the fall sound from `height` tiles above its tile
	// down onto it in 1100 ms, along an arc three tiles high. Answers the fall's step (null when the
	// entity is missing and the beats are left out).
	trestle::Step *drop_in(trestle::Map_Entity *entity, const std::string &animation, float height);
	// A fall's end: the landing's sound, `entity` crouching for a second, then showing `stand`.
	void land(trestle::Map_Entity *entity, const std::string &stand);
	// Beats of a turning ride, each followed by a wait of `milliseconds`: `first` once, then `next`
	// `more` times, each called with `data`.
	void turn_beats(void (*first)(void *), void (*next)(void *), void *data, int more, int milliseconds);
	// The master drops from six tiles above onto his tile and lands facing south.
	void master_falls(trestle::Map_Entity *sensei);
	// Appends a step made by the caller for this task.
	trestle::Step *add(trestle::Step *step);
	trestle::Task *get() const { return task; }

private:
	trestle::Task *task;
};

class Scene {
public:
	// A scene of the exploration mode (which must exist).
	Scene();
	// A scene of `mode`, not owned (a battle's, a menu's).
	explicit Scene(trestle::Game *mode);
	// A scene never played is thrown away with its steps.
	~Scene();
	Scene(const Scene &) = delete;
	Scene &operator=(const Scene &) = delete;

	// A new task, after the ones already added.
	Scene_Task task();
	// The scene joins the mode's systems and runs from the next tick.
	void play();

private:
	trestle::Game *mode;
	trestle::System *system;
	bool played = false;
};

// The exploration mode's current area, or null.
trestle::Area *current_area();
// The party member's entity (0 the lead), or null.
trestle::Map_Entity *party_member(int index);
// The current area's first entity of that name, or null.
trestle::Map_Entity *area_entity(const std::string &name);
// A new plain entity on `area` at `tile`: started, given a new sprite of `sprite` (none when
// empty) and added. Solid unless told otherwise.
trestle::Map_Entity *add_prop(trestle::Area *area, const std::string &name, zin::util::Point<int> tile,
	const std::string &sprite, bool solid = true);
// A chest on `area` at `tile` holding what the game's catalogue makes of (`type`, `id`,
// `quantity`): no milestone, its message placed automatically; given a new sprite `sprite` once
// placed (none when empty).
trestle::Chest *add_chest(trestle::Area *area, const std::string &name, zin::util::Point<int> tile,
	trestle::Object_Type type, int id, int quantity, const std::string &sprite = "");
// The chest `name` of `area` as a save made before it had a picture of its own restores it (none:
// the ground under it drew it then): given `sprite`, open when the chest is. A chest that has a
// picture, or none of that name, is left alone.
void give_chest_its_picture(trestle::Area *area, const std::string &name, const std::string &sprite);
// Sets the entity's sprite animation; false (and nothing) without an entity or sprite.
bool set_entity_animation(trestle::Map_Entity *entity, const std::string &animation);
// Plays the global object's sound once; nothing without it.
void play_game_sound(const std::string &name);
// Whether milestone `number` of the running game is complete (false without one), and setting it.
bool milestone(int number);
void set_milestone(int number, bool complete);

} // namespace bramblet
