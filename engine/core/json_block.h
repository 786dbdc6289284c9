// The blocks that hold the reader's nodes, for the reader and for freeing nodes: see
// json_block.cpp for the rule that keeps them alive.
#pragma once

#include "core/json.h"

#include <string>
#include <string_view>

namespace zin::util {

namespace internal {

// Appends `text` with its backslashes and double quotes escaped for the reader, as the writer
// prints keys and quoted values.
void append_json_escaped(std::string &out, std::string_view text);

} // namespace internal

struct JSON::Node_Block {
	// The block's living nodes, plus one while the reader fills it. Like the rest of a tree,
	// counted on one thread only.
	uint32_t refs;
	uint32_t used;
	uint32_t capacity;

	static constexpr size_t header_size = (sizeof(uint32_t) * 3 + alignof(Node) - 1) / alignof(Node) * alignof(Node);

	static Node_Block *make(uint32_t capacity)
	{
		void *memory = ::operator new(header_size + size_t(capacity) * sizeof(Node));
		return new (memory) Node_Block{1, 0, capacity};
	}

	void *next_slot()
	{
		return reinterpret_cast<unsigned char *>(this) + header_size + size_t(used++) * sizeof(Node);
	}

	void release()
	{
		if (--refs == 0) {
			::operator delete(this);
		}
	}
};

// What `delete` does to a node, inlined where whole trees are freed.
inline void JSON::free_node(Node *node)
{
	Node_Block *home = node->block;
	node->~Node();
	if (home) {
		home->release();
	}
	else {
		::operator delete(node);
	}
}

// Inlined into the reader's loops: it runs once per node.
[[gnu::always_inline]] inline JSON::Node *JSON::make_node(Node *parent)
{
	// The slot in `pending` comes first, so that nothing can fail between making the node and
	// holding it.
	pending.push_back(nullptr);
	if (block == nullptr || block->used == block->capacity) {
		next_block();
	}
	Node *node = ::new (block->next_slot()) Node();
	node->block = block;
	block->refs++;
	node->parent = parent;
	pending.back() = node;
	return node;
}

} // namespace zin::util
