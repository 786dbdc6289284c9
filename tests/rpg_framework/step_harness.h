// The framework tests' clock and the step tests' harness: the engine's clock stepped by the test
// (the game clock follows it while no game runs, and behind the mini pauses while one does), a
// script (tasks of one system of a game mode) to append steps to and tick, and a step that counts
// the done signals it hears. Needs no window.
#pragma once

#include "support/clock.h"
#include "rpg_framework/scheduler.h"

#include <algorithm>
#include <cstdint>
#include <list>

namespace trestle_test {

// The engine's clock, stepped by the test; it reads 1000 ms when the clock is made.
struct Fake_Clock : test_support::Test_Clock {
	Fake_Clock() : Test_Clock(1000) {}
};

// Counts the done signals it is sent.
class Listener : public trestle::Step {
public:
	Listener() : Step(nullptr) {}
	void done_signal(trestle::Step *) override { told++; }
	int told = 0;
};

// A game mode running script tasks side by side in one system. Its tasks stay while the script
// lives, so steps may be appended to a task that has run empty.
class Script {
public:
	Script()
	{
		system = new trestle::System(&mode);
		mode.get_systems().push_back(system);
		task = add_task();
	}

	// A new task beside the others.
	trestle::Task *add_task()
	{
		auto *added = new trestle::Task(system);
		system->get_tasks().push_back(added);
		return added;
	}
	// `step` appended to the task it was made with; a listener, when given, hears its done signal.
	template <typename Step_Kind>
	Step_Kind *add(Step_Kind *step, Listener *listener = nullptr)
	{
		step->get_task()->get_steps().push_back(step);
		if (listener) {
			step->add_monitor(listener);
		}
		return step;
	}
	// One logic tick: every task runs its front step, in order.
	void tick()
	{
		for (trestle::Task *t : system->get_tasks()) {
			t->run();
		}
	}
	// Whether the task still holds `step` (it deletes a finished step).
	static bool holds(trestle::Task *in, trestle::Step *step)
	{
		const std::list<trestle::Step *> &steps = in->get_steps();
		return std::find(steps.begin(), steps.end(), step) != steps.end();
	}
	bool holds(trestle::Step *step) const { return holds(task, step); }
	// Whether every task has run out of steps.
	bool finished() const
	{
		return std::all_of(system->get_tasks().begin(), system->get_tasks().end(),
			[](trestle::Task *t) { return t->get_steps().empty(); });
	}

	trestle::Game mode;
	trestle::System *system = nullptr;
	trestle::Task *task = nullptr;
};

} // namespace trestle_test
