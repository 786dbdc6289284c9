// Data file access. Every module reads game data through these, by a name relative to the data
// root with "/" between folders: from the data archive (or its data folder) when
// `zin::plinth::cpa` exists, else from the "data" folder beside the executable. A stream from
// `open_file` is returned with `close_file`; byte arrays from the whole-file readers and raw
// opens belong to the caller (release them with delete[]).
#pragma once

#include <SDL2/SDL.h>

#include <optional>
#include <string>

namespace zin::util {

// Opens a data file; never null (throws `FileNotFoundError`). With `size` the file's size is
// stored there; with `raw` as well, the result is really a new byte array of the whole file.
SDL_RWops *open_file(const std::string &filename, int *size = nullptr, bool raw = false);
void close_file(SDL_RWops *file);
// Releases the data behind a stream that a library closed itself.
void free_data(SDL_RWops *file);

// Whole-file reads. A missing file throws `FileNotFoundError`; one that can't be read whole
// (an empty file included) throws `LoadError`.
unsigned char *slurp_file(const std::string &filename, int *size = nullptr);
// The text up to the file's first NUL byte.
std::string load_text(const std::string &filename);
// The same for a file that may be missing (an optional file, such as the dialogue of a villager
// who says nothing): nothing, without an exception, when neither the archive nor the data folder
// holds it (or the name leads outside the data). A name found missing is remembered while the
// data come from the same archive object (or from no archive object), and answered again without
// a look at the disk. A file that is there but can't be read whole throws `LoadError` as
// `load_text` does.
std::optional<std::string> load_optional_text(const std::string &filename);

unsigned char *slurp_file_from_filesystem(const std::string &path, int *size = nullptr);
// Every line of a text file, each ending in a line feed; "" when it can't be opened.
std::string load_text_from_filesystem(const std::string &path);

// The C library's byte and line calls for SDL streams. `SDL_fgetc` gives 0..255, or -1 at the
// end; `SDL_fgets` stores at most `max` bytes and a NUL after them (so the buffer needs max + 1).
int SDL_fgetc(SDL_RWops *file);
int SDL_fputc(int c, SDL_RWops *file);
char *SDL_fgets(SDL_RWops *file, char *buf, unsigned int max);
int SDL_fputs(const char *string, SDL_RWops *file);
// Output is cut at 999 characters.
int SDL_fprintf(SDL_RWops *file, const char *fmt, ...) __attribute__((format(printf, 2, 3)));

namespace internal {

// The data folder with a trailing '/': "data/" under the working directory with `use_cwd`,
// else under the executable's folder. The executable's folder is looked up once.
const std::string &data_folder(bool use_cwd);
// Data names are relative and stay inside the data root: an absolute name or one with a ".."
// component is refused (a save file or script must not steer reads elsewhere).
bool is_safe_data_name(const std::string &filename);
// Forgets the optional files found missing (an archive object going calls it, so that one made
// in its place later asks afresh).
void forget_missing_files();

} // namespace internal

} // namespace zin::util
