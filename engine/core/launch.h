// What a game decides from its command line before the engine starts: the engine's argument list
// with or without the display options, and the audio driver the Windows-era switches ask for.
// Plain functions over the received arguments (program path first); both engine games use them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zin::util {

// The received arguments with the display options left out when `skip_display_options`:
// "+windowed" and "+fullscreen" alone, "+width", "+height" and "+scale" with the argument after
// them (when there is one).
std::vector<std::string> orig_args(const std::vector<std::string> &received, bool skip_display_options);
// Whether the command line (program path excluded) chooses the display itself: any of
// "+windowed", "+fullscreen", "+width", "+height" or "+adapter". "+scale" alone does not.
bool args_choose_display(const std::vector<std::string> &received);
// The engine's argument list. With `respect_user_display_options` and a command line that
// chooses the display, the received list as it is; otherwise the list without display options,
// then "+windowed" when `windowed`, else "+fullscreen" when `fullscreen` (and the received list
// unchanged with neither).
std::vector<std::string> plinth_args(const std::vector<std::string> &received, bool respect_user_display_options,
	bool windowed, bool fullscreen);

// The Linux audio driver for the first of the switches "directsound", "wasapi" and "winmm"
// that the command line turns on ("pulseaudio", "pipewire", "alsa"); none when none is on. Only
// switches written on the command line count (the last of "+name" and "-name" wins): by default
// SDL chooses the system's own driver, which stands for the Windows default.
std::optional<std::string> audio_driver_from_args(const std::vector<std::string> &args);
// Sets SDL_AUDIODRIVER from the switches, never over a value the environment already holds.
void choose_audio_driver(const std::vector<std::string> &args);

} // namespace zin::util
