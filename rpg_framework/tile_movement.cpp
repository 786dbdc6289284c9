// The tile movement step's record (see tile_movement.h).
#include "rpg_framework/tile_movement.h"

namespace trestle {

Tile_Movement_Step::Tile_Movement_Step(Map_Entity *entity, Direction, Task *task) : Step(task), entity(entity)
{
}

void Tile_Movement_Step::set_try_tile(zin::util::Point<int> tile)
{
	try_tile_pos = tile;
	do_try_tile = true;
}

void Tile_Movement_Step::set_next_path(zin::util::Point<int> goal)
{
	next_path_pos = goal;
	do_next_path = true;
}

} // namespace trestle
