// Command-line, display and font-size decisions of start-up.
#include "shooter/startup.h"

#include <algorithm>
#include <cstdlib>

namespace glimmerfall {

namespace {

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
		if (is_one_of(arg, {"+width", "+height", "+scale"})) {
			i++; // its value goes too, when there is one
			continue;
		}
		kept.push_back(arg);
	}
	return kept;
}

std::vector<std::string> plinth_args(const std::vector<std::string> &received, bool respect_user_display_options,
	bool windowed, bool fullscreen)
{
	if (respect_user_display_options) {
		for (size_t i = 1; i < received.size(); i++) {
			if (is_one_of(received[i], {"+windowed", "+fullscreen", "+width", "+height", "+adapter"})) {
				return received;
			}
		}
	}
	if (!windowed && !fullscreen) {
		return received;
	}
	std::vector<std::string> args = orig_args(received, true);
	args.push_back(windowed ? "+windowed" : "+fullscreen");
	return args;
}

int adapter_from_args(const std::vector<std::string> &args, int displays)
{
	for (size_t i = 1; i + 1 < args.size(); i++) {
		if (args[i] == "+adapter") {
			const int n = std::atoi(args[i + 1].c_str());
			return n >= 0 && n < displays ? n : 0;
		}
	}
	return 0;
}

std::optional<std::string> audio_driver_from_args(const std::vector<std::string> &args)
{
	const std::pair<const char *, const char *> drivers[] = {
		{"directsound", "pulseaudio"}, {"wasapi", "pipewire"}, {"winmm", "alsa"}};
	for (auto [name, driver] : drivers) {
		if (given_switch(args, name).value_or(false)) {
			return driver;
		}
	}
	return std::nullopt;
}

void choose_audio_driver(const std::vector<std::string> &args)
{
	if (auto driver = audio_driver_from_args(args)) {
		setenv("SDL_AUDIODRIVER", driver->c_str(), 0);
	}
}

Display_Choice choose_display(zin::util::Size<int> desktop)
{
	const int w = desktop.w;
	const int h = desktop.h;
	Display_Choice choice;
	choice.supported = w >= 1280 && h >= 720;
	if (w >= 3840 && h >= 2160) {
		choice.window = {2560, 1440};
	}
	else if (w >= 3840 && h >= 1440) {
		choice.window = {1920, 1080};
	}
	else if (w >= 3840) {
		choice.window = {1280, 720};
	}
	else if (w >= 2560 && h >= 1440) {
		choice.window = {1920, 1080};
	}
	else {
		choice.window = {1280, 720};
	}
	choice.font_size = choice.window.h / 10;
	return choice;
}

int glyph_sheet_size(zin::util::Size<int> screen)
{
	const int limit = std::min(screen.w, screen.h);
	int size = 512;
	while (size * 2 <= limit) {
		size *= 2;
	}
	return size;
}

int title_font_size(int screen_h)
{
	return 2 * static_cast<int>(screen_h / 10.0f);
}

int small_font_size(int screen_h)
{
	return static_cast<int>(static_cast<int>(screen_h / 10.0f) * 0.5f);
}

} // namespace glimmerfall
