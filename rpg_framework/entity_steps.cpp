// The steps that change a map entity (see entity_steps.h).
#include "rpg_framework/entity_steps.h"

#include "content/sprite.h"
#include "rpg_framework/area.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/map_entity.h"

#include <algorithm>
#include <cmath>

namespace trestle {

namespace {

// More runs than any slide needs: a tiny speed must not overflow the count.
constexpr double max_slide_runs = 1000000.0;

// The part of `milliseconds` gone since `start_time`, in single precision as the motions use it.
float fraction_since(uint32_t start_time, unsigned int milliseconds)
{
	// Unsigned subtraction stays right when the clock wraps: a start at 4294967290 and a present
	// time of 10 give 16 milliseconds.
	const uint32_t elapsed = Globals::get_ticks() - start_time;
	// A duration of 0 could divide 0 by 0 here, so callers ask time_is_up() first, which is true
	// at once for 0.
	return std::min(1.0f, float(elapsed) / float(milliseconds));
}

bool time_is_up(uint32_t start_time, unsigned int milliseconds)
{
	return Globals::get_ticks() - start_time >= milliseconds;
}

} // namespace

Set_Direction_Step::Set_Direction_Step(Map_Entity *entity, Direction direction, bool set_animation, bool moving,
	Task *task) :
	On_Entity_Step(entity, task),
	direction(direction),
	set_animation(set_animation),
	moving(moving)
{
}

// The change is made once, when the step starts, and not on each tick.
void Set_Direction_Step::start()
{
	if (entity_missing(entity, "Set_Direction_Step")) {
		return;
	}
	entity->set_direction(direction, set_animation, moving);
}

Set_Animation_Step::Set_Animation_Step(Map_Entity *entity, std::string animation, Task *task) :
	On_Entity_Step(entity, task),
	animation(std::move(animation))
{
}

void Set_Animation_Step::start()
{
	if (entity_missing(entity, "Set_Animation_Step")) {
		return;
	}
	// An entity may have no sprite, and then the step changes nothing.
	if (zin::gfx::Sprite *sprite = entity->get_sprite()) {
		sprite->set_animation(animation);
	}
}

Set_Solid_Step::Set_Solid_Step(Map_Entity *entity, bool solid, Task *task) : On_Entity_Step(entity, task), solid(solid)
{
}

void Set_Solid_Step::start()
{
	if (entity_missing(entity, "Set_Solid_Step")) {
		return;
	}
	entity->set_solid(solid);
}

Set_Visible_Step::Set_Visible_Step(Map_Entity *entity, bool visible, Task *task) :
	On_Entity_Step(entity, task),
	visible(visible)
{
}

void Set_Visible_Step::start()
{
	if (entity_missing(entity, "Set_Visible_Step")) {
		return;
	}
	entity->set_visible(visible);
}

Delete_Map_Entity_Step::Delete_Map_Entity_Step(Map_Entity *entity, Task *task) : On_Entity_Step(entity, task)
{
}

void Delete_Map_Entity_Step::start()
{
	if (entity_missing(entity, "Delete_Map_Entity_Step")) {
		// Nothing to remove.
	}
	else if (Area *area = entity->get_area()) {
		// The entity may be gone after this call, so nothing below may use it.
		area->remove_entity(entity, true);
	}
	// The signal is sent even when there was no entity or it stood in no area, so that whatever
	// waits for this step is not held up.
	send_done_signal();
}

// The work is finished in start(), so the step ends on its first run.
bool Delete_Map_Entity_Step::run()
{
	return false;
}

Change_Angle_Step::Change_Angle_Step(Map_Entity *entity, float from, float to, unsigned int milliseconds, Task *task) :
	On_Entity_Step(entity, task),
	from(from),
	to(to),
	milliseconds(milliseconds)
{
}

void Change_Angle_Step::start()
{
	if (entity_missing(entity, "Change_Angle_Step")) {
		return;
	}
	entity->set_angle(from);
	// The clock is read here and not in the constructor, so a step that waits in a queue still
	// gets its full duration.
	start_time = Globals::get_ticks();
}

// The angle is worked out afresh from the elapsed time on each run, so uneven ticks add up no
// error. Going from 0 to 2 in 400 milliseconds, it stands at 0.5 after 100.
bool Change_Angle_Step::run()
{
	if (entity == nullptr) {
		send_done_signal();
		return false;
	}
	if (!time_is_up(start_time, milliseconds)) {
		entity->set_angle(from + fraction_since(start_time, milliseconds) * (to - from));
		return true;
	}
	// Ticks seldom fall exactly on the end, so the final angle is set outright.
	entity->set_angle(to);
	send_done_signal();
	return false;
}

// A straight line with half a sine wave taken off y: the wave is 0 at both ends and full at the
// middle. From (0, 0) to (32, 0) with height 16, the half-way point is (16, -16). A negative
// height bends the arc the other way.
zin::util::Point<float> arc_offset(zin::util::Point<float> from, zin::util::Point<float> to, float height, float fraction)
{
	return {from.x + fraction * (to.x - from.x),
		from.y + fraction * (to.y - from.y) - std::sin(float(M_PI) * fraction) * height};
}

Offset_Arc_Step::Offset_Arc_Step(Map_Entity *entity, zin::util::Point<float> from, zin::util::Point<float> to, float height,
	unsigned int milliseconds, Task *task) :
	On_Entity_Step(entity, task),
	from(from),
	to(to),
	height(height),
	milliseconds(milliseconds)
{
}

void Offset_Arc_Step::start()
{
	if (entity_missing(entity, "Offset_Arc_Step")) {
		return;
	}
	entity->set_offset(from);
	start_time = Globals::get_ticks();
}

bool Offset_Arc_Step::run()
{
	// The entity can be missing by any tick, so this is tested on each run; the step then reports
	// itself done instead of waiting out its time.
	if (entity == nullptr) {
		send_done_signal();
		return false;
	}
	if (!time_is_up(start_time, milliseconds)) {
		entity->set_offset(arc_offset(from, to, height, fraction_since(start_time, milliseconds)));
		return true;
	}
	// Sets the exact target, free of the small remainder the sine leaves near the end.
	entity->set_offset(to);
	send_done_signal();
	return false;
}

Slide_Entity_Offset_Step::Slide_Entity_Offset_Step(Map_Entity *entity, zin::util::Point<float> target, float speed,
	Task *task) :
	On_Entity_Step(entity, task),
	target(target)
{
	// A missing entity counts as already at the target, giving a distance of 0 and a single run.
	const zin::util::Point<float> offset = entity ? entity->get_offset() : target;
	const float dx = target.x - offset.x;
	const float dy = target.y - offset.y;
	const float distance = std::sqrt(dx * dx + dy * dy);
	// A speed of 0 or less keeps this single run, which puts the entity on the target at once.
	double runs = 1.0;
	if (speed > 0.0f) {
		// Rounding down and adding 1 keeps each move within the speed, unless the cap applies, and
		// makes the count at least 1 for the division below. A distance of 10 at speed 4 gives 3
		// runs of about 3.33.
		runs = std::min(std::floor(std::fabs(double(distance / speed))), max_slide_runs) + 1.0;
	}
	runs_left = int(runs);
	increment = {std::copysign(std::fabs(dx) / float(runs_left), dx), std::copysign(std::fabs(dy) / float(runs_left), dy)};
}

bool Slide_Entity_Offset_Step::run()
{
	if (entity_missing(entity, "Slide_Entity_Offset_Step")) {
		runs_left = 0;
		return false;
	}
	// All runs but the last add the increment; with 3 runs, two move the entity and the third sets
	// the target itself, so rounding errors don't remain.
	if (runs_left >= 2) {
		runs_left--;
		const zin::util::Point<float> offset = entity->get_offset();
		entity->set_offset({offset.x + increment.x, offset.y + increment.y});
		return true;
	}
	runs_left = 0;
	entity->set_offset(target);
	return false;
}

Slide_Entity_Step::Slide_Entity_Step(Map_Entity *entity, zin::util::Point<int> destination, float speed, Task *task) :
	On_Entity_Step(entity, task),
	destination(destination),
	speed(speed)
{
}

void Slide_Entity_Step::start()
{
	if (entity_missing(entity, "Slide_Entity_Step")) {
		return;
	}
	// The starting place is kept because run() takes its heading from it throughout the slide.
	start_tile = entity->get_position();
	start_offset = entity->get_offset();
}

bool Slide_Entity_Step::run()
{
	if (entity == nullptr) {
		send_done_signal();
		return false;
	}
	zin::gfx::Sprite *sprite = entity->get_sprite();
	// While this dialogue test holds, the slide pauses: the sprite stops, the entity stays put and
	// the step remains alive. The next run without dialogue starts the sprite again.
	if (globals->dialogue_active(globals->area_game, true, false)) {
		if (sprite) {
			sprite->stop();
		}
		return true;
	}
	if (sprite) {
		sprite->start();
	}
	// Positions are a tile plus an offset, so they are turned into absolute points before
	// distances and angles can be taken across tile borders.
	zin::util::Point<float> current, goal, beginning;
	tile_to_abs(entity->get_position(), entity->get_offset(), current);
	tile_to_abs(destination, {0.0f, 0.0f}, goal);
	tile_to_abs(start_tile, start_offset, beginning);
	// The angle runs from the beginning, not from the current point, so the heading stays the same
	// and rounding on the way cannot turn it.
	const float angle = std::atan2(goal.y - beginning.y, goal.x - beginning.x);
	const float distance = std::hypot(goal.x - current.x, goal.y - current.y);
	// A speed that is not above 0 would never get there: the entity is put down at once.
	if (speed > 0.0f && speed < distance) {
		const zin::util::Point<float> next(current.x + std::cos(angle) * speed, current.y + std::sin(angle) * speed);
		zin::util::Point<int> tile;
		zin::util::Point<float> offset;
		// Tile and offset come from the same point and must be set together, or the entity would
		// jump by the difference.
		abs_to_tile(next, tile, offset);
		entity->set_position(tile);
		entity->set_offset(offset);
		return true;
	}
	// The slide ends exactly on the tile with no offset, whatever offset it began with.
	entity->set_position(destination);
	entity->set_offset({0.0f, 0.0f});
	send_done_signal();
	return false;
}

} // namespace trestle
