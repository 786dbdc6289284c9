// The framework's ready-made steps that change a map entity in a script: its facing, animation,
// solidity and visibility, removing it from its area, turning it, jumping it along an arc, and
// sliding it by an offset or to another tile. The conventions of script_steps.h hold: parameters
// first, the owning task last, times on the game clock, entities not owned and outliving the step.
#pragma once

#include "core/geometry.h"
#include "rpg_framework/scheduler.h"
#include "rpg_framework/script_steps.h"
#include "rpg_framework/tiles.h"

#include <cstdint>
#include <string>

namespace trestle {

class Map_Entity;

// A step kind acting on one entity (null: it takes its missing-entity path), which lets go of the
// entity when it is deleted while the step still waits or runs.
template <typename Base>
class On_Entity_Step : public Base {
public:
	On_Entity_Step(Map_Entity *entity, Task *task) : Base(task), entity(entity) {}
	// The entity it acts on (null once forgotten).
	Map_Entity *get_entity() const { return entity; }
	void forget_entity(const Map_Entity *gone) override
	{
		if (entity == gone) {
			entity = nullptr;
		}
	}

protected:
	Map_Entity *entity;
};

// As it starts: the entity's `set_direction(direction, set_animation, moving)`.
class Set_Direction_Step : public On_Entity_Step<Instant_Step> {
public:
	Set_Direction_Step(Map_Entity *entity, Direction direction, bool set_animation, bool moving, Task *task);
	void start() override;
	Direction get_direction() const { return direction; }

private:
	Direction direction;
	bool set_animation;
	bool moving;
};

// As it starts: the entity's sprite (when it has one) plays `animation`, without an end callback.
class Set_Animation_Step : public On_Entity_Step<Instant_Step> {
public:
	Set_Animation_Step(Map_Entity *entity, std::string animation, Task *task);
	void start() override;
	const std::string &get_animation() const { return animation; }

private:
	std::string animation;
};

class Set_Solid_Step : public On_Entity_Step<Instant_Step> {
public:
	Set_Solid_Step(Map_Entity *entity, bool solid, Task *task);
	void start() override;

private:
	bool solid;
};

class Set_Visible_Step : public On_Entity_Step<Instant_Step> {
public:
	Set_Visible_Step(Map_Entity *entity, bool visible, Task *task);
	void start() override;

private:
	bool visible;
};

// As it starts, the entity's area removes and deletes it (an entity in no area is left alone),
// then the step signals done; its first run ends it.
class Delete_Map_Entity_Step : public On_Entity_Step<Step> {
public:
	Delete_Map_Entity_Step(Map_Entity *entity, Task *task);
	void start() override;
	bool run() override;

};

// Turns the entity from `from` to `to` radians over `milliseconds`, linearly; then the angle is
// exactly `to` and the step signals done.
class Change_Angle_Step : public On_Entity_Step<Step> {
public:
	Change_Angle_Step(Map_Entity *entity, float from, float to, unsigned int milliseconds, Task *task);
	void start() override;
	bool run() override;

private:
	float from, to;
	unsigned int milliseconds;
	uint32_t start_time = 0;
};

// The offset, in tiles, of a jump from `from` to `to` that rises `height` tiles at its middle,
// at `fraction` (0 to 1) of its time. y points down, so a positive height lifts.
zin::util::Point<float> arc_offset(zin::util::Point<float> from, zin::util::Point<float> to, float height, float fraction);

// A jump: the entity's offset runs along `arc_offset` over `milliseconds`; then it is exactly `to`
// and the step signals done.
class Offset_Arc_Step : public On_Entity_Step<Step> {
public:
	Offset_Arc_Step(Map_Entity *entity, zin::util::Point<float> from, zin::util::Point<float> to, float height,
		unsigned int milliseconds, Task *task);
	void start() override;
	bool run() override;

private:
	zin::util::Point<float> from, to;
	float height;
	unsigned int milliseconds;
	uint32_t start_time = 0;
};

// Slides the entity's offset to `target` in n equal runs, n being the whole part of the distance
// over `speed` (tiles per run) plus 1, worked out from the offset the entity has when the step is
// made: each run but the last adds the n-th part of the way, the last sets the target exactly. A
// speed that is not above 0 gets there in one run. Sends no done signal.
class Slide_Entity_Offset_Step : public On_Entity_Step<Step> {
public:
	Slide_Entity_Offset_Step(Map_Entity *entity, zin::util::Point<float> target, float speed, Task *task);
	bool run() override;
	int get_runs_left() const { return runs_left; }

private:
	zin::util::Point<float> target;
	zin::util::Point<float> increment;
	int runs_left;
};

// Slides the entity smoothly, `speed` map pixels a run, along the straight line from where it
// stood at the start to the `destination` tile, where it ends with offset (0, 0) and signals done.
// While a dialogue is open in the exploration mode the entity and its animation stand still. A
// speed that is not above 0 puts the entity on the destination at once.
class Slide_Entity_Step : public On_Entity_Step<Step> {
public:
	Slide_Entity_Step(Map_Entity *entity, zin::util::Point<int> destination, float speed, Task *task);
	void start() override;
	bool run() override;

private:
	zin::util::Point<int> destination;
	float speed;
	zin::util::Point<int> start_tile;
	zin::util::Point<float> start_offset;
};

} // namespace trestle
