// The crash tests of the writers of player files: a child process writes in a loop and is killed
// at a random moment of its work, round after round, and the test then reads what is on disk.
#pragma once

#include <chrono>
#include <csignal>
#include <functional>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace test_support {

// Runs `work` in a child process: it writes forever and tells the descriptor it is given one
// byte after each whole round. Once the first round is done the child is killed with SIGKILL at
// a random point of a second round's length (drawn from `random`), however fast this machine
// writes, and reaped. Answers whether the child got through its first round.
inline bool kill_at_a_random_moment(std::mt19937 &random, const std::function<void(int progress)> &work)
{
	int progress[2];
	if (pipe(progress) != 0) {
		return false;
	}
	const auto start = std::chrono::steady_clock::now();
	const pid_t child = fork();
	if (child < 0) {
		close(progress[0]);
		close(progress[1]);
		return false;
	}
	if (child == 0) {
		close(progress[0]);
		work(progress[1]);
		_exit(1);
	}
	close(progress[1]);
	char done = 0;
	const bool one_round = read(progress[0], &done, 1) == 1;
	const auto round_length = std::chrono::steady_clock::now() - start;
	if (one_round) {
		using std::chrono::microseconds;
		std::uniform_int_distribution<long long> at(0, std::chrono::duration_cast<microseconds>(round_length).count());
		usleep(useconds_t(at(random)));
	}
	kill(child, SIGKILL);
	int status = 0;
	waitpid(child, &status, 0);
	close(progress[0]);
	return one_round;
}

// Tells the parent of a `kill_at_a_random_moment` child that a round is done; ends the child
// when the parent is gone.
inline void round_done(int progress)
{
	const char done = 1;
	if (write(progress, &done, 1) != 1) {
		_exit(1);
	}
}

} // namespace test_support
