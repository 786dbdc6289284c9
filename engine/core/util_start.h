// Start and stop of the engine's utility module, called by the front end's stages.
#pragma once

namespace zin::util {

// Installs the crash handler, forgets the per-user folder override and the log file, and applies
// the "+error-level" switch so that the rest of the start already logs at that level.
bool basic_start();
// Opens "log.txt" in the per-user folder when `zin::plinth::logging` is on.
bool static_start();
// Seeds the random numbers with `run_seed()`.
bool start();
void end();
// Closes the log file and removes the crash handler.
void static_end();

namespace internal {

// "+error-level <n>": the first such switch, when a value follows it, sets the error level.
void apply_error_level_switch();

} // namespace internal

} // namespace zin::util
