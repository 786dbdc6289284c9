// The cooperative scheduler everything that takes time is built from: a game mode (`Game`) holds
// an ordered list of systems, a system holds tasks that run side by side, and a task holds steps
// of which only the front one acts, so a task is a script that runs its steps one after another.
// The main loop runs the active mode once per logic tick; events and the three drawing passes go
// down the same tree. A step that waits for another registers as its monitor and is told through
// `done_signal` when the other calls `send_done_signal`.
//
// Wiring a scene: make a System for the mode and a Task for the system, construct each step with
// the task as its last argument and append it to `get_steps()` in running order, register waiting
// steps with `add_monitor` on the step they wait for, then append the tasks to `get_tasks()` and
// the system to the mode's `get_systems()`. Nothing links itself.
//
// Owners delete what they hold: a mode its systems, a system its tasks, a task its steps, both when
// a finished entry leaves during a pass and when the owner is destroyed. Every structural change a
// pass makes itself (finishing, dying, disowning, new entries appended by steps, monitors deleted
// first) is safe while the pass runs; an entry destroyed during a pass over a copied list is
// skipped. Main thread only.
#pragma once

#include "core/geometry.h"

#include <list>
#include <memory>
#include <vector>

class Lattice_Event;

namespace trestle {

class System;
class Task;
class Step;
class Map_Entity;

namespace internal {

// Lets a pass over a copy of a list tell whether an entry was destroyed since the copy was made.
class Lifeline {
public:
	Lifeline() : token(std::make_shared<char>(0)) {}
	Lifeline(const Lifeline &) = delete;
	Lifeline &operator=(const Lifeline &) = delete;

	std::weak_ptr<char> watch() const { return token; }

private:
	std::shared_ptr<char> token;
};

} // namespace internal

// The base of every game mode (exploration, battle, menu, shop, overlay).
class Game {
public:
	Game();
	// Deletes every system, in list order.
	virtual ~Game();
	Game(const Game &) = delete;
	Game &operator=(const Game &) = delete;

	// Answers true; does nothing else here.
	virtual bool start();
	// Passes the event to a copy of the system list: systems added meanwhile do not get it.
	virtual void handle_event(Lattice_Event *event);
	// Runs the live list front to back, taking each following entry only after the run; a system
	// answering false is unlinked and deleted at once. A system appended behind the current one
	// runs in the same pass, one inserted before it from the next. Answers whether any is left.
	virtual bool run();
	virtual void draw_back();
	virtual void draw();
	virtual void draw_fore();
	virtual void lost_device();
	virtual void found_device();
	// Does nothing here.
	virtual void resize(zin::util::Size<int> new_size);

	// The list itself, for appending and walking; order is the order of running and drawing.
	std::list<System *> &get_systems() { return systems; }
	// Unlinks the first equal entry without deleting it; nothing when absent. The system being run
	// leaves the list when its run returns.
	void remove_system(System *system);
	// `gone` is about to be deleted: every step of every task of every system lets go of it (see
	// `Step::forget_entity`), so a step left running when its entity's area ends never reaches it.
	void forget_entity(const Map_Entity *gone);

protected:
	std::list<System *> systems;

private:
	System *running_system = nullptr;
	bool running_system_removed = false;
};

class System {
public:
	// `game` is the mode the system belongs to; it is not owned and never changes.
	explicit System(Game *game);
	// Deletes every task, in list order.
	virtual ~System();
	System(const System &) = delete;
	System &operator=(const System &) = delete;

	// Paused: true at once. Otherwise runs each task of a copy of the list; a task answering false
	// is deleted when it is still in the live list (one that someone removed is not). Answers
	// whether the live list still holds a task.
	virtual bool run();
	// Nothing while paused; otherwise to each task of a copy of the list.
	virtual void handle_event(Lattice_Event *event);
	// Nothing while paused; otherwise to every task of the live list.
	virtual void draw_back();
	virtual void draw();
	virtual void draw_fore();
	// To every task, paused or not.
	virtual void lost_device();
	virtual void found_device();

	std::list<Task *> &get_tasks() { return tasks; }
	Game *get_game() const { return game; }
	void set_paused(bool paused) { this->paused = paused; }
	bool is_paused() const { return paused; }
	// Unlinks the first equal entry without deleting it.
	void remove_task(Task *task);

	std::weak_ptr<char> watch() const { return lifeline.watch(); }

protected:
	std::list<Task *> tasks;
	Game *game;
	bool paused = false;

private:
	internal::Lifeline lifeline;
};

class Task {
public:
	explicit Task(System *system);
	// Deletes every step, in list order; no done signal is sent.
	virtual ~Task();
	Task(const Task &) = delete;
	Task &operator=(const Task &) = delete;

	// Paused: true. No step: false. Otherwise the front step is started when it was not yet (even
	// when dying); a dying step, or one whose run answers false, is unlinked and deleted; a
	// disowned one moves to a task of its own. Answers whether steps remain. At most one step
	// finishes per tick: the next one first runs on the following tick.
	virtual bool run();
	// Nothing while paused or empty; otherwise the front step is started when it was not yet and
	// gets the call unless it is dying.
	virtual void handle_event(Lattice_Event *event);
	virtual void draw_back();
	virtual void draw();
	virtual void draw_fore();
	// To every step, front or not, started or not, paused or not.
	virtual void lost_device();
	virtual void found_device();

	std::list<Step *> &get_steps() { return steps; }
	System *get_system() const { return system; }
	void set_paused(bool paused) { this->paused = paused; }
	bool is_paused() const { return paused; }
	// Unlinks the first equal entry without deleting it.
	void remove_step(Step *step);

	std::weak_ptr<char> watch() const { return lifeline.watch(); }

protected:
	std::list<Step *> steps;
	System *system;
	bool paused = false;

private:
	// The front step, started when it was not yet; null when it is dying or the task is empty.
	Step *front_for_call();
	// Moves the disowned front step into a new system and task placed before this task's system.
	void move_disowned(Step *step);

	internal::Lifeline lifeline;
};

// The base of every step kind. Invariant of the monitor lists: B stands in A's `monitors` exactly
// as often as A stands in B's `monitoring`; every operation here but `set_monitoring` and
// `stop_monitoring` keeps it. Lists accept duplicates.
class Step {
public:
	// Only records the task (which may be null until the step is appended somewhere).
	explicit Step(Task *task);
	// Cuts every monitor link in both directions without telling anyone, so no signal ever
	// reaches a deleted step and a waiter of a deleted step waits on.
	virtual ~Step();
	Step(const Step &) = delete;
	Step &operator=(const Step &) = delete;

	// True here: a step that does not override it never finishes by itself.
	virtual bool run();
	virtual void handle_event(Lattice_Event *event);
	virtual void draw_back();
	virtual void draw();
	virtual void draw_fore();
	// Called once, by the first pass of the task that reaches the step as its front step.
	virtual void start();
	virtual void lost_device();
	virtual void found_device();
	// `sender` is the step that called `send_done_signal`.
	virtual void done_signal(Step *sender);
	// `gone` is about to be deleted; a step holding it drops it and then takes its missing-entity
	// path (it ends, with a log line). Nothing here.
	virtual void forget_entity(const Map_Entity *gone);

	// The task that holds the step; a disowned step answers the task it moved into.
	Task *get_task() const { return task; }
	bool is_initialised() const { return initialised; }
	void set_initialised(bool initialised) { this->initialised = initialised; }

	// Appends `monitor` to this step's monitors and this step to its `monitoring`.
	void add_monitor(Step *monitor);
	// Removes the first `monitor` from the monitors and, only when there was one, the first
	// occurrence of this step from its `monitoring`.
	void remove_monitor(Step *monitor);
	// Tells every monitor, in registration order (one registered twice is told twice); the lists
	// stay as they are, so later calls tell them again. A monitor unlinked or deleted by an
	// earlier monitor's reaction is not told.
	void send_done_signal();
	// Cuts every link as the destructor does, on a living step.
	void remove_monitors();
	// The owning task deletes the step at its next run (after starting it, if it never started).
	void die() { dying = true; }
	bool is_dying() const { return dying; }
	// The owning task moves the step into a system and task of its own after each run that
	// answers true, so the script goes on while the step keeps running. Never cleared.
	void disown() { disowned = true; }
	bool is_disowned() const { return disowned; }
	// Touch this step's own `monitoring` only and so break the invariant above; nothing here
	// calls them.
	void set_monitoring(Step *step);
	void stop_monitoring(Step *step);

	const std::vector<Step *> &get_monitors() const { return monitors; }
	const std::vector<Step *> &get_monitoring() const { return monitoring; }

protected:
	Task *task;
	std::vector<Step *> monitors;
	std::vector<Step *> monitoring;
	bool initialised = false;
	bool dying = false;
	bool disowned = false;

private:
	// The task that moves a disowned step hands it its new task.
	friend class Task;
	void cut_links();

	internal::Lifeline lifeline;
};

// A new task in a new system appended to `mode`, for a step that runs on its own beside every
// script (the end of a dialogue, an entity removed after the tick): the caller appends the step.
// Appended during the mode's run, the system runs in the same pass.
Task *new_task_in_own_system(Game *mode);

} // namespace trestle
