// Reading dialogue files: the alternatives a text gives, where reading stops, and the errors a
// broken line gives, naming the file and the line.
#include "rpg_framework/dialogue_file.h"

#include "core/error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Text = trestle::Dialogue_Text;

std::string describe(const std::vector<Text> &texts)
{
	std::string out;
	for (const Text &t : texts) {
		out += "[";
		for (size_t i = 0; i < t.milestones.size(); i++) {
			out += (i ? "," : "") + std::to_string(t.milestones[i]);
		}
		out += "]" + std::to_string(t.text_id) + " ";
	}
	return out;
}

TEST(Dialogue_File, LinesBecomeAlternativesInOrder)
{
	struct Case {
		const char *what;
		std::string text;
		std::string expected;
	};
	const Case cases[] = {
		{"a guarded line and a plain one", "5|100\n|101\n", "[5]100 []101 "},
		{"several milestones", "12,15|340", "[12,15]340 "},
		{"an empty first line ends it at once", "\n5|100\n", ""},
		{"an empty line ends it", "5|100\n\n|101\n", "[5]100 "},
		{"a lone carriage return says text 0 and reading goes on", "5|100\r\n\r\n|101\r\n", "[5]100 []0 []101 "},
		{"white space around the numbers", "  3 , 4 | 9  ", "[3,4]9 "},
		{"no text id", "5|", "[5]0 "},
		{"no bar", "5", "[5]0 "},
		{"fields after the id", "|7|a note", "[]7 "},
		{"an empty milestone ends the list", "5,,6|1", "[5]1 "},
		{"no text at all", "", ""},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(describe(trestle::parse_dialogue(c.text, "talk", 20)), c.expected) << c.what;
	}
}

TEST(Dialogue_File, BrokenLinesNameTheFileAndLine)
{
	struct Case {
		std::string text;
		int milestones;
		std::string message;
	};
	const Case cases[] = {
		{"1|100\n1,x|101\n", 10, "Load error: villager.utf8, line 2: milestone \"x\" is not a number"},
		{"1|hello", 10, "Load error: villager.utf8, line 1: text id \"hello\" is not a number"},
		{"|100\n|101\n-1|3", 10, "Load error: villager.utf8, line 3: milestone -1 is negative"},
		{"|-3", 10, "Load error: villager.utf8, line 1: text id -3 is negative"},
		{"|99999999999", 10, "Load error: villager.utf8, line 1: text id 99999999999 is too large"},
		{"4|1\n10|2", 10, "Load error: villager.utf8, line 2: milestone 10 is not one of the game's 10"},
		{"2+3|1", 10, "Load error: villager.utf8, line 1: milestone \"2+3\" is not a number"},
	};
	for (const Case &c : cases) {
		try {
			trestle::parse_dialogue(c.text, "villager.utf8", c.milestones);
			ADD_FAILURE() << c.text << " was read";
		}
		catch (const zin::util::LoadError &e) {
			EXPECT_EQ(e.error_message, c.message);
		}
	}
	// Without a running game to ask, any milestone number is taken.
	EXPECT_EQ(describe(trestle::parse_dialogue("250|1", "villager.utf8", -1)), "[250]1 ");
}

TEST(Dialogue_File, PathIsTheDialoguesEnglishFile)
{
	EXPECT_EQ(trestle::dialogue_path("tom"), "text/dialogue/tom/English.utf8");
}

} // namespace
