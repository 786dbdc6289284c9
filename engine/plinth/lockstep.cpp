// Lock step (see lockstep.h).
#include "plinth/lockstep.h"

#include "core/clock.h"
#include "core/log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace zin::plinth::lockstep {

namespace {

// Lets a test drive the game's clock through two descriptors. start_from_env opens the mode and
// starts the stepped clock; await_tick then blocks until the test grants time, and tick_ran moves
// the clock on by one tick. When the granted time is used up, await_tick reports the clock's
// reading and reads the next line. The state is shared by the whole file, and while `on` is false
// the waiting and stepping calls return at once. internal::end clears it all, so the mode can be
// started afresh.
bool on = false;
int from_test = -1;
int to_test = -1;
// The clock's reading the current allowance runs to, in milliseconds.
uint64_t allowed_until_ms = 0;
// An allowance has been taken and not yet reported.
bool reporting = false;
bool watching = false;
// The highest marker seen in the window's events.
long marker_seen = 0;
// Bytes read from the test but not yet handed out as lines.
std::string pending;
std::function<void()> outside_input;

// How long a marker's events may take to come in before the game goes on without them.
constexpr Uint32 marker_wait_ms = 10000;

// Whole microseconds, rounded down: a rate of 60 gives 16666. Rates below 1 count as 1, which
// avoids dividing by zero.
uint64_t tick_us(int logic_rate)
{
	return uint64_t(1000000 / std::max(1, logic_rate));
}

int watch_markers(void *, SDL_Event *event)
{
	if (event->type != SDL_SYSWMEVENT || event->syswm.msg == nullptr || event->syswm.msg->subsystem != SDL_SYSWM_X11) {
		return 1;
	}
	const XEvent &x = event->syswm.msg->msg.x11.event;
	// The longs in data.l are meaningful only in format 32. The second identifies a marker and the
	// first is its number.
	if (x.type == ClientMessage && x.xclient.format == 32 && x.xclient.data.l[1] == marker_magic) {
		marker_seen = std::max(marker_seen, x.xclient.data.l[0]);
	}
	return 1;
}

// Takes exactly two numbers: "5,6" gives 5 and 6, while "5" and "5,6x" fail. The outputs are
// written only once both have parsed.
bool parse_descriptors(const char *value, int &in, int &out)
{
	char *end = nullptr;
	errno = 0;
	const long r = std::strtol(value, &end, 10);
	if (errno != 0 || end == value || *end != ',' || r < 0 || r > 65535) {
		return false;
	}
	const char *second = end + 1;
	const long w = std::strtol(second, &end, 10);
	if (errno != 0 || end == second || *end != '\0' || w < 0 || w > 65535) {
		return false;
	}
	in = int(r);
	out = int(w);
	return true;
}

// One line from the test; false when it has gone.
bool read_line(std::string &line)
{
	for (;;) {
		// One read may bring several lines or part of one; what follows the first newline waits
		// for the next call.
		const size_t end = pending.find('\n');
		if (end != std::string::npos) {
			line = pending.substr(0, end);
			pending.erase(0, end + 1);
			return true;
		}
		char buffer[256];
		const ssize_t got = read(from_test, buffer, sizeof buffer);
		if (got < 0 && errno == EINTR) {
			continue;
		}
		if (got <= 0) {
			return false;
		}
		pending.append(buffer, size_t(got));
	}
}

void tell(const std::string &text)
{
	size_t done = 0;
	while (done < text.size()) {
		const ssize_t put = write(to_test, text.data() + done, text.size() - done);
		if (put < 0 && errno == EINTR) {
			continue;
		}
		if (put <= 0) {
			return;
		}
		// A write may take only part of the text, so the next one goes on from there.
		done += size_t(put);
	}
}

void wait_for_marker(long marker)
{
	const Uint32 start = SDL_GetTicks();
	while (marker_seen < marker) {
		// Pumping gathers the window's events and so runs watch_markers; the events stay queued
		// for the game.
		SDL_PumpEvents();
		if (marker_seen >= marker) {
			break;
		}
		if (SDL_GetTicks() - start > marker_wait_ms) {
			util::errormsg("lock step: marker %ld never came; going on without it\n", marker);
			// Counts the missing marker as seen, so a later wait for it or a lower one does not
			// stall again.
			marker_seen = marker;
			break;
		}
		SDL_Delay(1);
	}
}

} // namespace

bool start_from_env()
{
	const char *value = std::getenv("ZIN_LOCKSTEP");
	// A repeated call answers true without reading the descriptors again.
	if (value == nullptr || on) {
		return on;
	}
	if (!parse_descriptors(value, from_test, to_test)) {
		util::errormsg("ZIN_LOCKSTEP=\"%s\" is not two descriptors \"R,W\"; running on the wall clock\n", value);
		return false;
	}
	on = true;
	util::start_stepped_clock();
	return true;
}

bool active()
{
	return on;
}

void sdl_started()
{
	if (!on || watching) {
		return;
	}
	// SDL leaves these events off by default, and without them the watch would never see a marker.
	SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
	SDL_AddEventWatch(watch_markers, nullptr);
	watching = true;
}

bool await_tick()
{
	if (!on) {
		return true;
	}
	sdl_started();
	// A grant that does not reach past the clock's reading is reported at once and another line is
	// read. False means the test has gone.
	while (util::get_ticks() >= allowed_until_ms) {
		if (reporting) {
			tell("at " + std::to_string(util::get_ticks()) + "\n");
			reporting = false;
		}
		std::string line;
		if (!read_line(line)) {
			return false;
		}
		unsigned long long until = 0;
		long marker = 0;
		if (std::sscanf(line.c_str(), "run %llu %ld", &until, &marker) != 2) {
			util::errormsg("lock step: unknown line \"%s\"\n", line.c_str());
			continue;
		}
		allowed_until_ms = until;
		reporting = true;
		// The marker comes first, so events sent ahead of it are in before outside_input runs.
		if (marker > 0) {
			wait_for_marker(marker);
		}
		if (outside_input) {
			outside_input();
		}
	}
	return true;
}

bool last_tick_of_allowance(int logic_rate)
{
	// Asks whether the clock after one more tick reaches the limit. At rate 60 with a limit of 50,
	// 33332 + 16666 gives 49 ms, not yet the last; 49998 + 16666 gives 66, the last. Without lock
	// step the answer is always true.
	return !on || (util::stepped_microseconds() + tick_us(logic_rate)) / 1000 >= allowed_until_ms;
}

void tick_ran(int logic_rate)
{
	if (on) {
		util::step_clock(tick_us(logic_rate));
	}
}

void frame_shown()
{
	if (!on) {
		return;
	}
	SDL_Window *window = SDL_GL_GetCurrentWindow();
	SDL_SysWMinfo info;
	// SDL needs the version filled in before it will answer the query.
	SDL_VERSION(&info.version);
	if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
		// Waits until the X server has handled all requests sent so far; False keeps the queued
		// events.
		XSync(info.info.x11.display, False);
	}
}

void set_outside_input(std::function<void()> take_in)
{
	outside_input = std::move(take_in);
}

namespace internal {

// Works whether or not lock step was started: the watch is removed only if installed, and
// descriptors still at -1 are not closed.
void end()
{
	if (watching) {
		SDL_DelEventWatch(watch_markers, nullptr);
		watching = false;
	}
	for (int fd : {from_test, to_test}) {
		if (fd >= 0) {
			close(fd);
		}
	}
	from_test = to_test = -1;
	on = reporting = false;
	allowed_until_ms = 0;
	marker_seen = 0;
	pending.clear();
	outside_input = nullptr;
	util::stop_stepped_clock();
}

} // namespace internal

} // namespace zin::plinth::lockstep
