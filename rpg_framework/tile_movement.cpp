// Moving a map entity one tile at a time (see tile_movement.h).
#include "rpg_framework/tile_movement.h"

#include "content/sprite.h"
#include "content/tilemap.h"
#include "rpg_framework/area.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/input_step.h"
#include "rpg_framework/instance.h"
#include "rpg_framework/map_entity.h"

#include <cmath>
#include <numeric>

namespace trestle {

namespace {

// The range test leans on the enum's order: DIR_N to DIR_W are 1 to 4 in a row, and DIR_NONE,
// being 0, falls outside.
bool is_compass(Direction direction)
{
	return direction >= DIR_N && direction <= DIR_W;
}

bool starts_with(const std::string &text, const char *prefix)
{
	// Searching backwards from position 0 can match nowhere but at the start, so the rest of the
	// text is not scanned.
	return text.rfind(prefix, 0) == 0;
}

// A component of the offset has come home: it moved towards 0 and reached or passed it.
bool arrived(float increment, float value)
{
	// An axis with an increment of 0 never arrives, so a straight move is ended by the one axis it
	// travels on.
	return (increment < 0.0f && value <= 0.0f) || (increment > 0.0f && value >= 0.0f);
}

} // namespace

float walking_tilt(uint32_t elapsed, uint32_t cycle, int degrees, Direction facing)
{
	// Guards the modulo below; an empty list of frame times adds up to a cycle of 0.
	if (cycle == 0) {
		return 0.0f;
	}
	const float t = float(elapsed % cycle) / float(cycle);
	// Dividing by 360 makes `degrees` the whole swing from side to side: 10 gives about 0.087
	// radians, which is 5 degrees each way.
	const float peak = float(degrees) * float(M_PI) / 360.0f;
	const float sign = t < 0.5f ? 1.0f : -1.0f;
	// In a cycle of 400 ms, 100 ms gives t 0.25, u 0.5 and v 1, the full peak; 300 ms gives the
	// full peak the other way.
	const float u = t < 0.5f ? 2.0f * t : 2.0f * (t - 0.5f);
	const float v = u < 0.5f ? 2.0f * u : 1.0f - 2.0f * (u - 0.5f);
	const float angle = sign * peak * v;
	return facing == DIR_N || facing == DIR_E ? -angle : angle;
}

Tile_Movement_Step::Tile_Movement_Step(Map_Entity *entity, Direction direction, Task *task) : Step(task), entity(entity)
{
	go(direction);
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

void Tile_Movement_Step::set_next_direction(Direction direction)
{
	// `run` clears `moving` before it signals, so a monitor answering the signal gets past this
	// check.
	if (moving) {
		return;
	}
	if (!waiting_for_next_direction) {
		go(direction);
		return;
	}
	next_direction = direction;
	// Marks the queued direction as taken: a second call within the same signal is ignored.
	moving = true;
}

void Tile_Movement_Step::go(Direction direction)
{
	const zin::util::Point<float> offset = entity->get_offset();
	if (offset.x != 0.0f && offset.y != 0.0f) {
		return; // half way along a slope
	}
	moving = true;
	start_pos = entity->get_position();
	Area *area = entity->get_area();
	zin::gfx::Tilemap *tilemap = area ? area->get_tilemap() : nullptr;

	if (!is_compass(direction)) {
		moving = false;
		zin::gfx::Sprite *sprite = entity->get_sprite();
		// An entity playing some other animation keeps it; walking and standing ones are settled.
		if (sprite && (starts_with(sprite->get_animation(), "walk") || starts_with(sprite->get_animation(), "stand"))) {
			entity->set_direction(entity->get_direction(), true, false);
		}
		entity->set_moving(false);
		return;
	}

	const zin::util::Point<int> step = step_of(direction);
	const zin::util::Point<int> target(start_pos.x + step.x, start_pos.y + step.y);
	const int slot = party_slot_of(entity);
	const bool follower = slot > 0;
	bool inside = false;
	// Without a tilemap `inside` stays false, so a follower is refused.
	if (tilemap) {
		const zin::util::Size<int> size = tilemap->get_size();
		inside = target.x >= 0 && target.y >= 0 && target.x < size.w && target.y < size.h;
	}
	// The mover never stands in its own way, also when its footprint reaches over the target.
	Map_Entity *occupant = area ? area->entity_on_tile(target, {entity}) : nullptr;
	const bool both_in_party = occupant && slot >= 0 && party_slot_of(occupant) >= 0;
	const bool wall = entity->is_solid() && (tilemap == nullptr || tilemap->is_solid(-1, target));

	if (wall || (follower && !inside) || (occupant && !both_in_party && occupant->is_solid())) {
		hit_a_wall = true;
		entity->set_direction(direction, true, false);
		entity->set_moving(false);
		return; // `moving` stays on: the next tick reports the refusal
	}

	// Going east from (3, 4), the tile becomes (4, 4) at once with offset (-1, 0) and increment
	// (1, 0). At speed 0.25 the offset then reads -0.75, -0.5, -0.25 and 0 over four ticks.
	entity->set_position(target);
	entity->set_offset(zin::util::Point<float>(float(-step.x), float(-step.y)));
	increment = zin::util::Point<float>(float(step.x), float(step.y));
	if (area) {
		area->start_water_ripple(start_pos);
	}
	zin::gfx::Sprite *sprite = entity->get_sprite();
	// Setting the direction again would disturb a walking animation already running this way, so
	// it is left alone across tiles.
	if (sprite == nullptr || sprite->get_animation() != "walk_" + direction_to_string(direction)) {
		entity->set_direction(direction, true, true);
	}
	if (!entity->is_moving()) {
		entity->set_moving(true);
	}
	pull_follower();
}

void Tile_Movement_Step::pull_follower()
{
	Area_Game *mode = current_exploration();
	if (mode == nullptr || globals->instance == nullptr || !globals->instance->party_following_player) {
		return;
	}
	const std::vector<Map_Entity *> party = mode->get_players();
	const int slot = party_slot_of(entity);
	// The negative slot must be ruled out first, since the cast would turn it into a huge number.
	if (slot < 0 || size_t(slot) + 1 >= party.size()) {
		return;
	}
	Map_Entity *next = party[size_t(slot) + 1];
	if (next == nullptr) {
		return;
	}
	const zin::util::Point<int> at = next->get_position();
	if (at == start_pos) {
		return;
	}
	Map_Entity_Input_Step *input = next->get_input_step();
	Tile_Movement_Step *next_movement = input ? input->get_movement_step() : nullptr;
	if (at.x != start_pos.x && at.y != start_pos.y) {
		// Standing diagonally behind: round the corner, which may be a slope.
		const zin::util::Point<int> corner(start_pos.x, at.y);
		Area *area = entity->get_area();
		// If the mover left (5, 5) and the follower is at (4, 6), the corner is (5, 6). A follower
		// still on its way tries it on arrival.
		if (next_movement && next_movement->is_moving()) {
			next_movement->set_try_tile(corner);
		}
		else if (area && area->get_hooks()) {
			area->get_hooks()->try_tile(next, corner);
		}
		return;
	}
	if (input == nullptr || next_movement == nullptr) {
		return;
	}
	const zin::util::Point<float> slope_increment = next_movement->get_increment();
	// `go` does nothing in the middle of a diagonal, so the path has to wait for the arrival.
	if (next_movement->is_moving() && slope_increment.x != 0.0f && slope_increment.y != 0.0f) {
		next_movement->set_next_path(start_pos);
	}
	else if (input->is_following_path()) {
		// Appending keeps the tiles the follower has yet to walk.
		input->add_to_path(start_pos);
	}
	else {
		if (next->get_offset() != zin::util::Point<float>(0.0f, 0.0f)) {
			next->set_offset(zin::util::Point<float>(0.0f, 0.0f));
		}
		input->set_path(start_pos, true, true, false);
		// The delay equals the follower's own slot, so members further back start later: 1 tick
		// behind the leader, 2 for the next.
		next_movement->delay_movement(slot + 1);
	}
}

void Tile_Movement_Step::forget_entity(const Map_Entity *gone)
{
	if (entity == gone) {
		entity = nullptr;
	}
}

bool Tile_Movement_Step::run()
{
	if (entity == nullptr) {
		return false;
	}
	// Delayed ticks come before everything else, so they also hold back the report of a refused
	// move.
	if (delay > 0) {
		delay--;
		return true;
	}
	Area_Game *mode = current_exploration();
	if (mode && mode->get_gameover() && entity == mode->get_player(0)) {
		reset_tilt();
		return true;
	}
	// Must come before the slide: `moving` is still on after a refusal, and `increment` belongs to
	// an earlier move. The flag is cleared after the signal so that the monitor can read
	// `hit_wall`.
	if (hit_a_wall) {
		moving = false;
		send_done_signal();
		hit_a_wall = false;
		reset_tilt();
		return true;
	}
	if (!moving) {
		return true;
	}

	const float speed = entity->get_speed();
	const zin::util::Point<float> old = entity->get_offset();
	zin::util::Point<float> offset(old.x + increment.x * speed, old.y + increment.y * speed);
	// Either axis coming home ends the move and zeroes both. An overshoot is dropped: -0.1 plus
	// 0.25 gives 0.15, which becomes 0.
	const bool across = arrived(increment.x, offset.x);
	if (across) {
		moving = false;
	}
	if (arrived(increment.y, offset.y)) {
		moving = false;
		offset = zin::util::Point<float>(0.0f, 0.0f);
		reset_tilt();
	}
	else {
		if (moving) {
			tilt();
		}
		if (across) {
			offset = zin::util::Point<float>(0.0f, 0.0f);
			reset_tilt();
		}
	}
	// Stored before the signal, so the monitor finds the entity squarely on its tile.
	entity->set_offset(offset);
	if (moving) {
		return true;
	}

	// While this flag is up `set_next_direction` queues instead of calling `go`, which lets
	// `after_arrival` put a deferred path or tile first.
	waiting_for_next_direction = true;
	send_done_signal();
	waiting_for_next_direction = false;
	after_arrival();
	return true;
}

void Tile_Movement_Step::after_arrival()
{
	if (do_next_path) {
		do_next_path = false;
		if (Map_Entity_Input_Step *input = entity->get_input_step()) {
			input->set_path(next_path_pos, true, true, false);
		}
		return;
	}
	if (do_try_tile) {
		do_try_tile = false;
		Area *area = entity->get_area();
		if (area && area->get_hooks()) {
			area->get_hooks()->try_tile(entity, try_tile_pos);
		}
		return;
	}
	if (next_direction != DIR_NONE) {
		// Cleared before the move starts, or the next arrival would repeat the same direction.
		const Direction direction = next_direction;
		next_direction = DIR_NONE;
		go(direction);
		return;
	}
	Map_Entity_Input_Step *input = entity->get_input_step();
	// An entity with more path to walk keeps its walking animation, so no standing frame shows
	// between tiles.
	if (input && !Map_Entity_Input_Step::party_all_dead() && !input->is_following_path()) {
		entity->set_direction(entity->get_direction(), true, false);
		entity->set_moving(false);
	}
	// Queuing DIR_NONE during the signal turned `moving` on without a move to follow; this turns
	// it off again.
	moving = false;
}

void Tile_Movement_Step::tilt()
{
	zin::gfx::Sprite *sprite = entity->get_sprite();
	if (!entity->get_do_tilt() || sprite == nullptr) {
		return;
	}
	const std::vector<uint32_t> times = sprite->get_frame_times();
	// The cycle is one full run of the animation's frames, which ties the rocking to the steps.
	const uint32_t cycle = std::accumulate(times.begin(), times.end(), uint32_t(0));
	entity->set_angle(walking_tilt(sprite->get_elapsed(), cycle, entity->get_tilt_degrees(), entity->get_direction()));
}

void Tile_Movement_Step::reset_tilt()
{
	// An entity without tilt keeps whatever angle was set elsewhere.
	if (entity->get_do_tilt()) {
		entity->set_angle(0.0f);
	}
}

} // namespace trestle
