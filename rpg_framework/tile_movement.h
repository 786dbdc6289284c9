// The step that moves one map entity from tile to tile: every entity with an input step owns one,
// in a task of its own in the area's entity-movement system, and its monitor is the entity's
// input step, which hears every arrival through the done signal.
//
// Here: the record and the operations the input steps, slopes and scripts set it up with. The
// moves themselves (refusal, the sliding offset, the walking animation, tilt, pulling followers,
// deferred actions) build on this.
#pragma once

#include "rpg_framework/scheduler.h"
#include "rpg_framework/tiles.h"

namespace trestle {

class Map_Entity;

class Tile_Movement_Step : public Step {
public:
	// The input step makes it with DIR_NONE: no move.
	Tile_Movement_Step(Map_Entity *entity, Direction direction, Task *task);

	Map_Entity *get_entity() const { return entity; }
	// A move is under way (also while a chained direction is queued).
	bool is_moving() const { return moving; }
	void set_moving(bool moving) { this->moving = moving; }
	// Per-tick travel in tiles, multiplied by the entity's speed.
	void set_increment(zin::util::Point<float> increment) { this->increment = increment; }
	zin::util::Point<float> get_increment() const { return increment; }
	// The last attempted move was refused.
	bool hit_wall() const { return hit_a_wall; }
	// Skips `ticks` more logic ticks before acting again.
	void delay_movement(int ticks) { delay += ticks; }
	int get_delay() const { return delay; }
	bool is_waiting_for_next_direction() const { return waiting_for_next_direction; }
	// A deferred `try_tile` of the area's hooks, run when the current move ends.
	void set_try_tile(zin::util::Point<int> tile);
	// A deferred path to `goal`, set when the current move ends.
	void set_next_path(zin::util::Point<int> goal);

protected:
	Map_Entity *entity; // not owned
	zin::util::Point<int> start_pos;
	zin::util::Point<float> increment;
	bool moving = false;
	bool waiting_for_next_direction = false;
	bool hit_a_wall = false;
	Direction next_direction = DIR_NONE;
	int delay = 0;
	zin::util::Point<int> try_tile_pos;
	bool do_try_tile = false;
	zin::util::Point<int> next_path_pos;
	bool do_next_path = false;
};

} // namespace trestle
