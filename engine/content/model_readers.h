// The two model file readers, each taking the bytes after the 4-byte magic ("cpm ") or the
// 16-byte ".X" header and filling an empty model. Both throw LoadError for anything they cannot
// read, never reading outside the bytes given.
#pragma once

#include "content/model.h"

#include <cstddef>

namespace zin::gfx {

void read_x_model(Model &model, const unsigned char *bytes, size_t size);
void read_binary_model(Model &model, const unsigned char *bytes, size_t size);

} // namespace zin::gfx
