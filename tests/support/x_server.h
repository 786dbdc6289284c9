// X servers of the tests' own: Xvfb on a free display number with one screen of a chosen size.
// Test main gives every program that opens windows one (see main.cpp); a test that needs a desktop
// of another size starts a second one for the program it runs.
#pragma once

#include <string>
#include <sys/types.h>

namespace test_support {

// Starts Xvfb with one screen of `screen` ("1920x1080x24") and waits until it takes connections.
// The server ends with the calling thread (the kernel's parent-death signal follows the thread that
// forked), however that ends: call it from the main thread for a server that lasts the process. Answers its process id and sets
// `display` to its name (":12"); -1, with `display` untouched, when it can't be started.
pid_t start_x_server(const std::string &screen, std::string &display);

// A server of its own for the length of a scope, ended with the scope; DISPLAY names it meanwhile
// and names the earlier display again afterwards. Close every connection to it (and end every
// program using it) before the scope ends: Xlib ends a process whose server goes away under it.
class Scoped_X_Server {
public:
	explicit Scoped_X_Server(const std::string &screen);
	~Scoped_X_Server();
	Scoped_X_Server(const Scoped_X_Server &) = delete;
	Scoped_X_Server &operator=(const Scoped_X_Server &) = delete;

	bool started() const { return pid > 0; }

private:
	pid_t pid = -1;
	std::string display;
	std::string previous_display;
	bool had_display = false;
};

} // namespace test_support
