// The configuration file's element tree: tags without attributes holding text and child
// elements, in a minimal syntax of the game's own (no escapes). Read from a file, built in
// memory, written back as a tab-indented tree.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace lexiflip {

// Thrown by `XmlNode::load` when the file cannot be opened.
struct ReadError {};

class XmlNode {
public:
	// Elements nested deeper than this end the reading as the end of the file would, so a
	// hostile file cannot exhaust the stack.
	static constexpr int max_depth = 64;

	XmlNode(const std::string &name, const std::string &value = {});

	void add_child(std::unique_ptr<XmlNode> child);
	// The first child of that name, or null.
	XmlNode *find(const std::string &name) const;
	std::string get_value() const { return value; }
	std::string get_name() const { return name; }
	const std::vector<std::unique_ptr<XmlNode>> &get_children() const { return children; }

	// Makes this node the root "main" and reads the whole file as its children.
	void load(const std::string &path);
	// Appends this node and its subtree, indented by `depth` tabs.
	void write(std::string &out, int depth) const;

private:
	struct Reader;

	void parse_children(Reader &reader, int depth);

	std::string name;
	std::string value;
	std::vector<std::unique_ptr<XmlNode>> children;
};

// The characters of a tag token between "<" and the first ">" (or the token's end).
std::string tag_name(const std::string &token);

} // namespace lexiflip
