// The steps for the flow of a script (see script_steps.h).
#include "rpg_framework/script_steps.h"

#include "core/log.h"
#include "core/platform.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/chest.h"
#include "rpg_framework/instance.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/services.h"

#include <algorithm>

namespace trestle {

// Logs only when the entity is null; `kind` is the step name put into that message.
bool entity_missing(const Map_Entity *entity, const char *kind)
{
	if (entity == nullptr) {
		zin::util::infomsg("%s has no entity to act on; it ends\n", kind);
	}
	return entity == nullptr;
}

// The signal goes out before the answer, because `Task::run` deletes the step once it answers
// false. Derived steps do their work in `start`, which the task calls earlier, or override `run`
// and finish through this one.
bool Instant_Step::run()
{
	send_done_signal();
	return false;
}

// `done_signal` only sets a flag, so the step ends in its own task's run and not in the middle of
// the sender's. A signal that arrives before the first run is remembered.
bool Signal_Wait_Step::run()
{
	if (!signalled) {
		return true;
	}
	send_done_signal();
	return false;
}

void Signal_Wait_Step::done_signal(Step *)
{
	signalled = true;
}

Delay_Step::Delay_Step(int milliseconds, Task *task) : Step(task), milliseconds(milliseconds)
{
}

void Delay_Step::start()
{
	// The delay counts from when the step reaches the front of its task, not from when it was
	// built.
	start_time = Globals::get_ticks();
}

bool Delay_Step::run()
{
	// A signed difference, so a clock that wraps round still counts forward.
	if (int32_t(Globals::get_ticks() - start_time) < milliseconds) {
		// With a start at 1000 and a delay of 500, the step waits at 1499 and ends at 1500. A
		// delay of zero ends in the first run.
		return true;
	}
	send_done_signal();
	return false;
}

// The pointer is kept and read at every run, so the variable must outlive the step.
Wait_For_Integer_Step::Wait_For_Integer_Step(int *variable, int value, Task *task) :
	Step(task),
	variable(variable),
	value(value)
{
}

bool Wait_For_Integer_Step::run()
{
	// Only an exact match seen during a run counts: waiting for 3, a variable that goes from 2 to
	// 4 between runs is missed.
	if (*variable != value) {
		return true;
	}
	send_done_signal();
	return false;
}

Set_Integer_Step::Set_Integer_Step(int *variable, int value, Task *task) :
	Instant_Step(task),
	variable(variable),
	value(value)
{
}

bool Set_Integer_Step::run()
{
	*variable = value;
	// The variable is already written here, so monitors told by this call see the new value.
	return Instant_Step::run();
}

Check_Positions_Step::Check_Positions_Step(std::vector<Map_Entity *> entities, std::vector<zin::util::Point<int>> tiles,
	bool check_offsets, Task *task) :
	Step(task),
	entities(std::move(entities)),
	tiles(std::move(tiles)),
	check_offsets(check_offsets)
{
}

void Check_Positions_Step::forget_entity(const Map_Entity *gone)
{
	// The entry becomes null instead of being erased, since entities and tiles are paired by index
	// and erasing would shift the later pairs.
	std::replace(entities.begin(), entities.end(), const_cast<Map_Entity *>(gone), static_cast<Map_Entity *>(nullptr));
}

bool Check_Positions_Step::run()
{
	// Extras in the longer list are ignored: three entities and two tiles give two checks. With no
	// pairs the step ends at once.
	const size_t pairs = std::min(entities.size(), tiles.size());
	for (size_t i = 0; i < pairs; i++) {
		if (entities[i] == nullptr) {
			if (!missing_reported) {
				missing_reported = true;
				zin::util::infomsg("Check_Positions_Step is missing one of its entities; it waits for the others\n");
			}
			// A missing entity counts as in place, so the step can't wait forever for one that was
			// deleted.
			continue;
		}
		const zin::util::Point<int> position = entities[i]->get_position();
		const zin::util::Point<float> offset = entities[i]->get_offset();
		if (position.x != tiles[i].x || position.y != tiles[i].y) {
			// Each run checks the pairs afresh, so all entities must be in place during the same
			// run.
			return true;
		}
		if (check_offsets && (offset.x != 0.0f || offset.y != 0.0f)) {
			return true;
		}
	}
	send_done_signal();
	return false;
}

Generic_Callback_Step::Generic_Callback_Step(void (*callback)(void *), void *data, Task *task) :
	Signal_Wait_Step(task),
	callback(callback),
	data(data)
{
}

// The callback runs inside the sender's `send_done_signal`, once for each signal that arrives
// before this step's next run ends it.
void Generic_Callback_Step::done_signal(Step *sender)
{
	if (callback) {
		callback(data);
	}
	Signal_Wait_Step::done_signal(sender);
}

Generic_Immediate_Callback_Step::Generic_Immediate_Callback_Step(void (*callback)(void *), void *data, Task *task) :
	Instant_Step(task),
	callback(callback),
	data(data)
{
}

// `Task` starts a step once, but an event or drawing pass may be the one to do it, so the callback
// can run before the first `run`.
void Generic_Immediate_Callback_Step::start()
{
	if (callback) {
		callback(data);
	}
}

Pause_Task_Step::Pause_Task_Step(Task *other, bool paused, Task *task) : Instant_Step(task), other(other), paused(paused)
{
}

// `other` must still exist when this step starts. A paused task runs no steps, so it can't resume
// itself; another task has to.
void Pause_Task_Step::start()
{
	other->set_paused(paused);
}

Pause_Presses_Step::Pause_Presses_Step(bool pause, bool repeat, Task *task) : Instant_Step(task), pause(pause), repeat(repeat)
{
}

void Pause_Presses_Step::start()
{
	pause_presses(pause, repeat);
}

Set_Milestone_Complete_Step::Set_Milestone_Complete_Step(int milestone, bool complete, Task *task) :
	Instant_Step(task),
	milestone(milestone),
	complete(complete)
{
}

void Set_Milestone_Complete_Step::start()
{
	// With no running game the milestone is skipped and the script goes on.
	if (globals && globals->instance) {
		globals->instance->set_milestone_complete(milestone, complete);
	}
}

Achieve_Step::Achieve_Step(void *id, Task *task) : Instant_Step(task), id(id)
{
}

void Achieve_Step::start()
{
	zin::util::achieve(id);
}

Rumble_Step::Rumble_Step(unsigned int milliseconds, Task *task) : Instant_Step(task), milliseconds(milliseconds)
{
}

bool Rumble_Step::run()
{
	// Caps the value at the largest int, so 3000000000 becomes 2147483647 instead of turning
	// negative.
	rumble(int(std::min(milliseconds, 0x7fffffffu)));
	return Instant_Step::run();
}

Give_Object_Step::Give_Object_Step(Object object, Dialogue_Position position, Task *task) :
	Signal_Wait_Step(task),
	object(std::move(object)),
	position(position)
{
}

// Takes every entry of this step off the waiting list, which would otherwise keep a pointer to a
// deleted step.
Give_Object_Step::~Give_Object_Step()
{
	if (globals) {
		std::vector<Step *> &waiting = globals->next_dialogue_monitors;
		waiting.erase(std::remove(waiting.begin(), waiting.end(), this), waiting.end());
	}
}

void Give_Object_Step::start()
{
	// Registered before `activate`, so that a dialogue opened by that call can already find this
	// step waiting.
	globals->add_next_dialogue_monitor(this);
	Map_Entity *leader = globals->area_game ? globals->area_game->get_player(0) : nullptr;
	Chest giver("tmp", "", object, -1, position);
	giver.activate(leader);
	// Read now because `giver` is a local that is gone when this method returns.
	given = giver.is_open();
}

Shop_Step::Shop_Step(std::vector<Object> objects, Task *task) : Instant_Step(task), objects(std::move(objects))
{
}

void Shop_Step::start()
{
	// Without an area game no shop opens; either way the step ends at its next run and doesn't
	// wait for the shop.
	if (globals->area_game) {
		globals->area_game->start_shop(objects);
	}
}

} // namespace trestle
