// The board of one game: seven slots forming three three-letter words (left column, bottom row,
// right column of a 3 x 3 grid), the placing and skipping rules of both game modes, the local
// letter draw and the scoring against a word list. Plain logic: nothing here draws or sounds.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace lexiflip {

constexpr int screen_width = 320;
constexpr int screen_height = 480;
constexpr int slot_width = 83;  // hit rectangles overlap by 3 px across: slots are 80 px apart
constexpr int slot_height = 86; // and by 6 px down
constexpr int slot_count = 7;
constexpr int max_skips = 10;

struct Slot {
	int x = 0;
	int y = 0;
	int letter = 0; // 0 when empty, otherwise an upper-case character code
};

struct Board {
	std::array<Slot, slot_count> slots;
	int current_letter = -1; // -1 until a game's first letter has arrived
	int placed_count = 0;
	int skip_count = 0;
};

// Each word's slots in reading order: left column top down, bottom row left to right, right
// column top down.
extern const std::array<std::array<int, 3>, 3> word_slots;
// The word whose order decides whether a slot may be filled; both corners follow the bottom row.
extern const std::array<int, slot_count> slot_word;

// A board with the slots at their window positions, all empty.
Board make_board();
void reset_board(Board &board);

// The first slot, from 0 to 6, whose hit rectangle holds the point; -1 when none does.
int slot_at(const Board &board, int mx, int my);
bool may_place(const Board &board, int slot);
bool may_skip(const Board &board);
// The word a placement into `slot` is reported for in the internet game.
int word_digit(const Board &board, int slot);
// Skips left, as the game screen's counter shows them.
int skips_left(const Board &board);

int letter_value(int ch);
// One letter of the local draw: rare letters come up less often.
int draw_local_letter();
// A letter of the local draw that differs from `previous`, for a skip.
int draw_different_letter(int previous);

bool is_word(const std::vector<std::string> &word_list, const std::string &text);
int score_word(const std::vector<std::string> &word_list, const std::string &text);
// The three letters of word `word` (0 to 2) as placed on the board.
std::string word_text(const Board &board, int word);
int score_board(const Board &board, const std::vector<std::string> &word_list);

} // namespace lexiflip
