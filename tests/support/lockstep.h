// The test's end of an engine program's lock step (engine/plinth/lockstep.h): two pipes the
// program inherits (named in ZIN_LOCKSTEP), through which the test lets its clock run on by so
// many milliseconds at a time and hears where it stopped. While a program runs in lock step,
// `pause_ms` and everything waiting through it (x_program.h) let the program's clock run instead
// of sleeping, and `play_now` reads the program's clock: a test that decides only on what the
// program showed then decides the same at the same game moment in every run. Input sent to the
// window before an allowance is marked (a client message after it), so the program takes it in
// on that allowance's first tick.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace test_support {

class Lockstep_Driver {
public:
	// The pipes; `child_env` names the program's ends.
	Lockstep_Driver()
	{
		if (pipe(to_game) != 0 || pipe(from_game) != 0) {
			std::perror("lock step: pipe");
			broken = true;
		}
	}
	~Lockstep_Driver()
	{
		for (int fd : {to_game[0], to_game[1], from_game[0], from_game[1]}) {
			if (fd >= 0) {
				close(fd);
			}
		}
	}
	Lockstep_Driver(const Lockstep_Driver &) = delete;
	Lockstep_Driver &operator=(const Lockstep_Driver &) = delete;

	// ZIN_LOCKSTEP's value for the program: the descriptor it reads and the one it writes.
	std::string child_env() const { return std::to_string(to_game[0]) + "," + std::to_string(from_game[1]); }
	// In the child between fork and exec: the test's ends closed, so that the program sees the
	// test go when it closes them.
	void child_side() const
	{
		close(to_game[1]);
		close(from_game[0]);
	}
	// In the test after the fork: the program's ends closed.
	void parent_side()
	{
		close(to_game[0]);
		close(from_game[1]);
		to_game[0] = from_game[1] = -1;
	}

	// Lets the program's clock run on by `ms` (at least one tick when `ms` > 0) and waits until
	// it has, for up to `wall_seconds` of real time. False, from then on sleeping instead, when the
	// program has ended or never answered.
	bool run_ms(int ms, int wall_seconds = 300)
	{
		if (broken) {
			return false;
		}
		long marker = 0;
		if (input_pending && send_marker) {
			marker = ++markers;
			send_marker(marker);
		}
		input_pending = false;
		const std::string line = "run " + std::to_string(clock_ms + uint64_t(std::max(ms, 0))) + " " + std::to_string(marker) + "\n";
		if (write(to_game[1], line.data(), line.size()) != ssize_t(line.size())) {
			broken = true;
			return false;
		}
		std::string answer;
		while (answer.find('\n') == std::string::npos) {
			pollfd readable{from_game[0], POLLIN, 0};
			if (poll(&readable, 1, wall_seconds * 1000) <= 0) {
				std::fprintf(stderr, "lock step: the program did not answer within %d s\n", wall_seconds);
				broken = true;
				return false;
			}
			char buffer[64];
			const ssize_t got = read(from_game[0], buffer, sizeof buffer);
			if (got <= 0) {
				broken = true; // the program ended
				return false;
			}
			answer.append(buffer, size_t(got));
		}
		unsigned long long at = 0;
		if (std::sscanf(answer.c_str(), "at %llu", &at) == 1) {
			clock_ms = at;
		}
		return true;
	}

	// The program's clock as it last told it.
	uint64_t game_ms() const { return clock_ms; }
	bool running() const { return !broken; }
	// Input went to the window since the last allowance.
	void input_sent() { input_pending = true; }

	// Sends marker `n` to the program's window after the input already sent.
	std::function<void(long n)> send_marker;

private:
	int to_game[2] = {-1, -1};
	int from_game[2] = {-1, -1};
	uint64_t clock_ms = 0;
	long markers = 0;
	bool input_pending = false;
	bool broken = false;
};

// The program in lock step that `pause_ms` and `play_now` follow; null for none.
inline Lockstep_Driver *&active_lockstep()
{
	static Lockstep_Driver *driver = nullptr;
	return driver;
}

// Now, on the program's clock while one runs in lock step, else on the wall's.
inline std::chrono::steady_clock::time_point play_now()
{
	if (Lockstep_Driver *driver = active_lockstep(); driver && driver->running()) {
		return std::chrono::steady_clock::time_point(std::chrono::milliseconds(driver->game_ms()));
	}
	return std::chrono::steady_clock::now();
}

} // namespace test_support
