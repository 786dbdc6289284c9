// Placing and skipping rules, slot geometry, letter values, the local draw and scoring.
#include "words/board.h"
#include "words/built_in_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace lexiflip;

namespace {

// Sets up boards by hand and checks the rules that read them, from finding the slot under a point
// to scoring the finished words. Seven slots form three words: 0-2-4 down the left, 4-5-6 along
// the bottom and 1-3-6 down the right, so slots 4 and 6 each belong to two. The helper fills
// letters but leaves the counters alone, which suits the placing and word rules; the skip tests
// set the counters themselves. Scoring takes the word list as an argument, so an empty list can be
// tried too.
Board with_letters(std::initializer_list<int> filled)
{
	Board b = make_board();
	for (int s : filled) {
		b.slots[s].letter = 'A';
	}
	return b;
}

} // namespace

TEST(Lexiflip_Board, SlotsSitOnTheGridAndOverlappingStripsGoToTheLowerSlot)
{
	Board b = make_board();
	EXPECT_EQ(b.slots[0].x, 40);
	EXPECT_EQ(b.slots[0].y, 120);
	EXPECT_EQ(b.slots[1].x, 200);
	EXPECT_EQ(b.slots[5].x, 120);
	EXPECT_EQ(b.slots[6].y, 280);
	// A slot covers 83 by 86 pixels from its corner: slot 0 spans x 40 to 122 and y 120 to 205.
	// Slot 2 starts at y 200, so rows 200 to 205 belong to both and go to slot 0. At (200, 280)
	// slots 3, 5 and 6 all meet, and 3 wins.
	struct Case {
		int x, y, slot;
	} cases[] = {
	    {40, 120, 0},   {122, 205, 0},  {123, 150, -1}, // right edge misses
	    {60, 200, 0},                                    // 6 px strip shared by slots 0 and 2
	    {60, 206, 2},   {120, 300, 4},  {122, 300, 4},   // 3 px strip shared by slots 4 and 5
	    {123, 300, 5},  {200, 280, 3}, // slot 3 reaches down into the bottom row
	      {202, 300, 5},   {203, 300, 6}, {39, 300, -1},
	    {150, 150, -1}, {60, 366, -1},  {60, 365, 4},
	};
	for (const auto &c : cases) {
		EXPECT_EQ(slot_at(b, c.x, c.y), c.slot) << c.x << "," << c.y;
	}
}

TEST(Lexiflip_Board, PlacingFollowsEachWordsOrderAndTheCornerRules)
{
	// Slot 6 opens when either of its words is ready, by 1 and 3 or by 4 and 5. Slot 4 needs
	// nothing before it because it also begins the bottom row.
	struct Case {
		std::initializer_list<int> filled;
		int slot;
		bool allowed;
	} cases[] = {
	    {{}, 0, true},          {{}, 2, false},        {{0}, 2, true},          {{}, 4, true}, // the bottom row may start first
	    {{0}, 4, true},         {{}, 5, false},        {{4}, 5, true},          {{4, 5}, 6, true},
	    {{}, 6, false},         {{1}, 6, false},       {{1, 3}, 6, true},       // right column ready, bottom row not
	    {{4}, 6, false},        {{1, 3, 4}, 6, true},  {{}, 1, true},           {{}, 3, false},
	    {{1}, 3, true},         {{0}, 0, false},       {{0, 2, 4, 5, 6}, 6, false}, // a filled slot is never taken
	    {{0, 2}, 4, true},      {{6}, 3, false},       {{1, 6}, 3, true},
	};
	for (const auto &c : cases) {
		Board b = with_letters(c.filled);
		EXPECT_EQ(may_place(b, c.slot), c.allowed) << "slot " << c.slot << " with " << c.filled.size() << " filled";
	}
}

// The digits match word_text's numbering: 0 is the left column, 1 the bottom row, 2 the right
// column.
TEST(Lexiflip_Board, InternetDigitNamesTheWordAPlacementGoesInto)
{
	EXPECT_EQ(word_digit(with_letters({}), 0), 0);
	EXPECT_EQ(word_digit(with_letters({}), 2), 0);
	// Slot 4 on an empty board counts as the start of the bottom row, not as the end of the left
	// column.
	EXPECT_EQ(word_digit(with_letters({}), 4), 1);
	EXPECT_EQ(word_digit(with_letters({}), 1), 2);
	EXPECT_EQ(word_digit(with_letters({1, 3}), 6), 2);
	EXPECT_EQ(word_digit(with_letters({4, 5}), 6), 1);
	// With both words ready for the corner, the bottom row takes it.
	EXPECT_EQ(word_digit(with_letters({1, 3, 4, 5}), 6), 1);
}

TEST(Lexiflip_Board, FourSkipsBeforeAnyPlacementAndOneMorePerPlacedLetter)
{
	Board b = make_board();
	for (int i = 0; i < 4; i++) {
		ASSERT_TRUE(may_skip(b)) << i;
		b.skip_count++;
	}
	EXPECT_FALSE(may_skip(b));
	// The limit is 4 + placed_count, so one placed letter raises it from 4 to 5 and allows exactly
	// one more skip.
	b.placed_count = 1;
	EXPECT_TRUE(may_skip(b));
	b.skip_count++;
	EXPECT_FALSE(may_skip(b));
	// With one letter left every skip can be used, down to the counter's 0.
	b.placed_count = 6;
	b.skip_count = 9;
	EXPECT_TRUE(may_skip(b));
	// 4 + 6 = 10 skips is the limit here, and skips_left reaches 0 at the same count.
	b.skip_count = 10;
	EXPECT_FALSE(may_skip(b));
	EXPECT_EQ(skips_left(b), 0);
}

TEST(Lexiflip_Board, ResetEmptiesTheBoardAndWaitsForTheFirstLetter)
{
	Board b = with_letters({0, 1, 2});
	b.current_letter = 'Q';
	b.placed_count = 3;
	b.skip_count = 2;
	reset_board(b);
	// No current letter is -1, while an empty slot holds 0; the two markers must not be mixed up.
	EXPECT_EQ(b.current_letter, -1);
	EXPECT_EQ(b.placed_count, 0);
	EXPECT_EQ(b.skip_count, 0);
	for (const auto &s : b.slots) {
		EXPECT_EQ(s.letter, 0);
	}
	// A reset clears letters and counters but must leave the slots' positions in place.
	EXPECT_EQ(b.slots[3].x, 200);
}

TEST(Lexiflip_Board, LetterValuesFollowTheTiers)
{
	EXPECT_EQ(letter_value('A'), 1);
	EXPECT_EQ(letter_value('O'), 1);
	EXPECT_EQ(letter_value('U'), 2);
	EXPECT_EQ(letter_value('Y'), 3);
	EXPECT_EQ(letter_value('H'), 4);
	EXPECT_EQ(letter_value('X'), 5);
	EXPECT_EQ(letter_value('Z'), 6);
	EXPECT_EQ(letter_value('a'), 0);
	EXPECT_EQ(letter_value(0), 0);
	// A letter left out of the tiers would silently score nothing, so the whole alphabet is
	// checked.
	for (int c = 'A'; c <= 'Z'; c++) {
		EXPECT_GT(letter_value(c), 0) << char(c);
	}
}

TEST(Lexiflip_Board, LocalDrawIsWeightedTowardsCommonLettersAndSkipsNeverRepeat)
{
	std::srand(7);
	// Indexed directly by value, 1 to 6; entry 0 stays unused.
	int by_value[7] = {};
	for (int i = 0; i < 21000; i++) {
		int c = draw_local_letter();
		ASSERT_TRUE(c >= 'A' && c <= 'Z');
		by_value[letter_value(c)]++;
	}
	// Weights 6:5:4:3:2:1 out of 21.
	for (int v = 1; v <= 6; v++) {
		// Each weight unit stands for 21000 / 21 = 1000 draws, so value 1 expects 6000 and value 6
		// expects 1000. The margin of 250 leaves room for chance.
		EXPECT_NEAR(by_value[v], 1000 * (7 - v), 250) << v;
	}
	for (int i = 0; i < 500; i++) {
		EXPECT_NE(draw_different_letter('E'), 'E');
	}
}

TEST(Lexiflip_Scoring, WordsInTheListScoreTheirLettersOthersNothing)
{
	std::vector<std::string> list = built_in_words();
	// 6 + 1 + 5 for Z, A and X. The match is exact: lower case or a trailing space makes a word
	// unknown.
	EXPECT_EQ(score_word(list, "ZAX"), 12);
	EXPECT_EQ(score_word(list, "ZOO"), 8);
	EXPECT_EQ(score_word(list, "CAT"), 7);
	EXPECT_EQ(score_word(list, "QAT"), 0);
	EXPECT_EQ(score_word(list, "cat"), 0);
	EXPECT_EQ(score_word(list, "CAT "), 0);
	EXPECT_EQ(score_word({}, "CAT"), 0);

	Board b = make_board();
	// The string is in slot order, not word order. The A in slot 4 is read by words 0 and 1, the O
	// in slot 6 by words 1 and 2.
	const char *letters = "CZTOAXO"; // words: C-T-A, A-X-O, Z-O-O
	for (int i = 0; i < 7; i++) {
		b.slots[i].letter = letters[i];
	}
	EXPECT_EQ(word_text(b, 0), "CTA");
	EXPECT_EQ(word_text(b, 1), "AXO");
	EXPECT_EQ(word_text(b, 2), "ZOO");
	// Only ZOO counts, 6 + 1 + 1; the other two words add nothing.
	EXPECT_EQ(score_board(b, list), 8);
	EXPECT_EQ(score_board(b, {}), 0);
}

TEST(Lexiflip_Scoring, BuiltInListHasItsPromisedShape)
{
	std::vector<std::string> list = built_in_words();
	ASSERT_EQ(list.size(), 795u);
	EXPECT_EQ(list.front(), "AAM");
	EXPECT_EQ(list.back(), "ZOO");
	EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
	int doubled = 0;
	for (size_t i = 0; i < list.size(); i++) {
		ASSERT_EQ(list[i].size(), 3u) << i;
		for (char c : list[i]) {
			ASSERT_TRUE(c >= 'A' && c <= 'Z') << list[i];
		}
		// Comparing neighbours finds every repeat only because the list is sorted. The i < 2 test
		// keeps the look two back inside the list, and with no word three times over, doubled
		// counts pairs: 795 entries hold 778 different words.
		if (i > 0 && list[i] == list[i - 1]) {
			doubled++;
			EXPECT_TRUE(i < 2 || list[i - 2] != list[i]) << "tripled " << list[i];
		}
	}
	EXPECT_EQ(doubled, 17);
	for (const char *w : {"CAT", "ZAX", "ZOO"}) {
		EXPECT_TRUE(is_word(list, w)) << w;
	}
	EXPECT_FALSE(is_word(list, "QAT"));
}
