// Data file access. Every module reads game data through these, from the data archive when one
// is open, else from the "data" folder beside the executable. A stream from `open_file` is
// returned with `close_file`; byte arrays from the whole-file readers belong to the caller
// (release them with delete[]).
#pragma once

#include <SDL2/SDL.h>

#include <string>

namespace zin::util {

// Opens a data file; never null (throws `FileNotFoundError`). With `size` the file's size is
// stored there; with `raw` as well, the result is really a new byte array of the whole file.
SDL_RWops *open_file(const std::string &filename, int *size = nullptr, bool raw = false);
void close_file(SDL_RWops *file);
// Releases the data behind a stream that a library closed itself.
void free_data(SDL_RWops *file);

unsigned char *slurp_file(const std::string &filename, int *size = nullptr);
std::string load_text(const std::string &filename);

unsigned char *slurp_file_from_filesystem(const std::string &path, int *size = nullptr);
std::string load_text_from_filesystem(const std::string &path);

int SDL_fgetc(SDL_RWops *file);
int SDL_fputc(int c, SDL_RWops *file);
char *SDL_fgets(SDL_RWops *file, char *buf, unsigned int max);
int SDL_fputs(const char *string, SDL_RWops *file);
int SDL_fprintf(SDL_RWops *file, const char *fmt, ...) __attribute__((format(printf, 2, 3)));

} // namespace zin::util
