// A small configuration tree for the developer settings tests: nodes bound to test variables,
// printing their values as the engine's configuration nodes do.
#pragma once

#include "core/text.h"
#include "gui/settings_node.h"

#include <memory>
#include <string>
#include <vector>

namespace gui_test {

// A node owns its children and points back to its parent without owning it. A bound node reads its
// variable through an untyped pointer, with the type field choosing the cast, so the type given
// must fit the variable.
class Test_Node : public zin::gui::Settings_Node {
public:
	Test_Node(std::string key, std::string value, int type = 0, void *variable = nullptr, bool read_only = false)
		: key(std::move(key)), value(std::move(value)), type(type), variable(variable), read_only(read_only)
	{
	}

	// The parent link is set before the move, which leaves child empty. The returned pointer stays
	// good as more children are added, because the vector moves only the owning pointers and not
	// the nodes.
	Test_Node *add(std::unique_ptr<Test_Node> child)
	{
		child->parent = this;
		children.push_back(std::move(child));
		return children.back().get();
	}
	Test_Node *add_level(const std::string &k) { return add(std::make_unique<Test_Node>(k, "[hash]")); }
	// Nothing checks t against T: TYPE_INT needs an int variable, TYPE_BYTE an unsigned char, and
	// so on.
	template <typename T>
	Test_Node *bind(const std::string &k, int t, T *var, bool ro = false)
	{
		auto *n = add(std::make_unique<Test_Node>(k, "", t, var, ro));
		// The node is created with an empty value; reading it once fills the value field from the
		// variable.
		n->get_value();
		return n;
	}

	std::string get_key() override { return key; }
	std::string get_value() override
	{
		using namespace zin::util;
		// An unbound node keeps the text it was given, such as the "[hash]" of a level.
		if (variable != nullptr) {
			switch (type) {
				case TYPE_INT: value = string_printf("%d", *static_cast<int *>(variable)); break;
				case TYPE_BOOL: value = *static_cast<bool *>(variable) ? "true" : "false"; break;
				case TYPE_DOUBLE: value = string_printf("%f", *static_cast<double *>(variable)); break;
				case TYPE_STRING: value = "\"" + *static_cast<std::string *>(variable) + "\""; break;
				case TYPE_BYTE: value = string_printf("%d", *static_cast<unsigned char *>(variable)); break;
				default: break;
			}
		}
		return value;
	}
	int get_num_children() override { return static_cast<int>(children.size()); }
	Settings_Node *get_child(int i) override { return children.at(i).get(); }
	Settings_Node *get_parent() override { return parent; }
	int get_type() override { return type; }
	bool is_read_only() override { return read_only; }

	// T comes from the setter's argument and not from the node's type, so a test must call the
	// setter that fits the bound variable. Unbound nodes still count the call in sets.
	template <typename T>
	void store(T v)
	{
		if (variable != nullptr) {
			*static_cast<T *>(variable) = v;
		}
		sets++;
	}
	void set_int(int v) override { value = std::to_string(v); store(v); }
	void set_bool(bool v) override { value = v ? "true" : "false"; store(v); }
	void set_double(double v) override { value = zin::util::string_printf("%f", v); store(v); }
	void set_byte(unsigned char v) override { value = std::to_string(v); store(v); }
	void set_string(const std::string &v) override { value = "\"" + v + "\""; store(v); }

	std::string key, value;
	int type;
	void *variable;
	bool read_only;
	Test_Node *parent = nullptr;
	std::vector<std::unique_ptr<Test_Node>> children;
	int sets = 0;
};

} // namespace gui_test
