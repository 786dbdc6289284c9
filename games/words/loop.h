// One pass of the main loop as plain logic: drain the event queue counting timer ticks, run at
// most ten updates, draw only when no event waits, rest a millisecond. The program feeds it
// Allegro's queue; tests feed it scripted events.
#pragma once

namespace lexiflip {

enum class Loop_Event { timer, close, other };

class Loop_Host {
public:
	virtual ~Loop_Host() = default;
	// Takes the next queued event and tells its kind; false when the queue is empty.
	virtual bool take_event(Loop_Event &kind) = 0;
	// Hands the event taken last (of kind `other`) to the current screen.
	virtual void dispatch() = 0;
	virtual bool queue_empty() = 0;
	virtual void update() = 0;
	virtual void draw_frame() = 0;
	virtual void rest() = 0;
};

// Ticks that piled up while something blocked run at most this many updates.
constexpr int max_updates_per_pass = 10;

// One pass; `first` gives the very first pass an update before any tick arrived. True when a
// window-close event asked to quit.
bool run_pass(Loop_Host &host, bool first);
// Runs passes until the window is closed.
void run_loop(Loop_Host &host);

} // namespace lexiflip
