// Reading dialogue files: the alternatives a text gives, where reading stops, and how a broken
// line is read and noted, naming the file and the line, without failing the file.
#include "rpg_framework/dialogue_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Text = trestle::Dialogue_Text;

// Renders each text as its milestones in brackets, then its id and a space, so milestones 3 and 4
// with text 9 become "[3,4]9 ". One string comparison then checks the number of texts, their order
// and their numbers together.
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
	// Input that merely lacks something is read quietly: "5" has a milestone but no id, so it
	// gives text 0 and no fault. Only an empty line stops the reading; one holding "\r" still
	// counts as a line.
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
		// The game has 20 milestones here, above the largest number used, 15, so the range check
		// cannot add a fault.
		const trestle::Dialogue_File file = trestle::parse_dialogue(c.text, "talk", 20);
		EXPECT_EQ(describe(file.texts), c.expected) << c.what;
		EXPECT_TRUE(file.faults.empty()) << c.what;
	}
}

TEST(Dialogue_File, BrokenLinesFallBackAndAreNoted)
{
	struct Case {
		std::string text;
		std::string expected;
		std::string fault;
	};
	// A game of ten milestones.
	const Case cases[] = {
		{"1|100\n1,x|101\n", "[1]100 [1,0]101 ", "villager.utf8, line 2: milestone \"x\" is not a number"},
		{"1|hello", "[1]0 ", "villager.utf8, line 1: text id \"hello\" is not a number"},
		{"|100\n|101\n-1|3", "[]100 []101 [0]3 ", "villager.utf8, line 3: milestone -1 is negative"},
		{"|-3", "[]0 ", "villager.utf8, line 1: text id -3 is negative"},
		{"|99999999999", "[]0 ", "villager.utf8, line 1: text id 99999999999 is too large"},
		{"4|1\n10|2\n|3", "[4]1 []3 ",
			"villager.utf8, line 2: milestone 10 is not one of the game's 10; the line is left out"},
		{"2+3|1", "[0]1 ", "villager.utf8, line 1: milestone \"2+3\" is not a number"},
	};
	// Each text holds exactly one mistake, and the whole fault list is compared, so a second note
	// or a missing one fails too. A bad number becomes 0 and keeps its line; a milestone beyond
	// the game's count drops the line.
	for (const Case &c : cases) {
		trestle::Dialogue_File file;
		ASSERT_NO_THROW(file = trestle::parse_dialogue(c.text, "villager.utf8", 10)) << c.text;
		EXPECT_EQ(describe(file.texts), c.expected) << c.text;
		EXPECT_EQ(file.faults, std::vector<std::string>{c.fault}) << c.text;
	}
	// Without a running game to ask, any milestone number is taken.
	const trestle::Dialogue_File any = trestle::parse_dialogue("250|1", "villager.utf8", -1);
	// With a count of 10 the 250 would have cost the line; the count of -1 switches that check
	// off.
	EXPECT_EQ(describe(any.texts), "[250]1 ");
	EXPECT_TRUE(any.faults.empty());
}

TEST(Dialogue_File, PathIsTheDialoguesEnglishFile)
{
	EXPECT_EQ(trestle::dialogue_path("tom"), "text/dialogue/tom/English.utf8");
}

} // namespace
