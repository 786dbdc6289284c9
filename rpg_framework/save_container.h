// Saved games: one JSON document kept compressed in a small container file, the length of the
// text as 4 bytes (unsigned, little-endian) and then the text as one zlib stream with nothing
// after it. The writer stores the document as the engine's JSON writer prints it, so the same
// game always saves to the same bytes; it replaces the old file only once the new one is
// complete. The reader checks every size before it allocates and reports a damaged file as a
// `LoadError`.
//
// The writer touches only its arguments, the engine's JSON classes and the file, so the game's
// autosave thread may call it while the main loop waits.
#pragma once

#include "core/json.h"

#include <cstdint>
#include <string>

namespace trestle {

// The longest document a container holds. A longer stated length is refused before anything is
// allocated, and the writer refuses to write a save it could not read back.
constexpr uint32_t MAX_SAVE_TEXT_LENGTH = 64u << 20;

// The container bytes of a document text as it stands; false when the text is too long or
// compression fails.
bool pack_savegame(const std::string &text, std::string &bytes);
// The document text in container bytes. Throws `LoadError`: "Bad size in savegame!" for fewer
// than 4 bytes or a stated length past the limit, "SDL_Rwread failed while loading save" when no
// compressed data follows, "uncompress failed!" when the data is no zlib stream or holds more
// than the stated length. A stream holding less is read as it stands; bytes after it are not read.
std::string unpack_savegame(const std::string &bytes);

// Writes the document `text`, in the form the engine's writer prints it (`JSON::canonical_text`,
// one pass), as a container at `filename`, through a synced temporary file renamed over the old
// one. False, with the old file as it was and the reason logged (for a file step, the system's),
// when the text is too long or compression or any file step fails. A text that is no JSON document
// throws the reader's `LoadError` before any file is touched.
bool save(const std::string &text, const std::string &filename);
// Reads a container into a new document the caller owns. Throws `FileNotFoundError`
// ("<filename> not found!") when the file can't be opened, the errors of `unpack_savegame`, and
// the JSON reader's `LoadError`.
zin::util::JSON *load_savegame(const std::string &filename);

} // namespace trestle
