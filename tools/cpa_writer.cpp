// The archive writer behind cpa_pack and the tests' fixtures.
#include "cpa_writer.h"

#include "core/error.h"
#include "core/safe_write.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace zin_tools {

// Files are collected as name and byte pairs, compressed one at a time and handed on as a single
// string. pack_folder chains the steps: read_folder walks the tree, build_cpa compresses and
// indexes, safe_write stores the result. The archive is complete in memory before the output is
// touched, so a failure to compress leaves an older archive as it was.
std::string build_cpa(const std::vector<Cpa_Entry> &entries)
{
	std::string data;
	std::string index;
	for (const Cpa_Entry &entry : entries) {
		// The explicit length 2 keeps the NUL in the search set; a plain literal would end before
		// it.
		if (entry.name.empty() || entry.name.find_first_of(std::string("\n\0", 2)) != std::string::npos) {
			throw std::runtime_error("cannot store the name \"" + entry.name + "\" in an archive");
		}
		if (entry.bytes.size() > INT_MAX / 2) {
			throw std::runtime_error(entry.name + " is too large for an archive");
		}
		uLongf length = compressBound(uLong(entry.bytes.size()));
		std::string packed(length, '\0');
		if (compress2(reinterpret_cast<Bytef *>(packed.data()), &length, reinterpret_cast<const Bytef *>(entry.bytes.data()),
		              uLong(entry.bytes.size()), Z_BEST_COMPRESSION) != Z_OK) {
			throw std::runtime_error("cannot compress " + entry.name);
		}
		// compress2 has changed length from the buffer's capacity to the bytes used. The surplus
		// must go before appending, as an entry's position is the sum of the packed sizes before
		// it.
		packed.resize(length);
		data += packed;
		index += std::to_string(entry.bytes.size()) + " " + std::to_string(packed.size()) + " " + entry.name + "\n";
	}
	if (data.size() > INT_MAX) {
		throw std::runtime_error("the archive's data is too large");
	}
	return "CPA2" + std::to_string(data.size()) + "\n" + data + index;
}

std::vector<Cpa_Entry> read_folder(const std::string &folder)
{
	std::vector<Cpa_Entry> entries;
	fs::path root(folder);
	for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
		if (it->path().filename().string().front() == '.') {
			if (it->is_directory()) {
				// Skipping the entry alone would still descend into the hidden folder.
				it.disable_recursion_pending();
			}
			continue;
		}
		if (!it->is_regular_file()) {
			continue;
		}
		std::ifstream in(it->path(), std::ios::binary);
		std::ostringstream bytes;
		bytes << in.rdbuf();
		entries.push_back({fs::relative(it->path(), root).generic_string(), bytes.str()});
	}
	// Directory iteration has no specified order.
	std::sort(entries.begin(), entries.end(), [](const Cpa_Entry &a, const Cpa_Entry &b) { return a.name < b.name; });
	return entries;
}

void pack_folder(const std::string &folder, const std::string &output)
{
	const std::string archive = build_cpa(read_folder(folder));
	try {
		zin::util::safe_write(output, archive);
	}
	catch (zin::util::Error &e) {
		throw std::runtime_error(e.error_message);
	}
}

} // namespace zin_tools
