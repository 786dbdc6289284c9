// The dialogue files of non-player characters, "text/dialogue/<name>/English.utf8": one
// alternative a line, milestone numbers separated by commas, a vertical bar and a text id
// ("12,15|340"; "|341" has no milestones). Reading ends at the end of the file or at the first
// empty line; a line of white space only (a lone carriage return) is an alternative without
// milestones saying text 0. Numbers that are not whole numbers, negative ones and milestones the
// game doesn't have are errors naming the file and the line.
#pragma once

#include <string>
#include <vector>

namespace trestle {

// One alternative of a dialogue file.
struct Dialogue_Text {
	std::vector<int> milestones; // all must be complete
	int text_id = 0;             // in the game's translation
};

// "text/dialogue/" + name + "/English.utf8".
std::string dialogue_path(const std::string &dialogue_name);
// The alternatives of a dialogue file's text. `file_name` names the file in errors; milestone
// numbers must be below `milestone_count` unless it is negative (no game to check against).
// Throws `zin::util::LoadError` naming the file and the line for a number that is not a whole
// number, a negative one, or a milestone out of range.
std::vector<Dialogue_Text> parse_dialogue(const std::string &text, const std::string &file_name, int milestone_count);

} // namespace trestle
