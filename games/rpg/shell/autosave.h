// Bramblet's autosaves. Each save slot keeps its five newest autosaves ("auto1-1.dat", the newest,
// to "auto1-5.dat" for the first slot). They are written on a thread of their own, the autosave
// thread: the main thread asks for one and waits until it is handled, so the thread reads the
// running game while nothing changes it. An autosave is written whole beside the others first;
// only then do the others move one place older (the oldest dropping out) and the new one take the
// first place, so a failed or interrupted autosave never costs one that was already on disk.
// Here too: whether an autosave may be taken now, and the script step that takes one when it may.
#pragma once

#include "rpg_framework/scheduler.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace bramblet {

struct Play_Facts;

// Writes a new autosave to the file at `path`, whole or not at all; false when nothing was written.
using Autosave_Writer = std::function<bool(const std::string &path)>;

// What an autosave asks of the game. Both run on the autosave thread while the requester waits.
struct Autosave_Job {
	// The slot in use, 0 to 2; -1 for none, and then nothing is written.
	std::function<int()> slot;
	// May throw; the thread reports it and the autosaves already written stay as they are.
	Autosave_Writer write;
};

// The running game's autosave: the global object's slot; the play time counted into the running
// game, then the game written through the save container.
Autosave_Job running_game_autosave_job();

// One autosave of `slot` (0 to 2) in the save folder: `write` makes the new save beside the
// autosaves; when it is complete, each autosave moves one place older and the new one becomes
// the first, and every autosave of the slot gets the current time. The moves link before they
// rename, so at every moment each place holds either its earlier save or its new one, never
// nothing and never part of one; a crash halfway leaves a save in two neighbouring places at
// worst. False, with the autosaves as they were, when `write` wrote nothing. What `write` throws
// passes through, the autosaves again as they were.
bool write_autosave(int slot, const Autosave_Writer &write);

// The autosave thread with its requests. Made and ended on one thread (the main thread).
class Autosave_Thread {
public:
	// Starts the thread, which sleeps until a request or the end.
	explicit Autosave_Thread(Autosave_Job job);
	// Ends the thread (`end`).
	~Autosave_Thread();
	Autosave_Thread(const Autosave_Thread &) = delete;
	Autosave_Thread &operator=(const Autosave_Thread &) = delete;

	// Asks for one autosave and answers once the thread has handled it: written, failed, or
	// skipped because no slot is in use. True when a new autosave was written. Whatever the job
	// throws is caught and logged on the thread, so a request always comes back. After `end`,
	// answers false at once.
	bool request();
	// Asks the thread to end and answers once it has. Nothing after the first call.
	void end();

private:
	void loop();
	// One autosave; never throws.
	bool handle();

	Autosave_Job job;
	std::mutex mutex;
	std::condition_variable wake;    // the thread waits on it for a request or the end
	std::condition_variable handled; // a requester waits on it for its request to be handled
	// Guarded by `mutex`.
	bool do_autosave = false;
	bool end_requested = false;
	bool last_written = false;
	// Last, so the thread starts only once everything it uses is made.
	std::thread thread;
};

// The game's one autosave thread, started by the entry function before the settings are read
// and ended after the framework; `autosave` requests go to it.
void start_autosave_thread();
// Answers when the thread has ended. Nothing when none runs.
void end_autosave_thread();
// One autosave of the slot in use, answered when it is written (or failed, or there was no slot).
// Every caller waits, whatever `wait` says; it answers at once when the thread does not run.
void autosave(bool wait);

// Whether an autosave may be taken now: the options could be shown (no press waiting, a dialogue,
// an options or save screen, a pause fade or paused presses in the way) and no change of area
// is pending.
bool can_autosave();
// The same decision on gathered facts.
bool autosave_allowed(const Play_Facts &facts);

// Waits until an autosave may be taken, takes one (waiting for it) and ends.
class Autosave_Step : public trestle::Step {
public:
	explicit Autosave_Step(trestle::Task *task);
	// False, ending the step, once it has autosaved; true, trying again next tick, until then.
	bool run() override;
};

} // namespace bramblet
