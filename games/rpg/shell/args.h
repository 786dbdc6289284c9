// Bramblet's engine argument list: built from the command line it started with and the display
// chosen in its settings, plus the extra arguments the settings file holds. The engine and the
// framework read every switch from `zin::plinth::argc` / `zin::plinth::argv`; this module owns
// the array it points them at. The video options rebuild the list when the player changes the
// display (`delete_plinth_args`, then `set_plinth_args`). Main thread only.
#pragma once

#include <string>
#include <vector>

namespace bramblet {

// The command line exactly as `main` received it; set once at entry, never owned here.
extern int orig_argc;
extern char **orig_argv;

// Rebuilds the engine's argument list: the start-up arguments, a display switch ("+windowed"
// when `windowed`, else "+fullscreen" when `fullscreen`, replacing any display options of the
// command line) and then the words of `extra_args` up to its first empty one; `extra_args` is
// emptied. With `keep` and a command line that chooses the display itself ("+windowed",
// "+fullscreen", "+width", "+height" or "+adapter"), the command line stays as it is and no
// display switch is added. A list built earlier must be freed first with `delete_plinth_args`
// (the first call replaces the received vector, which is not ours).
void set_plinth_args(bool keep, bool windowed, bool fullscreen);
// Frees the list `set_plinth_args` built and leaves the engine with none (count 0, null array).
void delete_plinth_args();

// The list `set_plinth_args` would build from these inputs, as plain texts.
std::vector<std::string> build_plinth_args(const std::vector<std::string> &received, const std::string &extra,
	bool keep, bool windowed, bool fullscreen);
// The words of a comma-separated setting up to its first empty one ("a,,b" gives only "a").
std::vector<std::string> split_extra_args(const std::string &extra);

// Sets SDL_AUDIODRIVER from the start-up switches (see `zin::util::choose_audio_driver`).
void choose_audio_driver();

// Switches the 5 % TV-safe border around the picture on or off and refits the logical screen
// into the window. Needs the graphics module running.
void apply_tv_safe_mode(bool on);

} // namespace bramblet
