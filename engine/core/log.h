// Logging at four levels. A line always reaches "log.txt" when the log file is open (verbose
// lines never do) and reaches standard output when `zin::plinth::error_level` is high enough:
// errors above 0, information above 1, debug above 2, verbose above 3. Lines are cut at 4999
// characters. The formatted forms take a printf format; the text forms print their text as is.
#pragma once

#include <cstdio>
#include <string>

namespace zin::util {

void errormsg(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void infomsg(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void debugmsg(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void verbosemsg(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

void errormsg(const std::string &text);
void infomsg(const std::string &text);
void debugmsg(const std::string &text);
void verbosemsg(const std::string &text);

// Logs a pending OpenGL error (only with `debug` on and the OpenGL back end running).
void printGLerror(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

namespace internal {

// Opens (truncating) the log file at `path`, line-buffered so that the lines before a crash
// reach the disk. A failure leaves file logging off, silently.
void open_log_file(const std::string &path);
void close_log_file();
void flush_log_file();
// The open log file, or null. The crash handler writes through its descriptor.
FILE *log_file();

// `zin::plinth::game_name`, or the built-in name when the game set none.
std::string get_game_name();

// Where `printGLerror` asks for the pending OpenGL error; the graphics module installs it once
// its entry points are loaded. Null (the default) means no OpenGL back end is running.
extern unsigned (*gl_error_source)();

} // namespace internal

} // namespace zin::util
