// Fuzz target for the dialogue files of non-player characters. The first byte is the number of
// milestones the game has (255: no game to check against), the rest the file. Any input gives
// alternatives and notes, never an exception or a crash; every alternative comes from one line,
// names only milestones the game has, and says a text id of 0 or more.
#include "rpg_framework/dialogue_file.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size < 1 || size > 1 << 16) {
		return 0;
	}
	const int milestones = data[0] == 255 ? -1 : data[0];
	const std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
	const std::vector<trestle::Dialogue_Text> texts =
		trestle::parse_dialogue(text, "text/dialogue/fuzz/English.utf8", milestones).texts;
	const size_t lines = size_t(std::count(text.begin(), text.end(), '\n')) + 1;
	if (texts.size() > lines) {
		__builtin_trap();
	}
	for (const trestle::Dialogue_Text &t : texts) {
		if (t.text_id < 0) {
			__builtin_trap();
		}
		for (int m : t.milestones) {
			if (m < 0 || (milestones >= 0 && m >= milestones)) {
				__builtin_trap();
			}
		}
	}
	return 0;
}
