// The user's language word from a locale name or a Windows locale id.
#include "core/platform.h"

#include <algorithm>
#include <vector>

namespace zin::util::internal {

// Turns a locale name or a numeric Windows locale id into a lower-case English language word, with
// english for whatever the tables don't list.
std::string language_from_locale(const std::string &locale)
{
	std::string name = locale.substr(0, locale.find_first_of(".@"));
	// Tested before the territory is cut off, or Brazilian would be found as plain pt: pt_BR.UTF-8
	// becomes pt_BR and matches here, while pt_PT goes on as pt.
	if (name == "pt_BR") {
		return "brazilian";
	}
	std::string language = name.substr(0, name.find('_'));
	static const struct {
		const char *code, *word;
	} table[] = {
		{"de", "german"}, {"el", "greek"}, {"es", "spanish"}, {"fr", "french"}, {"ko", "korean"},
		{"nl", "dutch"}, {"pl", "polish"}, {"pt", "portuguese"}, {"ru", "russian"},
	};
	for (auto &entry : table) {
		if (language == entry.code) {
			return entry.word;
		}
	}
	return "english";
}

std::string language_from_lcid(uint32_t lcid)
{
	static const struct {
		std::vector<uint32_t> ids;
		const char *word;
	} table[] = {
		{{0x0407, 0x0807, 0x0C07, 0x1007, 0x1407}, "german"},
		{{0x0408}, "greek"},
		{{0x040A, 0x080A, 0x0C0A, 0x100A, 0x140A, 0x180A, 0x1C0A, 0x200A, 0x240A, 0x280A, 0x2C0A,
		  0x300A, 0x340A, 0x380A, 0x3C0A, 0x400A, 0x440A, 0x480A, 0x4C0A, 0x500A},
			"spanish"},
		{{0x040C, 0x080C, 0x0C0C, 0x100C, 0x140C}, "french"},
		{{0x0412}, "korean"},
		{{0x0413, 0x0813}, "dutch"},
		{{0x0415}, "polish"},
		{{0x0416}, "brazilian"},
		{{0x0419}, "russian"},
		{{0x0816}, "portuguese"},
	};
	for (auto &entry : table) {
		// The whole id must match, so a regional variant needs its own entry: 0x0813 gives dutch,
		// but an unlisted one falls through to english.
		if (std::find(entry.ids.begin(), entry.ids.end(), lcid) != entry.ids.end()) {
			return entry.word;
		}
	}
	return "english";
}

} // namespace zin::util::internal
