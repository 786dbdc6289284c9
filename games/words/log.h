// The game's log: errors and notes go to standard error, one printf-style line each.
#pragma once

namespace lexiflip {

void log_error(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

} // namespace lexiflip
