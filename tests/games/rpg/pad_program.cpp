// Bramblet with a virtual game controller plugged in, for the end-to-end tests: the game's own
// entry function, with a controller of the standard layout attached as soon as SDL has started.
// Its buttons are pressed and released from outside through the FIFO named by BRAMBLET_TEST_PAD,
// one command a line: "down <button>" or "up <button>" (SDL game-controller button numbers).
// Each command is taken up by the game's joystick update before the next is applied. Commands must
// stop before the window is closed: the controller goes with SDL. In lock step (ZIN_LOCKSTEP) the
// commands are taken on the main thread at each of the test's allowances, so that a press lands
// on the same tick in every run.
#include "rpg/play/entry.h"

#include "plinth/lockstep.h"

#include <SDL2/SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

SDL_Joystick *pad = nullptr;
std::atomic<bool> ended{false};

// A command's button and state; false, reported, for a line that is none.
bool parse_command(const std::string &line, int &button, Uint8 &state)
{
	std::istringstream words(line);
	std::string what;
	button = -1;
	if (!(words >> what >> button) || (what != "down" && what != "up")) {
		std::fprintf(stderr, "pad: unknown command \"%s\"\n", line.c_str());
		return false;
	}
	state = what == "down" ? SDL_PRESSED : SDL_RELEASED;
	return true;
}

void apply(const std::string &line)
{
	int button;
	Uint8 state;
	if (!parse_command(line, button, state)) {
		return;
	}
	SDL_JoystickSetVirtualButton(pad, button, state);
	// The game sees a virtual button only as the state its next joystick update finds: a press
	// released before then would be lost on a slow frame. The next command waits until this one
	// has been taken up (for a few seconds at most).
	for (int i = 0; i < 500 && !ended && SDL_JoystickGetButton(pad, button) != state; i++) {
		SDL_Delay(10);
	}
}

// Reads commands until the program ends. The FIFO is opened for writing too, so that it never
// reads as ended while no test has it open.
void read_commands(const std::string &fifo)
{
	const int fd = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
	if (fd < 0) {
		std::perror("pad: opening the FIFO");
		return;
	}
	std::string pending;
	while (!ended) {
		pollfd readable{fd, POLLIN, 0};
		if (poll(&readable, 1, 50) <= 0) {
			continue;
		}
		char buffer[256];
		const ssize_t got = read(fd, buffer, sizeof buffer);
		if (got <= 0) {
			continue;
		}
		pending.append(buffer, size_t(got));
		for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
			apply(pending.substr(0, end));
		}
	}
	close(fd);
}

// Lock step: every whole command written so far, applied in order, each followed by the joystick
// update that turns it into the game's events.
void take_commands(int fd, std::string &pending)
{
	char buffer[256];
	ssize_t got;
	while ((got = read(fd, buffer, sizeof buffer)) > 0) {
		pending.append(buffer, size_t(got));
	}
	for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
		int button;
		Uint8 state;
		if (parse_command(pending.substr(0, end), button, state)) {
			SDL_JoystickSetVirtualButton(pad, button, state);
			SDL_JoystickUpdate();
		}
	}
}

} // namespace

int main(int argc, char **argv)
{
	const char *fifo = std::getenv("BRAMBLET_TEST_PAD");
	std::thread commands;
	const int status = bramblet::run(argc, argv, [&] {
		const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
			SDL_CONTROLLER_BUTTON_MAX, 0);
		pad = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
		if (!pad) {
			std::fprintf(stderr, "pad: no virtual controller: %s\n", SDL_GetError());
			return;
		}
		if (fifo && zin::plinth::lockstep::active()) {
			const int fd = open(fifo, O_RDWR | O_NONBLOCK);
			if (fd < 0) {
				std::perror("pad: opening the FIFO");
				return;
			}
			auto pending = std::make_shared<std::string>();
			zin::plinth::lockstep::set_outside_input([fd, pending] { take_commands(fd, *pending); });
		}
		else if (fifo) {
			commands = std::thread(read_commands, std::string(fifo));
		}
	});
	ended = true;
	if (commands.joinable()) {
		commands.join();
	}
	return status;
}
