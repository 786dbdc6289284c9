// Command-line decisions of start-up (see launch.h).
#include "core/launch.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

namespace zin::util {

namespace {

// Reduces the received argument list to the start-up choices of display options and audio driver.
// The display functions compare arguments literally: one drops options from a copy, one only
// detects them, and the list builder combines both before appending a mode. The audio functions
// look for plus and minus switches and pass the result on through the environment. No state is
// kept here, so each call depends only on its arguments.
bool is_one_of(const std::string &arg, std::initializer_list<const char *> names)
{
	return std::any_of(names.begin(), names.end(), [&](const char *n) { return arg == n; });
}

// The last "+name" or "-name" of the command line (the program path excluded): true for on, false
// for off, none when the switch is not there.
std::optional<bool> given_switch(const std::vector<std::string> &args, const std::string &name)
{
	std::optional<bool> value;
	for (size_t i = 1; i < args.size(); i++) {
		if (args[i] == "+" + name) {
			value = true;
		}
		else if (args[i] == "-" + name) {
			value = false;
		}
	}
	return value;
}

} // namespace

std::vector<std::string> orig_args(const std::vector<std::string> &received, bool skip_display_options)
{
	if (!skip_display_options) {
		return received;
	}
	std::vector<std::string> kept;
	for (size_t i = 0; i < received.size(); i++) {
		const std::string &arg = received[i];
		if (is_one_of(arg, {"+windowed", "+fullscreen"})) {
			continue;
		}
		// "+adapter" is not listed, so it stays with its value although args_choose_display counts
		// it as a display choice.
		if (is_one_of(arg, {"+width", "+height", "+scale"})) {
			i++; // its value goes too, when there is one
			continue;
		}
		kept.push_back(arg);
	}
	return kept;
}

bool args_choose_display(const std::vector<std::string> &received)
{
	for (size_t i = 1; i < received.size(); i++) {
		if (is_one_of(received[i], {"+windowed", "+fullscreen", "+width", "+height", "+adapter"})) {
			return true;
		}
	}
	return false;
}

std::vector<std::string> plinth_args(const std::vector<std::string> &received, bool respect_user_display_options,
	bool windowed, bool fullscreen)
{
	if ((respect_user_display_options && args_choose_display(received)) || (!windowed && !fullscreen)) {
		return received;
	}
	// For example game +width 800 +adapter 1, with windowed set and user options not respected,
	// becomes game +adapter 1 +windowed.
	std::vector<std::string> args = orig_args(received, true);
	args.push_back(windowed ? "+windowed" : "+fullscreen");
	return args;
}

std::optional<std::string> audio_driver_from_args(const std::vector<std::string> &args)
{
	const std::pair<const char *, const char *> drivers[] = {
		{"directsound", "pulseaudio"}, {"wasapi", "pipewire"}, {"winmm", "alsa"}};
	for (auto [name, driver] : drivers) {
		// Table order decides, not command-line order: "+winmm +wasapi" gives pipewire. An absent
		// switch and one turned off both move on to the next row.
		if (given_switch(args, name).value_or(false)) {
			return driver;
		}
	}
	return std::nullopt;
}

void choose_audio_driver(const std::vector<std::string> &args)
{
	if (auto driver = audio_driver_from_args(args)) {
		// SDL reads this variable when its audio subsystem starts, so the call must come before
		// that.
		setenv("SDL_AUDIODRIVER", driver->c_str(), 0);
	}
}

} // namespace zin::util
