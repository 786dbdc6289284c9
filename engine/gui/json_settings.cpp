// The engine configuration document as the developer settings editor's tree. Each JSON node is
// wrapped once, on first sight, and the wrapper lives as long as the program; the editor keeps no
// node of its own.
#include "core/json.h"
#include "core/plinth_state.h"
#include "gui/settings_node.h"

#include <map>
#include <memory>

namespace zin::gui {

namespace {

// Presents the JSON configuration document as a tree of Settings_Node objects. Each wrapper holds
// a bare pointer and forwards to its JSON node, so edits land in the document itself. Moving to a
// child or parent goes through wrap, which gives the same wrapper for the same node.
class Json_Settings_Node final : public Settings_Node {
public:
	explicit Json_Settings_Node(util::JSON::Node *node) : node(node) {}

	std::string get_key() override { return node->key; }
	std::string get_value() override
	{
		// The stored text can lag behind the bound variable, so it is refreshed before being read.
		node->update_value();
		return node->value;
	}
	int get_num_children() override { return static_cast<int>(node->children.size()); }
	Settings_Node *get_child(int index) override;
	Settings_Node *get_parent() override;
	int get_type() override { return node->type; }
	bool is_read_only() override { return node->read_only; }
	int as_int() override { return node->as_int(); }
	bool as_bool() override { return node->as_bool(); }
	double as_double() override { return node->as_double(); }
	unsigned char as_byte() override { return node->as_byte(); }
	void set_int(int value) override { node->set_int(value); }
	void set_bool(bool value) override { node->set_bool(value); }
	void set_double(double value) override { node->set_double(value); }
	void set_byte(unsigned char value) override { node->set_byte(value); }
	void set_string(const std::string &value) override { node->set_string(value); }

private:
	util::JSON::Node *node;
};

// Owns the wrappers but not the JSON nodes, which must outlive any use of their wrapper.
std::map<util::JSON::Node *, std::unique_ptr<Json_Settings_Node>> wrappers;

Settings_Node *wrap(util::JSON::Node *node)
{
	// The root's parent arrives here as null and must leave as null, without a map entry.
	if (node == nullptr) {
		return nullptr;
	}
	// Indexing inserts an empty pointer for a new node, which the test below fills.
	auto &wrapper = wrappers[node];
	if (!wrapper) {
		wrapper = std::make_unique<Json_Settings_Node>(node);
	}
	return wrapper.get();
}

Settings_Node *Json_Settings_Node::get_child(int index)
{
	return wrap(node->children.at(index));
}

Settings_Node *Json_Settings_Node::get_parent()
{
	return wrap(node->parent);
}

Settings_Node *configuration_root()
{
	return plinth::plinth_json ? wrap(plinth::plinth_json->get_root()) : nullptr;
}

} // namespace

// Initialised with a function's address, so it is set before any dynamic initialisation runs.
Settings_Node *(*get_settings_root)() = configuration_root;

} // namespace zin::gui
