// The step that moves one map entity from tile to tile, `trestle::Tile_Movement_Step`. Every
// entity with an input step owns one, in a task of its own in the area's entity-movement system;
// its monitor is the entity's input step, which hears every arrival (and every refused move)
// through the done signal and decides there what comes next (input_step.h).
//
// A move covers exactly one tile in a compass direction: the entity's tile changes at once and its
// offset then slides from one tile back to zero by the entity's speed each logic tick, so the
// entity is drawn moving smoothly from the tile it left. A move is refused for a solid tile (for a
// solid entity), a tile off the map (for a follower) and a solid entity on the target (party
// members pass through each other); the refusal is reported on the next tick. A direction queued
// during the arrival signal starts the next tile in the same tick without a standing frame, and
// the walking animation runs on across tiles. While the party follows the player, the member
// behind the mover is pulled onto the tile the mover left. Main thread only.
#pragma once

#include "rpg_framework/scheduler.h"
#include "rpg_framework/tiles.h"

namespace trestle {

class Map_Entity;

class Tile_Movement_Step : public Step {
public:
	// Tries a move in `direction` at once; the input steps make it with DIR_NONE, which only
	// settles the entity into the standing animation of its facing.
	Tile_Movement_Step(Map_Entity *entity, Direction direction, Task *task);

	// One logic tick: skips delayed ticks, freezes the leader after game over, reports a refused
	// move, slides the offset, and on arrival signals the monitor and then runs exactly one of the
	// deferred path, the deferred `try_tile`, the queued direction, or standing still. True
	// while its entity lives: the step lives as long as its task, or until the entity is deleted.
	bool run() override;
	// A deleted entity's move ends at the next tick.
	void forget_entity(const Map_Entity *gone) override;

	// Starts a one-tile move (the rules at the top of this file). Nothing at all while the entity
	// is in the middle of a diagonal (slope) move.
	void go(Direction direction);
	// Ignored while a move is under way. Inside the arrival signal the direction is queued and
	// taken up in the same tick; otherwise the move is tried at once.
	void set_next_direction(Direction direction);

	Map_Entity *get_entity() const { return entity; }
	// A move is under way (also while a chained direction is queued).
	bool is_moving() const { return moving; }
	// For moves started by hand (slopes, scripts): they place the entity and its offset
	// themselves, then set the step moving with an increment.
	void set_moving(bool moving) { this->moving = moving; }
	// Per-tick travel in tiles, multiplied by the entity's speed.
	void set_increment(zin::util::Point<float> increment) { this->increment = increment; }
	zin::util::Point<float> get_increment() const { return increment; }
	// The last attempted move was refused.
	bool hit_wall() const { return hit_a_wall; }
	// Skips `ticks` more logic ticks before acting again.
	void delay_movement(int ticks) { delay += ticks; }
	int get_delay() const { return delay; }
	// True only while the arrival signal is being sent.
	bool is_waiting_for_next_direction() const { return waiting_for_next_direction; }
	// A deferred `try_tile` of the area's hooks, run when the current move ends.
	void set_try_tile(zin::util::Point<int> tile);
	// A deferred path to `goal`, set when the current move ends.
	void set_next_path(zin::util::Point<int> goal);

protected:
	// Rocks the sprite from side to side over its walking cycle while `do_tilt` is set.
	void tilt();
	void reset_tilt();
	// Pulls the party member behind the entity onto `start_pos`, the tile just left.
	void pull_follower();
	// The arrival's one deferred action, or standing still.
	void after_arrival();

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

// The tilt of a walking entity at `elapsed` ms into a walking cycle of `cycle` ms, for a peak
// tilt of `degrees` and its facing: a triangle wave through half a cycle one way and half the
// other, mirrored for north and east. 0 for a cycle of no length.
float walking_tilt(uint32_t elapsed, uint32_t cycle, int degrees, Direction facing);

} // namespace trestle
