// Placing, skipping and scoring rules of the seven-slot board.
#include "words/board.h"

#include <cstdlib>

namespace lexiflip {

const std::array<std::array<int, 3>, 3> word_slots = {{{0, 2, 4}, {4, 5, 6}, {1, 3, 6}}};
const std::array<int, slot_count> slot_word = {0, 2, 0, 2, 1, 1, 1};

namespace {

// Grid column and row of each slot; a slot sits 80 px per step from (40, 120).
constexpr std::array<std::array<int, 2>, slot_count> slot_grid = {{{0, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}};

// The tiers' letters; a letter is worth its tier's number, and the local draw picks tier t with
// weight 7 - t out of 21.
constexpr const char *letter_tiers[6] = {"AEO", "DINRTU", "BGLMPSWY", "CFH", "JKVX", "QZ"};

bool filled(const Board &board, int slot)
{
	return board.slots[slot].letter != 0;
}

} // namespace

Board make_board()
{
	Board board;
	for (int i = 0; i < slot_count; i++) {
		board.slots[i].x = 80 * slot_grid[i][0] + 40;
		board.slots[i].y = 80 * slot_grid[i][1] + 120;
	}
	return board;
}

void reset_board(Board &board)
{
	for (auto &slot : board.slots) {
		slot.letter = 0;
	}
	board.current_letter = -1;
	board.placed_count = 0;
	board.skip_count = 0;
}

int slot_at(const Board &board, int mx, int my)
{
	for (int i = 0; i < slot_count; i++) {
		const Slot &s = board.slots[i];
		if (mx >= s.x && mx < s.x + slot_width && my >= s.y && my < s.y + slot_height) {
			return i;
		}
	}
	return -1;
}

bool may_place(const Board &board, int slot)
{
	if (slot < 0 || slot >= slot_count || filled(board, slot)) {
		return false;
	}
	for (int s : word_slots[slot_word[slot]]) {
		if (!filled(board, s)) {
			if (s == slot) {
				return true;
			}
			break;
		}
	}
	// The bottom-right corner also continues the right column when that column is ready for it.
	return slot == 6 && filled(board, 3);
}

bool may_skip(const Board &board)
{
	return skips_left(board) >= slot_count - board.placed_count;
}

int skips_left(const Board &board)
{
	return max_skips - board.skip_count;
}

int word_digit(const Board &board, int slot)
{
	if (slot == 6) {
		return filled(board, 5) ? 1 : 2;
	}
	return slot_word[slot];
}

int letter_value(int ch)
{
	for (int tier = 0; tier < 6; tier++) {
		for (const char *p = letter_tiers[tier]; *p; p++) {
			if (*p == ch) {
				return tier + 1;
			}
		}
	}
	return 0;
}

int draw_local_letter()
{
	int r = std::rand() % 21;
	int tier = 0;
	for (int weight = 6; r >= weight; weight--) {
		r -= weight;
		tier++;
	}
	std::string letters = letter_tiers[tier];
	return letters[std::rand() % int(letters.size())];
}

int draw_different_letter(int previous)
{
	int letter;
	do {
		letter = draw_local_letter();
	} while (letter == previous);
	return letter;
}

bool is_word(const std::vector<std::string> &word_list, const std::string &text)
{
	for (const auto &word : word_list) {
		if (word == text) {
			return true;
		}
	}
	return false;
}

int score_word(const std::vector<std::string> &word_list, const std::string &text)
{
	if (!is_word(word_list, text)) {
		return 0;
	}
	int total = 0;
	for (size_t i = 0; i < 3 && i < text.size(); i++) {
		total += letter_value((unsigned char)text[i]);
	}
	return total;
}

std::string word_text(const Board &board, int word)
{
	std::string text;
	for (int s : word_slots[word]) {
		text += char(board.slots[s].letter);
	}
	return text;
}

int score_board(const Board &board, const std::vector<std::string> &word_list)
{
	int total = 0;
	for (int w = 0; w < 3; w++) {
		total += score_word(word_list, word_text(board, w));
	}
	return total;
}

} // namespace lexiflip
