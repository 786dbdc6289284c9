// The JSON reader: documents from data files, file-system paths and streams.
//
// Input is taken from memory a byte at a time with no call per byte; a stream is read in blocks
// and whatever was read past the root's closing bracket is given back by seeking, so the stream
// stands where a byte-at-a-time reader would have left it.
#include "core/json.h"

#include "core/data.h"
#include "core/error.h"
#include "core/text.h"

#include <charconv>
#include <memory>

namespace zin::util {

namespace {

constexpr size_t BLOCK_SIZE = 4096;

bool is_space(int c)
{
	return c == ' ' || (c >= '\t' && c <= '\r');
}

// A node being read, with whatever subtree it has so far, until it joins its container.
struct Subtree_Deleter {
	void operator()(JSON::Node *node) const { JSON::destroy(node); }
};
using Pending_Node = std::unique_ptr<JSON::Node, Subtree_Deleter>;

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
	ungot = -1;
	line = 1;
	input = bytes;
	input_end = bytes + size;
	stream = file;
	// A stream that can't seek is read a byte at a time so that nothing is read past the end.
	stream_seekable = file && SDL_RWseek(file, 0, RW_SEEK_CUR) >= 0;
	if (file) {
		block.resize(stream_seekable ? BLOCK_SIZE : 1);
	}
}

void JSON::end_input()
{
	if (stream && stream_seekable && input_end > input) {
		SDL_RWseek(stream, -Sint64(input_end - input), RW_SEEK_CUR);
	}
	input = input_end = nullptr;
	stream = nullptr;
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
		root = new Node("[root]", c == '{' ? "[hash]" : "[array]");
		if (c == '{') {
			read_hash(root, 1);
		}
		else {
			read_array(root, 1);
		}
	}
	catch (...) {
		end_input();
		destroy(root);
		root = nullptr;
		throw;
	}
	end_input();
}

int JSON::refill()
{
	if (stream == nullptr) {
		return -1;
	}
	size_t got = SDL_RWread(stream, block.data(), 1, block.size());
	if (got == 0) {
		return -1;
	}
	input = block.data();
	input_end = input + got;
	return 0;
}

inline int JSON::read_char()
{
	if (ungot >= 0) {
		int c = ungot;
		ungot = -1;
		return c;
	}
	if (input == input_end && refill() < 0) {
		return -1;
	}
	int c = *input++;
	if (c == '\n') {
		line++;
	}
	return c;
}

void JSON::unget(int c)
{
	ungot = c;
}

int JSON::skip_whitespace()
{
	int c;
	do {
		c = read_char();
		if (c < 0) {
			return -1;
		}
	} while (is_space(c));
	unget(c);
	return 0;
}

int JSON::read_non_space()
{
	return skip_whitespace() < 0 ? -1 : read_char();
}

void JSON::read_token(std::string &text, bool quoted)
{
	int previous = -1;
	for (;;) {
		int c = read_char();
		if (c < 0) {
			throw LoadError("Premature end of file reading token");
		}
		if (quoted) {
			if (c == '"' && previous != '\\') {
				return;
			}
			if (c == '"') {
				text.back() = '"';
			}
			else if (c == '\\' && previous == '\\') {
				// The pair is one backslash, and it escapes nothing after it.
				c = -1;
			}
			else if (c != 0) {
				text += char(c);
			}
		}
		else {
			if (c == ',' || c == ']' || c == '}') {
				unget(c);
				return;
			}
			if (c != 0 && !is_space(c)) {
				text += char(c);
			}
		}
		previous = c;
	}
}

void JSON::parse_node(Node *node, int depth)
{
	int c = read_non_space();
	if (c < 0) {
		throw LoadError("Premature end of file");
	}
	if (c == '{' || c == '[') {
		if (depth >= MAX_DEPTH) {
			throw LoadError(string_printf("Nesting too deep on line %d", line));
		}
		if (c == '{') {
			node->value = "[hash]";
			read_hash(node, depth + 1);
		}
		else {
			node->value = "[array]";
			read_array(node, depth + 1);
		}
	}
	else if (c == '"') {
		node->value.assign(1, '"');
		read_token(node->value, true);
		node->value += '"';
	}
	else {
		unget(c);
		node->value.clear();
		read_token(node->value, false);
	}
}

void JSON::read_hash(Node *node, int depth)
{
	for (;;) {
		int c = read_non_space();
		if (c < 0) {
			throw LoadError("Premature end of file");
		}
		if (c == '}') {
			return;
		}
		if (c == ',') {
			continue;
		}
		if (c != '"') {
			throw LoadError(string_printf("Parse error on line %d, expected } or \"", line));
		}
		Pending_Node child(new Node());
		read_token(child->key, true);
		c = read_non_space();
		if (c != ':') {
			throw LoadError(string_printf(": expected on line %d", line));
		}
		parse_node(child.get(), depth);
		node->add_child(child.release());
	}
}

void JSON::read_array(Node *node, int depth)
{
	int index = 0;
	for (;;) {
		int c = read_non_space();
		if (c < 0) {
			throw LoadError("Premature end of file reading array");
		}
		if (c == ']') {
			return;
		}
		if (c == ',') {
			continue;
		}
		if (c == '}') {
			// An element would be an empty token that leaves this '}' unread: refused, or the
			// array would take empty elements for ever.
			throw LoadError(string_printf("Parse error on line %d, expected ]", line));
		}
		unget(c);
		Pending_Node child(new Node());
		char digits[16];
		auto end = std::to_chars(digits, digits + sizeof digits, index++).ptr;
		child->key.assign(1, '[').append(digits, end).push_back(']');
		parse_node(child.get(), depth);
		node->add_child(child.release());
	}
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
	delete node;
}

} // namespace zin::util
