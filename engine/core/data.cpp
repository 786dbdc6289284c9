// Data file access from the data folder beside the executable. (The archive path joins when the
// archive reader lands.)
#include "core/data.h"

#include "core/error.h"
#include "core/text.h"

#include <cstdarg>
#include <cstring>
#include <memory>
#include <vector>

namespace zin::util {

namespace {

std::string data_folder_path(const std::string &filename)
{
	std::string base;
	if (char *p = SDL_GetBasePath()) {
		base = p;
		SDL_free(p);
	}
	return base + "data/" + filename;
}

// Reads the whole stream into a new array of `size` bytes; a short read leaves the rest zeroed.
unsigned char *read_all(SDL_RWops *file, int size)
{
	auto bytes = new unsigned char[size > 0 ? size_t(size) : 1]();
	int done = 0;
	while (done < size) {
		int piece = std::min(size - done, 32768);
		size_t got = SDL_RWread(file, bytes + done, 1, size_t(piece));
		done += int(got);
		if (int(got) < piece) {
			break;
		}
	}
	return bytes;
}

std::string bytes_to_text(unsigned char *bytes, int size)
{
	std::unique_ptr<unsigned char[]> owned(bytes);
	size_t n = 0;
	while (n < size_t(size) && bytes[n] != 0) {
		n++;
	}
	return std::string(reinterpret_cast<char *>(bytes), n);
}

} // namespace

SDL_RWops *open_file(const std::string &filename, int *size, bool raw)
{
	std::string path = data_folder_path(filename);
	SDL_RWops *file = SDL_RWFromFile(path.c_str(), "rb");
	if (file == nullptr) {
		throw FileNotFoundError(path);
	}
	if (size == nullptr) {
		return file;
	}
	Sint64 n = SDL_RWsize(file);
	*size = n < 0 ? 0 : int(n);
	if (!raw) {
		return file;
	}
	unsigned char *bytes = read_all(file, *size);
	SDL_RWclose(file);
	return reinterpret_cast<SDL_RWops *>(bytes);
}

void close_file(SDL_RWops *file)
{
	if (file) {
		SDL_RWclose(file);
	}
}

void free_data(SDL_RWops *)
{
}

unsigned char *slurp_file(const std::string &filename, int *size)
{
	int n = 0;
	auto bytes = reinterpret_cast<unsigned char *>(open_file(filename, &n, true));
	if (size) {
		*size = n;
	}
	return bytes;
}

std::string load_text(const std::string &filename)
{
	int n = 0;
	unsigned char *bytes = slurp_file(filename, &n);
	return bytes_to_text(bytes, n);
}

unsigned char *slurp_file_from_filesystem(const std::string &path, int *size)
{
	SDL_RWops *file = SDL_RWFromFile(path.c_str(), "rb");
	if (file == nullptr) {
		throw FileNotFoundError(path);
	}
	Sint64 n = SDL_RWsize(file);
	int count = n < 0 ? 0 : int(n);
	unsigned char *bytes = read_all(file, count);
	SDL_RWclose(file);
	if (size) {
		*size = count;
	}
	return bytes;
}

std::string load_text_from_filesystem(const std::string &path)
{
	int n = 0;
	unsigned char *bytes = slurp_file_from_filesystem(path, &n);
	return bytes_to_text(bytes, n);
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
	va_list args;
	va_start(args, fmt);
	std::string text = string_vformat(fmt, args);
	va_end(args);
	return int(SDL_RWwrite(file, text.data(), 1, text.size()));
}

} // namespace zin::util
