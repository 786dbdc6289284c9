// Where the reader's nodes live: blocks of many nodes each, so that a document of thousands of
// nodes costs a handful of allocations. A block is freed once the reader has moved on from it and
// the last of its nodes is destroyed, wherever that node went in the meantime (detached and kept
// by a caller, or moved into another tree that outlives its document): every node stays
// individually deletable, with `delete` or `JSON::destroy`, like one made by `new`.
#include "core/json_block.h"

#include <algorithm>

namespace zin::util {

namespace {

// Small documents are common (sprite descriptions, settings), so blocks start small and grow
// with the document.
constexpr uint32_t FIRST_BLOCK_NODES = 16;
constexpr uint32_t LARGEST_BLOCK_NODES = 512;

} // namespace

void JSON::next_block()
{
	Node_Block *next = Node_Block::make(block ? std::min(block->capacity * 2, LARGEST_BLOCK_NODES) : FIRST_BLOCK_NODES);
	if (block) {
		block->release();
	}
	block = next;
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
	free_node(node);
}

} // namespace zin::util
