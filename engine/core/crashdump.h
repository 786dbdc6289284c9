// Crash dumps: on a fatal signal (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, so an uncaught
// exception too) a text report with the signal, the faulting address and a backtrace is written
// to "crashdump.dmp" in the per-user folder, the log gets "Generating crash dump..." and "Crash
// dump written to <path>.", and the process dies of the signal as it would have.
#pragma once

#include <string>

namespace zin::util {

// Installs the handler (on an alternate stack, so that a stack overflow is reported too).
void start_crashdumps();
// Puts back what was there before `start_crashdumps`.
void end_crashdumps();

namespace internal {

// Where the next dump goes: "<folder>/crashdump.dmp". The handler cannot build paths or make
// folders, so this is set ahead of any crash: whenever the per-user folder may have changed.
void set_crashdump_folder(const std::string &folder);
// The current dump path (empty: no dump file is written).
std::string crashdump_path();

} // namespace internal

} // namespace zin::util
