// Test main: every test program starts here. Message boxes answer themselves so that nothing ever
// waits for a click on a headless run.
//
// Programs that put windows on the screen (the gl and e2e tests: CTest sets ZIN_TEST_PRIVATE_X for
// them) get an X server of their own, the same 1920x1080 virtual screen the test script provides.
// On a shared screen, tests running side by side cover each other's windows, take the keyboard
// and controller focus from each other and see each other's resizes; on a private one a
// screenshot or a read-back shows only the test's own window.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Starts Xvfb on a free display number and points DISPLAY at it. Answers false (leaving DISPLAY
// as it was) when the server can't be started, so a run without Xvfb still uses the shared screen.
bool start_private_x()
{
	int pipe_fds[2];
	if (pipe(pipe_fds) != 0)
		return false;
	pid_t parent = getpid();
	pid_t pid = fork();
	if (pid < 0) {
		close(pipe_fds[0]);
		close(pipe_fds[1]);
		return false;
	}
	if (pid == 0) {
		// The server ends when the test process does, however it ends. It is never stopped
		// earlier: libraries still talk to their displays from exit handlers and threads, and
		// Xlib ends the process with an error when its server goes away under it.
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
		execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24",
		       "-nolisten", "tcp", "-noreset", static_cast<char *>(nullptr));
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
		return false;
	}
	setenv("DISPLAY", (":" + number).c_str(), 1);
	return true;
}

} // namespace

int main(int argc, char **argv)
{
	// SDL loads libudev for controller hot-plugging, and Mesa its software driver for a GL
	// context; both are unloaded again when the last user lets go (SDL_Quit, the last context),
	// and what they keep would be reported as leaks of an unknown module, which no suppression can
	// name. Kept loaded, their names show and the leak suppressions cover them.
	for (const char *library : {"libudev.so.1", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
		dlopen(library, RTLD_NOW | RTLD_NODELETE);
	setenv("ZIN_POPUP_ANSWER", "0", 0);
	testing::InitGoogleTest(&argc, argv);
	const char *private_x = getenv("ZIN_TEST_PRIVATE_X");
	if (private_x && std::strcmp(private_x, "1") == 0 && !start_private_x())
		std::fprintf(stderr, "Could not start a private X server; using DISPLAY as it is\n");
	return RUN_ALL_TESTS();
}
