// Bramblet's entry function: starts the engine and the framework in a fixed order, reads the
// settings, creates the global object, picks the language and the controls, runs the main loop
// and, when the player quits, writes the settings and shuts everything down. An engine error on
// the way ends the program with the "Fatal Error" message box and status 1, without writing the
// settings.
#pragma once

#include "core/geometry.h"

#include <functional>
#include <vector>

namespace bramblet {

// The process's exit status: 0 after a normal end, 1 after a failed start or an engine error.
// `sdl_started`, when given, runs once SDL has started and before the window and the controllers
// are looked for: a virtual controller attached there is found like a plugged-in one.
int run(int argc, char **argv, const std::function<void()> &sdl_started = {});

// A saved window size no display mode can hold (wider than the widest mode or taller than the
// tallest) becomes -1 x -1, the framework's default; answers whether it was reset.
bool reset_oversized_window(int &w, int &h, const std::vector<zin::util::Size<int>> &modes);

} // namespace bramblet
