// Where the reader's nodes live: blocks of many nodes each, so that a document of thousands of
// nodes costs a handful of allocations. A block is freed once the reader has moved on from it and
// the last of its nodes is destroyed, wherever that node went in the meantime (detached and kept
// by a caller, or moved into another tree that outlives its document): every node stays
// individually deletable, with `delete` or `JSON::destroy`, like one made by `new`.
#include "core/json.h"

#include <algorithm>

namespace zin::util {

namespace {

// Small documents are common (sprite descriptions, settings), so blocks start small and grow
// with the document.
constexpr uint32_t FIRST_BLOCK_NODES = 16;
constexpr uint32_t LARGEST_BLOCK_NODES = 512;

} // namespace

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

JSON::Node *JSON::make_node(Node *parent)
{
	// The slot in `pending` comes first, so that nothing can fail between making the node and
	// holding it.
	pending.push_back(nullptr);
	if (block == nullptr || block->used == block->capacity) {
		Node_Block *next = Node_Block::make(block ? std::min(block->capacity * 2, LARGEST_BLOCK_NODES) : FIRST_BLOCK_NODES);
		if (block) {
			block->release();
		}
		block = next;
	}
	Node *node = ::new (block->next_slot()) Node();
	node->block = block;
	block->refs++;
	node->parent = parent;
	pending.back() = node;
	return node;
}

void JSON::adopt(Node *node, size_t first)
{
	node->children.assign(pending.begin() + ptrdiff_t(first), pending.end());
	pending.resize(first);
}

void JSON::end_nodes()
{
	for (Node *node : pending) {
		destroy(node);
	}
	std::vector<Node *>().swap(pending);
	if (block) {
		block->release();
		block = nullptr;
	}
}

void *JSON::Node::operator new(std::size_t size)
{
	return ::operator new(size);
}

void JSON::Node::operator delete(void *memory)
{
	::operator delete(memory);
}

void JSON::Node::operator delete(Node *node, std::destroying_delete_t)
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

} // namespace zin::util
