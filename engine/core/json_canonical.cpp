// A document's text as the reader and the writer together give it, in one pass: the reader's
// dialect read byte by byte and printed as `to_json` prints the tree, without building the tree.
#include "core/json_block.h"

#include "core/error.h"
#include "core/text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace zin::util {

namespace {

// What the scanning loops stop at, by byte.
enum : unsigned char {
	SPACE = 1,      // white space as the C locale's isspace has it
	TOKEN_STOP = 2, // what ends a bare token, or is dropped from it
	STRING_STOP = 4, // what a quoted string can't copy as it stands
};

constexpr std::array<unsigned char, 256> classes = [] {
	std::array<unsigned char, 256> table{};
	for (unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'}) {
		table[c] |= SPACE | TOKEN_STOP;
	}
	for (unsigned char c : {',', ']', '}', '\0'}) {
		table[c] |= TOKEN_STOP;
	}
	for (unsigned char c : {'"', '\\', '\0'}) {
		table[c] |= STRING_STOP;
	}
	return table;
}();

inline bool is(unsigned char c, unsigned char kinds)
{
	return (classes[c] & kinds) != 0;
}

inline bool is_space(unsigned char c)
{
	return is(c, SPACE);
}

class Canonical_Printer {
public:
	Canonical_Printer(const std::string &text, std::string &out) :
		begin(reinterpret_cast<const unsigned char *>(text.data())),
		p(begin),
		end(begin + text.size()),
		out(out)
	{
	}

	void document()
	{
		int c = take_non_space();
		if (c < 0) {
			throw LoadError("Premature end of file");
		}
		if (c != '{' && c != '[') {
			throw LoadError(string_printf("Unexpected symbol on line %d", line()));
		}
		if (c == '{') {
			hash(0, 1);
		}
		else {
			array(0, 1);
		}
	}

private:
	// The reader counts every line feed it takes; an error names the line it stands on.
	int line() const { return 1 + int(std::count(begin, p, '\n')); }

	int peek_non_space()
	{
		while (p < end && is_space(*p)) {
			p++;
		}
		return p < end ? *p : -1;
	}

	int take_non_space()
	{
		int c = peek_non_space();
		if (c >= 0) {
			p++;
		}
		return c;
	}

	// A quoted string's text as the reader keeps it (\" and \\ undone, NUL bytes dropped), entered
	// just past its opening quote.
	void read_string(std::string &text)
	{
		text.clear();
		bool after_backslash = false;
		for (;;) {
			if (p == end) {
				throw LoadError("Premature end of file reading token");
			}
			const unsigned char c = *p++;
			if (c == '"') {
				if (!after_backslash) {
					return;
				}
				text.back() = '"';
				after_backslash = false;
			}
			else if (c == '\\') {
				if (!after_backslash) {
					text += '\\';
				}
				after_backslash = !after_backslash;
			}
			else {
				if (c != 0) {
					text += char(c);
				}
				after_backslash = false;
			}
		}
	}

	// A quoted string printed as the writer prints it. Most strings hold nothing the reader undoes
	// or the writer escapes: those are copied as they stand.
	void print_string()
	{
		const unsigned char *start = p;
		const unsigned char *stop = start;
		while (stop < end && !is(*stop, STRING_STOP)) {
			stop++;
		}
		out += '"';
		if (stop < end && *stop == '"') {
			out.append(reinterpret_cast<const char *>(start), size_t(stop - start));
			p = stop + 1;
		}
		else {
			read_string(scratch);
			internal::append_json_escaped(out, scratch);
		}
		out += '"';
	}

	// A bare token, white space and NUL bytes dropped, up to the ',', ']' or '}' that ends it,
	// printed as the writer prints a value of that text.
	void print_token(int level)
	{
		const size_t start = out.size();
		for (;;) {
			const unsigned char *run = p;
			while (p < end && !is(*p, TOKEN_STOP)) {
				p++;
			}
			out.append(reinterpret_cast<const char *>(run), size_t(p - run));
			if (p == end) {
				throw LoadError("Premature end of file reading token");
			}
			if (*p == ',' || *p == ']' || *p == '}') {
				break;
			}
			p++; // white space or a NUL byte: dropped
		}
		// Only a token that began with a NUL byte can look like a quoted value or a container
		// to the writer, which then prints it as one.
		const std::string_view token(out.data() + start, out.size() - start);
		if (token == "[hash]" || token == "[array]") {
			const char bracket = token[1] == 'h' ? '}' : ']';
			out.resize(start);
			out += bracket == '}' ? "{\n" : "[\n";
			close(true, level, bracket);
		}
		else if (token.size() >= 2 && token.front() == '"') {
			scratch.assign(token.substr(1, token.size() - 2));
			out.resize(start);
			out += '"';
			internal::append_json_escaped(out, scratch);
			out += '"';
		}
	}

	void value(int level, int depth)
	{
		int c = peek_non_space();
		if (c < 0) {
			throw LoadError("Premature end of file");
		}
		if (c == '{' || c == '[') {
			p++;
			if (depth >= JSON::MAX_DEPTH) {
				throw LoadError(string_printf("Nesting too deep on line %d", line()));
			}
			if (c == '{') {
				hash(level, depth + 1);
			}
			else {
				array(level, depth + 1);
			}
		}
		else if (c == '"') {
			p++;
			print_string();
		}
		else {
			print_token(level);
		}
	}

	// Before each member: the comma after the one before, and the indentation.
	void begin_member(bool &first, int level)
	{
		if (!first) {
			out += ",\n";
		}
		first = false;
		out.append(size_t(level), '\t');
	}

	void close(bool empty, int level, char bracket)
	{
		out += empty ? "" : "\n";
		out.append(size_t(level), '\t');
		out += bracket;
	}

	void hash(int level, int depth)
	{
		out += "{\n";
		bool first = true;
		for (;;) {
			int c = take_non_space();
			if (c < 0) {
				throw LoadError("Premature end of file");
			}
			if (c == '}') {
				break;
			}
			if (c == ',') {
				continue;
			}
			if (c != '"') {
				throw LoadError(string_printf("Parse error on line %d, expected } or \"", line()));
			}
			begin_member(first, level + 1);
			// Most keys hold nothing the reader undoes or the writer escapes: a view of the text.
			std::string_view name;
			const unsigned char *stop = p;
			while (stop < end && !is(*stop, STRING_STOP)) {
				stop++;
			}
			const bool plain = stop < end && *stop == '"';
			if (plain) {
				name = std::string_view(reinterpret_cast<const char *>(p), size_t(stop - p));
				p = stop + 1;
			}
			else {
				read_string(key);
				name = key;
			}
			if (take_non_space() != ':') {
				throw LoadError(string_printf(": expected on line %d", line()));
			}
			// The writer leaves out keys that look like array places, and empty ones.
			if (!name.empty() && name[0] != '[') {
				out += '"';
				if (plain) {
					out += name;
				}
				else {
					internal::append_json_escaped(out, name);
				}
				out += "\": ";
			}
			value(level + 1, depth);
		}
		close(first, level, '}');
	}

	void array(int level, int depth)
	{
		out += "[\n";
		bool first = true;
		for (;;) {
			int c = peek_non_space();
			if (c < 0) {
				throw LoadError("Premature end of file reading array");
			}
			if (c == ']') {
				p++;
				break;
			}
			if (c == ',') {
				p++;
				continue;
			}
			if (c == '}') {
				p++;
				throw LoadError(string_printf("Parse error on line %d, expected ]", line()));
			}
			begin_member(first, level + 1);
			value(level + 1, depth);
		}
		close(first, level, ']');
	}

	const unsigned char *begin;
	const unsigned char *p;
	const unsigned char *end;
	std::string &out;
	std::string key;
	std::string scratch;
};

} // namespace

std::string JSON::canonical_text(const std::string &text)
{
	std::string out;
	// The writer's indentation makes the text longer than a compact one.
	out.reserve(text.size() + text.size() / 2 + 64);
	Canonical_Printer(text, out).document();
	return out;
}

} // namespace zin::util
