// The dialogue files of non-player characters, "text/dialogue/<name>/English.utf8": one
// alternative a line, milestone numbers separated by commas, a vertical bar and a text id
// ("12,15|340"; "|341" has no milestones). Reading ends at the end of the file or at the first
// empty line; a line of white space only (a lone carriage return) is an alternative without
// milestones saying text 0. A typo in one file must not keep its whole area from loading, so a
// broken line never throws: a field that is not a whole number of 0 or more reads as 0, and a
// line naming a milestone the game doesn't have is left out (it could never be said); each such
// fault is noted, naming the file and the line.
#pragma once

#include <string>
#include <vector>

namespace trestle {

// One alternative of a dialogue file.
struct Dialogue_Text {
	std::vector<int> milestones; // all must be complete; each is one of the game's
	int text_id = 0;             // in the game's translation; 0 or more
};

// What a dialogue file says, and what was wrong with it.
struct Dialogue_File {
	std::vector<Dialogue_Text> texts;
	std::vector<std::string> faults; // "<file>, line <n>: <what>", in line order
};

// "text/dialogue/" + name + "/English.utf8".
std::string dialogue_path(const std::string &dialogue_name);
// The alternatives of a dialogue file's text. `file_name` names the file in the faults; milestone
// numbers must be below `milestone_count` unless it is negative (no game to check against).
// Never throws for the text's content.
Dialogue_File parse_dialogue(const std::string &text, const std::string &file_name, int milestone_count);

} // namespace trestle
