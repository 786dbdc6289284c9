// Language choice (see language.h).
#include "rpg/shell/language.h"

#include "core/data.h"
#include "core/error.h"

#include <utility>

namespace bramblet {

namespace {

// System language word to translation name.
const std::pair<const char *, const char *> languages[] = {{"german", "German"}, {"french", "French"},
	{"dutch", "Dutch"}, {"greek", "Greek"}, {"italian", "Italian"}, {"polish", "Polish"},
	{"portuguese", "Portuguese"}, {"russian", "Russian"}, {"spanish", "Spanish"}, {"korean", "Korean"},
	{"english", "English"}, {"brazilian", "Brazilian"}};

bool has_text_table(const std::string &name)
{
	try {
		// Opening is only a probe: a missing table makes `open_file` throw, which becomes false,
		// and a file that opens is closed at once, unread.
		zin::util::close_file(zin::util::open_file("text/" + name + ".utf8"));
		return true;
	}
	catch (zin::util::Error &) {
		return false;
	}
}

} // namespace

std::string translation_name(const std::string &system_language)
{
	// The match is exact, case included: "french" gives "French", but "French" finds nothing and
	// gives an empty string.
	for (auto [word, name] : languages) {
		if (system_language == word) {
			return name;
		}
	}
	return {};
}

std::string default_language(bool settings_file_existed, const std::string &system_language)
{
	// Only French is chosen automatically; a first start on a "german" system still gives
	// "English", although the table knows that word.
	if (!settings_file_existed && translation_name(system_language) == "French") {
		return "French";
	}
	return "English";
}

bool is_language_name(const std::string &name)
{
	for (auto [word, known] : languages) {
		if (name == known) {
			return true;
		}
	}
	return false;
}

std::string usable_language(const std::string &name)
{
	// The name check comes first and short-circuits, so an unlisted string never becomes part of a
	// file path. The "English" fallback is returned without probing its table.
	return is_language_name(name) && has_text_table(name) ? name : "English";
}

} // namespace bramblet
