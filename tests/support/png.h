// Writing screenshots as PNG files (8-bit RGBA, one zlib stream), so that a test's pictures can
// be looked at after the run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace test_support {

// `rgba` holds width x height pixels, top row first. False when the file can't be written.
bool write_png(const std::filesystem::path &path, int width, int height, const std::vector<uint8_t> &rgba);

} // namespace test_support
