// Fuzz target for the archive index and entry reading: any bytes give an archive or an Error,
// and every entry of an accepted archive opens to its declared size or not at all.
#include "core/cpa.h"
#include "core/error.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size == 0 || size > 1 << 20) {
		return 0;
	}
	std::vector<unsigned char> bytes(data, data + size);
	try {
		zin::util::CPA cpa(bytes.data(), int(bytes.size()));
		std::vector<unsigned char> buffer;
		for (const std::string &name : cpa.get_all_filenames()) {
			int length = -1;
			SDL_RWops *first = cpa.open(name, &length);
			SDL_RWops *second = cpa.open(name);
			if (first) {
				buffer.resize(size_t(length));
				if (SDL_RWread(first, buffer.data(), 1, buffer.size()) != buffer.size() || second == nullptr) {
					__builtin_trap();
				}
			}
			cpa.close(first);
			cpa.close(second);
			delete[] reinterpret_cast<unsigned char *>(cpa.open(name, nullptr, true));
		}
	}
	catch (zin::util::Error &) {
	}
	return 0;
}
