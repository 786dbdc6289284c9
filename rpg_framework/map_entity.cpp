// Map entities: construction, starting in an area, facing, speed and the plain setters (see
// map_entity.h). Saving and reading back are in map_entity_save.cpp, drawing in
// map_entity_draw.cpp.
#include "rpg_framework/map_entity.h"

#include "content/sprite.h"
#include "rpg_framework/area.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/input_step.h"

#include <numeric>

namespace trestle {

namespace {

// The animation a facing shows: walking (jumping east and west) or standing.
std::string facing_animation(Direction direction, bool moving, bool jumping)
{
	// The direction itself is the index, so this order must match the enum's; `set_direction` has
	// already turned away values outside DIR_N to DIR_W.
	static const char *const letters[] = {"", "n", "e", "s", "w"};
	const std::string letter = letters[direction];
	if (!moving) {
		return "stand_" + letter;
	}
	// A jump north or south keeps the walking animation, and `get_speed` then answers the plain
	// speed for it, as it looks for a name starting with "jump".
	if (jumping && (direction == DIR_E || direction == DIR_W)) {
		return "jump_" + letter;
	}
	return "walk_" + letter;
}

} // namespace

Map_Entity::Map_Entity(std::string name) : name(std::move(name))
{
}

Map_Entity::~Map_Entity()
{
	if (destroy_sprite) {
		delete sprite;
	}
	if (input_step) {
		input_step->die();
	}
}

bool Map_Entity::start(Area *new_area)
{
	// Set first, because the movement system and the middle layer below are both taken from it.
	area = new_area;
	if (movement_type != MOVEMENT_NONE) {
		System *system = area->get_entity_movement_system();
		auto *task = new Task(system);
		switch (movement_type) {
		case MOVEMENT_WANDER:
			input_step = new Wander_Input_Step(this, can_wander_l, can_wander_r, can_wander_u, can_wander_d, home_position,
				max_dist_from_home, task);
			break;
		case MOVEMENT_LOOK_AROUND:
			input_step = new Look_Around_Input_Step(this, no_look_directions, task);
			break;
		// MOVEMENT_NONE was ruled out above, so this is the plain MOVEMENT_INPUT step.
		default:
			input_step = new Map_Entity_Input_Step(this, task);
			break;
		}
		task->get_steps().push_back(input_step);
		system->get_tasks().push_back(task);
	}
	// A layer that was set or read from a save before the start is kept; only the default -1 is
	// replaced.
	if (layer == -1) {
		layer = area->get_middle_layer();
	}
	return true;
}

bool Map_Entity::activate(Map_Entity *)
{
	return false;
}

float Map_Entity::get_speed()
{
	if (!jumping || sprite == nullptr) {
		return speed;
	}
	const std::vector<uint32_t> times = sprite->get_frame_times();
	// With two frames or fewer there is nothing after the take-off to spread the tile over.
	if (times.size() <= 2 || sprite->get_animation().rfind("jump", 0) != 0) {
		return speed;
	}
	const uint32_t take_off = times[0] + times[1];
	if (Globals::get_ticks() - jump_start < take_off) {
		return 0.0f;
	}
	// With frame times 100, 100, 80, 80 and 80 the entity stands for 200 ms, then moves 16 / 240,
	// about 0.067 tiles a tick; the 15 ticks in 240 ms add up to one tile.
	const uint32_t airborne = std::accumulate(times.begin() + 2, times.end(), uint32_t(0));
	// Frames of no duration would never carry the entity across.
	return airborne > 0 ? 16.0f / float(airborne) : speed;
}

void Map_Entity::set_direction(Direction new_direction, bool set_animation, bool now_moving)
{
	// The facing is stored even when the picture stays as it is, as for DIR_NONE or an entity
	// without a sprite.
	direction = new_direction;
	if (!set_animation || sprite == nullptr || new_direction < DIR_N || new_direction > DIR_W) {
		return;
	}
	const std::string animation = facing_animation(new_direction, now_moving, jumping);
	if (animation != sprite->get_animation()) {
		sprite->set_animation(animation);
	}
}

void Map_Entity::face(Map_Entity *other, bool now_moving)
{
	// Whole tiles only: the walking offsets of both entities play no part.
	const zin::util::Point<int> to(other->position.x - position.x, other->position.y - position.y);
	set_direction(direction_from_offset(to), true, now_moving);
}

void Map_Entity::put_on_middle_layer()
{
	layer = area->get_middle_layer();
}

void Map_Entity::set_visible(bool now_visible)
{
	// Only one step is remembered: hiding a visible entity twice leaves false here, so
	// `set_was_visible` would then keep it hidden.
	was_visible = visible;
	visible = now_visible;
}

void Map_Entity::set_jumping(bool now_jumping)
{
	jumping = now_jumping;
	// Ending a jump leaves the stamp alone, while setting true again during a jump restarts the
	// take-off wait in `get_speed`.
	if (now_jumping) {
		jump_start = Globals::get_ticks();
	}
}

void Map_Entity::set_wanders(bool l, bool r, bool u, bool d, zin::util::Point<int> home, int max_dist)
{
	movement_type = MOVEMENT_WANDER;
	can_wander_l = l;
	can_wander_r = r;
	can_wander_u = u;
	can_wander_d = d;
	home_position = home;
	max_dist_from_home = max_dist;
}

void Map_Entity::set_looks_around(std::vector<Direction> excluded)
{
	movement_type = MOVEMENT_LOOK_AROUND;
	no_look_directions = std::move(excluded);
}

void Map_Entity::set_shadow(bool shadow, zin::util::Size<int> pixels)
{
	draws_shadow = shadow;
	shadow_size = pixels;
}

} // namespace trestle
