// JSON documents: a lenient reader, a tree of nodes whose values stay text, key paths joined with
// '>', nodes bound to program variables, and a writer.
//
// The dialect: commas are optional and may repeat; a quoted value keeps its quotes in the value
// text; any other value is a bare token taken as written, minus its white space, and ends only at
// ',', ']' or '}'. Inside quotes only \" and \\ are escapes. Errors are `LoadError`s naming the
// line.
#pragma once

#include <SDL2/SDL.h>

#include <map>
#include <string>
#include <vector>

namespace zin::util {

// Told when a bound node takes a new value through a `set_` operation.
class Trigger {
public:
	virtual void run() = 0;
	virtual ~Trigger() = default;
};

class JSON {
public:
	class Node {
	public:
		// What the bound variable is. The reader makes TYPE_NONE nodes; `add_nested` makes
		// TYPE_ADDED_HASH nodes for missing steps of a path.
		enum Type : int32_t {
			TYPE_NONE = 0,
			TYPE_UNUSED = 1,
			TYPE_ADDED_HASH = 2,
			TYPE_INT = 3,
			TYPE_BOOL = 4,
			TYPE_DOUBLE = 5,
			TYPE_STRING = 6,
			TYPE_BYTE = 7,
		};

		Node() = default;
		Node(std::string key, std::string value, Type type = TYPE_NONE, void *userdata = nullptr);
		Node(const Node &) = delete;
		Node &operator=(const Node &) = delete;

		// The node at a path of keys joined with '>' ("\>" inside a key); an empty path is this
		// node, and an empty component ends the walk.
		Node *find(const std::string &path);

		// Rewrites the value text from the bound variable. Every read below does this first.
		void update_value();

		std::string as_string();
		int as_int();
		bool as_bool();
		double as_double();
		unsigned char as_byte();

		void set_string(const std::string &value);
		void set_int(int value);
		void set_bool(bool value);
		void set_double(double value);
		void set_byte(unsigned char value);

		void set_type(Type type);
		void set_userdata(void *userdata);
		void set_type_string(std::string *variable, const std::string &value);
		void set_type_int(int *variable, int value);
		void set_type_bool(bool *variable, bool value);
		void set_type_double(double *variable, double value);
		void set_type_byte(unsigned char *variable, unsigned char value);

		Node *add_child(Node *child);
		Node *add_child(const std::string &key, const std::string &value, Type type, void *userdata);
		// Adds `node` (whose key the caller has set) at `path`, making missing hashes on the way.
		// A path that is empty or has an empty component adds nothing; the node stays the
		// caller's then.
		bool add_nested(const std::string &path, Node *node);

		// Bind the node at `path` to a variable with `value`, creating the node when missing.
		void add_nested_string(const std::string &path, std::string *variable, const std::string &value, Trigger *trigger = nullptr, bool read_only = false);
		void add_nested_int(const std::string &path, int *variable, int value, Trigger *trigger = nullptr, bool read_only = false);
		void add_nested_bool(const std::string &path, bool *variable, bool value, Trigger *trigger = nullptr, bool read_only = false);
		void add_nested_double(const std::string &path, double *variable, double value, Trigger *trigger = nullptr, bool read_only = false);
		void add_nested_byte(const std::string &path, unsigned char *variable, unsigned char value, Trigger *trigger = nullptr, bool read_only = false);

		// Answer the value at `path` (or the default) and bind the node to the variable. A
		// missing node gets the default only with `add_if_missing`. The variable itself is never
		// written: callers store the answer.
		std::string get_nested_string(const std::string &path, std::string *variable, const std::string &default_value, bool add_if_missing = false, bool read_only = false);
		int get_nested_int(const std::string &path, int *variable, int default_value, bool add_if_missing = false, bool read_only = false);
		bool get_nested_bool(const std::string &path, bool *variable, bool default_value, bool add_if_missing = false, bool read_only = false);
		double get_nested_double(const std::string &path, double *variable, double default_value, bool add_if_missing = false, bool read_only = false);
		unsigned char get_nested_byte(const std::string &path, unsigned char *variable, unsigned char default_value, bool add_if_missing = false, bool read_only = false);

		// Unlinks `child`, freeing its subtree with `del`; answers whether it was a child.
		bool remove_child(Node *child, bool del);

		// The subtree as text, indented with `level` tabs (0 for a root). String values are
		// written with \" and \\ escaped so that the reader gives them back exactly.
		std::string to_json(int level = 0);

		// The child entered last under `key`, or null.
		Node *child(const std::string &key);

		std::string key;
		std::string value;
		// In document order. Add and remove through `add_child` and `remove_child`, which keep
		// lookups in step with it.
		std::vector<Node *> children;
		Type type = TYPE_NONE;
		void *userdata = nullptr;
		Node *parent = nullptr;
		Trigger *trigger = nullptr;
		bool read_only = false;

	private:
		// Key to child for lookups, holding the last child entered under each key. It is
		// brought up to date with `children` when a lookup needs it, so that documents that are
		// only walked in order (most of them) never pay for it.
		void update_key_map();

		std::map<std::string, Node *> key_map;
		size_t mapped = 0;

		template <typename T>
		T get_nested(const std::string &path, T *variable, const T &default_value, bool add_if_missing, bool read_only);
		template <typename T>
		void add_nested_value(const std::string &path, T *variable, const T &value, Trigger *trigger, bool read_only);
	};

	// Nesting deeper than this is refused: a corrupt or hostile file must not exhaust the stack.
	static constexpr int MAX_DEPTH = 256;

	// Reads a whole data file (or, with `is_path`, a file-system path).
	JSON(const std::string &filename, bool is_path = false);
	// Reads a document from the stream's current position; the stream stays the caller's and
	// afterwards stands just past the root's closing bracket.
	explicit JSON(SDL_RWops *file);
	~JSON();
	JSON(const JSON &) = delete;
	JSON &operator=(const JSON &) = delete;

	Node *get_root();

	// Unlinks the node at `path` below the root (freeing it with `del`); false when there is
	// none, or the path names the root.
	bool remove(const std::string &path, bool del);

	static void destroy(Node *node);

	void read(const std::string &filename, bool is_path);
	void read(SDL_RWops *file);

private:
	// Input: a window of bytes, refilled from the stream in blocks when there is one. Bytes read
	// ahead go back to the stream when the document ends.
	int read_char();
	int refill();
	void unget(int c);
	int skip_whitespace();
	// The next character that is not white space, or -1 at the end.
	int read_non_space();
	// Appends a quoted string's text (entered after its opening quote, without the quotes) or
	// a bare token to `text`.
	void read_token(std::string &text, bool quoted);
	void parse_node(Node *node, int depth);
	void read_hash(Node *node, int depth);
	void read_array(Node *node, int depth);
	void read_document();
	void begin_input(const unsigned char *bytes, size_t size, SDL_RWops *stream);
	void end_input();

	Node *root = nullptr;
	int32_t ungot = -1;
	int32_t line = 1;

	const unsigned char *input = nullptr;
	const unsigned char *input_end = nullptr;
	SDL_RWops *stream = nullptr;
	bool stream_seekable = false;
	std::vector<unsigned char> block;
};

} // namespace zin::util
