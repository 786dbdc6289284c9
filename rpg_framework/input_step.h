// The steps that decide where a map entity walks next. Every entity whose movement type is not
// none has one input step, in a task of its own in its area's entity-movement system, paired with
// the entity's tile movement step (tile_movement.h) in another task of the same system, whose
// arrivals it hears as its monitor. The plain step follows paths only; the party leader's
// `Player_Input_Step`, the villagers' `Wander_Input_Step` and the standing figures'
// `Look_Around_Input_Step` derive from it.
//
// Here: the records, their construction and the wiring an area does when it starts (a new
// movement step, and carrying the leader's step into the next area). How they walk (held keys,
// the stick, touches, paths, arrivals, wandering and looking around) builds on this.
#pragma once

#include "content/a_star.h"
#include "rpg_framework/scheduler.h"
#include "rpg_framework/tiles.h"

#include <cstdint>
#include <vector>

namespace trestle {

class Map_Entity;
class Tile_Movement_Step;

class Map_Entity_Input_Step : public Step {
public:
	// `task` must already belong to a system: the paired movement step gets a task of its own in
	// that system at once (`create_movement_step`).
	Map_Entity_Input_Step(Map_Entity *entity, Task *task);

	// A new task in this step's system holding a new movement step for the entity, which this step
	// monitors.
	void create_movement_step();
	// Carries the step into another area's movement system: held keys, the path and pending
	// requests are dropped, every monitor link is cut, and the step moves into a new task of
	// `system` with a new movement step beside it. The stash, the stick, paused presses and the
	// no-battle flag stay. The old task and movement step are left to their old system.
	void reset(System *system);

	Map_Entity *get_entity() const { return entity; }
	Tile_Movement_Step *get_movement_step() const { return movement_step; }
	bool is_following_path() const { return following_path; }
	// Key, button and touch presses are only stashed while paused.
	void pause_presses(bool paused) { presses_paused = paused; }
	bool are_presses_paused() const { return presses_paused; }
	void set_no_battles_next_step(bool no_battles) { no_battles_next_step = no_battles; }
	bool get_no_battles_next_step() const { return no_battles_next_step; }
	void set_stash(bool l, bool r, bool u, bool d);
	// Held and stashed directions and their press times back to nothing.
	void clear();

protected:
	Map_Entity *entity; // not owned
	bool held_l = false, held_r = false, held_u = false, held_d = false;
	uint32_t time_l = 0, time_r = 0, time_u = 0, time_d = 0; // game clock at the press
	bool stash_l = false, stash_r = false, stash_u = false, stash_d = false;
	Tile_Movement_Step *movement_step = nullptr; // owned by its task
	std::vector<zin::util::A_Star::Node> path;
	bool following_path = false;
	bool end_after_tile = false;
	float stick_x = 0.0f, stick_y = 0.0f;
	bool menu_requested = false;
	bool path_stops_followers = true;
	bool presses_paused = false;
	bool ending_all = false;
	bool mini_pause_requested = false;
	bool no_battles_next_step = false;
};

// The party leader's input step.
class Player_Input_Step : public Map_Entity_Input_Step {
public:
	Player_Input_Step(Map_Entity *entity, Task *task);

	// While set, movement input does nothing; the menu, pause and quit keys still work.
	void set_input_paused(bool paused) { input_paused = paused; }
	bool is_input_paused() const { return input_paused; }

protected:
	bool input_paused = false;
};

// Walks at random within `max_dist_from_home` tiles of a home tile, in the permitted directions.
class Wander_Input_Step : public Map_Entity_Input_Step {
public:
	// The tick counter starts at a random point of its 2500 ms, so villagers don't move in step.
	Wander_Input_Step(Map_Entity *entity, bool can_wander_l, bool can_wander_r, bool can_wander_u, bool can_wander_d,
		zin::util::Point<int> home_position, int max_dist_from_home, Task *task);

protected:
	bool can_wander_l, can_wander_r, can_wander_u, can_wander_d;
	int allowed_count;
	int current_choice = -1; // 0 left, 1 right, 2 up, 3 down
	int ticks;
	zin::util::Point<int> home_position;
	int max_dist_from_home;
	bool walking = false;
};

// Turns now and then to a random direction, never to the excluded ones.
class Look_Around_Input_Step : public Map_Entity_Input_Step {
public:
	// The tick counter starts at a random point of its 5000 ms.
	Look_Around_Input_Step(Map_Entity *entity, std::vector<Direction> excluded, Task *task);

	const std::vector<Direction> &get_excluded() const { return excluded; }

protected:
	int ticks;
	std::vector<Direction> excluded;
};

} // namespace trestle
