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
#include <memory>
#include <new>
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
	struct Node_Block;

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

		// `delete` frees a node made by `new` and a node made by a document's reader alike.
		static void *operator new(std::size_t size);
		static void operator delete(Node *node, std::destroying_delete_t);
		// Only for a node whose constructor failed.
		static void operator delete(void *memory);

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
		void *userdata = nullptr;
		Node *parent = nullptr;
		Trigger *trigger = nullptr;
		Type type = TYPE_NONE;
		bool read_only = false;

	private:
		friend class JSON;

		// Key to child for lookups, holding the last child entered under each key. It is made
		// and brought up to date with `children` when a lookup in a node of many children needs
		// it, so that nodes that are only walked in order (most of them) or have few children
		// (searched directly) never pay for it.
		struct Key_Map {
			std::map<std::string, Node *> nodes;
			size_t mapped = 0;
		};
		Key_Map &update_key_map();

		std::unique_ptr<Key_Map> key_map;
		// The block that holds a node made by the reader; null for a node made by `new`.
		Node_Block *block = nullptr;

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

	// The text of the document `text` holds as its tree prints (`JSON` of it, then `to_json(0)`
	// of the root), made in one pass without building the tree. Throws the reader's `LoadError`s
	// for a text it refuses. What follows the root's closing bracket is left out, as the reader
	// leaves it unread.
	static std::string canonical_text(const std::string &text);

	void read(const std::string &filename, bool is_path);
	void read(SDL_RWops *file);

private:
	// Input: a window of bytes, refilled from the stream in blocks when there is one. Bytes read
	// ahead go back to the stream when the document ends.
	bool refill();
	// Steps over white space, counting lines, and answers the next character without taking it,
	// or -1 at the end.
	int peek_non_space();
	int skip_space();
	// The next character that is not white space, taken; -1 at the end.
	int read_non_space();
	// A quoted string's text, entered just after taking its opening quote from the window;
	// `with_quotes` keeps both quotes.
	void read_string(std::string &text, bool with_quotes);
	// A bare token, up to the ',', ']' or '}' that ends it, which stays unread.
	void read_token(std::string &text);
	// The two above for any text: across refills, with escapes, line breaks, white space and
	// NUL bytes. The two above take the common case in one step and leave the rest to these.
	void read_string_piecewise(std::string &text, bool with_quotes);
	void read_token_piecewise(std::string &text);
	// Reads the value of `node`, which the reader has just made: its texts are still empty.
	void parse_node(Node *node, int depth);
	void read_hash(Node *node, int depth);
	void read_array(Node *node, int depth);
	void read_document();
	void begin_input(const unsigned char *bytes, size_t size, SDL_RWops *stream);
	void end_input();

	// A new node under `parent`, placed in the block being filled and held in `pending`.
	Node *make_node(Node *parent);
	void next_block();
	static void free_node(Node *node);
	// Gives `node` the nodes pending since `first` as its children.
	void adopt(Node *node, size_t first);
	// Frees every node still pending and lets go of the block being filled.
	void end_nodes();

	Node *root = nullptr;
	int32_t line = 1;

	const unsigned char *input = nullptr;
	const unsigned char *input_end = nullptr;
	SDL_RWops *stream = nullptr;
	bool stream_seekable = false;
	std::unique_ptr<unsigned char[]> buffer;
	size_t buffer_size = 0;

	// The members of the open containers read so far, in document order. A container takes its
	// own when it closes, so a failed read finds here every node not yet in the tree.
	std::vector<Node *> pending;
	// Where the reader places new nodes; the document's hold on it ends with the read.
	Node_Block *block = nullptr;
};

} // namespace zin::util
