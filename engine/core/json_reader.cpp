// The JSON reader: documents from data files, file-system paths and streams.
//
// Input is scanned in place in a window of memory, with no call per byte: runs of ordinary bytes
// are found 16 bytes at a time where the processor allows, else by a table lookup, and copied
// whole. A stream is read in blocks, and whatever was read past the root's closing bracket is
// given back by seeking, so the stream stands where a byte-at-a-time reader would have left it.
#include "core/json_block.h"

#include "core/data.h"
#include "core/error.h"
#include "core/text.h"

#include <array>
#include <charconv>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zin::util {

namespace {

constexpr size_t BUFFER_SIZE = 16384;

// Character classes for the scanning loops.
enum : unsigned char {
	// White space as the C locale's isspace has it.
	SPACE = 1,
	// What ends a bare token.
	TOKEN_END = 2,
	// What a quoted string can't copy as it stands: its end, an escape, a line to count, a NUL
	// to drop.
	STRING_STOP = 4,
	NUL_BYTE = 8,
};

constexpr std::array<unsigned char, 256> classes = [] {
	std::array<unsigned char, 256> table{};
	for (unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'}) {
		table[c] |= SPACE;
	}
	for (unsigned char c : {',', ']', '}'}) {
		table[c] |= TOKEN_END;
	}
	for (unsigned char c : {'"', '\\', '\n', '\0'}) {
		table[c] |= STRING_STOP;
	}
	table[0] |= NUL_BYTE;
	return table;
}();

inline bool is(unsigned char c, unsigned char kinds)
{
	return (classes[c] & kinds) != 0;
}

inline void append(std::string &text, const unsigned char *begin, const unsigned char *end)
{
	text.append(reinterpret_cast<const char *>(begin), size_t(end - begin));
}

// The first byte from `p` on that is one of `kinds`, or `end`.
inline const unsigned char *scan(const unsigned char *p, const unsigned char *end, unsigned char kinds)
{
	while (p < end && !is(*p, kinds)) {
		p++;
	}
	return p;
}

#if defined(__SSE2__)
// The first of 16 bytes at `p` that `hits` marks, or null.
inline const unsigned char *first_hit(const unsigned char *p, __m128i hits)
{
	int mask = _mm_movemask_epi8(hits);
	return mask == 0 ? nullptr : p + __builtin_ctz(unsigned(mask));
}
#endif

// `scan` for the end of a quoted string's plain run, 16 bytes at a time.
inline const unsigned char *scan_string(const unsigned char *p, const unsigned char *end)
{
#if defined(__SSE2__)
	const __m128i quote = _mm_set1_epi8('"');
	const __m128i backslash = _mm_set1_epi8('\\');
	const __m128i line_feed = _mm_set1_epi8('\n');
	const __m128i nul = _mm_setzero_si128();
	for (; end - p >= 16; p += 16) {
		__m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
		__m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
		                            _mm_or_si128(_mm_cmpeq_epi8(bytes, line_feed), _mm_cmpeq_epi8(bytes, nul)));
		if (const unsigned char *hit = first_hit(p, hits)) {
			return hit;
		}
	}
#endif
	return scan(p, end, STRING_STOP);
}

// `scan` for the end of a bare token's plain run, 16 bytes at a time. The wide test also stops
// at control characters that end nothing; the byte test goes on from there.
inline const unsigned char *scan_token(const unsigned char *p, const unsigned char *end)
{
#if defined(__SSE2__)
	const __m128i blank = _mm_set1_epi8(' ');
	const __m128i comma = _mm_set1_epi8(',');
	const __m128i bracket = _mm_set1_epi8(']');
	const __m128i brace = _mm_set1_epi8('}');
	for (; end - p >= 16; p += 16) {
		__m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
		__m128i low = _mm_cmpeq_epi8(_mm_min_epu8(bytes, blank), bytes);
		__m128i hits = _mm_or_si128(_mm_or_si128(low, _mm_cmpeq_epi8(bytes, comma)),
		                            _mm_or_si128(_mm_cmpeq_epi8(bytes, bracket), _mm_cmpeq_epi8(bytes, brace)));
		if (const unsigned char *hit = first_hit(p, hits)) {
			p = hit;
			break;
		}
	}
#endif
	return scan(p, end, SPACE | TOKEN_END | NUL_BYTE);
}

} // namespace

JSON::JSON(const std::string &filename, bool is_path)
{
	read(filename, is_path);
}

JSON::JSON(SDL_RWops *file)
{
	read(file);
}

JSON::~JSON()
{
	destroy(root);
}

JSON::Node *JSON::get_root()
{
	return root;
}

void JSON::read(const std::string &filename, bool is_path)
{
	int size = 0;
	std::unique_ptr<unsigned char[]> bytes(is_path ? slurp_file_from_filesystem(filename, &size) : slurp_file(filename, &size));
	begin_input(bytes.get(), size_t(size), nullptr);
	read_document();
}

void JSON::read(SDL_RWops *file)
{
	begin_input(nullptr, 0, file);
	read_document();
}

void JSON::begin_input(const unsigned char *bytes, size_t size, SDL_RWops *file)
{
	destroy(root);
	root = nullptr;
	line = 1;
	input = bytes;
	input_end = bytes + size;
	stream = file;
	// A stream that can't seek is read a byte at a time so that nothing is read past the end.
	stream_seekable = file && SDL_RWseek(file, 0, RW_SEEK_CUR) >= 0;
	if (file) {
		buffer_size = stream_seekable ? BUFFER_SIZE : 1;
		buffer.reset(new unsigned char[buffer_size]);
	}
}

void JSON::end_input()
{
	if (stream && stream_seekable && input_end > input) {
		SDL_RWseek(stream, -Sint64(input_end - input), RW_SEEK_CUR);
	}
	input = input_end = nullptr;
	stream = nullptr;
	buffer.reset();
	buffer_size = 0;
}

void JSON::read_document()
{
	try {
		int c = read_non_space();
		if (c < 0) {
			throw LoadError("Premature end of file");
		}
		if (c != '{' && c != '[') {
			throw LoadError(string_printf("Unexpected symbol on line %d", line));
		}
		// The root is the first pending node; everything after it becomes its children.
		root = make_node(nullptr);
		root->key.append("[root]");
		if (c == '{') {
			root->value.append("[hash]");
			read_hash(root, 1);
		}
		else {
			root->value.append("[array]");
			read_array(root, 1);
		}
		pending.clear();
	}
	catch (...) {
		root = nullptr;
		end_input();
		end_nodes();
		throw;
	}
	end_input();
	end_nodes();
}

bool JSON::refill()
{
	if (stream == nullptr) {
		return false;
	}
	size_t got = SDL_RWread(stream, buffer.get(), 1, buffer_size);
	if (got == 0) {
		return false;
	}
	input = buffer.get();
	input_end = input + got;
	return true;
}

inline int JSON::peek_non_space()
{
	// One blank between tokens is the usual case.
	if (input < input_end && *input == ' ') {
		input++;
	}
	if (input < input_end && !is(*input, SPACE)) {
		return *input;
	}
	return skip_space();
}

int JSON::skip_space()
{
	for (;;) {
		const unsigned char *p = input;
		int lines = 0;
		while (p < input_end && is(*p, SPACE)) {
			lines += *p == '\n';
			p++;
		}
		input = p;
		line += lines;
		if (p < input_end) {
			return *p;
		}
		if (!refill()) {
			return -1;
		}
	}
}

inline int JSON::read_non_space()
{
	int c = peek_non_space();
	if (c >= 0) {
		input++;
	}
	return c;
}

inline void JSON::read_string(std::string &text, bool with_quotes)
{
	// Most strings lie whole in the window with nothing in them to undo or count: one copy.
	const unsigned char *stop = scan_string(input, input_end);
	if (stop < input_end && *stop == '"') {
		text.clear();
		// The opening quote was taken from this same window, just before.
		append(text, with_quotes ? input - 1 : input, with_quotes ? stop + 1 : stop);
		input = stop + 1;
		return;
	}
	read_string_piecewise(text, with_quotes);
}

void JSON::read_string_piecewise(std::string &text, bool with_quotes)
{
	text.clear();
	if (with_quotes) {
		text += '"';
	}
	// Whether the last byte taken was a backslash that may escape a quote.
	bool after_backslash = false;
	for (;;) {
		const unsigned char *start = input;
		input = scan_string(input, input_end);
		if (input > start) {
			append(text, start, input);
			after_backslash = false;
		}
		if (input == input_end) {
			if (!refill()) {
				throw LoadError("Premature end of file reading token");
			}
			continue;
		}
		unsigned char c = *input++;
		if (c == '"') {
			if (!after_backslash) {
				if (with_quotes) {
					text += '"';
				}
				return;
			}
			// An escaped quote takes the place of its backslash.
			text.back() = '"';
			after_backslash = false;
		}
		else if (c == '\\') {
			// A pair is one backslash, and it escapes nothing after it.
			if (!after_backslash) {
				text += '\\';
			}
			after_backslash = !after_backslash;
		}
		else {
			// A line break stays in the string; a NUL byte is dropped.
			if (c == '\n') {
				line++;
				text += '\n';
			}
			after_backslash = false;
		}
	}
}

inline void JSON::read_token(std::string &text)
{
	// Most tokens lie whole in the window and end at their ',', ']' or '}' without white space.
	const unsigned char *stop = scan_token(input, input_end);
	if (stop < input_end && is(*stop, TOKEN_END)) {
		text.clear();
		append(text, input, stop);
		input = stop;
		return;
	}
	read_token_piecewise(text);
}

void JSON::read_token_piecewise(std::string &text)
{
	text.clear();
	for (;;) {
		const unsigned char *start = input;
		input = scan_token(input, input_end);
		append(text, start, input);
		if (input == input_end) {
			if (!refill()) {
				throw LoadError("Premature end of file reading token");
			}
			continue;
		}
		unsigned char c = *input;
		if (is(c, TOKEN_END)) {
			return;
		}
		// White space and NUL bytes are dropped wherever they stand in the token.
		line += c == '\n';
		input++;
	}
}

void JSON::parse_node(Node *node, int depth)
{
	int c = peek_non_space();
	if (c < 0) {
		throw LoadError("Premature end of file");
	}
	if (c == '{' || c == '[') {
		input++;
		if (depth >= MAX_DEPTH) {
			throw LoadError(string_printf("Nesting too deep on line %d", line));
		}
		if (c == '{') {
			node->value.append("[hash]");
			read_hash(node, depth + 1);
		}
		else {
			node->value.append("[array]");
			read_array(node, depth + 1);
		}
	}
	else if (c == '"') {
		input++;
		read_string(node->value, true);
	}
	else {
		read_token(node->value);
	}
}

void JSON::read_hash(Node *node, int depth)
{
	size_t first = pending.size();
	for (;;) {
		int c = read_non_space();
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
			throw LoadError(string_printf("Parse error on line %d, expected } or \"", line));
		}
		Node *child = make_node(node);
		read_string(child->key, false);
		if (read_non_space() != ':') {
			throw LoadError(string_printf(": expected on line %d", line));
		}
		parse_node(child, depth);
	}
	adopt(node, first);
}

void JSON::read_array(Node *node, int depth)
{
	size_t first = pending.size();
	size_t index = 0;
	for (;;) {
		int c = peek_non_space();
		if (c < 0) {
			throw LoadError("Premature end of file reading array");
		}
		if (c == ']') {
			input++;
			break;
		}
		if (c == ',') {
			input++;
			continue;
		}
		if (c == '}') {
			// An element would be an empty token that leaves this '}' unread: refused, or the
			// array would take empty elements for ever.
			input++;
			throw LoadError(string_printf("Parse error on line %d, expected ]", line));
		}
		Node *child = make_node(node);
		char key[24];
		key[0] = '[';
		char *end = std::to_chars(key + 1, key + sizeof key - 1, index++).ptr;
		*end++ = ']';
		child->key.append(key, end);
		parse_node(child, depth);
	}
	adopt(node, first);
}

bool JSON::remove(const std::string &path, bool del)
{
	if (root == nullptr) {
		return false;
	}
	Node *node = root->find(path);
	if (node == nullptr || node == root || node->parent == nullptr) {
		return false;
	}
	return node->parent->remove_child(node, del);
}

void JSON::destroy(Node *node)
{
	if (node == nullptr) {
		return;
	}
	for (Node *child : node->children) {
		destroy(child);
	}
	free_node(node);
}

} // namespace zin::util
