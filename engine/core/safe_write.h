// Writing a whole file so that a failure at any point leaves the old one as it was: the bytes go
// to a new file of a name of its own in the same folder, reach the disk (fsync), and only then
// does that file take the old one's place by a rename, itself synced with the folder. Tile maps,
// binary models, TGA images, archives and the player's saves and settings are written this way.
// A writer killed between making its file and the rename leaves that file behind; the next write
// of the same path removes it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zin::util {

// Replaces (or creates) the file at `path` with `size` bytes from `data`. Throws
// `zin::util::Error` "Couldn't open <path> for writing" when no file can be made beside it, or
// "Write error writing to <path>" when the bytes cannot be written, synced or put in place; the
// old file is then untouched, nothing is left behind and errno holds the reason. Writers of the
// same file side by side never share a temporary file: the last rename wins, whole. A successful
// write also removes the temporary files of earlier writes of `path` whose process is gone
// ("<name>.<pid>.<n>.tmp" beside it); those of running processes, this one included, stay.
void safe_write(const std::string &path, const void *data, size_t size);
void safe_write(const std::string &path, const std::vector<unsigned char> &bytes);
void safe_write(const std::string &path, const std::string &bytes);
// The same for callers that report a failure themselves: false (errno holds the reason, the old
// file is untouched) instead of the throw.
bool try_safe_write(const std::string &path, const std::string &bytes);

// Moves a damaged file the player owns out of the way, keeping it for them to look at: `path`
// becomes `path` + ".bad", or, when that is taken by an earlier one, `path` + ".1.bad",
// ".2.bad" and so on; no earlier copy is ever replaced. Answers the new name, or "" (errno holds
// the reason) when the file could not be moved.
std::string set_aside(const std::string &path);

} // namespace zin::util
