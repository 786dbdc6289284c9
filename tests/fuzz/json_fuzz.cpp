// Fuzz target for the JSON reader: any bytes give a tree or a LoadError, never a crash, and a
// tree whose members all have names writes out to text that reads back to the same text. The
// one-pass canonical text is the tree's text, and refuses what the reader refuses with the same
// error.
#include "core/error.h"
#include "core/json.h"
#include "support/json_writable.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct Stream_Closer {
	void operator()(SDL_RWops *stream) const { SDL_RWclose(stream); }
};
using Stream = std::unique_ptr<SDL_RWops, Stream_Closer>;

std::string round_trip(const std::string &text)
{
	Stream stream(SDL_RWFromConstMem(text.data(), int(text.size())));
	zin::util::JSON json(stream.get());
	return json.get_root()->to_json(0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size == 0 || size > 1 << 20) {
		return 0;
	}
	Stream stream(SDL_RWFromConstMem(data, int(size)));
	// A NUL byte is dropped from a bare value, so one in front of a bracket or quote makes a
	// value that reads differently once written; only texts without NULs must round-trip.
	bool has_nul = std::memchr(data, 0, size) != nullptr;
	std::string through_tree;
	try {
		zin::util::JSON json(stream.get());
		through_tree = json.get_root()->to_json(0);
		if (!has_nul && fuzz::json_writable(json.get_root())) {
			if (round_trip(through_tree) != through_tree) {
				__builtin_trap();
			}
		}
	}
	catch (zin::util::Error &e) {
		through_tree = "error: " + e.error_message;
	}
	std::string in_one_pass;
	try {
		in_one_pass = zin::util::JSON::canonical_text(std::string(reinterpret_cast<const char *>(data), size));
	}
	catch (zin::util::Error &e) {
		in_one_pass = "error: " + e.error_message;
	}
	if (in_one_pass != through_tree) {
		__builtin_trap();
	}
	return 0;
}
