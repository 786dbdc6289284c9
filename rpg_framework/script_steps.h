// The framework's ready-made steps for the flow of a script: waiting (for time, a signal, a
// variable or entities reaching their tiles), calling back into game code, pausing the lead's
// presses or another task, completing a milestone, unlocking an achievement, rumbling the
// controller, handing the player an object and opening a shop. Every kind takes its parameters first and the owning task last
// (the exceptions are marked), is made with `new` and appended to its task, which deletes it once
// its `run` answers false (scheduler.h).
//
// Times are milliseconds of the game clock `Globals::get_ticks`, which stands still during the
// mini pause. Entities, tasks and variables given to a constructor are not owned and must outlive
// the step. "Signals done" means the step's `send_done_signal`, which tells its monitors.
//
// A step given no entity (a script looked up one that a save lost) does nothing: it logs one line
// and ends in its first run, signalling done as it would at its end, so the script goes on.
#pragma once

#include "core/geometry.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/object.h"
#include "rpg_framework/scheduler.h"

#include <cstdint>
#include <vector>

namespace trestle {

class Map_Entity;

// Whether `entity` is missing; then logs that the step `kind` has nothing to act on and ends.
bool entity_missing(const Map_Entity *entity, const char *kind);

// A step that acts once: its work is done in `start` (or, for some kinds, in `run`), and its first
// run, in the tick it started, signals done and ends it.
class Instant_Step : public Step {
public:
	using Step::Step;
	bool run() override;
};

// A step that waits until a step it monitors signals done (the script registers it with that
// step's `add_monitor`); its next run then signals done itself and ends it. One that is nobody's
// monitor never ends.
class Signal_Wait_Step : public Step {
public:
	using Step::Step;
	bool run() override;
	void done_signal(Step *sender) override;
	bool has_been_signalled() const { return signalled; }

protected:
	bool signalled = false;
};

// Ends in the first tick whose game clock is at least `milliseconds` after its start (0: the tick
// it starts in); the mini pause does not count. Signals done.
class Delay_Step : public Step {
public:
	Delay_Step(int milliseconds, Task *task);
	void start() override;
	bool run() override;

private:
	int milliseconds;
	uint32_t start_time = 0;
};

class Wait_Step : public Signal_Wait_Step {
public:
	explicit Wait_Step(Task *task) : Signal_Wait_Step(task) {}
};

// Ends (signalling done) in the first run in which `*variable` equals `value`.
class Wait_For_Integer_Step : public Step {
public:
	Wait_For_Integer_Step(int *variable, int value, Task *task);
	bool run() override;

private:
	int *variable;
	int value;
};

// Its first run stores `value` in `*variable`, signals done and ends.
class Set_Integer_Step : public Instant_Step {
public:
	Set_Integer_Step(int *variable, int value, Task *task);
	bool run() override;

private:
	int *variable;
	int value;
};

// Ends (signalling done) once every entity stands on its tile (entry i of `tiles` is entity i's),
// and with `check_offsets` also has an offset of (0, 0). Lists of different lengths are compared
// as far as both go. A missing entity among them (given as null, or deleted while the step waits)
// is left out, with one log line, and the step waits for the others.
class Check_Positions_Step : public Step {
public:
	Check_Positions_Step(std::vector<Map_Entity *> entities, std::vector<zin::util::Point<int>> tiles,
		bool check_offsets, Task *task);
	bool run() override;
	void forget_entity(const Map_Entity *gone) override;

private:
	std::vector<Map_Entity *> entities;
	std::vector<zin::util::Point<int>> tiles;
	bool check_offsets;
	bool missing_reported = false;
};

// Waits for a done signal like `Wait_Step`, calling `callback(data)` (when there is one) as the
// signal arrives.
class Generic_Callback_Step : public Signal_Wait_Step {
public:
	Generic_Callback_Step(void (*callback)(void *), void *data, Task *task);
	void done_signal(Step *sender) override;

private:
	void (*callback)(void *);
	void *data;
};

// Calls `callback(data)` as it starts; its first run signals done.
class Generic_Immediate_Callback_Step : public Instant_Step {
public:
	Generic_Immediate_Callback_Step(void (*callback)(void *), void *data, Task *task);
	void start() override;
	// What it calls, and with what.
	void (*get_callback() const)(void *) { return callback; }
	void *get_data() const { return data; }

private:
	void (*callback)(void *);
	void *data;
};

// Pauses or resumes `other` as it starts (the owning task comes last, after the flag).
class Pause_Task_Step : public Instant_Step {
public:
	Pause_Task_Step(Task *other, bool paused, Task *task);
	void start() override;

private:
	Task *other;
	bool paused;
};

// Pauses or resumes the lead player's presses as it starts; resuming with `repeat` presses the
// directions still held again, so a walk goes on.
class Pause_Presses_Step : public Instant_Step {
public:
	Pause_Presses_Step(bool pause, bool repeat, Task *task);
	void start() override;

private:
	bool pause;
	bool repeat;
};

// Completes (or clears) a milestone of the running game as it starts; a number outside the
// game's table changes nothing (the running game logs it).
class Set_Milestone_Complete_Step : public Instant_Step {
public:
	Set_Milestone_Complete_Step(int milestone, bool complete, Task *task);
	void start() override;

private:
	int milestone;
	bool complete;
};

// Unlocks the platform achievement `id` as it starts (which does nothing on this platform).
class Achieve_Step : public Instant_Step {
public:
	Achieve_Step(void *id, Task *task);
	void start() override;

private:
	void *id;
};

// Its first run rumbles every controller for `milliseconds` (when rumble is on), signals done and
// ends.
class Rumble_Step : public Instant_Step {
public:
	Rumble_Step(unsigned int milliseconds, Task *task);
	bool run() override;

private:
	unsigned int milliseconds;
};

// Hands the party an object the way a chest does (the object goes into the inventory with the
// chest's sound and its found message, or the message that there is no room), and ends after that
// message has closed. It registers itself for the next dialogue's end as it starts.
class Give_Object_Step : public Signal_Wait_Step {
public:
	Give_Object_Step(Object object, Dialogue_Position position, Task *task);
	// Leaves the global object's list of next-dialogue monitors, so that a step deleted before the
	// message closed is never told.
	~Give_Object_Step() override;
	void start() override;
	// Whether the object went into the inventory (false while the step has not started, and when
	// there was no room: the object was then not given, and a script may offer it again).
	bool was_given() const { return given; }

private:
	Object object;
	Dialogue_Position position;
	bool given = false;
};

// Opens the exploration mode's shop with `objects` as it starts and ends in that tick; the script's
// next step runs once the shop has closed, as the exploration mode's tasks stand still meanwhile.
class Shop_Step : public Instant_Step {
public:
	Shop_Step(std::vector<Object> objects, Task *task);
	void start() override;

private:
	std::vector<Object> objects;
};

} // namespace trestle
