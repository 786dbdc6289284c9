// The steps that decide where a map entity walks next. Every entity whose movement type is not
// none has one input step, in a task of its own in its area's entity-movement system, paired with
// the entity's tile movement step (tile_movement.h) in another task of the same system, whose
// arrivals it hears as its monitor. The plain step follows paths only (set by scripts, by a touch,
// or by the party-following rule); the party leader's `Player_Input_Step` adds the keys, the
// controller and touches, the villagers' `Wander_Input_Step` and the standing figures'
// `Look_Around_Input_Step` their own little behaviour. `A_Star_Step` is the scripts' step that
// walks an entity to a tile.
//
// Held directions become one-tile moves; on every arrival (input_arrival.cpp) the step runs the
// area's tile hook, counts the party's steps, applies poison, rolls for a random battle, opens a
// menu or the mini pause that was asked for during the move, and then either chains the next tile
// without a standing frame or stops the walk. Main thread only.
#pragma once

#include "content/a_star.h"
#include "rpg_framework/scheduler.h"
#include "rpg_framework/tiles.h"

#include <cstdint>
#include <vector>

class Lattice_Event;

namespace zin::gfx {
class Tilemap;
}

namespace trestle {

class Area_Game;
class Map_Entity;
struct Player_Stats;
class Tile_Movement_Step;

class Map_Entity_Input_Step : public Step {
public:
	// `task` must already belong to a system: the paired movement step gets a task of its own in
	// that system at once (`create_movement_step`).
	Map_Entity_Input_Step(Map_Entity *entity, Task *task);

	// The arrival of a tile, or a refused move, reported by the movement step (input_arrival.cpp).
	void done_signal(Step *sender) override;

	// A new task in this step's system holding a new movement step for the entity, which this step
	// monitors.
	void create_movement_step();
	// Carries the step into another area's movement system: held keys, the path and pending
	// requests are dropped, every monitor link is cut, and the step moves into a new task of
	// `system` with a new movement step beside it. The stash, the stick, paused presses and the
	// no-battle flag stay. The old task and movement step are left to their old system.
	void reset(System *system);

	// The input handling the leader's step forwards its events to: held directions from keys, the
	// controller's d-pad and stick (turned into key events), the action key, and touches or clicks
	// on the map (walk there along a path, or activate what stands there). Nothing while the whole
	// party is dead or the game is over. A focus event is handed back unchanged.
	void manual_handle_event(Lattice_Event *event);
	// Offers the tile in `direction` to the area first (a hook may take the step over, and the walk
	// then stops); otherwise hands the direction to the movement step.
	void start_moving(Direction direction);
	// A path from the entity's tile to `goal` through the engine's A* (way points included), party
	// members ignored as obstacles for a party member; starts walking it. False, and nothing moves,
	// while the party is dead (for a party member), a path is followed, the entity is moving, or no
	// path is found (also for the entity's own tile). `stops_followers`: when the leader's path
	// ends, the other members stop too.
	bool set_path(zin::util::Point<int> goal, bool stops_followers, bool check_solids, bool allow_out_of_bounds);
	// Appends a tile to the path being followed; nothing otherwise.
	void add_to_path(zin::util::Point<int> tile);
	// The last tile of the path while one is followed, else (-1, -1).
	zin::util::Point<int> get_path_goal() const;
	// The direction from `position` to the path's front tile, which is taken off; DIR_NONE for an
	// empty path, or (emptying the path) when the front tile is `position` itself.
	Direction path_next(zin::util::Point<int> position);
	bool is_following_path() const { return following_path; }
	// The movement step's state.
	bool is_moving() const;
	Tile_Movement_Step *get_movement_step() const { return movement_step; }
	const std::vector<zin::util::A_Star::Node> &get_path() const { return path; }

	// Key, button and touch presses are only stashed while paused.
	void pause_presses(bool paused) { presses_paused = paused; }
	bool are_presses_paused() const { return presses_paused; }
	// Whether a direction pressed now starts a walk (and the action key activates what stands
	// ahead): presses are not paused and no path is being followed.
	bool walks_on_presses() const { return !presses_paused && !following_path; }
	// Whether the player's presses reach this step and walk its entity: the step's task runs and
	// the step walks on presses.
	virtual bool is_free() const;
	void set_no_battles_next_step(bool no_battles) { no_battles_next_step = no_battles; }
	bool get_no_battles_next_step() const { return no_battles_next_step; }
	void set_stash(bool l, bool r, bool u, bool d);
	// Held and stashed directions and their press times back to nothing.
	void clear();
	// Presses again, as key-downs of the bindings, the directions still stashed (left, right, up,
	// down), so a walk goes on after presses were paused.
	void repeat_pressed();
	// Stops the walk. With `after_tile` only asks for the stop at the end of the current tile (when
	// moving). Otherwise the entity stands (or lies "dead" with the whole party dead, the other
	// members too), a followed path ends with this step's done signal, `release_input` lets go of
	// held directions and the stick, and with `followers` the leader's stop halts the members
	// behind it that follow no path.
	void end_movement(bool after_tile, bool release_input, bool followers);
	void end_movement() { end_movement(true, true, true); }
	// Lets go of the stick: key-ups for the directions it held.
	void joy_axis_up();
	// The quit question.
	void mini_pause();
	// The held direction pressed last; equal times go left, right, up, down; DIR_NONE with none.
	Direction latest() const;
	// Turns a change of the stick's direction into key events of the direction bindings: the first
	// is written into `event`, the others are queued for later passes.
	void handle_joy(Lattice_Event *event, int new_x, int new_y, int old_x, int old_y);
	bool is_held(Direction direction) const;
	bool is_stashed(Direction direction) const;
	Map_Entity *get_entity() const { return entity; }

	// No member of the running game's party has more than 0 hit points (false while no game runs).
	static bool party_all_dead();
	// Whether the tiles from `from` to `to` (one row or column, both included) are all blocked by
	// the tile map or an entity of the entity's area. False unless they differ in exactly one
	// coordinate.
	bool all_solid(zin::gfx::Tilemap *tilemap, zin::util::Point<int> from, zin::util::Point<int> to);

protected:
	// What a touch at logical pixel (x, y) does.
	void touch(float x, float y);
	// Walks towards `tile` along a path, re-planning a path already being walked.
	void walk_to(zin::util::Point<int> tile);
	// A path from the entity's tile to `goal` with the obstacles `set_path` uses.
	std::vector<zin::util::A_Star::Node> find_path(zin::util::Point<int> goal, bool check_solids, bool allow_out_of_bounds);
	// The step counting, poison and random battle of a leader's arrival; answers whether a battle
	// started.
	bool count_step(bool skip_battles);
	// Clears the four held flags.
	void release_held();
	bool &held(Direction direction);
	bool &stash(Direction direction);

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

// The party leader's input step: the menu, pause and quit keys first, then the common handling.
class Player_Input_Step : public Map_Entity_Input_Step {
public:
	Player_Input_Step(Map_Entity *entity, Task *task);

	// The menu key or button asks for the menu; the pause key (unless it is also the back key of an
	// open menu), the controller's pause button and the framework's quit key open the quit
	// question; everything else goes to `manual_handle_event` unless input is paused.
	void handle_event(Lattice_Event *event) override;

	// While set, movement input does nothing; the menu, pause and quit keys still work.
	void set_input_paused(bool paused) { input_paused = paused; }
	bool is_input_paused() const { return input_paused; }
	// Also not while movement input is paused.
	bool is_free() const override;

protected:
	// The menu at once when standing, at the end of the tile when walking (the mini pause instead
	// while a dialogue runs); with a party that does not follow the player, not at all standing and
	// the mini pause walking.
	void request_menu();

	bool input_paused = false;
};

// Walks at random within `max_dist_from_home` tiles of a home tile, in the permitted directions,
// one tile every 2500 ms; outside that square it walks back whatever it may. Its draws are looks
// (`zin::util::looks_rand`): a villager's stroll is no part of a save or a battle.
class Wander_Input_Step : public Map_Entity_Input_Step {
public:
	// The tick counter starts at a random point of its 2500 ms, so villagers don't move in step.
	Wander_Input_Step(Map_Entity *entity, bool can_wander_l, bool can_wander_r, bool can_wander_u, bool can_wander_d,
		zin::util::Point<int> home_position, int max_dist_from_home, Task *task);

	bool run() override;

	int get_current_choice() const { return current_choice; }
	int get_ticks() const { return ticks; }
	bool is_walking() const { return walking; }

protected:
	bool can_wander_l, can_wander_r, can_wander_u, can_wander_d;
	int allowed_count;
	int current_choice = -1; // 0 left, 1 right, 2 up, 3 down
	int ticks;
	zin::util::Point<int> home_position;
	int max_dist_from_home;
	bool walking = false;
};

// Turns now and then (every 5000 ms) to a random direction, never to the excluded ones; draws from
// the looks' stream, as wandering does.
class Look_Around_Input_Step : public Map_Entity_Input_Step {
public:
	// The tick counter starts at a random point of its 5000 ms.
	Look_Around_Input_Step(Map_Entity *entity, std::vector<Direction> excluded, Task *task);

	bool run() override;

	const std::vector<Direction> &get_excluded() const { return excluded; }
	int get_ticks() const { return ticks; }

protected:
	int ticks;
	std::vector<Direction> excluded;
};

// Walks an entity to a tile along a path and finishes when the entity stands on it: the scripts
// wait for its done signal. An entity still in a step or on another walk is waited for; a walk
// stopped short by someone in the way, or with no way for now, is planned again on the next ticks,
// and after `max_tries` failed plans the step finishes where the entity stands. An impatient walk
// (`set_patient(false)`) tries once: it finishes at once when the path is refused and when it ends.
class A_Star_Step : public Step {
public:
	A_Star_Step(Map_Entity *entity, zin::util::Point<int> goal, Task *task);

	void start() override;
	bool run() override;
	void done_signal(Step *sender) override;
	// A deleted entity's walk finishes where it is (its own input step, which it waited on, went
	// with it).
	void forget_entity(const Map_Entity *gone) override;

	void set_check_solids(bool check) { check_solids = check; }
	void set_allow_out_of_bounds(bool allow) { allow_out_of_bounds = allow; }
	void set_patient(bool wait) { patient = wait; }

	static constexpr int max_tries = 120;

protected:
	void try_walk();

	Map_Entity *entity; // not owned
	zin::util::Point<int> goal;
	bool done = false;
	bool walking = false;
	bool patient = true;
	int tries_left = max_tries;
	bool check_solids = true;
	bool allow_out_of_bounds = false;
};

// The choice of a wandering entity's next direction, 0 left, 1 right, 2 up, 3 down, or -1 for no
// choice. (`dx`, `dy`) is the entity's distance from home and `radius` the range: at or past the
// edge of the square it walks back (ignoring `permitted`). Inside, the first choice is drawn
// among the permitted directions in that order; later, each permitted direction but the current
// one has one draw of a chance p = (1 - 1.5 / n) / (n - 1) for n permitted directions, the first
// win taking over, else the current one stays. With one permitted direction that one is taken
// without a draw, with none nothing is chosen: no draw divides by zero or picks from nothing. The
// draws are `zin::util::looks_rand`'s.
int wander_choice(int dx, int dy, int radius, const bool permitted[4], int current_choice);

// Whether a random battle is due at `step_count` with the range [`min_steps`, `max_steps`]:
// always from the maximum on, one chance in (max - min + 1) per step from the minimum (a draw
// only then), never below.
bool battle_due(int step_count, int min_steps, int max_steps);

// Poison on a counted tenth step: every poisoned member (status 1) loses 1 % of its maximum hit
// points, at least 1, not below 0, and is cured when that leaves it below 1. Answers whether
// anyone was hurt.
bool apply_poison(std::vector<Player_Stats> &party);

// The exploration mode's party slot of `entity`, or -1.
int party_slot_of(const Map_Entity *entity);
// The exploration mode, or null.
Area_Game *current_exploration();

} // namespace trestle
