// The configuration tree as the developer settings editor sees it: named values with a type,
// a read-only mark and children, each bound to the program variable it configures. The engine
// configuration document provides the implementation; the editor depends on nothing else of it.
#pragma once

#include <string>

namespace zin::gui {

class Settings_Node {
public:
	enum Type {
		TYPE_INT = 3,
		TYPE_BOOL = 4,
		TYPE_DOUBLE = 5,
		TYPE_STRING = 6,
		TYPE_BYTE = 7,
	};

	virtual ~Settings_Node() = default;

	virtual std::string get_key() = 0;
	// The value text, refreshed from the bound variable: a string keeps its double quotes, a
	// level with children reads "[hash]" or "[array]", numbers read as the node prints them.
	virtual std::string get_value() = 0;
	virtual int get_num_children() = 0;
	virtual Settings_Node *get_child(int index) = 0;
	// Null at the root.
	virtual Settings_Node *get_parent() = 0;
	virtual int get_type() = 0;
	virtual bool is_read_only() = 0;

	// Conversions of the value text as the C library reads numbers (0 for text that is none).
	virtual int as_int();
	virtual bool as_bool();
	virtual double as_double();
	virtual unsigned char as_byte();

	// Store the value in the node and in its bound variable.
	virtual void set_int(int value) = 0;
	virtual void set_bool(bool value) = 0;
	virtual void set_double(double value) = 0;
	virtual void set_byte(unsigned char value) = 0;
	virtual void set_string(const std::string &value) = 0;

	// A level of the tree rather than a value.
	bool is_level();
};

// The root of the engine configuration as the editor shows it, or null when there is none. The
// engine installs it once its configuration document exists.
extern Settings_Node *(*get_settings_root)();

} // namespace zin::gui
