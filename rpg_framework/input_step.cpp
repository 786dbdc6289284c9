// Input steps: construction and the wiring of an area's movement system (see input_step.h).
#include "rpg_framework/input_step.h"

#include "plinth/plinth.h"
#include "core/random.h"
#include "rpg_framework/tile_movement.h"

#include <algorithm>

namespace trestle {

namespace {

// A random start for a counter of logic ticks over `ms` milliseconds.
int random_ticks_within(int ms)
{
	const float tick_ms = 1000.0f / float(std::max(1, zin::plinth::logic_rate));
	return zin::util::rand(0, int(float(ms) / tick_ms));
}

} // namespace

Map_Entity_Input_Step::Map_Entity_Input_Step(Map_Entity *entity, Task *task) : Step(task), entity(entity)
{
	create_movement_step();
}

void Map_Entity_Input_Step::create_movement_step()
{
	System *system = task->get_system();
	auto *movement_task = new Task(system);
	movement_step = new Tile_Movement_Step(entity, DIR_NONE, movement_task);
	movement_step->add_monitor(this);
	movement_task->get_steps().push_back(movement_step);
	system->get_tasks().push_back(movement_task);
}

void Map_Entity_Input_Step::reset(System *system)
{
	held_l = held_r = held_u = held_d = false;
	following_path = false;
	path.clear();
	end_after_tile = false;
	menu_requested = false;
	mini_pause_requested = false;
	path_stops_followers = true;
	remove_monitors();
	task = new Task(system);
	task->get_steps().push_back(this);
	system->get_tasks().push_back(task);
	create_movement_step();
}

void Map_Entity_Input_Step::set_stash(bool l, bool r, bool u, bool d)
{
	stash_l = l;
	stash_r = r;
	stash_u = u;
	stash_d = d;
}

void Map_Entity_Input_Step::clear()
{
	held_l = held_r = held_u = held_d = false;
	stash_l = stash_r = stash_u = stash_d = false;
	time_l = time_r = time_u = time_d = 0;
}

Player_Input_Step::Player_Input_Step(Map_Entity *entity, Task *task) : Map_Entity_Input_Step(entity, task)
{
}

Wander_Input_Step::Wander_Input_Step(Map_Entity *entity, bool can_wander_l, bool can_wander_r, bool can_wander_u,
	bool can_wander_d, zin::util::Point<int> home_position, int max_dist_from_home, Task *task) :
	Map_Entity_Input_Step(entity, task),
	can_wander_l(can_wander_l),
	can_wander_r(can_wander_r),
	can_wander_u(can_wander_u),
	can_wander_d(can_wander_d),
	allowed_count(int(can_wander_l) + int(can_wander_r) + int(can_wander_u) + int(can_wander_d)),
	ticks(random_ticks_within(2500)),
	home_position(home_position),
	max_dist_from_home(max_dist_from_home)
{
}

Look_Around_Input_Step::Look_Around_Input_Step(Map_Entity *entity, std::vector<Direction> excluded, Task *task) :
	Map_Entity_Input_Step(entity, task),
	ticks(random_ticks_within(5000)),
	excluded(std::move(excluded))
{
}

} // namespace trestle
