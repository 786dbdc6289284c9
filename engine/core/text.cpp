// Switch parsing and text helpers.
#include "core/text.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

namespace zin::util {

// Answers the index in `argv` of the first argument equal to `text`, or -1. The index may be the
// last one, so a caller wanting the value after the switch compares index + 1 with `argc` first.
int check_args(int argc, char **argv, const std::string &text)
{
	if (argv == nullptr || argc <= 1) {
		return -1;
	}
	for (int i = 1; i < argc; i++) {
		if (argv[i] && text == argv[i]) {
			return i;
		}
	}
	return -1;
}

bool bool_arg(bool default_value, int argc, char **argv, const std::string &name)
{
	bool result = default_value;
	if (argc <= 0 || argv == nullptr) {
		return result;
	}
	const std::string on = "+" + name;
	const std::string off = "-" + name;
	// The loop doesn't stop at a match, so a later switch overrides an earlier one.
	for (int i = 1; i < argc; i++) {
		if (argv[i] == nullptr) {
			continue;
		}
		if (on == argv[i]) {
			result = true;
		}
		else if (off == argv[i]) {
			result = false;
		}
	}
	return result;
}

std::string string_printf(const char *fmt, ...)
{
	char buf[1000];
	va_list args;
	va_start(args, fmt);
	std::vsnprintf(buf, sizeof buf, fmt, args);
	va_end(args);
	return buf;
}

std::string string_vformat(const char *fmt, va_list args)
{
	// The measuring pass uses up the list it is given, so it runs on a copy and `args` stays fresh
	// for the pass that writes.
	va_list copy;
	va_copy(copy, args);
	int n = std::vsnprintf(nullptr, 0, fmt, copy);
	va_end(copy);
	if (n <= 0) {
		return {};
	}
	// One byte more for the NUL that `vsnprintf` adds. The result is built from the length, so a
	// NUL written by %c inside the text survives.
	std::vector<char> buf(size_t(n) + 1);
	std::vsnprintf(buf.data(), buf.size(), fmt, args);
	return std::string(buf.data(), size_t(n));
}

std::string string_format(const char *fmt, ...)
{
	va_list args;
	va_start(args, fmt);
	std::string s = string_vformat(fmt, args);
	va_end(args);
	return s;
}

std::string itos(int value)
{
	char buf[20];
	std::snprintf(buf, sizeof buf, "%d", value);
	return buf;
}

// Puts a backslash before each `c`; backslashes already in the text are doubled only when `c` is a
// backslash.
std::string escape_string(const std::string &text, char c)
{
	std::string out;
	out.reserve(text.size());
	for (char ch : text) {
		if (ch == c) {
			out += '\\';
		}
		out += ch;
	}
	return out;
}

std::string unescape_string(const std::string &text)
{
	std::string out;
	out.reserve(text.size());
	for (size_t i = 0; i < text.size(); i++) {
		char ch = text[i];
		// A backslash that ends the text has nothing to escape and is kept.
		if (ch != '\\' || i + 1 >= text.size()) {
			out += ch;
			continue;
		}
		char next = text[i + 1];
		switch (next) {
			case '"': out += '"'; i++; break;
			case '\\': out += '\\'; i++; break;
			case 'n': out += '\n'; i++; break;
			case 't': out += '\t'; i++; break;
			default: out += ch; break; // the next character is copied on the next step
		}
	}
	return out;
}

// Takes at most one quote from each end, each on its own: `"a` and `a"` both give `a`.
std::string remove_quotes(const std::string &text)
{
	if (text.empty()) {
		return text;
	}
	size_t begin = text[0] == '"' ? 1 : 0;
	size_t end = text.size();
	// For a text that is a single quote, `begin` is already 1, and this test keeps the same quote
	// from being taken twice.
	if (end > begin && text[end - 1] == '"') {
		end--;
	}
	return text.substr(begin, end - begin);
}

std::string &ltrim(std::string &s)
{
	size_t i = 0;
	// `isspace` is only defined for unsigned char values and EOF; a UTF-8 byte in a signed char
	// would be negative.
	while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) {
		i++;
	}
	s.erase(0, i);
	return s;
}

std::string &rtrim(std::string &s)
{
	size_t n = s.size();
	while (n > 0 && std::isspace(static_cast<unsigned char>(s[n - 1]))) {
		n--;
	}
	s.resize(n);
	return s;
}

std::string &trim(std::string &s)
{
	return ltrim(rtrim(s));
}

// Shifts the bytes from `from_lo` to `from_hi` by `delta`, whatever the locale: for uppercase
// `delta` is -32, so 'a' (97) becomes 'A' (65).
static std::string map_ascii(const std::string &s, char from_lo, char from_hi, int delta)
{
	std::string out = s;
	for (char &c : out) {
		if (c >= from_lo && c <= from_hi) {
			c = char(c + delta);
		}
	}
	return out;
}

std::string uppercase(const std::string &s)
{
	return map_ascii(s, 'a', 'z', 'A' - 'a');
}

std::string lowercase(const std::string &s)
{
	return map_ascii(s, 'A', 'Z', 'a' - 'A');
}

namespace internal {

int c99_vsnprintf(char *buffer, int size, const char *fmt, va_list args)
{
	// A size of 0 lets `vsnprintf` take a null buffer and still answer the full length. A negative
	// size counts as 0, as the cast would turn it into a huge one.
	return std::vsnprintf(size > 0 ? buffer : nullptr, size > 0 ? size_t(size) : 0, fmt, args);
}

int c99_snprintf(char *buffer, int size, const char *fmt, ...)
{
	va_list args;
	va_start(args, fmt);
	int n = c99_vsnprintf(buffer, size, fmt, args);
	va_end(args);
	return n;
}

} // namespace internal

} // namespace zin::util
