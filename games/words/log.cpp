// Log lines on standard error, prefixed with the game's name.
#include "words/log.h"

#include <cstdarg>
#include <cstdio>

namespace lexiflip {

void log_error(const char *fmt, ...)
{
	std::fputs("Lexiflip (ERROR): ", stderr);
	va_list args;
	va_start(args, fmt);
	std::vfprintf(stderr, fmt, args);
	va_end(args);
}

} // namespace lexiflip
