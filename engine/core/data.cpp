// Data file access: the archive object when there is one, else the data folder beside the
// executable read straight from disk.
#include "core/data.h"

#include "core/cpa.h"
#include "core/error.h"
#include "core/plinth_state.h"
#include "core/text.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <unordered_set>

namespace zin::util {

namespace internal {

const std::string &data_folder(bool use_cwd)
{
	static const std::string under_cwd = "data/";
	if (use_cwd) {
		return under_cwd;
	}
	// The executable does not move while it runs: its folder is asked for once, not per file.
	static const std::string beside_executable = [] {
		std::string base;
		if (char *p = SDL_GetBasePath()) {
			base = p;
			SDL_free(p);
		}
		return base + under_cwd;
	}();
	return beside_executable;
}

bool is_safe_data_name(const std::string &filename)
{
	if (filename.empty() || filename[0] == '/' || filename[0] == '\\') {
		return false;
	}
	size_t start = 0;
	while (start <= filename.size()) {
		size_t end = filename.find_first_of("/\\", start);
		if (end == std::string::npos) {
			end = filename.size();
		}
		if (filename.compare(start, end - start, "..") == 0) {
			return false;
		}
		start = end + 1;
	}
	return true;
}

} // namespace internal

namespace {

// The stream's length, or -1 when it is unknown or too large for the engine's int sizes.
int stream_size(SDL_RWops *file)
{
	Sint64 n = SDL_RWsize(file);
	return n < 0 || n > INT_MAX ? -1 : int(n);
}

// Reads a whole stream of `size` bytes into a new array with `extra` zeroed bytes after it;
// throws `LoadError(name)` (closing the stream with `close`) when that fails.
unsigned char *read_whole(SDL_RWops *file, int size, int extra, const std::string &name, void (*close)(SDL_RWops *))
{
	std::unique_ptr<unsigned char[]> bytes;
	if (size > 0) {
		bytes.reset(new (std::nothrow) unsigned char[size_t(size) + size_t(extra)]());
	}
	if (!bytes || SDL_RWread(file, bytes.get(), size_t(size), 1) != 1) {
		close(file);
		throw LoadError(name);
	}
	close(file);
	return bytes.release();
}

void close_stream(SDL_RWops *file)
{
	SDL_RWclose(file);
}

std::string text_of(unsigned char *bytes, int size)
{
	std::unique_ptr<unsigned char[]> owned(bytes);
	auto text = reinterpret_cast<const char *>(bytes);
	return std::string(text, strnlen(text, size_t(size)));
}

} // namespace

SDL_RWops *open_file(const std::string &filename, int *size, bool raw)
{
	if (plinth::cpa) {
		SDL_RWops *file = plinth::cpa->open(filename, size, raw);
		if (file == nullptr) {
			throw FileNotFoundError(filename);
		}
		return file;
	}
	std::string path = internal::data_folder(false) + filename;
	SDL_RWops *file = internal::is_safe_data_name(filename) ? SDL_RWFromFile(path.c_str(), "rb") : nullptr;
	if (file == nullptr) {
		throw FileNotFoundError(path);
	}
	if (size == nullptr) {
		return file;
	}
	*size = stream_size(file);
	if (!raw) {
		return file;
	}
	// Unlike a stream, a raw array is trusted whole: a short read is an error, not a silent tail.
	return reinterpret_cast<SDL_RWops *>(read_whole(file, *size, 0, path, close_stream));
}

namespace {

// Optional files found missing. Data files don't come and go while the game runs: a name found
// missing once is answered from here, without asking the archive or the disk again, for as long
// as the data come from the same place.
struct Missing_Files {
	std::mutex lock;
	const CPA *source = nullptr; // `plinth::cpa` when the names were found missing
	std::unordered_set<std::string> names;
};

Missing_Files &missing_files()
{
	static Missing_Files files;
	return files;
}

bool known_missing(const std::string &filename)
{
	Missing_Files &files = missing_files();
	std::lock_guard<std::mutex> hold(files.lock);
	if (files.source != plinth::cpa) {
		files.names.clear();
		files.source = plinth::cpa;
	}
	return files.names.count(filename) != 0;
}

void remember_missing(const std::string &filename)
{
	Missing_Files &files = missing_files();
	std::lock_guard<std::mutex> hold(files.lock);
	if (files.source == plinth::cpa) {
		files.names.insert(filename);
	}
}

// A data file's stream with its size, or null when it is not there; never throws.
SDL_RWops *open_if_present(const std::string &filename, int *size)
{
	if (plinth::cpa) {
		return plinth::cpa->open(filename, size, false);
	}
	if (!internal::is_safe_data_name(filename)) {
		return nullptr;
	}
	SDL_RWops *file = SDL_RWFromFile((internal::data_folder(false) + filename).c_str(), "rb");
	if (file) {
		*size = stream_size(file);
	}
	return file;
}

} // namespace

void close_file(SDL_RWops *file)
{
	if (file == nullptr) {
		return;
	}
	if (plinth::cpa) {
		plinth::cpa->close(file);
	}
	else {
		SDL_RWclose(file);
	}
}

void free_data(SDL_RWops *file)
{
	if (plinth::cpa) {
		plinth::cpa->free_data(file);
	}
}

namespace {

unsigned char *slurp_data(const std::string &filename, int *size, int extra)
{
	int n = 0;
	SDL_RWops *file = open_file(filename, &n);
	unsigned char *bytes = read_whole(file, n, extra, filename, close_file);
	if (size) {
		*size = n;
	}
	return bytes;
}

unsigned char *slurp_path(const std::string &path, int *size, int extra)
{
	SDL_RWops *file = SDL_RWFromFile(path.c_str(), "rb");
	if (file == nullptr) {
		throw FileNotFoundError(path);
	}
	int n = stream_size(file);
	unsigned char *bytes = read_whole(file, n, extra, path, close_stream);
	if (size) {
		*size = n;
	}
	return bytes;
}

} // namespace

unsigned char *slurp_file(const std::string &filename, int *size)
{
	return slurp_data(filename, size, 0);
}

std::string load_text(const std::string &filename)
{
	int n = 0;
	unsigned char *bytes = slurp_data(filename, &n, 1);
	return text_of(bytes, n);
}

std::optional<std::string> load_optional_text(const std::string &filename)
{
	if (known_missing(filename)) {
		return std::nullopt;
	}
	int n = 0;
	SDL_RWops *file = open_if_present(filename, &n);
	if (file == nullptr) {
		remember_missing(filename);
		return std::nullopt;
	}
	return text_of(read_whole(file, n, 1, filename, close_file), n);
}

namespace internal {

void forget_missing_files()
{
	Missing_Files &files = missing_files();
	std::lock_guard<std::mutex> hold(files.lock);
	files.names.clear();
	files.source = nullptr;
}

} // namespace internal

unsigned char *slurp_file_from_filesystem(const std::string &path, int *size)
{
	return slurp_path(path, size, 0);
}

std::string load_text_from_filesystem(const std::string &path)
{
	std::ifstream in(path);
	std::string text;
	std::string line;
	while (std::getline(in, line)) {
		text += line;
		text += '\n';
	}
	return text;
}

int SDL_fgetc(SDL_RWops *file)
{
	unsigned char c;
	if (SDL_RWread(file, &c, 1, 1) != 1) {
		return -1;
	}
	return c;
}

int SDL_fputc(int c, SDL_RWops *file)
{
	unsigned char byte = static_cast<unsigned char>(c);
	return SDL_RWwrite(file, &byte, 1, 1) == 1 ? 1 : -1;
}

char *SDL_fgets(SDL_RWops *file, char *buf, unsigned int max)
{
	unsigned int n = 0;
	while (n < max) {
		int c = SDL_fgetc(file);
		if (c < 0) {
			break;
		}
		buf[n++] = char(c);
		if (c == '\n') {
			break;
		}
	}
	if (n == 0) {
		return nullptr;
	}
	buf[n] = 0;
	return buf;
}

int SDL_fputs(const char *string, SDL_RWops *file)
{
	size_t len = std::strlen(string);
	return SDL_RWwrite(file, string, 1, len) == len ? 0 : -1;
}

int SDL_fprintf(SDL_RWops *file, const char *fmt, ...)
{
	char buffer[1000];
	va_list args;
	va_start(args, fmt);
	int n = internal::c99_vsnprintf(buffer, sizeof buffer, fmt, args);
	va_end(args);
	if (n < 0) {
		return 0;
	}
	size_t length = std::min(size_t(n), sizeof buffer - 1);
	return int(SDL_RWwrite(file, buffer, 1, length));
}

} // namespace zin::util
