// X servers of the tests' own (see x_server.h).
#include "support/x_server.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test_support {

pid_t start_x_server(const std::string &screen, std::string &display)
{
	int pipe_fds[2];
	if (pipe(pipe_fds) != 0)
		return -1;
	pid_t parent = getpid();
	pid_t pid = fork();
	if (pid < 0) {
		close(pipe_fds[0]);
		close(pipe_fds[1]);
		return -1;
	}
	if (pid == 0) {
		// The server ends when the process that started it does, however it ends.
		prctl(PR_SET_PDEATHSIG, SIGTERM);
		if (getppid() != parent)
			_exit(1);
		close(pipe_fds[0]);
		std::string fd = std::to_string(pipe_fds[1]);
		int null_fd = open("/dev/null", O_WRONLY);
		if (null_fd >= 0) {
			dup2(null_fd, STDOUT_FILENO);
			dup2(null_fd, STDERR_FILENO);
		}
		execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
			"-noreset", static_cast<char *>(nullptr));
		_exit(127);
	}
	close(pipe_fds[1]);
	// Xvfb writes the display number followed by a newline once it accepts connections.
	std::string number;
	char c;
	ssize_t got;
	while ((got = read(pipe_fds[0], &c, 1)) != 0) {
		if (got < 0) {
			if (errno == EINTR)
				continue;
			break;
		}
		if (c == '\n')
			break;
		number += c;
	}
	close(pipe_fds[0]);
	if (number.empty()) {
		waitpid(pid, nullptr, 0);
		return -1;
	}
	display = ":" + number;
	return pid;
}

Scoped_X_Server::Scoped_X_Server(const std::string &screen)
{
	pid = start_x_server(screen, display);
	if (pid <= 0) {
		return;
	}
	if (const char *old = std::getenv("DISPLAY")) {
		previous_display = old;
		had_display = true;
	}
	setenv("DISPLAY", display.c_str(), 1);
}

Scoped_X_Server::~Scoped_X_Server()
{
	if (pid <= 0) {
		return;
	}
	if (had_display) {
		setenv("DISPLAY", previous_display.c_str(), 1);
	}
	else {
		unsetenv("DISPLAY");
	}
	kill(pid, SIGTERM);
	waitpid(pid, nullptr, 0);
}

} // namespace test_support
