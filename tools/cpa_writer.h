// Writes ".cpa" data archives: the magic "CPA2", the data section's size and a line feed, the
// entries' zlib streams back to back, then one "<size> <compressed size> <name>" line per entry.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zin_tools {

struct Cpa_Entry {
	std::string name;
	std::string bytes;
};

// The archive's bytes, entries in the given order. Throws std::runtime_error for a name the
// index can't hold (empty, or with a line feed or NUL) or data too large for it.
std::string build_cpa(const std::vector<Cpa_Entry> &entries);

// Every file below `folder`, named relative to it with '/' between parts and sorted by name,
// so that the same folder always packs to the same bytes. Names beginning with '.' are skipped.
std::vector<Cpa_Entry> read_folder(const std::string &folder);

// Packs `folder` into `output`, written safely ("core/safe_write.h"). Throws std::runtime_error
// when it cannot be written.
void pack_folder(const std::string &folder, const std::string &output);

} // namespace zin_tools
