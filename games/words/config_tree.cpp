// Tokenizer, parser and writer of the configuration tree.
#include "words/config_tree.h"

#include "words/log.h"

#include <cctype>

namespace lexiflip {

// The file and one character of look-ahead, shared by a node and all its descendants while
// they read.
struct XmlNode::Reader {
	FILE *file = nullptr;
	int pushed_char = -1;
	bool has_pushed = false;
	bool at_end = false; // the end of the file was read, or reading was cut off
	bool too_deep = false;

	int get()
	{
		if (has_pushed) {
			has_pushed = false;
			return pushed_char;
		}
		int c = std::fgetc(file);
		if (c == EOF) {
			at_end = true;
			return -1;
		}
		return c;
	}

	void push(int c)
	{
		pushed_char = c;
		has_pushed = true;
	}

	// "(null)" marks the end of the file (a data token of that text ends an element too).
	std::string read_token()
	{
		if (at_end && !has_pushed) {
			return "(null)";
		}
		int c;
		do {
			c = get();
		} while (c != -1 && std::isspace(c));
		if (c == -1) {
			return "(null)";
		}
		std::string token(1, char(c));
		if (c == '<') {
			while ((c = get()) != -1) {
				token += char(c);
				if (c == '>') {
					break;
				}
			}
			return token;
		}
		while ((c = get()) != -1) {
			if (c == '<') {
				push(c);
				break;
			}
			token += char(c);
		}
		return token;
	}
};

XmlNode::XmlNode(const std::string &name, const std::string &value) : name(name), value(value)
{
}

void XmlNode::add_child(std::unique_ptr<XmlNode> child)
{
	children.push_back(std::move(child));
}

XmlNode *XmlNode::find(const std::string &wanted) const
{
	for (const auto &child : children) {
		if (child->name == wanted) {
			return child.get();
		}
	}
	return nullptr;
}

std::string tag_name(const std::string &token)
{
	size_t end = token.find('>', 1);
	if (end == std::string::npos) {
		end = token.size();
	}
	return token.size() > 1 ? token.substr(1, end - 1) : std::string();
}

void XmlNode::load(const std::string &path)
{
	name = "main";
	value.clear();
	children.clear();
	Reader reader;
	reader.file = std::fopen(path.c_str(), "rb");
	if (!reader.file) {
		throw ReadError();
	}
	parse_children(reader, 0);
	std::fclose(reader.file);
	if (reader.too_deep) {
		log_error("%s: elements nested deeper than %d levels; the rest of the file was ignored\n", path.c_str(), max_depth);
	}
}

void XmlNode::parse_children(Reader &reader, int depth)
{
	for (;;) {
		std::string token = reader.read_token();
		if (token == "(null)") {
			return;
		}
		if (token.size() >= 2 && token[0] == '<' && token[1] == '/') {
			return; // closing names are not compared
		}
		if (token[0] == '<') {
			if (depth >= max_depth) {
				reader.too_deep = true;
				reader.at_end = true;
				reader.has_pushed = false;
				return;
			}
			auto child = std::make_unique<XmlNode>(tag_name(token));
			child->parse_children(reader, depth + 1);
			children.push_back(std::move(child));
			continue;
		}
		value += token;
	}
}

void XmlNode::write(std::string &out, int depth) const
{
	std::string tabs(size_t(depth), '\t');
	out += tabs + "<" + name + ">";
	if (value.empty()) {
		out += "\n";
	} else {
		out += value;
	}
	for (const auto &child : children) {
		child->write(out, depth + 1);
	}
	if (value.empty()) {
		out += tabs;
	}
	out += "</" + name + ">\n";
}

} // namespace lexiflip
