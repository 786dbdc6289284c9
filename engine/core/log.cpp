// Log lines: level prefix, formatting into one bounded buffer, routing by level.
#include "core/log.h"

#include "core/plinth_state.h"
#include "core/text.h"

#include <cstdarg>
#include <cstring>

namespace zin::util {

namespace {

// Module state: the open log file, or null.
FILE *log_handle = nullptr;

constexpr size_t line_capacity = 5000; // a longer line is cut to 4999 characters

enum class Level { error, info, debug, verbose };

// Each result is itself a printf format, whose single %s takes the game name in tag().
const char *level_prefix(Level level)
{
	switch (level) {
		case Level::error: return "%s (ERROR): ";
		case Level::info: return "%s (INFO): ";
		case Level::debug: return "%s (DEBUG): ";
		case Level::verbose: return "%s (VERBOSE): ";
	}
	return "";
}

// The level each kind needs before it reaches standard output.
int console_threshold(Level level)
{
	switch (level) {
		case Level::error: return 0;
		case Level::info: return 1;
		case Level::debug: return 2;
		case Level::verbose: return 3;
	}
	return 0;
}

std::string tag(Level level)
{
	if (!plinth::log_tags) {
		return {};
	}
	return string_format(level_prefix(level), internal::get_game_name().c_str());
}

void emit(Level level, const char *line)
{
	if (log_handle && level != Level::verbose) {
		std::fprintf(log_handle, "%s", line);
	}
	// The comparison is strict: at level 1 errors pass (1 > 0) but information does not (1 > 1
	// fails).
	if (plinth::error_level > console_threshold(level)) {
		std::printf("%s", line);
		std::fflush(stdout);
	}
}

void log_formatted(Level level, const char *fmt, va_list args)
{
	char line[line_capacity];
	std::string prefix = tag(level);
	// Stopping at 4999 leaves at least one byte, so the vsnprintf below always has room for its
	// terminating zero.
	size_t n = std::min(prefix.size(), line_capacity - 1);
	std::memcpy(line, prefix.data(), n);
	std::vsnprintf(line + n, line_capacity - n, fmt, args);
	line[line_capacity - 1] = 0;
	emit(level, line);
}

// The text never serves as a format, so percent signs in it print unchanged. It gets the same tag
// and the same length limit as the formatted form; a 5200-character line keeps its first 4999.
void log_text(Level level, const std::string &text)
{
	std::string line = tag(level) + text;
	if (line.size() > line_capacity - 1) {
		line.resize(line_capacity - 1);
	}
	emit(level, line.c_str());
}

} // namespace

// Defines both overloads of one level. A string literal or char pointer selects the printf form,
// where percent signs are interpreted; a std::string selects the text form. Text that may contain
// percent signs therefore belongs in a std::string or behind a "%s" format.
#define ZIN_LOG_FORMATTED(name, level)                  \
	void name(const char *fmt, ...)                     \
	{                                                   \
		va_list args;                                   \
		va_start(args, fmt);                            \
		log_formatted(level, fmt, args);                \
		va_end(args);                                   \
	}                                                   \
	void name(const std::string &text) { log_text(level, text); }

ZIN_LOG_FORMATTED(errormsg, Level::error)
ZIN_LOG_FORMATTED(infomsg, Level::info)
ZIN_LOG_FORMATTED(debugmsg, Level::debug)
ZIN_LOG_FORMATTED(verbosemsg, Level::verbose)

#undef ZIN_LOG_FORMATTED

void printGLerror(const char *fmt, ...)
{
	// Leaving here means the error source is not even asked, so the call costs almost nothing with
	// debug off.
	if (!plinth::debug || internal::gl_error_source == nullptr) {
		return;
	}
	unsigned code = internal::gl_error_source();
	if (code == 0) {
		return;
	}
	char line[line_capacity];
	size_t n = 0;
	if (plinth::log_tags) {
		int written = std::snprintf(line, line_capacity, "%s (OPENGL:%u): ", internal::get_game_name().c_str(), code);
		// snprintf returns the length it wanted to write, or a negative number on failure.
		// Clamping makes n a valid offset into the buffer in either case.
		n = std::min<size_t>(written < 0 ? 0 : written, line_capacity - 1);
	}
	va_list args;
	va_start(args, fmt);
	int written = std::vsnprintf(line + n, line_capacity - n, fmt, args);
	va_end(args);
	// n now points at the terminating zero, where the closing full stop and newline go. A
	// 20-character tag and a 30-character message give 50, so callers pass messages without their
	// own line ending.
	n = std::min<size_t>(n + (written < 0 ? 0 : written), line_capacity - 1);
	std::snprintf(line + n, line_capacity - n, ".\n");
	line[line_capacity - 1] = 0;
	if (log_handle) {
		std::fprintf(log_handle, "%s", line);
	}
	if (plinth::error_level > 2) {
		std::printf("%s", line);
		std::fflush(stdout);
	}
}

namespace internal {

unsigned (*gl_error_source)() = nullptr;

std::string get_game_name()
{
	return plinth::game_name.empty() ? std::string("Corvane Plinth") : plinth::game_name;
}

void open_log_file(const std::string &path)
{
	// Closing first releases the previous file, and it leaves the handle null if the new one
	// cannot be opened.
	close_log_file();
	log_handle = std::fopen(path.c_str(), "w");
	if (log_handle) {
		// setvbuf has to precede any other operation on the stream, so it directly follows the
		// open.
		std::setvbuf(log_handle, nullptr, _IOLBF, BUFSIZ);
	}
}

void close_log_file()
{
	if (log_handle) {
		std::fclose(log_handle);
		// The null handle turns file output off in the functions above and makes a second close
		// harmless.
		log_handle = nullptr;
	}
}

void flush_log_file()
{
	if (log_handle) {
		std::fflush(log_handle);
	}
}

// The module keeps ownership: callers must not close the stream, nor hold the pointer across
// close_log_file or open_log_file.
FILE *log_file()
{
	return log_handle;
}

} // namespace internal

} // namespace zin::util
