// Whether the engine's JSON writer prints a tree so that it reads back the same: members that are
// empty or begin with '[' are written without their names, by design, and so can't be read back.
#pragma once

#include "core/json.h"

namespace fuzz {

inline bool json_writable(zin::util::JSON::Node *node)
{
	for (zin::util::JSON::Node *child : node->children) {
		if (node->value == "[hash]" && (child->key.empty() || child->key[0] == '[')) {
			return false;
		}
		if (!json_writable(child)) {
			return false;
		}
	}
	return true;
}

} // namespace fuzz
