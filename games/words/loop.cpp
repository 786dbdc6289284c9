// The main loop's update and draw accounting.
#include "words/loop.h"

#include <algorithm>

namespace lexiflip {

bool run_pass(Loop_Host &host, bool first)
{
	int ticks = first ? 1 : 0;
	bool quit = false;
	Loop_Event kind;
	while (host.take_event(kind)) {
		if (kind == Loop_Event::timer) {
			ticks++;
		} else if (kind == Loop_Event::close) {
			quit = true; // events behind the close stay queued
			break;
		} else {
			host.dispatch();
		}
	}
	int n = std::min(ticks, max_updates_per_pass);
	if (n > 0) {
		for (int i = 0; i < n; i++) {
			host.update();
		}
		if (host.queue_empty()) {
			host.draw_frame();
		}
	}
	host.rest();
	return quit;
}

void run_loop(Loop_Host &host)
{
	bool first = true;
	while (!run_pass(host, first)) {
		first = false;
	}
}

} // namespace lexiflip
