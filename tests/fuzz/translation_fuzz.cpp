// Fuzz target for translation files: any text gives a table, never a crash; its texts come from
// the file's lines, and filling one in as a format with the arguments the games pass either
// refuses it or formats it within bounds.
#include "core/translation.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size > 1 << 16) {
		return 0;
	}
	const std::string text(reinterpret_cast<const char *>(data), size);
	zin::util::Translation translation(text);
	// Each text is part of one line of the file.
	if (translation.get_entire_translation().size() > text.size()) {
		std::abort();
	}
	// The id each line names, and the entry it found (or "X" for none).
	for (size_t pos = 0; pos <= text.size();) {
		size_t end = text.find('\n', pos);
		const int id = std::atoi(text.c_str() + pos);
		const std::string entry = translation.translate(id);
		// Which id a text gives back is not checked: two ids may share a text, a later line may
		// take an id over, and an id may itself be -1.
		translation.get_id(entry);
		for (const std::string &format : {entry, std::string("%d %s %.2f")}) {
			auto filled = zin::util::format_text(format, {id, "name", 2.5});
			const std::string shown = zin::util::format_translation(entry, "%d points", {id});
			// Widths and precisions are at most three digits, so a conversion adds at most a
			// thousand characters or so (the "name" and the number included).
			if ((filled && filled->size() > format.size() + 3 * 1100) || shown.size() > entry.size() + 1100 + 16) {
				std::abort();
			}
		}
		if (end == std::string::npos) {
			break;
		}
		pos = end + 1;
	}
	return 0;
}
