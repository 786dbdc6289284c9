// The scheduler's passes with recording steps: when steps start, run, draw, get events and are
// deleted; what finishing, dying and disowning do to the tree; the monitor protocol; and the
// changes a pass may meet while it runs (run under AddressSanitizer in the sanitizer build).
#include "rpg_framework/scheduler.h"

#include "lattice/lattice_event.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using trestle::Game;
using trestle::Step;
using trestle::System;
using trestle::Task;

namespace {

using Log = std::vector<std::string>;

// A step that writes what happens to it into a log. `runs` is how many runs answer true before
// one answers false (-1: never).
class Rec_Step : public Step {
public:
	Rec_Step(std::string name, Log &log, Task *task, int runs = -1) : Step(task), name(std::move(name)), log(log), runs(runs) {}
	~Rec_Step() override { log.push_back(name + " deleted"); }

	bool run() override
	{
		log.push_back(name + " run");
		// The hook may change the tree or delete other steps, but not this one: `runs` is still
		// read after it returns.
		if (on_run) {
			on_run();
		}
		if (runs < 0) {
			return true;
		}
		// The count is tested before it drops, so 2 answers true, true, false and the step runs
		// three times, while 0 answers false on the first run.
		return runs-- > 0;
	}
	void start() override { log.push_back(name + " start"); }
	void draw() override { log.push_back(name + " draw"); }
	void handle_event(Lattice_Event *) override { log.push_back(name + " event"); }
	void lost_device() override { log.push_back(name + " lost"); }
	void done_signal(Step *sender) override
	{
		auto *from = dynamic_cast<Rec_Step *>(sender);
		log.push_back(name + " told by " + (from ? from->name : "?"));
		// Called after the log entry, so whatever the reaction causes, such as a deletion, is
		// logged after "told by".
		if (on_done) {
			on_done();
		}
	}

	std::string name;
	// Shared by the steps of a test, so the order of entries shows the order of calls across tasks
	// and systems.
	Log &log;
	int runs;
	std::function<void()> on_run;
	std::function<void()> on_done;
};

// A mode with one system holding one task per script, each script a list of steps.
struct Scene {
	Log log; // outlives the steps, which log their deletion
	Game game;

	// The system goes to the end of the list and belongs to the game from then on; a test that
	// takes it out with remove_system must delete it itself.
	System *add_system()
	{
		auto *system = new System(&game);
		game.get_systems().push_back(system);
		return system;
	}
	Task *add_task(System *system)
	{
		auto *task = new Task(system);
		system->get_tasks().push_back(task);
		return task;
	}
	// Steps of one task take turns: the front one is worked on until it finishes, so a step added
	// here waits behind those already present.
	Rec_Step *add_step(Task *task, const std::string &name, int runs = -1)
	{
		auto *step = new Rec_Step(name, log, task, runs);
		task->get_steps().push_back(step);
		return step;
	}
	// The log since the last call.
	Log take()
	{
		Log out;
		out.swap(log);
		return out;
	}
};

TEST(Scheduler, AStepThatFinishesAtOnceIsStartedRunAndDeletedInOnePassAndTheNextStartsNextTick)
{
	Scene s;
	Task *task = s.add_task(s.add_system());
	s.add_step(task, "a", 0);
	s.add_step(task, "b", 0);
	// The answer is true because b is still waiting in the task, although a has already gone.
	EXPECT_TRUE(s.game.run());
	EXPECT_EQ(s.take(), (Log{"a start", "a run", "a deleted"}));
	EXPECT_FALSE(s.game.run());
	EXPECT_EQ(s.take(), (Log{"b start", "b run", "b deleted"}));
	EXPECT_TRUE(s.game.get_systems().empty()) << "the empty task and system went in the same pass";
}

TEST(Scheduler, AStepAppendedAfterTheRunIsStartedByTheDrawingPassAndRunNextTick)
{
	Scene s;
	System *system = s.add_system();
	s.add_step(s.add_task(system), "a");
	s.game.run();
	s.take();
	s.add_step(s.add_task(system), "b");
	// Drawing starts a step that hasn't been started yet. The next run then finds b started and
	// doesn't start it again.
	s.game.draw();
	EXPECT_EQ(s.take(), (Log{"a draw", "b start", "b draw"}));
	s.game.run();
	EXPECT_EQ(s.take(), (Log{"a run", "b run"}));
}

TEST(Scheduler, ADyingStepIsStartedThenDeletedWithoutRunning)
{
	Scene s;
	Task *task = s.add_task(s.add_system());
	// Marked as dying before its first pass, a still gets its start call, is deleted in that same
	// pass without a run, and b has to wait for the next pass.
	s.add_step(task, "a")->die();
	s.add_step(task, "b");
	s.game.run();
	EXPECT_EQ(s.take(), (Log{"a start", "a deleted"}));
	s.game.draw();
	EXPECT_EQ(s.take(), (Log{"b start", "b draw"}));
}

TEST(Scheduler, EmptyTasksAndSystemsGoInThePassThatEmptiesThemButAPausedSystemStays)
{
	Scene s;
	System *empty = s.add_system();
	// A task without steps: it goes first, which empties its system, and that goes too in the same
	// run.
	s.add_task(empty);
	System *paused = s.add_system();
	// This system has no task at all, so only the pause keeps it in the list and makes run()
	// answer true.
	paused->set_paused(true);
	EXPECT_TRUE(s.game.run());
	ASSERT_EQ(s.game.get_systems().size(), 1u);
	EXPECT_EQ(s.game.get_systems().front(), paused);
	paused->set_paused(false);
	EXPECT_FALSE(s.game.run()) << "an unpaused system with no task answers false";
	EXPECT_TRUE(s.game.get_systems().empty());
}

TEST(Scheduler, APausedSystemOrTaskNeitherRunsNorDrawsNorStartsItsStepsButLosesTheDevice)
{
	Scene s;
	System *system = s.add_system();
	Task *task = s.add_task(system);
	s.add_step(task, "a");
	s.add_step(task, "b");
	Lattice_Event event;
	// Pauses the system in the first round and only the task in the second; both must hold back
	// the same calls. The lost device reaches b as well, though b stands behind a and neither has
	// been started.
	for (bool pause_system : {true, false}) {
		(pause_system ? system->set_paused(true) : task->set_paused(true));
		s.game.run();
		s.game.draw();
		s.game.handle_event(&event);
		s.game.lost_device();
		EXPECT_EQ(s.take(), (Log{"a lost", "b lost"}));
		system->set_paused(false);
		task->set_paused(false);
	}
	// The start was held back through both paused rounds, not lost, so it comes now, just ahead of
	// the first run.
	s.game.run();
	EXPECT_EQ(s.take(), (Log{"a start", "a run"}));
}

// A step that does something when it gets an event.
struct Event_Step : Rec_Step {
	using Rec_Step::Rec_Step;
	void handle_event(Lattice_Event *e) override
	{
		// The base logs the event first, so entries caused by the hook come after it.
		Rec_Step::handle_event(e);
		if (on_event) {
			on_event();
		}
	}
	std::function<void()> on_event;
};

TEST(Scheduler, ASystemAddedWhileAnEventIsPassedDoesNotGetIt)
{
	Scene s;
	Task *task = s.add_task(s.add_system());
	auto *adder = new Event_Step("adder", s.log, task);
	task->get_steps().push_back(adder);
	bool added = false;
	// The hook fires on both events below but must add only one system, hence the flag.
	adder->on_event = [&] {
		if (added) {
			return;
		}
		added = true;
		s.add_step(s.add_task(s.add_system()), "late");
	};
	Lattice_Event event;
	// No run came before, so the event pass itself starts the adder. The system appended meanwhile
	// is already in the list, yet this pass leaves it out.
	s.game.handle_event(&event);
	EXPECT_EQ(s.take(), (Log{"adder start", "adder event"}));
	s.game.handle_event(&event);
	EXPECT_EQ(s.take(), (Log{"adder event", "late start", "late event"}));
}

TEST(Scheduler, ATaskAddedToASystemDuringItsRunWaitsForTheNextPassButASystemAppendedToTheModeRunsAtOnce)
{
	Scene s;
	System *system = s.add_system();
	Rec_Step *a = s.add_step(s.add_task(system), "a");
	bool added = false;
	// Adds in the middle of the pass, once, at two levels: a task to the system being run and a
	// system to the mode.
	a->on_run = [&] {
		if (added) {
			return;
		}
		added = true;
		s.add_step(s.add_task(system), "same system");
		s.add_step(s.add_task(s.add_system()), "new system");
	};
	s.game.run();
	EXPECT_EQ(s.take(), (Log{"a start", "a run", "new system start", "new system run"}));
	// The new task now runs right after a, inside the first system, and so ahead of the new
	// system, although that one had its first run a tick earlier.
	s.game.run();
	EXPECT_EQ(s.take(), (Log{"a run", "same system start", "same system run", "new system run"}));
}

TEST(Scheduler, AMonitorRegisteredTwiceIsToldTwiceAndStaysRegistered)
{
	Scene s;
	Task *task = s.add_task(s.add_system());
	Rec_Step *sender = s.add_step(task, "sender");
	Rec_Step *waiter = s.add_step(s.add_task(s.add_system()), "waiter");
	Rec_Step *other = s.add_step(s.add_task(s.add_system()), "other");
	// Registrations are kept in order and duplicates count, so the list is waiter, other, waiter
	// and the signal follows it exactly.
	sender->add_monitor(waiter);
	sender->add_monitor(other);
	sender->add_monitor(waiter);
	sender->send_done_signal();
	EXPECT_EQ(s.take(), (Log{"waiter told by sender", "other told by sender", "waiter told by sender"}));
	EXPECT_EQ(sender->get_monitors().size(), 3u);
	EXPECT_EQ(waiter->get_monitoring().size(), 2u);
	// Takes out one registration, the earliest, on both sides: waiter, other, waiter becomes
	// other, waiter, and the waiter's own two entries become one.
	sender->remove_monitor(waiter);
	EXPECT_EQ(sender->get_monitors(), (std::vector<Step *>{other, waiter}));
	EXPECT_EQ(waiter->get_monitoring(), (std::vector<Step *>{sender}));
}

TEST(Scheduler, DeletingAMonitoredStepSignalsNobodyAndDeletingAMonitorFirstLeavesNoEntry)
{
	Scene s;
	Task *sender_task = s.add_task(s.add_system());
	Rec_Step *sender = s.add_step(sender_task, "sender");
	System *waiting = s.add_system();
	Rec_Step *waiter = s.add_step(s.add_task(waiting), "waiter");
	Rec_Step *second = s.add_step(s.add_task(waiting), "second");
	sender->add_monitor(waiter);
	sender->add_monitor(second);
	// Registered a second time so that deleting the waiter has to clear two entries, not just the
	// first found.
	sender->add_monitor(waiter);

	// The waiters' system goes first: the sender keeps no entry of them.
	s.game.remove_system(waiting);
	// remove_system only unlinks, so the test deletes the system, and with it both waiters. An
	// entry left in the sender would make the signal below call a deleted step.
	delete waiting;
	EXPECT_TRUE(sender->get_monitors().empty());
	sender->send_done_signal();

	// Now the other way round: the sender is deleted while its monitor lives on, and the monitor's
	// list of senders must be emptied.
	Rec_Step *late = s.add_step(s.add_task(s.add_system()), "late");
	sender->add_monitor(late);
	s.game.remove_system(sender_task->get_system());
	delete sender_task->get_system();
	EXPECT_TRUE(late->get_monitoring().empty());
	// The log also holds the deletions, so only lines with "told" are looked for.
	Log log = s.take();
	for (const std::string &line : log) {
		EXPECT_EQ(line.find("told"), std::string::npos) << line;
	}
}

TEST(Scheduler, AMonitorThatUnlinksOrEndsOthersInItsReactionIsSafe)
{
	Scene s;
	Rec_Step *sender = s.add_step(s.add_task(s.add_system()), "sender");
	System *other_system = s.add_system();
	Rec_Step *first = s.add_step(s.add_task(s.add_system()), "first");
	Rec_Step *second = s.add_step(s.add_task(other_system), "second");
	Rec_Step *third = s.add_step(s.add_task(s.add_system()), "third");
	sender->add_monitor(first);
	sender->add_monitor(second);
	sender->add_monitor(third);
	// The first monitor's reaction ends the second (its whole system) and unlinks the third.
	first->on_done = [&] {
		s.game.remove_system(other_system);
		delete other_system;
		sender->remove_monitor(third);
	};
	// The list changes while the signal walks it: second is already deleted and third unlinked
	// when their turns would come, so neither may be called.
	sender->send_done_signal();
	EXPECT_EQ(s.take(), (Log{"first told by sender", "second deleted"}));
}

TEST(Scheduler, ADisownedStepLeavesItsScriptAndMovesAgainAfterEveryRun)
{
	Scene s;
	System *old_system = s.add_system();
	Task *script = s.add_task(old_system);
	// With 2, the window answers true twice and false on its third run, which gives one tick for
	// each stage checked below.
	Rec_Step *window = s.add_step(script, "window", 2);
	s.add_step(script, "next");
	// Disowning only marks the step here; the move to a system of its own happens after its run.
	window->disown();

	s.game.run();
	EXPECT_EQ(s.take(), (Log{"window start", "window run"}));
	ASSERT_EQ(s.game.get_systems().size(), 2u) << "a new system before the old one";
	System *moved_to = s.game.get_systems().front();
	EXPECT_EQ(window->get_task(), moved_to->get_tasks().front());
	EXPECT_EQ(window->get_task()->get_system(), moved_to);
	EXPECT_EQ(s.game.get_systems().back(), old_system);

	// The script goes on while the window keeps running on its own, moving after each run.
	s.game.run();
	EXPECT_EQ(s.take(), (Log{"window run", "next start", "next run"}));
	ASSERT_EQ(s.game.get_systems().size(), 2u) << "the previous pair was deleted in the same pass";
	EXPECT_NE(window->get_task()->get_system(), old_system);
	EXPECT_EQ(window->get_task()->get_steps().front(), window);

	s.game.run();
	// The third run answers false: the window is deleted instead of moved, and its system goes
	// with it.
	EXPECT_EQ(s.take(), (Log{"window run", "window deleted", "next run"}));
	EXPECT_EQ(s.game.get_systems().size(), 1u);
}

TEST(Scheduler, ChangesToTheListsDuringARunAreSafe)
{
	Scene s;
	System *system = s.add_system();
	Task *first = s.add_task(system);
	Task *second = s.add_task(system);
	Rec_Step *killer = s.add_step(first, "killer");
	s.add_step(second, "victim");
	// A script ends another line of action of the same system: it takes the task out and deletes it.
	bool killed = false;
	killer->on_run = [&] {
		if (killed) {
			return;
		}
		killed = true;
		// The victim's task comes later in the same pass. It must be unlinked before it is
		// deleted, and the pass must not reach it, so the log shows no start for the victim.
		system->remove_task(second);
		delete second;
	};
	s.game.run();
	EXPECT_EQ(s.take(), (Log{"killer start", "killer run", "victim deleted"}));

	// A system takes itself off its mode while it runs: the mode forgets it without deleting it.
	Rec_Step *leaver = s.add_step(s.add_task(s.add_system()), "leaver", 0);
	System *leaving = leaver->get_task()->get_system();
	leaver->on_run = [&] { s.game.remove_system(leaving); };
	s.game.run();
	EXPECT_EQ(s.take(), (Log{"killer run", "leaver start", "leaver run", "leaver deleted"}));
	EXPECT_EQ(s.game.get_systems().size(), 1u);
	delete leaving;
}

TEST(Scheduler, RemovingAnAbsentEntryChangesNothing)
{
	Scene s;
	System *system = s.add_system();
	Task *task = s.add_task(system);
	Rec_Step *step = s.add_step(task, "a");
	// These three name a parent but are not put into its list, since constructing doesn't register
	// them. Were they listed, the mode would delete objects that live on the stack.
	System stray_system(&s.game);
	Task stray_task(system);
	Rec_Step stray_step("stray", s.log, &stray_task);
	s.game.remove_system(&stray_system);
	system->remove_task(&stray_task);
	task->remove_step(&stray_step);
	EXPECT_EQ(s.game.get_systems().size(), 1u);
	EXPECT_EQ(system->get_tasks().size(), 1u);
	EXPECT_EQ(task->get_steps().front(), step);
}

TEST(Scheduler, AStepThatNeverFinishesRunsEveryTickAndTheModeDeletesEverythingItHolds)
{
	// Declared outside the block because the game's destruction at its end still writes the
	// deletions.
	Log log;
	{
		Game game;
		auto *system = new System(&game);
		game.get_systems().push_back(system);
		auto *task = new Task(system);
		system->get_tasks().push_back(task);
		task->get_steps().push_back(new Rec_Step("a", log, task));
		task->get_steps().push_back(new Rec_Step("b", log, task));
		for (int i = 0; i < 3; i++) {
			EXPECT_TRUE(game.run());
		}
	}
	// b is never started, as a doesn't finish, but it is deleted along with the rest, in list
	// order.
	EXPECT_EQ(log, (Log{"a start", "a run", "a run", "a run", "a deleted", "b deleted"}));
}

} // namespace
