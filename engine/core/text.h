// Command-line switches and small text helpers shared by the whole engine.
//
// Switches: "+name value" is a value switch found with `check_args("+name")`; "+name" and
// "-name" turn an on/off switch on and off, read with `bool_arg("name")` (the last one wins).
// The first argument (the program) is never matched.
#pragma once

#include <cstdarg>
#include <string>

namespace zin::util {

int check_args(int argc, char **argv, const std::string &text);
bool bool_arg(bool default_value, int argc, char **argv, const std::string &name);

// printf into a string, cut at 999 characters as the engine's callers expect.
std::string string_printf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// printf into a string of any length, for callers that build longer texts.
std::string string_format(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
std::string string_vformat(const char *fmt, va_list args);

std::string itos(int value);

std::string escape_string(const std::string &text, char c);
std::string unescape_string(const std::string &text);
std::string remove_quotes(const std::string &text);

std::string &ltrim(std::string &s);
std::string &rtrim(std::string &s);
std::string &trim(std::string &s);

// Only the ASCII letters change; UTF-8 sequences pass through.
std::string uppercase(const std::string &s);
std::string lowercase(const std::string &s);

namespace internal {

// snprintf with the C99 result: the length the whole text needs, the buffer holding the cut
// text and a NUL (nothing at all for size 0).
int c99_snprintf(char *buffer, int size, const char *fmt, ...) __attribute__((format(printf, 3, 4)));
int c99_vsnprintf(char *buffer, int size, const char *fmt, va_list args);

} // namespace internal

} // namespace zin::util
