// JSON tree nodes: key paths, conversions, variable binding, adding and removing, and the writer.
#include "core/json_block.h"

#include "core/log.h"
#include "core/text.h"
#include "core/tokenizer.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace zin::util {

namespace internal {

// Holds a tree's values as text, converts them on request, ties them to program variables and
// prints them. Strings keep their outer quotes in the text, and containers are marked by the bare
// words [hash] and [array]. Reading or printing a node first calls `update_value`, so a bound
// variable overrides the stored text. Setting goes the other way through `store`: text, then
// variable, then trigger. Paths such as a>b are walked one key at a time through `child`, which
// searches the children directly or through a lazily extended map.
void append_json_escaped(std::string &out, std::string_view text)
{
	size_t start = 0;
	for (size_t i = 0; i < text.size(); i++) {
		if (text[i] == '"' || text[i] == '\\') {
			out.append(text.substr(start, i - start));
			out += '\\';
			// The run restarts at the escaped character itself, so the next append copies it after
			// its backslash: a"b goes out as a, then \, then "b.
			start = i;
		}
	}
	out.append(text.substr(start));
}

} // namespace internal

namespace {

// The value text a setter makes for each kind of variable.
std::string text_of(const std::string &v)
{
	// The added quotes keep a string apart from bare text: a variable holding [hash] gives
	// "[hash]" in quotes, which the writer doesn't take for a container.
	return "\"" + v + "\"";
}
std::string text_of(int v)
{
	return string_printf("%d", v);
}
std::string text_of(bool v)
{
	return v ? "true" : "false";
}
std::string text_of(double v)
{
	// Six decimals are kept, so a bound 0.1234567 becomes 0.123457 in the text, and reading the
	// node gives that rounded number.
	return string_printf("%f", v);
}
std::string text_of(unsigned char v)
{
	return string_printf("%d", int(v));
}

// Left undefined for the general case: a new kind of variable needs its own specialisation here,
// along with `text_of`, `read_as` and `set_as` overloads and a case in `update_value`.
template <typename T>
constexpr JSON::Node::Type type_of();
template <>
constexpr JSON::Node::Type type_of<std::string>()
{
	return JSON::Node::TYPE_STRING;
}
template <>
constexpr JSON::Node::Type type_of<int>()
{
	return JSON::Node::TYPE_INT;
}
template <>
constexpr JSON::Node::Type type_of<bool>()
{
	return JSON::Node::TYPE_BOOL;
}
template <>
constexpr JSON::Node::Type type_of<double>()
{
	return JSON::Node::TYPE_DOUBLE;
}
template <>
constexpr JSON::Node::Type type_of<unsigned char>()
{
	return JSON::Node::TYPE_BYTE;
}

// A bare number as JSON writes one (a sign, digits with an optional fraction, an optional
// exponent); quoted texts, null, true, "[hash]" and the like are not.
bool is_number_text(const std::string &text)
{
	size_t i = 0;
	auto digits = [&] {
		const size_t from = i;
		while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
			i++;
		}
		return i - from;
	};
	if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
		i++;
	}
	// Digits on both sides of the point count together, so 5. and .5 pass while a lone point or
	// sign fails.
	size_t mantissa = digits();
	if (i < text.size() && text[i] == '.') {
		i++;
		mantissa += digits();
	}
	if (mantissa == 0) {
		return false;
	}
	if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
		i++;
		if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
			i++;
		}
		if (digits() == 0) {
			return false;
		}
	}
	// Text left over makes it no number: 12abc stops at index 2 of 5.
	return i == text.size();
}

// The value as `atoi` reads it (white space, a sign and the digits that follow; 0 without
// digits), saturated at the ends of the int range where `atoi` would be undefined. The log says
// when the text is no plain number or lies past the range: a save or settings file edited by hand
// must never wrap round (hit points of 2147483648 becoming negative) nor read a word unannounced.
int checked_integer(const JSON::Node *node)
{
	// A quoted "12" still has its quotes here, so the conversion stops at once and gives 0, with a
	// message. Past the long long range strtoll saturates by itself, so the clamp below still
	// holds.
	const long long read = std::strtoll(node->value.c_str(), nullptr, 10);
	const int v = read < INT_MIN ? INT_MIN : read > INT_MAX ? INT_MAX : int(read);
	if (!is_number_text(node->value)) {
		infomsg("JSON: \"%s\" should be a whole number, not %s; reading %d\n", node->key.c_str(), node->value.c_str(), v);
	}
	else if (v != read) {
		infomsg("JSON: \"%s\" is %s, past %d to %d; reading %d\n", node->key.c_str(), node->value.c_str(), INT_MIN,
			INT_MAX, v);
	}
	return v;
}

// The unnamed pointer only selects the overload by type and is never followed, so the `as_`
// methods can pass null.
std::string read_as(JSON::Node *node, std::string *)
{
	return node->as_string();
}
int read_as(JSON::Node *node, int *)
{
	node->update_value();
	return checked_integer(node);
}
bool read_as(JSON::Node *node, bool *)
{
	node->update_value();
	if (node->value != "true" && node->value != "false") {
		infomsg("JSON: \"%s\" should be true or false, not %s; reading false\n", node->key.c_str(), node->value.c_str());
	}
	return node->value == "true";
}
// As `atof` reads it, except that no infinity or NaN reaches the program: those read 0.
double read_as(JSON::Node *node, double *)
{
	node->update_value();
	const double v = std::strtod(node->value.c_str(), nullptr);
	if (!std::isfinite(v)) {
		infomsg("JSON: \"%s\" is %s, no finite number; reading 0\n", node->key.c_str(), node->value.c_str());
		return 0.0;
	}
	if (!is_number_text(node->value)) {
		infomsg("JSON: \"%s\" should be a number, not %s; reading %f\n", node->key.c_str(), node->value.c_str(), v);
	}
	return v;
}
// The integer cut to its low 8 bits.
unsigned char read_as(JSON::Node *node, unsigned char *)
{
	node->update_value();
	// 300 gives 44 and -1 gives 255. Saturation comes first, so 99999999999 becomes INT_MAX and
	// then 255.
	return static_cast<unsigned char>(checked_integer(node));
}

// These overloads let `bind_and_set` reach the public setter for its type, and through it `store`.
void set_as(JSON::Node *node, const std::string &v)
{
	node->set_string(v);
}
void set_as(JSON::Node *node, int v)
{
	node->set_int(v);
}
void set_as(JSON::Node *node, bool v)
{
	node->set_bool(v);
}
void set_as(JSON::Node *node, double v)
{
	node->set_double(v);
}
void set_as(JSON::Node *node, unsigned char v)
{
	node->set_byte(v);
}

// Writes the subtree at the end of `out`: one growing text, so that each byte is copied once
// however deep it lies.
void append_json(JSON::Node *node, int level, std::string &out)
{
	// Comes before the value is looked at, so that a bound variable is printed as it stands now.
	node->update_value();
	const size_t indent = size_t(level > 0 ? level : 0);
	out.append(indent, '\t');
	// Keys opening with [ are the reader's names for array places and the root, such as [0] and
	// [root]; they aren't printed.
	if (!node->key.empty() && node->key[0] != '[') {
		out += '"';
		internal::append_json_escaped(out, node->key);
		out += "\": ";
	}
	const std::string &value = node->value;
	bool is_hash = value == "[hash]";
	if (!is_hash && value != "[array]") {
		// The stored text has its outer quotes but no escapes inside, so only the inside is
		// escaped: "a"b" is printed as "a\"b".
		if (value.size() >= 2 && value.front() == '"') {
			out += '"';
			internal::append_json_escaped(out, std::string_view(value).substr(1, value.size() - 2));
			out += '"';
		}
		else {
			out += value;
		}
		return;
	}
	out += is_hash ? "{\n" : "[\n";
	for (size_t i = 0; i < node->children.size(); i++) {
		append_json(node->children[i], level + 1, out);
		if (i + 1 < node->children.size()) {
			out += ',';
		}
		out += '\n';
	}
	out.append(indent, '\t');
	out += is_hash ? '}' : ']';
}

} // namespace

JSON::Node::Node(std::string key, std::string value, Type type, void *userdata) :
	key(std::move(key)),
	value(std::move(value)),
	userdata(userdata),
	type(type)
{
}

JSON::Node *JSON::Node::find(const std::string &path)
{
	Tokenizer t(path, '>');
	Node *node = this;
	std::string component;
	// An empty component ends the walk; if the first one is empty, the result is this node itself.
	while (!(component = t.next()).empty()) {
		node = node->child(component);
		if (node == nullptr) {
			return nullptr;
		}
	}
	return node;
}

void JSON::Node::update_value()
{
	if (userdata == nullptr) {
		return;
	}
	// The cast trusts `type`, so it must match the variable behind `userdata`, and the variable
	// must stay alive while it is bound. Other types leave the text alone.
	switch (type) {
		case TYPE_INT:
			value = text_of(*static_cast<int *>(userdata));
			break;
		case TYPE_BOOL:
			value = text_of(*static_cast<bool *>(userdata));
			break;
		case TYPE_DOUBLE:
			value = text_of(*static_cast<double *>(userdata));
			break;
		case TYPE_STRING:
			value = text_of(*static_cast<std::string *>(userdata));
			break;
		case TYPE_BYTE:
			value = text_of(*static_cast<unsigned char *>(userdata));
			break;
		default:
			break;
	}
}

std::string JSON::Node::as_string()
{
	update_value();
	// The size test keeps a lone quote from being cut as a pair. Bare text, such as true or
	// [hash], is returned unchanged.
	if (value.size() >= 2 && value[0] == '"') {
		return value.substr(1, value.size() - 2);
	}
	return value;
}

int JSON::Node::as_int()
{
	return read_as(this, static_cast<int *>(nullptr));
}

bool JSON::Node::as_bool()
{
	return read_as(this, static_cast<bool *>(nullptr));
}

double JSON::Node::as_double()
{
	return read_as(this, static_cast<double *>(nullptr));
}

unsigned char JSON::Node::as_byte()
{
	return read_as(this, static_cast<unsigned char *>(nullptr));
}

namespace {

template <typename T>
void store(JSON::Node *node, const T &v)
{
	// The trigger runs last so that it sees both the text and the variable already changed. The
	// cast below goes by T, not by the node's `type`, so the setter called must fit the bound
	// variable.
	node->value = text_of(v);
	if (node->userdata) {
		*static_cast<T *>(node->userdata) = v;
	}
	if (node->trigger) {
		node->trigger->run();
	}
}

// Binds the node to a variable of T and gives both the value.
template <typename T>
void bind_and_set(JSON::Node *node, T *variable, const T &v)
{
	// Binding comes before setting: `store` writes through `userdata` as a T, which an earlier
	// binding might not be. A null variable leaves just the text set.
	node->type = type_of<T>();
	node->userdata = variable;
	set_as(node, v);
}

} // namespace

void JSON::Node::set_string(const std::string &v)
{
	store(this, v);
}

void JSON::Node::set_int(int v)
{
	store(this, v);
}

void JSON::Node::set_bool(bool v)
{
	store(this, v);
}

void JSON::Node::set_double(double v)
{
	store(this, v);
}

void JSON::Node::set_byte(unsigned char v)
{
	store(this, v);
}

void JSON::Node::set_type(Type t)
{
	// Changes neither the text nor the binding; if a variable is bound, the next `update_value`
	// reads it as this type.
	type = t;
}

void JSON::Node::set_userdata(void *data)
{
	userdata = data;
}

void JSON::Node::set_type_string(std::string *variable, const std::string &v)
{
	bind_and_set(this, variable, v);
}

void JSON::Node::set_type_int(int *variable, int v)
{
	bind_and_set(this, variable, v);
}

void JSON::Node::set_type_bool(bool *variable, bool v)
{
	bind_and_set(this, variable, v);
}

void JSON::Node::set_type_double(double *variable, double v)
{
	bind_and_set(this, variable, v);
}

void JSON::Node::set_type_byte(unsigned char *variable, unsigned char v)
{
	bind_and_set(this, variable, v);
}

JSON::Node *JSON::Node::add_child(Node *child)
{
	// The child now belongs to this node and is freed with its tree. The key map isn't touched
	// here; the next lookup through it picks up the newcomer.
	child->parent = this;
	children.push_back(child);
	return child;
}

JSON::Node *JSON::Node::child(const std::string &k)
{
	// A node of a few members (a saved entity, a point) is looked up a few times at most:
	// searching it costs less than making its map.
	constexpr size_t searched_directly = 48;
	// Searched from the back so that the last of several equal keys wins, as it does in the map.
	// Once a map exists it is used whatever the number of children.
	if (key_map == nullptr && children.size() <= searched_directly) {
		for (auto it = children.rbegin(); it != children.rend(); ++it) {
			if ((*it)->key == k) {
				return *it;
			}
		}
		return nullptr;
	}
	Key_Map &map = update_key_map();
	auto it = map.nodes.find(k);
	return it == map.nodes.end() ? nullptr : it->second;
}

JSON::Node::Key_Map &JSON::Node::update_key_map()
{
	if (key_map == nullptr) {
		key_map = std::make_unique<Key_Map>();
	}
	Key_Map &map = *key_map;
	// `mapped` counts the leading children already entered. With 50 mapped and 52 present, just
	// places 50 and 51 are added; a count above the present size forces a rebuild.
	if (map.mapped > children.size()) {
		// Children were taken out behind our back: start again.
		map.nodes.clear();
		map.mapped = 0;
	}
	for (; map.mapped < children.size(); map.mapped++) {
		// Assigned rather than inserted, so that a later child with the same key replaces the
		// earlier one.
		map.nodes[children[map.mapped]->key] = children[map.mapped];
	}
	return map;
}

JSON::Node *JSON::Node::add_child(const std::string &k, const std::string &v, Type t, void *data)
{
	// `v` is stored as it comes, so a string value must bring its own quotes.
	return add_child(new Node(k, v, t, data));
}

bool JSON::Node::add_nested(const std::string &path, Node *node)
{
	Tokenizer t(path, '>');
	Node *current = this;
	std::string walked;
	std::string component;
	while (!(component = t.next()).empty()) {
		walked += component;
		// The whole path walked so far is compared, not the component, so a repeated name can't
		// end the walk early: in a>a the first step has a, the second a>a. The node goes in under
		// its own key, which the caller must have set.
		if (walked == path) {
			current->add_child(node);
			return true;
		}
		Node *next = current->child(component);
		// Missing steps on the way are created as hashes with no variable bound.
		current = next ? next : current->add_child(component, "[hash]", TYPE_ADDED_HASH, nullptr);
		walked += '>';
	}
	// The node wasn't attached, so it still belongs to the caller.
	return false;
}

template <typename T>
void JSON::Node::add_nested_value(const std::string &path, T *variable, const T &v, Trigger *t, bool ro)
{
	// A node already there is rebound and given `v`, which runs its own trigger; `t` is used for a
	// new node only.
	if (Node *node = find(path)) {
		bind_and_set(node, variable, v);
		node->read_only = ro;
		return;
	}
	size_t last = path.rfind('>');
	// The key is what follows the last >, so video>width gives width. The new node gets `v` as
	// text without writing the variable, and no trigger runs.
	auto node = std::make_unique<Node>(last == std::string::npos ? path : path.substr(last + 1), text_of(v), type_of<T>(), variable);
	node->trigger = t;
	node->read_only = ro;
	// Ownership is given up only once the tree has the node; otherwise it is freed on return.
	if (add_nested(path, node.get())) {
		node.release();
	}
}

void JSON::Node::add_nested_string(const std::string &path, std::string *variable, const std::string &v, Trigger *t, bool ro)
{
	add_nested_value(path, variable, v, t, ro);
}

void JSON::Node::add_nested_int(const std::string &path, int *variable, int v, Trigger *t, bool ro)
{
	add_nested_value(path, variable, v, t, ro);
}

void JSON::Node::add_nested_bool(const std::string &path, bool *variable, bool v, Trigger *t, bool ro)
{
	add_nested_value(path, variable, v, t, ro);
}

void JSON::Node::add_nested_double(const std::string &path, double *variable, double v, Trigger *t, bool ro)
{
	add_nested_value(path, variable, v, t, ro);
}

void JSON::Node::add_nested_byte(const std::string &path, unsigned char *variable, unsigned char v, Trigger *t, bool ro)
{
	add_nested_value(path, variable, v, t, ro);
}

template <typename T>
T JSON::Node::get_nested(const std::string &path, T *variable, const T &default_value, bool add_if_missing, bool ro)
{
	if (Node *node = find(path)) {
		// Must be read before binding: with `userdata` already set, `update_value` would replace
		// the loaded text with the variable's present content. The variable isn't written here, so
		// the caller has to store the returned value in it.
		T v = read_as(node, variable);
		node->type = type_of<T>();
		node->userdata = variable;
		node->read_only = ro;
		return v;
	}
	if (add_if_missing) {
		// The node is added with the default as its text and no trigger; the default is returned
		// whether or not it was added.
		add_nested_value(path, variable, default_value, nullptr, ro);
	}
	return default_value;
}

std::string JSON::Node::get_nested_string(const std::string &path, std::string *variable, const std::string &d, bool add, bool ro)
{
	return get_nested(path, variable, d, add, ro);
}

int JSON::Node::get_nested_int(const std::string &path, int *variable, int d, bool add, bool ro)
{
	return get_nested(path, variable, d, add, ro);
}

bool JSON::Node::get_nested_bool(const std::string &path, bool *variable, bool d, bool add, bool ro)
{
	return get_nested(path, variable, d, add, ro);
}

double JSON::Node::get_nested_double(const std::string &path, double *variable, double d, bool add, bool ro)
{
	return get_nested(path, variable, d, add, ro);
}

unsigned char JSON::Node::get_nested_byte(const std::string &path, unsigned char *variable, unsigned char d, bool add, bool ro)
{
	return get_nested(path, variable, d, add, ro);
}

bool JSON::Node::remove_child(Node *child, bool del)
{
	Key_Map &map = update_key_map();
	for (auto it = map.nodes.begin(); it != map.nodes.end(); ++it) {
		// Matched by pointer, not key, so the entry of another child with the same key stays.
		if (it->second == child) {
			map.nodes.erase(it);
			break;
		}
	}
	bool found = false;
	for (auto it = children.begin(); it != children.end(); ++it) {
		if (*it == child) {
			children.erase(it);
			found = true;
			break;
		}
	}
	// Keeps the count level with the shortened list, or the next lookup would clear the map and
	// build it again.
	map.mapped = children.size();
	// Only a node that was ours is freed; a stranger's stays with its owner.
	if (del && found) {
		// Frees the child's whole subtree. Without `del` the detached child is left to the caller.
		JSON::destroy(child);
	}
	return found;
}

std::string JSON::Node::to_json(int level)
{
	std::string out;
	// `level` is the number of tabs before the first line, and members go one deeper. Bound values
	// are refreshed on the way, so printing changes the nodes' stored text.
	append_json(this, level, out);
	return out;
}

} // namespace zin::util
