// The data archive reader and the data-folder mode behind it.
//
// Every size and offset in an archive's index is checked against the file before it is used:
// negative sizes, entries larger than zlib could have produced from their compressed bytes, and
// compressed sizes that add up to more than the data section make the index invalid, and an entry
// that doesn't inflate to exactly its declared size can't be opened.
#include "core/cpa.h"

#include "core/bytes.h"
#include "core/data.h"
#include "core/error.h"
#include "core/log.h"
#include "core/platform.h"
#include "core/plinth_state.h"
#include "core/text.h"

#include <zlib.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <new>

namespace fs = std::filesystem;

namespace zin::util {

namespace {

constexpr Uint32 CPA_MAGIC = 0x43504132; // "CPA2"
constexpr size_t PIECE = 8192;
// An info line holds at most this many characters before its line feed; a longer one is dropped.
constexpr size_t MAX_INFO_LINE = 998;
// Deflate never compresses better than about 1032 to 1; the slack covers zlib's header and tiny
// entries.
constexpr int64_t MAX_RATIO = 1032;
constexpr int64_t RATIO_SLACK = 64;

// The value of a decimal field read like atoi (white space, a sign, digits up to the first other
// character), saturated instead of overflowing.
int64_t parse_number(const std::string &text)
{
	size_t i = 0;
	while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
		i++;
	}
	bool negative = false;
	if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
		negative = text[i] == '-';
		i++;
	}
	int64_t value = 0;
	for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; i++) {
		if (value < (INT64_MAX - 9) / 10) {
			value = value * 10 + (text[i] - '0');
		}
	}
	return negative ? -value : value;
}

// Reads exactly `size` bytes in pieces; false when the stream runs short.
bool read_exactly(SDL_RWops *file, unsigned char *out, size_t size)
{
	size_t done = 0;
	while (done < size) {
		size_t want = std::min(size - done, PIECE);
		size_t got = SDL_RWread(file, out + done, 1, want);
		if (got == 0) {
			return false;
		}
		done += got;
	}
	return true;
}

// The names in a folder that don't begin with a full stop, in the system's order; none when it
// is not a folder.
std::vector<std::string> visible_names(const std::string &folder)
{
	std::vector<std::string> names;
	List_Directory listing(folder + "/*");
	for (std::string name = listing.next(); !name.empty(); name = listing.next()) {
		if (name[0] != '.') {
			names.push_back(name);
		}
	}
	return names;
}

// Depth first: a folder's contents come before the rest of the list holding it, and a folder
// with nothing visible in it is listed as if it were a file.
void list_folder(const std::string &folder, const std::string &prefix, std::vector<std::string> &out)
{
	for (const std::string &name : visible_names(folder)) {
		std::string path = folder + "/" + name;
		if (visible_names(path).empty()) {
			out.push_back(prefix + name);
		}
		else {
			list_folder(path, prefix + name + "/", out);
		}
	}
}

} // namespace

CPA::CPA()
{
	List_Directory archives("*.cpa");
	for (std::string name = archives.next(); !name.empty(); name = archives.next()) {
		std::error_code ec;
		if (!fs::is_regular_file(name, ec)) {
			continue;
		}
		file = SDL_RWFromFile(name.c_str(), "rb");
		if (file == nullptr) {
			continue;
		}
		infomsg("Using %s.\n", name.c_str());
		try {
			load_datafile();
			return;
		}
		catch (Error &e) {
			infomsg("Couldn't load CPA (%s), trying to load from the filesystem...\n", e.error_message.c_str());
			SDL_RWclose(file);
			file = nullptr;
			info.clear();
		}
		break;
	}
	List_Directory entries("*");
	for (std::string name = entries.next(); !name.empty(); name = entries.next()) {
		if (name == "data") {
			infomsg("Using data/.\n");
			folder_mode = true;
			return;
		}
	}
	throw Error("No CPA archive or data/ directory found!");
}

CPA::CPA(const std::string &)
{
	std::string path = "/proc/self/exe";
	std::error_code ec;
	fs::path exe = fs::read_symlink(path, ec);
	if (!ec) {
		path = exe.string();
	}
	file = SDL_RWFromFile(path.c_str(), "rb");
	if (file == nullptr) {
		throw FileNotFoundError("Can't open exe (" + path + ")");
	}
	int64_t extra = plinth::cpa_extra_bytes_after_exe_data;
	Sint64 size = SDL_RWsize(file);
	exe_mode = true;
	try {
		unsigned char size_bytes[4];
		if (size < 4 + extra || SDL_RWseek(file, size - 4 - extra, RW_SEEK_SET) < 0 ||
			SDL_RWread(file, size_bytes, 1, 4) != 4) {
			throw Error("No archive size");
		}
		int64_t archive_size = le32(size_bytes);
		base_offset = size - archive_size - 4 - extra;
		if (base_offset < 0) {
			throw Error("No archive");
		}
		load_datafile();
	}
	catch (Error &) {
		SDL_RWclose(file);
		file = nullptr;
		throw Error("No data in executable!");
	}
	infomsg("Using EXE data.\n");
}

CPA::CPA(unsigned char *bytes, int size)
{
	file = SDL_RWFromConstMem(bytes, size);
	try {
		if (file == nullptr) {
			throw Error("No stream");
		}
		load_datafile();
	}
	catch (Error &) {
		if (file) {
			SDL_RWclose(file);
		}
		file = nullptr;
		throw Error("No datafile detected in buffer!");
	}
}

CPA::~CPA()
{
	internal::forget_missing_files();
	for (auto &[name, entry] : info) {
		if (entry.data) {
			infomsg("Unfreed CPA data (unclosed file): %s!\n", name.c_str());
			delete[] entry.data;
			entry.data = nullptr;
		}
	}
	for (auto &[stream, bytes] : folder_buffers) {
		infomsg("Unclosed file!\n");
		delete[] bytes;
	}
	if (file) {
		SDL_RWclose(file);
	}
}

void CPA::load_datafile()
{
	if (SDL_RWseek(file, base_offset, RW_SEEK_SET) < 0) {
		throw Error("Invalid CPA: corrupt header");
	}
	Uint32 magic = SDL_ReadBE32(file);
	if (magic != CPA_MAGIC) {
		throw Error(string_printf("CPA magic is unknown! (0x%x)", magic));
	}
	std::string header;
	for (;;) {
		char c;
		if (SDL_RWread(file, &c, 1, 1) != 1) {
			throw Error("Invalid CPA: corrupt header");
		}
		if (c == '\n') {
			break;
		}
		header += c;
	}
	int64_t data_size = parse_number(header);
	if (data_size < 0) {
		throw Error("Invalid CPA: corrupt header");
	}
	// Offsets count from the archive's first byte: the magic, the header and its line feed.
	int64_t data_start = 4 + int64_t(header.size()) + 1;
	Sint64 stream_size = SDL_RWsize(file);
	int64_t end = exe_mode ? stream_size - 4 - plinth::cpa_extra_bytes_after_exe_data : stream_size;
	read_info_section(data_start, end - base_offset, data_size);
}

void CPA::read_info_section(int64_t data_start, int64_t end, int64_t data_size)
{
	int64_t start = data_start + data_size;
	std::vector<unsigned char> section;
	if (start < end && SDL_RWseek(file, base_offset + start, RW_SEEK_SET) >= 0) {
		section.resize(size_t(end - start));
		section.resize(SDL_RWread(file, section.data(), 1, section.size()));
	}

	int64_t offset = data_start;
	int64_t total = 0;
	size_t pos = 0;
	for (;;) {
		std::string line;
		bool too_long = false;
		while (pos < section.size()) {
			char c = char(section[pos++]);
			if (c == '\n') {
				break;
			}
			line += c;
			if (line.size() > MAX_INFO_LINE) {
				too_long = true;
				break;
			}
		}
		if (too_long) {
			continue;
		}
		line.resize(std::min(line.size(), line.find('\0')));
		if (line.empty()) {
			break;
		}
		size_t first = line.find(' ');
		if (first == std::string::npos || first + 1 >= line.size()) {
			throw Error("Invalid CPA: corrupt info section");
		}
		size_t second = line.find(' ', first + 1);
		if (second == std::string::npos) {
			throw Error("Invalid CPA: corrupt info section");
		}
		int64_t uncompressed = parse_number(line.substr(0, first));
		int64_t compressed = parse_number(line.substr(first + 1, second - first - 1));
		if (uncompressed < 0 || compressed < 0 || compressed > INT_MAX || uncompressed > MAX_ENTRY_SIZE ||
		    uncompressed > compressed * MAX_RATIO + RATIO_SLACK) {
			throw Error("Invalid CPA: corrupt info section");
		}
		Info &entry = info[line.substr(second + 1)];
		entry = Info{offset, int(compressed), int(uncompressed), 0, nullptr};
		offset += compressed;
		// Once past the data section the total only has to stay past it.
		if (total <= data_size) {
			total += compressed;
		}
	}
	if (total > data_size) {
		throw Error("Invalid CPA: total file sizes > data size");
	}
}

unsigned char *CPA::inflate_entry(const Info &entry)
{
	if (SDL_RWseek(file, base_offset + entry.offset, RW_SEEK_SET) < 0) {
		return nullptr;
	}
	std::vector<unsigned char> packed(size_t(entry.compressed_size));
	if (!read_exactly(file, packed.data(), packed.size())) {
		return nullptr;
	}
	std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[size_t(entry.uncompressed_size) + 1]);
	if (!bytes) {
		return nullptr;
	}
	uLongf length = uLongf(entry.uncompressed_size);
	if (uncompress(bytes.get(), &length, packed.data(), uLong(packed.size())) != Z_OK || length != uLongf(entry.uncompressed_size)) {
		return nullptr;
	}
	return bytes.release();
}

SDL_RWops *CPA::open(const std::string &filename, int *size, bool raw)
{
	if (folder_mode) {
		return open_from_folder(filename, size, raw);
	}
	auto it = info.find(filename);
	if (it == info.end()) {
		return nullptr;
	}
	Info &entry = it->second;
	if (size) {
		*size = entry.uncompressed_size;
	}
	if (raw) {
		// A copy of its own, so that it never shares a buffer that open streams still read.
		return reinterpret_cast<SDL_RWops *>(inflate_entry(entry));
	}
	if (entry.data == nullptr) {
		entry.data = inflate_entry(entry);
		if (entry.data == nullptr) {
			return nullptr;
		}
	}
	entry.open_count++;
	SDL_RWops *stream = SDL_RWFromConstMem(entry.data, entry.uncompressed_size);
	if (stream == nullptr) {
		release_entry(filename);
		return nullptr;
	}
	open_names[stream] = filename;
	return stream;
}

SDL_RWops *CPA::open_from_folder(const std::string &filename, int *size, bool raw)
{
	if (!internal::is_safe_data_name(filename)) {
		return nullptr;
	}
	std::string path = internal::data_folder(plinth::use_cwd) + filename;
	SDL_RWops *source = SDL_RWFromFile(path.c_str(), "rb");
	if (source == nullptr) {
		return nullptr;
	}
	Sint64 length = SDL_RWsize(source);
	std::unique_ptr<unsigned char[]> bytes;
	if (length >= 0 && length <= INT_MAX) {
		bytes.reset(new (std::nothrow) unsigned char[size_t(length) + 1]);
	}
	bool ok = bytes && read_exactly(source, bytes.get(), size_t(length));
	SDL_RWclose(source);
	if (!ok) {
		return nullptr;
	}
	if (size) {
		*size = int(length);
	}
	if (raw) {
		return reinterpret_cast<SDL_RWops *>(bytes.release());
	}
	SDL_RWops *stream = SDL_RWFromConstMem(bytes.get(), int(length));
	if (stream == nullptr) {
		return nullptr;
	}
	folder_buffers[stream] = bytes.release();
	return stream;
}

void CPA::close(SDL_RWops *stream)
{
	if (stream == nullptr) {
		return;
	}
	SDL_RWclose(stream);
	free_data(stream);
}

void CPA::free_data(SDL_RWops *stream)
{
	if (auto it = folder_buffers.find(stream); it != folder_buffers.end()) {
		delete[] it->second;
		folder_buffers.erase(it);
		return;
	}
	if (auto it = open_names.find(stream); it != open_names.end()) {
		std::string name = it->second;
		open_names.erase(it);
		release_entry(name);
	}
}

void CPA::release_entry(const std::string &name)
{
	auto it = info.find(name);
	if (it == info.end()) {
		return;
	}
	Info &entry = it->second;
	if (--entry.open_count <= 0) {
		entry.open_count = 0;
		delete[] entry.data;
		entry.data = nullptr;
	}
}

bool CPA::exists(const std::string &filename)
{
	return info.find(filename) != info.end();
}

std::vector<std::string> CPA::get_all_filenames()
{
	std::vector<std::string> names;
	if (folder_mode) {
		std::string root = internal::data_folder(plinth::use_cwd);
		list_folder(root.substr(0, root.size() - 1), "", names);
		return names;
	}
	for (const auto &[name, entry] : info) {
		names.push_back(name);
	}
	return names;
}

} // namespace zin::util
