// The source of all game data: one ".cpa" archive, or the "data" folder.
//
// Archive format ("CPA2"): the four magic bytes; the size D of the data section in decimal and a
// line feed; D bytes of zlib streams back to back; then one info line per entry, "<uncompressed
// size> <compressed size> <name>\n", in the order of the streams. Offsets are not stored: each
// entry starts where the one before it ends. Entries are inflated whole into buffers shared by
// every open stream on them and freed with the last one.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zin::util {

class CPA {
public:
	struct Info {
		int64_t offset = 0;
		int compressed_size = 0;
		int uncompressed_size = 0;
		int open_count = 0;
		unsigned char *data = nullptr;
	};

	// Largest entry the reader will inflate; also bounded by zlib's best ratio to its
	// compressed size, so a damaged index can't ask for absurd allocations.
	static constexpr int64_t MAX_ENTRY_SIZE = int64_t(1) << 30;

	// The first ".cpa" file in the working directory, else folder mode when the working
	// directory holds an entry named "data"; throws `Error` when there is neither.
	CPA();
	// The archive appended to the program's own file.
	explicit CPA(const std::string &ignored);
	// An archive held in memory; the bytes must outlive the object.
	CPA(unsigned char *bytes, int size);
	~CPA();
	CPA(const CPA &) = delete;
	CPA &operator=(const CPA &) = delete;

	// A read-only memory stream over the whole entry (or data-folder file), or with `raw` a new
	// byte array of it (cast to the stream type; the caller delete[]s it). Null when the entry
	// is missing or can't be read. `size` receives the data's length.
	SDL_RWops *open(const std::string &filename, int *size = nullptr, bool raw = false);
	// Closes a stream from `open` and releases the data behind it.
	void close(SDL_RWops *file);
	// Releases the data behind a stream from `open` that something else closed.
	void free_data(SDL_RWops *file);
	bool exists(const std::string &filename);
	std::vector<std::string> get_all_filenames();

	bool is_folder_mode() const { return folder_mode; }

private:
	void load_datafile();
	void read_info_section(int64_t start, int64_t end, int64_t data_size);
	unsigned char *inflate_entry(const Info &info);
	SDL_RWops *open_from_folder(const std::string &filename, int *size, bool raw);
	void release_entry(const std::string &name);

	SDL_RWops *file = nullptr;
	std::map<std::string, Info> info;
	std::map<SDL_RWops *, std::string> open_names;
	std::map<SDL_RWops *, unsigned char *> folder_buffers;
	bool folder_mode = false;
	bool exe_mode = false;
	int64_t base_offset = 0;
};

} // namespace zin::util
